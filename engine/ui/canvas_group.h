#pragma once
// A canvas group fades and gates a whole subtree: its alpha multiplies into
// every image and text below it (nested groups multiply), and it can make
// the buttons below it not interactable or let taps pass through.
#include "engine/core/component.h"

namespace vx {

class CanvasGroup : public Component {
public:
  float alpha = 1.0f;           // 0..1
  bool interactable = true;     // false: buttons below are not interactable
  bool blocksRaycasts = true;   // false: taps pass through the subtree
};

}  // namespace vx
