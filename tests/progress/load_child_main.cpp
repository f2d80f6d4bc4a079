// The child whose peak memory progress_memory_test measures: loads the save file
// of the data folder given, as start-up does, and prints what Load returned and
// the process's peak resident memory in KB ("1 3620").
//
// The child reads its own peak (VmHWM, the high-water mark of its own address
// space since it started) because the kernel's count that a parent gets back
// from wait4 carries the parent's own peak over into a child that it forked.

#include <cstdio>
#include <fstream>
#include <string>

#include "game/progress/save_load.h"

namespace {

long PeakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: progress_load_child DATA_FOLDER\n");
    return 64;
  }
  vexmark::SaveLoad::SetPersistentDataPath(argv[1]);
  const int result = vexmark::SaveLoad::Load();
  std::printf("%d %ld\n", result, PeakKb());
  return 0;
}
