#pragma once
// Playing without a pointer: a focus ring over the buttons a tap could
// reach, moved in reading order (rows from the top, left to right in a row)
// by the arrows and Tab (Left, Up and Shift+Tab go back), pressed by Return
// or Space. The ring is drawn only once a key has been used and hides at the
// next press of the pointer; the first key shows it without moving it.
// When the focused button goes away (a panel closes) the ring moves to the
// first button of what is shown now.
#include <vector>

#include "engine/core/input.h"
#include "engine/render/rect.h"

namespace vx {

class Button;
class Renderer;

// The buttons a tap could reach now, in reading order: active, interactable,
// and the topmost tap target at their centre.
std::vector<Button*> ReachableButtons(int width, int height);
// The reachable buttons the focus ring walks: those marked focusable.
std::vector<Button*> FocusOrder(int width, int height);

// Clicks `button` as a tap at its centre would: only when a tap there would
// reach it. False (and nothing happens) otherwise.
bool PressLikeATap(Button& button, int width, int height);

class FocusRing {
public:
  // The input phase, after the taps: keys move, press, show and hide.
  void Process(const InputState& input, int width, int height);
  // Over everything else, when shown.
  void Draw(Renderer& renderer, int width, int height) const;

  bool visible() const { return visible_; }
  const Button* focused() const { return focused_; }
  // The ring's rectangle in window pixels; empty when it is not drawn.
  RectF RingPixels(int width, int height) const;

private:
  bool visible_ = false;
  Button* focused_ = nullptr;
};

}  // namespace vx
