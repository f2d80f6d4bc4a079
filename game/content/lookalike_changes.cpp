/*
 * Loads the change list that the loss card draws on and answers lookups by group and sprite name.
 * Load reads the file and passes its text to Parse, which builds the map; Find only reads it. No
 * failure reaches the caller as an error: each is logged and leaves an empty or shorter list.
 */
#include "game/content/lookalike_changes.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"

namespace vexmark {

namespace {

// False both for a missing field and for one of another type, so Parse needs no separate test for
// presence. `out` is then left as it was.
bool Text(const nlohmann::json& e, const char* field, std::string& out) {
  auto it = e.find(field);
  if (it == e.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool Number(const nlohmann::json& e, const char* field, int& out) {
  auto it = e.find(field);
  if (it == e.end() || !it->is_number_integer()) return false;
  out = it->get<int>();
  return true;
}

}  // namespace

LookalikeChanges LookalikeChanges::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A pack without the list is a pack without explanations, not a fault.
    vx::Log::Info("change list missing: " + path + "; the loss card names no change");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    vx::Log::Warning("change list unreadable: " + path + "; the loss card names no change");
    return {};
  }
  // An empty file also ends up here; Parse finds no JSON in it and returns an empty list with a
  // warning.
  return Parse(text.str(), path);
}

LookalikeChanges LookalikeChanges::Parse(std::string_view text, std::string_view where) {
  LookalikeChanges out;
  const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  const std::string name(where);
  // contains has to come before the indexing: `doc` is const, and reading an absent key of a const
  // object is undefined in nlohmann::json.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("lookalikes") || !doc["lookalikes"].is_array()) {
    vx::Log::Warning("change list " + name + " is not a {\"lookalikes\": [...]} object; the loss card names no change");
    return out;
  }
  int skipped = 0;
  int repeated = 0;
  for (const nlohmann::json& e : doc["lookalikes"]) {
    LookalikeChange c;
    // Each of the eight fields must be there with its type, but only the sprite, being half of the
    // key, must also be non-empty. An empty `before` or `after` is kept.
    if (!e.is_object() || !Number(e, "group", c.group) || !Number(e, "section", c.section) ||
        !Text(e, "sprite", c.sprite) || !Text(e, "logo", c.logo) || !Text(e, "kind", c.kind) ||
        !Text(e, "before", c.before) || !Text(e, "after", c.after) || !Text(e, "detail", c.detail) ||
        c.sprite.empty()) {
      ++skipped;
      continue;
    }
    // The key takes its own copy of the sprite name before `c` is moved, so the stored change
    // keeps its name as well.
    auto key = std::make_pair(c.group, c.sprite);
    // emplace leaves an existing entry alone, which is why the first of several repeats stands.
    if (!out.entries_.emplace(std::move(key), std::move(c)).second) ++repeated;
  }
  if (skipped > 0) {
    vx::Log::Warning("change list " + name + ": " + std::to_string(skipped) +
                     " entries lack a field or hold one of the wrong type; left out");
  }
  if (repeated > 0) {
    vx::Log::Warning("change list " + name + ": " + std::to_string(repeated) +
                     " entries repeat a sprite of their group; the first one stands");
  }
  return out;
}

// The pointer leads into this object's map, so it must not outlive the list.
const LookalikeChange* LookalikeChanges::Find(int group, const std::string& sprite) const {
  auto it = entries_.find({group, sprite});
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace vexmark
