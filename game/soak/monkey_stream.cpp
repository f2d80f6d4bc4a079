#include "game/soak/monkey_stream.h"

namespace vexmark {

namespace {

// SplitMix64: a counter-based generator, so any event can be drawn without
// drawing the ones before it.
std::uint64_t Mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

class Draws {
public:
  Draws(std::uint64_t seed, std::int64_t index) : state_(Mix(seed ^ Mix(static_cast<std::uint64_t>(index)))) {}
  std::uint64_t Next() { return state_ = Mix(state_); }
  // 0 <= r < n
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

private:
  std::uint64_t state_;
};

// Frames after an event at 60 frames a second. Most events follow each other
// quickly, as a restless thumb does; some wait long enough for an entrance,
// an ad's latency, a video's close delay or an exam clock to run out.
int WaitFrames(Draws& d) {
  int r = d.Below(100);
  if (r < 55) return 1 + d.Below(12);
  if (r < 85) return 12 + d.Below(60);
  if (r < 98) return 72 + d.Below(300);
  return 360 + d.Below(900);
}

}  // namespace

MonkeyEvent MonkeyEventAt(std::uint64_t seed, std::int64_t index) {
  Draws d(seed, index);
  MonkeyEvent e;
  // Weights out of 1000.
  int r = d.Below(1000);
  using K = MonkeyEvent::Kind;
  if (r < 450) e.kind = K::TapButton;
  else if (r < 620) e.kind = K::TapPoint;
  else if (r < 660) e.kind = K::Drag;
  else if (r < 700) e.kind = K::Back;
  else if (r < 730) e.kind = K::KeyA;
  else if (r < 760) e.kind = K::Digit;
  else if (r < 960) e.kind = K::Wait;
  else if (r < 990) e.kind = K::Network;
  else e.kind = K::DiskFull;
  e.pick = d.Next();
  e.x = d.Unit();
  e.y = d.Unit();
  e.x2 = d.Unit();
  e.y2 = d.Unit();
  e.frames = e.kind == K::Wait ? WaitFrames(d) : 1 + d.Below(4);
  return e;
}

std::string DescribeMonkeyEvent(const MonkeyEvent& e) {
  using K = MonkeyEvent::Kind;
  std::string name;
  switch (e.kind) {
    case K::TapButton: name = "tap-button"; break;
    case K::TapPoint: name = "tap-point"; break;
    case K::Drag: name = "drag"; break;
    case K::Back: name = "back"; break;
    case K::KeyA: name = "key-a"; break;
    case K::Digit: name = "key-" + std::to_string(e.pick % 10); break;
    case K::Wait: name = "wait"; break;
    case K::Network: name = "network-switch"; break;
    case K::DiskFull: name = "disk-full-switch"; break;
  }
  return name + ", then " + std::to_string(e.frames) + " frames";
}

}  // namespace vexmark
