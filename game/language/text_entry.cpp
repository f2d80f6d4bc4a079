#include "game/language/text_entry.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "game/language/idioma_script.h"
#include "game/progress/static_values.h"

namespace vexmark {

std::string TextEntry::Lookup(const IdiomaScript* idioma, int entry) {
  if (idioma == nullptr) return {};
  auto it = idioma->idioma.find(StaticValues::isUK ? "uk" : "sp");
  if (it == idioma->idioma.end()) return {};  // the table is not loaded yet
  const std::vector<Txt>& textos = it->second.language;
  if (entry < 0 || entry >= static_cast<int>(textos.size())) {
    vx::Log::Error("text resource has no entry " + std::to_string(entry));
    return {};
  }
  return textos[static_cast<std::size_t>(entry)].txt;
}

void TextEntry::Write() {
  auto* box = gameObject()->GetComponent<vx::Text>();
  if (box == nullptr || idioma == nullptr || failed_) return;
  std::string text = Lookup(idioma, entry);
  if (text.empty()) {
    failed_ = idioma->idioma.count(StaticValues::isUK ? "uk" : "sp") != 0;
    return;
  }
  if (box->text != text) box->text = std::move(text);
}

}  // namespace vexmark
