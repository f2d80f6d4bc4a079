#pragma once
// What must hold however the game is played: the progress record's shape,
// the deck and the mixed-exam pool, one judged answer per turn, one root
// panel shown, the shared flags. The monkey asks after every frame
// (Observe) and after every event (AfterEvent); each returns the first
// broken rule in words, or an empty string.
#include <cstdint>
#include <string>
#include <vector>

#include "game/progress/nivel_control.h"

namespace vexmark {

// The rules of the record alone. `fresh`: the record was built by this
// game from nothing, so its unlock counts must equal its set flags.
std::string CheckRecord(const NivelControl& record, bool fresh);

class SoakChecks {
public:
  // `saveFileAtLaunch`: a readable save file was there when this launch began.
  // `freshRecord`: the data folder was empty when the soak began.
  SoakChecks(bool saveFileAtLaunch, bool freshRecord)
      : saveFileAtLaunch_(saveFileAtLaunch), freshRecord_(freshRecord) {}

  // After every frame: the rules that a single frame could break unseen.
  std::string Observe();
  // After every event: everything.
  std::string AfterEvent();

  // Writes have failed during this launch: a main scene loaded again reads
  // the last file that could be written, and the bests since launch may then
  // stand above the record's.
  void NoteWritesFailed() { writesFailed_ = true; }

  int turnsSeen() const { return turns_; }
  int answersJudged() const { return judged_; }

private:
  bool saveFileAtLaunch_;
  bool freshRecord_;
  bool writesFailed_ = false;
  std::uint32_t token_ = 0;
  int judgedThisTurn_ = 0;
  int lastHits_ = 0;
  bool loseShown_ = false;
  bool winShown_ = false;
  int turns_ = 0;
  int judged_ = 0;
  int poolGroup_ = -1;
  std::vector<int> poolSet_;  // sorted
};

}  // namespace vexmark
