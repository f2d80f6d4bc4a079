#pragma once
// What each look-alike changes, as the logo pack's generator wrote it beside
// the sprites (Logos/changes.json):
//
//   {"lookalikes": [{"group": 0, "section": 0, "sprite": "bKelpira1",
//     "logo": "Kelpira", "kind": "letter", "before": "K", "after": "z",
//     "detail": "letter 1", "salience": 123.4}, ...]}
//
// For every look-alike sprite its kind ("letter", "typeface", "weight", ...),
// the values before and after ("K" and "Z", "Lato" and "Open Sans", "regular"
// and "bold"), a one-word detail ("bolder", "mirrored", "added") and the logo
// it imitates, found by group and sprite name (unique within a group).
// Genuine sprites have no entry. The catalogue reads the list when it is first
// asked for; the loss card's reveal asks the catalogue.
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
  std::string logo;     // display name of the logo it imitates
  int section = 0;
  bool operator==(const LogoChange&) const = default;
};

class LogoChanges {
public:
  // Reads the file's text. An entry is kept when it has a whole-number group,
  // a sprite name, a kind and the values before and after, and no field of
  // the wrong type; the others are counted in `skipped`. A sprite repeated in
  // its group keeps its first entry (the repeats are counted in repeated()).
  // False with `error` when the text is not the file's form at all (then
  // nothing is kept).
  bool Parse(const std::string& text, std::string& error, int& skipped);
  // The change shown by sprite `sprite` of group `group`, or null.
  const LogoChange* Find(int group, const std::string& sprite) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  int repeated() const { return repeated_; }
  void clear() {
    entries_.clear();
    repeated_ = 0;
  }

private:
  std::map<std::pair<int, std::string>, LogoChange> entries_;
  int repeated_ = 0;
};

}  // namespace vexmark
