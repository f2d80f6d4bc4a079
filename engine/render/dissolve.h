#pragma once
// Work a dissolve needs that can be done before its first frame.
#include "engine/media/material.h"

namespace vx {

// Builds the noise pattern `material` dissolves with (kept for the whole run
// and shared by every material of the same seed and grain), so the first
// frame of its dissolve does not. Does nothing for a material that does not
// dissolve or whose pattern is built already.
void PrepareDissolve(const Material& material);

}  // namespace vx
