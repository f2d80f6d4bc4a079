/*
 * Gathers one frame's pointer and key events and answers questions about them. A backend calls
 * BeginFrame and then the Add methods; the Input functions read the running engine's InputState
 * through Current. The flags for what went down or up last one frame, while the held flag and the
 * positions carry over.
 */
#include "engine/core/input.h"

#include <cctype>
#include <string>
#include <utility>

#include "engine/core/internal/engine_internal.h"

namespace vx {

// Lower-cases the name first, so "Escape" and "ESCAPE" both give Key::Back. An unknown or empty
// name returns false and leaves out untouched.
bool ParseKey(std::string_view name, Key& out) {
  std::string lower;
  for (char ch : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  if (lower == "back" || lower == "escape") return out = Key::Back, true;
  if (lower == "return" || lower == "enter") return out = Key::Return, true;
  if (lower == "space") return out = Key::Space, true;
  static constexpr std::pair<const char*, Key> kNamed[] = {{"up", Key::Up},     {"down", Key::Down},
                                                           {"left", Key::Left}, {"right", Key::Right},
                                                           {"tab", Key::Tab},   {"backtab", Key::BackTab}};
  for (const auto& [n, k] : kNamed) {
    if (lower == n) return out = k, true;
  }
  if (lower == "pageup") return out = Key::PageUp, true;
  if (lower == "pagedown") return out = Key::PageDown, true;
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
    // Relies on the letters standing in a row in Key: 'c' is A plus 2, which is Key::C. The digits
    // below rely on their order too.
    out = static_cast<Key>(static_cast<int>(Key::A) + (lower[0] - 'a'));
    return true;
  }
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
    out = static_cast<Key>(static_cast<int>(Key::Digit0) + (lower[0] - '0'));
    return true;
  }
  return false;
}

void InputState::BeginFrame() {
  events_.clear();
  // held_ stays as it is, since a press may last over many frames.
  wentDown_ = wentUp_ = false;
  for (bool& k : keys_) k = false;
}

void InputState::AddPointer(PointerEvent event) {
  events_.push_back(event);
  position_ = event.position;
  switch (event.type) {
    case PointerEvent::Type::Down:
      // A press and its release in one frame leave both went flags true and held_ false.
      wentDown_ = held_ = true;
      downAt_ = event.position;
      break;
    case PointerEvent::Type::Up:
      wentUp_ = true;
      held_ = false;
      upAt_ = event.position;
      break;
    case PointerEvent::Type::Move:
    case PointerEvent::Type::Wheel: break;
  }
}

void InputState::AddKeyDown(Key key) {
  int i = static_cast<int>(key);
  // Key::Count and values outside the enum are dropped; they would index past keys_.
  if (i >= 0 && i < static_cast<int>(Key::Count)) keys_[i] = true;
}

bool InputState::keyWentDown(Key key) const {
  int i = static_cast<int>(key);
  return i >= 0 && i < static_cast<int>(Key::Count) && keys_[i];
}

bool InputState::anyKeyWentDown() const {
  for (bool k : keys_)
    if (k) return true;
  return false;
}

namespace {
const InputState& Current() {
  // Without an engine, queries read this state, in which nothing is pressed.
  static const InputState empty;
  Engine::Impl* m = CurrentImpl();
  return m ? m->input : empty;
}
}  // namespace

bool Input::GetKeyDown(Key key) { return Current().keyWentDown(key); }
bool Input::GetPointerDown() { return Current().pointerWentDown(); }
bool Input::GetPointerUp() { return Current().pointerWentUp(); }
bool Input::GetPointer() { return Current().pointerHeld(); }
Vec2 Input::pointerPosition() { return Current().pointerPosition(); }
const InputState& Input::state() { return Current(); }

}  // namespace vx
