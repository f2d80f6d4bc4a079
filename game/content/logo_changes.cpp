#include "game/content/logo_changes.h"

#include <nlohmann/json.hpp>

namespace vexmark {

bool LogoChanges::Parse(const std::string& text, std::string& error, int& skipped) {
  entries_.clear();
  skipped = 0;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("lookalikes") || !doc["lookalikes"].is_array()) {
    error = "not a change list (an object with a \"lookalikes\" array)";
    return false;
  }
  auto text_of = [](const nlohmann::json& e, const char* key) {
    return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : std::string();
  };
  for (const nlohmann::json& e : doc["lookalikes"]) {
    if (!e.is_object() || !e.contains("group") || !e["group"].is_number_integer() || text_of(e, "sprite").empty() ||
        text_of(e, "kind").empty()) {
      ++skipped;
      continue;
    }
    LogoChange c;
    c.kind = text_of(e, "kind");
    c.before = text_of(e, "before");
    c.after = text_of(e, "after");
    c.detail = text_of(e, "detail");
    if (e.contains("salience") && e["salience"].is_number()) c.salience = e["salience"].get<double>();
    entries_[{e["group"].get<int>(), text_of(e, "sprite")}] = std::move(c);
  }
  return true;
}

const LogoChange* LogoChanges::Find(int group, const std::string& sprite) const {
  auto it = entries_.find({group, sprite});
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace vexmark
