/*
 * Turns the text of a change list into a map from group and sprite name to a LogoChange, which
 * Find then searches. Parse empties the map first, rejects a text of the wrong overall form, and
 * otherwise judges the entries one by one, so a bad entry costs only itself.
 */
#include "game/content/logo_changes.h"

#include <nlohmann/json.hpp>

namespace vexmark {

namespace {

// A text field: false when it is there but not a text. A missing field is
// "", and `present` says whether it was there.
bool TextField(const nlohmann::json& e, const char* key, std::string& out, bool& present) {
  auto it = e.find(key);
  present = it != e.end();
  if (!present) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

bool LogoChanges::Parse(const std::string& text, std::string& error, int& skipped) {
  clear();
  skipped = 0;
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check tests.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("lookalikes") || !doc["lookalikes"].is_array()) {
    error = "not a change list (an object with a \"lookalikes\" array)";
    return false;
  }
  for (const nlohmann::json& e : doc["lookalikes"]) {
    LogoChange c;
    std::string sprite;
    bool ok = e.is_object() && e.contains("group") && e["group"].is_number_integer();
    if (ok) {
      bool hasSprite = false, hasKind = false, hasBefore = false, hasAfter = false, unused = false;
      // `before` and `after` must be present but may be empty, while sprite and kind must have
      // text. Detail and logo may be missing, yet a value of another type in them still rejects
      // the entry.
      ok = TextField(e, "sprite", sprite, hasSprite) && TextField(e, "kind", c.kind, hasKind) &&
           TextField(e, "before", c.before, hasBefore) && TextField(e, "after", c.after, hasAfter) &&
           TextField(e, "detail", c.detail, unused) && TextField(e, "logo", c.logo, unused) && hasBefore && hasAfter &&
           !sprite.empty() && !c.kind.empty();
    }
    // A missing section stays 0; one that is there but not a whole number, such as 1.5, drops the
    // entry.
    if (ok && e.contains("section")) {
      ok = e["section"].is_number_integer();
      if (ok) c.section = e["section"].get<int>();
    }
    if (ok && e.contains("salience")) {
      ok = e["salience"].is_number();
      if (ok) c.salience = e["salience"].get<double>();
    }
    if (!ok) {
      ++skipped;
      continue;
    }
    if (!entries_.emplace(std::make_pair(e["group"].get<int>(), std::move(sprite)), std::move(c)).second) ++repeated_;
  }
  return true;
}

// The pointer leads into the map and is good until the next Parse or clear.
const LogoChange* LogoChanges::Find(int group, const std::string& sprite) const {
  auto it = entries_.find({group, sprite});
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace vexmark
