#pragma once
// One language's text table: position p holds the entry of data line p.
#include <vector>

#include "game/language/txt.h"

namespace vexmark {

struct Idioma {
  std::vector<Txt> language;
};

}  // namespace vexmark
