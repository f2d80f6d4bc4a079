#pragma once
// What every look-alike sprite changes about its genuine logo, as logogen
// writes it beside the logo pack (assets/Logos/changes.json):
//
//   {"lookalikes": [{"group": 0, "section": 0, "sprite": "bKelpira1",
//     "logo": "Kelpira", "kind": "letter", "before": "K", "after": "z",
//     "detail": "letter 1", "salience": 123.4}, ...]}
//
// kind is one of colour, letter, orientation, parts, weight, case, spacing,
// typeface, placement, stroke; before, after and detail are the changed
// values and a one-word direction ("lighter", "added", "letter 3", ...).
// The game only looks entries up: by group and sprite name, the sprite name
// being unique within a group. A missing or unreadable file is an empty list
// (one log line) and the game goes on without the explanation.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace vexmark {

struct LookalikeChange {
  int group = 0;
  int section = 0;
  std::string sprite;  // file name of the look-alike without ".png"
  std::string logo;    // display name of the logo it imitates
  std::string kind;
  std::string before;
  std::string after;
  std::string detail;
};

class LookalikeChanges {
public:
  // Where the list lies under the assets folder.
  static constexpr const char* kFile = "Logos/changes.json";

  // Reads the list from `path`; missing (an information line) or unreadable
  // (a warning): empty.
  static LookalikeChanges Load(const std::string& path);
  // Parses a list's text; `where` names it in log lines. Entries that lack a
  // field or carry one of the wrong type are left out (one line for all).
  static LookalikeChanges Parse(std::string_view text, std::string_view where);

  // The entry of sprite `sprite` of group `group`, or null.
  const LookalikeChange* Find(int group, const std::string& sprite) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

private:
  std::map<std::pair<int, std::string>, LookalikeChange> entries_;
};

}  // namespace vexmark
