#pragma once
// SDL2_image, opened when a picture is first read from a file or written to
// one: the first frame draws its sprites from their packs, and the library
// brings TIFF, JPEG and WebP decoders the game never needs before it. Opened
// once for the process and never unloaded; the page links it in.
#include <SDL.h>

namespace vx {

// IMG_Load; null when the file cannot be read or the library cannot be
// opened (SDL_GetError says which).
SDL_Surface* ImageLoad(const char* path);
// IMG_SavePNG_RW; -1 when the library cannot be opened (SDL_GetError says so).
int ImageSavePng(SDL_Surface* surface, SDL_RWops* out, int freeDst);

}  // namespace vx
