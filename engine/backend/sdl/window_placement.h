#pragma once
// The window's place and size kept between runs, in the key-value store
// (prefs.sqlite on the desktop) under "window_x", "window_y", "window_width"
// and "window_height".
#include <optional>

#include "engine/backend/sdl/sdl_backend.h"

namespace vx {

class KeyValueStore;

// Nothing until a placement was saved; a stored size outside 64..16384 or a
// position past any screen's reach is treated as none.
std::optional<WindowPlacement> LoadWindowPlacement(const KeyValueStore& store);
// An empty placement (no window was ever shown) is not saved.
void SaveWindowPlacement(KeyValueStore& store, const WindowPlacement& placement);

}  // namespace vx
