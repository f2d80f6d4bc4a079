#pragma once
// Clips the drawing of the object's subtree (and the taps on it) to the
// object's rectangle. A scroll view clips its viewport with one.
#include "engine/core/component.h"

namespace vx {

class RectMask : public Component {};

}  // namespace vx
