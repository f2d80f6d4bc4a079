#include "game/language/text_format.h"

namespace vexmark {

std::string FillPlaces(std::string pattern, const std::vector<std::string>& values) {
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string mark = "{" + std::to_string(k) + "}";
    // Searching on past the value put in keeps a value that itself holds a
    // mark from being filled again.
    for (std::size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + values[k].size()))
      pattern.replace(at, mark.size(), values[k]);
  }
  return pattern;
}

}  // namespace vexmark
