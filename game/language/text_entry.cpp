#include "game/language/text_entry.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/language/idioma_script.h"

namespace vexmark {

void TextEntry::OnEnable() {
  if (idioma == nullptr) return;
  // Subscribed from the first showing on: a change while hidden is written
  // then, so the box is right whenever it shows again.
  if (!subscribed_) {
    subscription_ = idioma->changed.Subscribe([this] { Write(); });
    subscribed_ = true;
  }
  Write();
}

void TextEntry::Write() {
  auto* box = gameObject()->GetComponent<vx::Text>();
  if (box == nullptr) return;
  std::string text = idioma->TextOf(key);
  if (!text.empty() && box->text != text) box->text = std::move(text);
}

}  // namespace vexmark
