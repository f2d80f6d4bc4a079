#pragma once
// What each look-alike changes, as the logo pack's generator wrote it beside
// the sprites (Logos/changes.json): for every look-alike sprite its kind
// ("letter", "typeface", "weight", ...), the values before and after ("K" and
// "Z", "Lato" and "Open Sans", "regular" and "bold") and a one-word detail
// ("bolder", "mirrored", "added"), found by group and sprite name. Genuine
// sprites have no entry.
#include <map>
#include <string>
#include <utility>

namespace vexmark {

struct LogoChange {
  std::string kind;
  std::string before;
  std::string after;
  std::string detail;
  double salience = 0;  // how noticeable the change is at phone size
  bool operator==(const LogoChange&) const = default;
};

class LogoChanges {
public:
  // Reads the file's text. Entries that lack a group, a sprite name or a kind
  // are skipped and counted in `skipped`; false with `error` when the text is
  // not the file's form at all (then nothing is kept).
  bool Parse(const std::string& text, std::string& error, int& skipped);
  // The change shown by sprite `sprite` of group `group`, or null.
  const LogoChange* Find(int group, const std::string& sprite) const;
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

private:
  std::map<std::pair<int, std::string>, LogoChange> entries_;
};

}  // namespace vexmark
