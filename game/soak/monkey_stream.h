#pragma once
// The monkey's random stream: what a restless player does, one event at a
// time. Event i depends only on the seed and i, so a run restarted after a
// quit (or replayed from a failure's event number) meets the same events.
#include <cstdint>
#include <string>

namespace vexmark {

struct MonkeyEvent {
  enum class Kind {
    TapButton,  // a random interactable button that a tap would reach
    TapPoint,   // a random point of the window
    Drag,       // press at one random point, release at another
    Back,       // the back key; on the main menu, where it quits, only one
                // time in kQuitOneIn, the other times a button tap instead
    KeyA,       // the A key (it ends the menu transitions at once)
    Digit,      // a digit key
    Wait,       // nothing but time passing
    Network,    // online turns offline or back
    DiskFull,   // writes start failing part of the way through, or work again
  };
  Kind kind = Kind::Wait;
  std::uint64_t pick = 0;      // chooses the button or the digit
  float x = 0, y = 0;          // 0..1 of the window width and height
  float x2 = 0, y2 = 0;        // end of a drag
  int frames = 1;              // frames that run after the event, at least 1
};

// Every start of the game, and every share's screenshot, costs as much as
// hundreds of events, so the monkey quits and shares now and then, not at
// every back key on the main menu or every time it picks the share button.
inline constexpr int kQuitOneIn = 10;

MonkeyEvent MonkeyEventAt(std::uint64_t seed, std::int64_t index);

// "tap-button", "wait 37", ...: for failure reports.
std::string DescribeMonkeyEvent(const MonkeyEvent& event);

}  // namespace vexmark
