#pragma once
// The monkey soak: `vexmark --headless --monkey EVENTS --seed N` plays the
// whole game from the splash on with a seeded stream of random events (see
// monkey_stream.h) and checks the game's rules after every frame and event
// (soak_checks.h). When the back key quits the game, it starts again in the
// same data folder, as a player would: every launch is a child process, so
// each one begins with the process-wide state of a fresh start. At the end
// the save file must load.
//
// Nothing leaves the machine: the probe page is a closed port on 127.0.0.1,
// the analytics upload stays unset, and under the headless backend opening
// the store page and sharing are recorded, not handed to the desktop.
//
// A broken rule or a crash prints the seed, the event number and the launch
// and the run exits 1; `--monkey EVENTS --seed N` from the same data folder
// state (an empty one, unless given otherwise) replays it. A copy of the data
// folder as it was when launch L began (its first event F) replays that
// launch alone: `--monkey EVENTS --seed N --monkey-from F L`.
//
// A full-disk spell limits the size of every file the launch writes, its
// standard error too when that is a file: pipe the report (`2>&1 | cat > log`)
// to keep the game's log lines whole. The limit is lifted before a failure
// is reported, and a new launch starts without it.
#include <cstdint>
#include <ostream>

#include "engine/platform/options.h"

namespace vexmark {

struct MonkeyConfig {
  std::int64_t events = 0;
  std::uint64_t seed = 0;
  // The event and the launch number to begin with, for a replay of one
  // launch from a copy of its data folder; 0 and 0 play from the start.
  std::int64_t firstEvent = 0;
  int firstLaunch = 0;
  int width = 720;   // window pixels
  int height = 1280;
  // Data folder, settings and their overrides; without a data folder the
  // soak makes a new one under the system's temporary folder.
  vx::PlatformOptions platform;
  // Every event on the report as it starts, between the game's log lines
  // (the environment variable VEXMARK_MONKEY_TRACE=1 sets it).
  bool trace = false;
};

// Runs the soak; 0 when every rule held and the save file loads at the end,
// 1 otherwise (with the reason on `report`).
int RunMonkey(MonkeyConfig config, std::ostream& report);

}  // namespace vexmark
