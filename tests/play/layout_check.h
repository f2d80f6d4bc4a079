#pragma once
// The layout check of a screen as it is on the window now: every drawn text
// fits its box, every button a player can reach is at least 96 canvas units
// (48 dp on a phone) each way, no two reachable buttons overlap, and no
// panel's card is cut off by the window's sides.
#include <string>
#include <vector>

namespace vx {
class Engine;
}

namespace vexmark::play_test {

// One line per problem ("text X overflows ..."); empty when the screen passes.
std::vector<std::string> CheckLayout(vx::Engine& engine, int width, int height);

// Pieces of `below` that stick out around `cover` as drawn now (each a line;
// empty when `cover` hides all of them).
std::vector<std::string> StickingOut(const std::string& cover, const std::vector<std::string>& below, int width,
                                     int height);

// Buttons shown and interactable that no finger can press because their
// centre lies outside the window (scroll views' contents aside: they scroll
// into view). Empty when every one can be reached.
std::vector<std::string> UnreachableButtons(vx::Engine& engine, int width, int height);

// Drawn texts of the root canvas under kMinTextPixels window pixels high:
// below that a text the canvas's scale shrinks (a phone on its side) cannot
// be read. Empty when every one is large enough.
inline constexpr float kMinTextPixels = 9.0f;
std::vector<std::string> TextsTooSmall(int width, int height);

}  // namespace vexmark::play_test
