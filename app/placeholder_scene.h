#pragma once
// The scene shown until the game's own scenes are registered: a title and a
// button on the root canvas, enough to see the window, the scaler and a tap.

namespace vx {

// Registers the placeholder as build index 0.
void RegisterPlaceholderScene();

}  // namespace vx
