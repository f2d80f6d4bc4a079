#pragma once
// The game's process-wide values (the static values, the loaded record, the
// ads' once-per-process start) back to what a fresh process has. A process
// runs the game once; whatever starts it again in the same process (every
// test fixture, a benchmark) starts from here.
namespace vexmark {

void ResetProcessWideValues();

}  // namespace vexmark
