#pragma once
// What a render hook draws onto: the backend's SDL renderer for this frame
// (the window's, or a software renderer over a picture).
#include <SDL.h>

namespace vx {

struct RenderTarget {
  SDL_Renderer* sdl = nullptr;
};

}  // namespace vx
