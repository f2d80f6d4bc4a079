#pragma once
// Texts with places for values: "{0} → {1}" filled in the game's language
// after the table gives the pattern, so word order stays the translator's.
#include <string>
#include <vector>

namespace vexmark {

// Every "{k}" in `pattern` replaced by values[k]; a place without a value
// stays as written.
std::string FillPlaces(std::string pattern, const std::vector<std::string>& values);

}  // namespace vexmark
