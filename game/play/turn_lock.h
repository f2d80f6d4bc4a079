#pragma once
// The turn token that guards every delayed clearing of the input lock.
//
// The input lock StaticValues::isPulsado is cleared late by two parties: the
// end of the answer buttons' entrance and the 50 % help, which waits 0.2 s.
// When the help has already cleared the lock and the player has answered, the
// entrance's clearing would fall in the middle of the judgement (or after the
// exam clock ended the game) and let a second answer through. So each turn's
// set-up issues a token, every delayed clearing carries the token it was
// started with, and a tap, the time-out and the end of the game retire the
// token: a clearing with a retired token does nothing.
//
// Process-wide like the lock it guards; main thread only.
#include <cstdint>

namespace vexmark {

class TurnLock {
public:
  // A new token for the turn being set up; every earlier one is retired.
  static std::uint32_t Issue();
  // The live token, or 0 while none is (after a tap, a time-out, a game's end).
  static std::uint32_t Current() { return live_; }
  static bool IsLive(std::uint32_t token) { return token != 0 && token == live_; }
  // The answer was given, the clock ran out or the game ended.
  static void Retire() { live_ = 0; }
  // Clears the input lock when `token` is still live; false (lock unchanged)
  // when it was retired.
  static bool Release(std::uint32_t token);

private:
  static inline std::uint32_t next_ = 0;
  static inline std::uint32_t live_ = 0;
};

}  // namespace vexmark
