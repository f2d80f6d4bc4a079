#pragma once
// The SDL side of a sprite, for the renderer, loaders and tests; game code
// paints sprites with Sprite::Paint instead.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/media/sprite.h"

namespace vx {

// Pixels in SDL_PIXELFORMAT_RGBA32 (bytes R, G, B, A in memory), or null
// when the file is missing or unreadable. Owned by the sprite.
SDL_Surface* SpriteSurface(const Sprite& sprite);
// A sprite over pixels already in memory; takes ownership of `surface` (any
// format; converted to RGBA).
SpritePtr SpriteFromSurface(std::string name, SDL_Surface* surface);
// A sprite over pixels that `owner` keeps alive (a mapped file, say);
// `surface` (RGBA, SDL_PREALLOC) is owned by the sprite, its pixels not.
SpritePtr SpriteFromBorrowedSurface(std::string name, SDL_Surface* surface, std::shared_ptr<const void> owner);

}  // namespace vx
