/*
 * Forwards picture loading and PNG saving to SDL_image, which outside Emscripten is opened at the
 * first call of either function. A failed opening is remembered, and both functions then report it
 * through SDL's error string.
 */
#include "engine/media/internal/image_library.h"

#include <SDL_image.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <string>

#include "engine/platform/log.h"

namespace vx {
namespace {

struct ImageLibrary {
  decltype(&IMG_Load) load = nullptr;
  decltype(&IMG_SavePNG_RW) savePng = nullptr;
  std::string error;  // why it could not be opened; empty when it was
};

const ImageLibrary& Library() {
  // The static runs this once, so a failure is logged once and not retried.
  static const ImageLibrary library = [] {
    ImageLibrary l;
#ifdef __EMSCRIPTEN__
    l.load = &IMG_Load;
    l.savePng = &IMG_SavePNG_RW;
#else
    // The handle is never closed, as the function pointers below stay in use for the rest of the
    // process.
    void* handle = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      l.error = std::string("the image library cannot be loaded: ") + (why != nullptr ? why : "unknown");
    } else {
      l.load = reinterpret_cast<decltype(&IMG_Load)>(dlsym(handle, "IMG_Load"));
      l.savePng = reinterpret_cast<decltype(&IMG_SavePNG_RW)>(dlsym(handle, "IMG_SavePNG_RW"));
      // One missing function disables both, because callers test only the error text.
      if (l.load == nullptr || l.savePng == nullptr) l.error = "the image library lacks a function this game calls";
    }
    if (!l.error.empty()) Log::Error(l.error + "; pictures cannot be read from files nor written");
#endif
    return l;
  }();
  return library;
}

}  // namespace

SDL_Surface* ImageLoad(const char* path) {
  const ImageLibrary& l = Library();
  if (!l.error.empty()) {
    // Passed through "%s" so that a percent sign in the loader's message is not taken as a format.
    SDL_SetError("%s", l.error.c_str());
    return nullptr;
  }
  return l.load(path);
}

int ImageSavePng(SDL_Surface* surface, SDL_RWops* out, int freeDst) {
  const ImageLibrary& l = Library();
  if (!l.error.empty()) {
    SDL_SetError("%s", l.error.c_str());
    // Keeps the ownership rule of the real call: a nonzero freeDst closes the stream on failure
    // too.
    if (freeDst != 0 && out != nullptr) SDL_RWclose(out);
    return -1;
  }
  return l.savePng(surface, out, freeDst);
}

}  // namespace vx
