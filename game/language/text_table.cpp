/*
 * Parses a semicolon-separated text resource into two language lists and a key list. The text is
 * cut into lines and each line into fields; every data line, broken or not, adds one entry to all
 * three lists, so a position means the same line in each. The pieces are views into the caller's
 * text, which must stay alive until the parse returns. The multi-line rewriting is left to the
 * caller's function.
 */
#include "game/language/text_table.h"

#include <cstdint>

#include "engine/platform/log.h"

namespace vexmark {
namespace {

// Gives one piece more than there are separators: "a;;b" yields "a", "" and "b", and an empty text
// yields one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t begin = 0;
  for (;;) {
    std::size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(begin));
      return pieces;
    }
    pieces.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
}

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool ParseEntryNumber(std::string_view field, int& out) {
  std::size_t b = 0, e = field.size();
  while (b < e && IsNumberSpace(field[b])) ++b;
  while (e > b && IsNumberSpace(field[e - 1])) --e;
  bool negative = false;
  if (b < e && (field[b] == '+' || field[b] == '-')) negative = field[b++] == '-';
  if (b == e) return false;
  std::int64_t value = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    value = value * 10 + (field[i] - '0');
    // Checked at each digit, so the 64-bit value cannot overflow on a long field. The extra 1 lets
    // 2147483648 through for the sake of "-2147483648"; the range check after the sign rejects the
    // positive one.
    if (value > std::int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  out = int(value);
  return true;
}

std::vector<std::string> CortarMultiLinea(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < text.size();) {
    // Markers are matched from the left: "a...." splits after the first three stops and gives "a"
    // and ".".
    if (text.compare(i, 2, "<<") == 0 || text.compare(i, 3, "...") == 0) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
      i += text[i] == '<' ? 2 : 3;
    } else {
      piece.push_back(text[i++]);
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

std::size_t CountLinePieces(std::string_view text) { return Split(text, '\n').size(); }

TextTable ParseTextTable(std::string_view text, const std::function<void(std::string&)>& multiLine,
                         std::string_view resourceName) {
  TextTable table;
  std::vector<std::string_view> lines = Split(text, '\n');
  table.pieceCount = lines.size();
  int numero = 0;
  // "header\na\nb\n" makes four pieces, of which 1 and 2 are read. Without the last line feed, "b"
  // would be the final piece and be skipped.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::vector<std::string_view> parts = Split(lines[i], ';');
    if (parts.size() < 4) {
      // Kept as an entry with empty fields, so every later entry keeps its box.
      vx::Log::Error("text resource " + std::string(resourceName) + ": line " + std::to_string(i) + " has " +
                     std::to_string(parts.size()) + " fields, needs 4");
      parts.resize(4, std::string_view{});
    }
    // A failed parse leaves numero untouched, so without the reset the entry would take over the
    // previous line's number.
    if (!ParseEntryNumber(parts[0], numero)) numero = 0;
    std::string es(parts[2]);
    std::string en(parts[3]);
    // The search is for a character, not a value: kind "12" is multi-line and never becomes the
    // hit label.
    if (parts[1].find('1') != std::string_view::npos) {
      multiLine(es);
      multiLine(en);
    } else if (parts[1].find('2') != std::string_view::npos) {
      table.posRepetidoAcierto = int(i) - 1;
    }
    // The key names the entry for the code that binds boxes to it; a line
    // without one keeps its place unnamed.
    std::string_view key = parts.size() > 4 ? parts[4] : std::string_view{};
    // With CR LF line ends a key in the last field would otherwise be "title\r" and match no
    // lookup.
    if (!key.empty() && key.back() == '\r') key.remove_suffix(1);
    table.keys.emplace_back(key);
    table.sp.language.emplace_back(numero, std::move(es));
    table.uk.language.emplace_back(numero, std::move(en));
  }
  return table;
}

}  // namespace vexmark
