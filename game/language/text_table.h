#pragma once
// The line format shared by the text resources "Idioma" and "Idioma2":
//   number;kind;Spanish;English[;key[;anything else]]
// Lines end in a single line feed (a carriage return stays part of the last
// field). Line 0 is a header and the piece after the last line feed is never
// read, so data lines are 1 .. count - 2 and data line i is position i - 1.
// Kind containing "1": both texts are multi-line; otherwise kind containing
// "2": the hit label. A number that is not an integer reads 0.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/language/idioma.h"

namespace vexmark {

struct TextTable {
  Idioma sp;
  Idioma uk;
  std::size_t pieceCount = 0;   // pieces of the text split at line feeds
  int posRepetidoAcierto = -1;  // position of the last kind-2 entry, or -1
  std::vector<std::string> keys;  // position p: data line p's key ("" for none)
};

// Splits `text` at "<<" and "..." (the full stops are removed), dropping
// empty pieces.
std::vector<std::string> CortarMultiLinea(std::string_view text);

// The number of pieces `text` splits into at line feeds (the header and the
// piece after the last line feed included).
std::size_t CountLinePieces(std::string_view text);

// Parses a resource. `multiLine` rewrites the texts of kind-1 entries in
// place; `resourceName` names the resource in log lines about broken lines.
TextTable ParseTextTable(std::string_view text, const std::function<void(std::string&)>& multiLine,
                         std::string_view resourceName);

// The entry number as a 32-bit integer (surrounding white space and a sign
// allowed); false when it is not one.
bool ParseEntryNumber(std::string_view field, int& out);

}  // namespace vexmark
