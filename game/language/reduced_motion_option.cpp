/*
 * Keeps the running ReducedMotion setting, its stored value and the word on a button in step.
 * AddReducedMotionRow sets the component's fields and calls Load at once, then builds the row and
 * hands over the button's label as `state`. Start subscribes to language changes, and from then on
 * both a toggle and a language change end in WriteState.
 */
#include "game/language/reduced_motion_option.h"

#include <string>

#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/effects/reduced_motion.h"
#include "game/language/idioma_script.h"
#include "game/language/text_entry.h"
#include "game/progress/stored_keys.h"
#include "game/ui/builders.h"
#include "game/ui/palette.h"

namespace vexmark {

namespace {
const std::string kKey(keys::kReducedMotion);
}  // namespace

void ReducedMotionOption::Load() {
  if (store == nullptr) {
    vx::Log::Error("ReducedMotionOption: no key-value store; motion follows the system for this run");
    ReducedMotion::Set(systemAsks);
    return;
  }
  if (store->HasKey(kKey)) {
    // Only a stored 1 means on; other numbers read as off. Once a value is stored, systemAsks no
    // longer has a say.
    ReducedMotion::Set(store->GetInt(kKey) == 1);
  } else {
    ReducedMotion::Set(systemAsks);
    store->SetInt(kKey, systemAsks ? 1 : 0);
  }
}

void ReducedMotionOption::Toggle() {
  ReducedMotion::Set(!ReducedMotion::On());
  // Without a store the switch still works, but the choice lasts only for this run.
  if (store != nullptr) store->SetInt(kKey, ReducedMotion::On() ? 1 : 0);
  WriteState();
}

void ReducedMotionOption::Start() {
  if (idioma != nullptr) subscription_ = idioma->changed.Subscribe([this] { WriteState(); });
  // Written once by hand as well, because `changed` may have been raised by the table's loading
  // before this subscription existed.
  WriteState();
}

void ReducedMotionOption::WriteState() {
  if (state == nullptr || idioma == nullptr) return;
  std::string text = idioma->TextOf(ReducedMotion::On() ? kTextOn : kTextOff);
  // An empty result means the table is not loaded or lacks the key; the button then keeps the word
  // it has.
  if (!text.empty() && state->text != text) state->text = std::move(text);
}

ReducedMotionOption* AddReducedMotionRow(vx::GameObject* host, vx::GameObject* optionsCard, IdiomaScript* idioma,
                                         vx::KeyValueStore* store, bool systemAsks) {
  auto* option = host->AddComponent<ReducedMotionOption>();
  option->store = store;
  option->systemAsks = systemAsks;
  option->idioma = idioma;
  // Needs store and systemAsks, so it follows their assignment. It runs before the card check so
  // that the preference applies even when there is no card to show it.
  option->Load();
  if (optionsCard == nullptr) {
    vx::Log::Error("AddReducedMotionRow: no options card; the option has no button");
    return option;
  }
  // The rows hang from the card's top 140 units apart; the card grows by one
  // row so that the rows at its bottom keep their places.
  constexpr float kRow = 140.0f;
  auto* rt = optionsCard->GetComponent<vx::RectTransform>();
  rt->SetSizeDelta({rt->sizeDelta().x, rt->sizeDelta().y + kRow});

  // -150 - 2 * 140 = -430 puts this third, after the rows at -150 and -290.
  vx::GameObject* row = ui::Place(optionsCard, "filaMovimiento", {0.5f, 1.0f}, {0, -150 - 2 * kRow}, {560, 120});
  vx::GameObject* label = ui::Place(row, "label", {0.0f, 0.5f}, {0, 0}, {270, 110});
  ui::Label(label, 32, false, ui::kTextDark, vx::TextAnchor::MiddleLeft);
  // The label's wording is fixed, so a TextEntry can fill it; the button's word depends on the
  // setting and goes through WriteState.
  auto* entry = label->AddComponent<TextEntry>();
  entry->idioma = idioma;
  entry->key = kTextReducedMotion;

  ui::ButtonParts button = ui::Button(row, "buttonMovimiento", {1.0f, 0.5f}, {0, 0}, {270, 108}, ui::ButtonStyle::Card,
                                      [option] { option->Toggle(); });
  button.image->Card(ui::kControl, 24.0f, 8.0f);
  ui::Rect(button.label->gameObject())->Stretch(12, 6, 12, 6);
  option->state = button.label;
  option->state->fontSize = 30;
  option->state->color = vx::Color::White();
  return option;
}

}  // namespace vexmark
