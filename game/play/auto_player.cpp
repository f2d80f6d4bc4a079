/*
 * Plays the game by itself: each Update checks the panels, waits out a reaction time, picks a
 * shown card that suits the mode and taps it or presses its key. Two times carry over between
 * updates, endedAt_ for the quit delay and tappableSince_ for the reaction wait; a negative value
 * means that the wait is not running. Anything that blocks tapping restarts the reaction wait.
 */
#include "game/play/auto_player.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "game/play/game_control.h"
#include "game/progress/static_values.h"

namespace vexmark {

// An unknown word returns false and leaves `out` as it was. No word selects None.
bool ParseAutoplayMode(std::string_view text, AutoplayMode& out) {
  if (text == "perfect") out = AutoplayMode::Perfect;
  else if (text == "wrong") out = AutoplayMode::Wrong;
  else if (text == "idle") out = AutoplayMode::Idle;
  else if (text == "random") out = AutoplayMode::Random;
  else if (text == "perfect-keys") out = AutoplayMode::PerfectKeys;
  else return false;
  return true;
}

AutoPlayer::AutoPlayer(GameControl& game, AutoplayMode mode, bool quitAfterGame, std::uint32_t seed)
    : game_(game), mode_(mode), quitAfterGame_(quitAfterGame), rng_(seed) {}

namespace {
bool Shown(const vx::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }
}  // namespace

bool AutoPlayer::Tappable() const {
  // An open win, lose or pause panel blocks tapping even while panelGame is still shown.
  return !StaticValues::isPulsado && !game_.isPause() && Shown(game_.panelGame) && !Shown(game_.panelLose) &&
         !Shown(game_.panelWin) && !Shown(game_.panelPause);
}

int AutoPlayer::Choose() {
  std::vector<int> candidates;
  for (int k = 0; k < game_.totalImgBt && static_cast<std::size_t>(k) < game_.bt.size(); ++k) {
    const vx::GameObject* b = game_.bt[static_cast<std::size_t>(k)];
    if (!Shown(b)) continue;
    // With cards 0, 2 and 5 shown and only 2 carrying the correct tag, the perfect modes keep {2},
    // Wrong keeps {0, 5} and Random keeps all three.
    bool genuine = b->CompareTag(game_.stCorrecto);
    if ((mode_ == AutoplayMode::Perfect || mode_ == AutoplayMode::PerfectKeys) && !genuine) continue;
    if (mode_ == AutoplayMode::Wrong && genuine) continue;
    candidates.push_back(k);
  }
  // Must come before the distribution: with no candidates, size() - 1 would wrap round to a huge
  // upper bound.
  if (candidates.empty()) return -1;
  std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
  return candidates[pick(rng_)];
}

void AutoPlayer::Update() {
  const double now = vx::Time::time();
  bool ended = Shown(game_.panelWin) || Shown(game_.panelLose);
  if (ended) {
    // Stamped only on the first update that sees the end, so the delay counts from there.
    if (endedAt_ < 0.0) endedAt_ = now;
    if (quitAfterGame_ && now - endedAt_ >= quitDelaySeconds) {
      vx::Log::Info(std::string("autoplay: the game ended on the ") + (Shown(game_.panelWin) ? "win" : "loss") +
                    " panel; quitting");
      if (vx::Engine* engine = vx::Engine::Current()) engine->Quit(0);
    }
    tappableSince_ = -1.0;
    return;
  }
  if (mode_ == AutoplayMode::Idle && quitAfterGame_ && Tappable() && !game_.isExamen) {
    // Outside an exam no clock runs: a turn that waits for a tap that never
    // comes is as final as the end of the game.
    if (endedAt_ < 0.0) endedAt_ = now;
    if (now - endedAt_ >= quitDelaySeconds) {
      vx::Log::Info("autoplay: idle on a section, nothing can change without a tap; quitting");
      if (vx::Engine* engine = vx::Engine::Current()) engine->Quit(0);
    }
    return;
  }
  // Reached while play goes on, which cancels any quit delay that had begun.
  endedAt_ = -1.0;
  if (mode_ == AutoplayMode::None || mode_ == AutoplayMode::Idle || !Tappable()) {
    tappableSince_ = -1.0;
    return;
  }
  if (tappableSince_ < 0.0) tappableSince_ = now;
  if (now - tappableSince_ < reactionSeconds) return;
  // Restarted before a card is chosen, so an update with no candidate or a refused tap also waits
  // the full reactionSeconds instead of trying again at once.
  tappableSince_ = now;  // the next tap only after another wait

  int k = Choose();
  if (k < 0) return;
  vx::GameObject* target = game_.bt[static_cast<std::size_t>(k)];
  vx::Engine* engine = vx::Engine::Current();
  // Relies on the digit keys having consecutive values: card 2 is sent as Digit1 + 2.
  if (mode_ == AutoplayMode::PerfectKeys) {
    // Card k of the reading order answers to key k + 1.
    if (engine != nullptr) engine->backend().InjectKey(static_cast<vx::Key>(static_cast<int>(vx::Key::Digit1) + k));
    ++taps_;
    return;
  }
  vx::TapResult tap = engine != nullptr ? vx::TapObject(*engine, *target) : vx::TapResult{};
  // A tap that would not reach its card is logged with the reason and left out of taps_.
  if (!tap.ok) {
    vx::Log::Error("autoplay: a tap on " + target->path() + " would not reach it (" + tap.problem + ")");
    return;
  }
  ++taps_;
}

}  // namespace vexmark
