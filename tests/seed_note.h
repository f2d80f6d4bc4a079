#pragma once
// Names the seed a whole-game fixture runs with under every failure of the
// test, so that a failing run can be repeated with the same seed: the fixture
// calls NoteSeed when it starts the game, and each failure is followed by
// "  (seed N, menus fixture)".
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace vxtest {

struct SeedNote {
  bool set = false;
  std::uint64_t seed = 0;
  std::string who;
};

inline SeedNote& CurrentSeedNote() {
  static SeedNote note;
  return note;
}

class SeedNotePrinter : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { CurrentSeedNote() = {}; }
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    const SeedNote& note = CurrentSeedNote();
    if (result.failed() && note.set) std::cout << "  (seed " << note.seed << ", " << note.who << ")" << std::endl;
  }
};

inline void NoteSeed(std::uint64_t seed, const std::string& who) {
  static const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedNotePrinter);
    return true;
  }();
  (void)registered;
  CurrentSeedNote() = {true, seed, who};
}

}  // namespace vxtest
