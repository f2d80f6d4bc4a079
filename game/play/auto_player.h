#pragma once
// A built-in player for demos, soak runs and scripts: a second after the
// answer buttons become tappable it taps one of them through the real input
// path, as a finger would. With quitAfterGame, the process ends (exit code 0)
// about a second after the game has ended on the win or the loss panel, or,
// idle on a section (no clock runs), a second after the first turn can be
// answered: nothing can change from then on.
#include <cstdint>
#include <random>
#include <string_view>

#include "engine/core/component.h"

namespace vexmark {

class GameControl;

// PerfectKeys answers like Perfect, pressing the genuine card's key (1 to 4)
// instead of tapping it.
enum class AutoplayMode { None, Perfect, Wrong, Idle, Random, PerfectKeys };

// "perfect", "wrong", "idle", "random", "perfect-keys"; false on anything else.
bool ParseAutoplayMode(std::string_view text, AutoplayMode& out);

class AutoPlayer : public vx::Component {
public:
  AutoPlayer(GameControl& game, AutoplayMode mode, bool quitAfterGame, std::uint32_t seed);

  // Game seconds the player waits once the buttons can be tapped.
  float reactionSeconds = 1.0f;
  // Game seconds between the end of the game and the quit.
  float quitDelaySeconds = 1.0f;

  int tapsMade() const { return taps_; }

protected:
  void Update() override;

private:
  bool Tappable() const;
  int Choose();

  GameControl& game_;
  AutoplayMode mode_;
  bool quitAfterGame_;
  std::mt19937 rng_;
  double tappableSince_ = -1.0;
  double endedAt_ = -1.0;
  int taps_ = 0;
};

}  // namespace vexmark
