#pragma once
// One entry of a language's text table: the entry number from the resource
// and the text after multi-line processing.
#include <string>

namespace vexmark {

struct Txt {
  Txt(int id, std::string txt) : id(id), txt(std::move(txt)) {}
  int id = 0;
  std::string txt;
};

}  // namespace vexmark
