/*
 * Hands out turn tokens and clears StaticValues::isPulsado for the live one alone; Release does
 * not itself retire the token.
 */
#include "game/play/turn_lock.h"

#include "game/progress/static_values.h"

namespace vexmark {

std::uint32_t TurnLock::Issue() {
  ++next_;
  if (next_ == 0) ++next_;  // 0 means "no live token"
  live_ = next_;
  return live_;
}

bool TurnLock::Release(std::uint32_t token) {
  if (!IsLive(token)) return false;
  StaticValues::isPulsado = false;
  return true;
}

}  // namespace vexmark
