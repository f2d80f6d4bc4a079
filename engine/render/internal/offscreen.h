#pragma once
// Drawing without a window: a software renderer over a fresh surface. Tests
// compare its pixels; screenshots (super-sized ones included) and the
// headless backend's pictures come from here.
#include <functional>
#include <string>

#include "engine/render/internal/pixels.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace vx {

class Renderer;

// Finds or makes the vx::Renderer (texture caches) of a window's SDL
// renderer, kept from frame to frame; whoever destroys that SDL renderer
// calls ReleaseRendererFor first.
Renderer& RendererFor(SDL_Renderer* sdl);
void ReleaseRendererFor(SDL_Renderer* sdl);

struct RenderTarget;
using DrawFunction = std::function<void(RenderTarget& target, int width, int height)>;

// Runs `draw` on a software renderer of width x height and returns what it drew.
bool RenderOffscreen(const DrawFunction& draw, int width, int height, PixelBuffer& out);
// Writes RGBA pixels as a PNG; false (logged) when the file cannot be written.
bool SavePng(const PixelBuffer& pixels, const std::string& path);
// Writes `surface` as a PNG at `path`, replacing what is there (a link is
// replaced, not followed) through a temporary file and a rename.
bool WritePngFile(SDL_Surface* surface, const std::string& path);
// The frame drawn again at superSize times width x height, saved as a PNG.
bool SaveScreenshot(const DrawFunction& draw, int width, int height, int superSize, const std::string& path);

}  // namespace vx
