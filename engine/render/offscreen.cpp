#include "engine/render/internal/offscreen.h"

#include "engine/render/internal/render_target.h"

#include <SDL.h>
#include "engine/media/internal/image_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "engine/platform/log.h"
#include "engine/render/internal/renderer.h"

namespace vx {
namespace {

// Texture caches belong to SDL renderers, which are process-wide resources.
std::map<SDL_Renderer*, std::unique_ptr<Renderer>>& Registry() {
  static std::map<SDL_Renderer*, std::unique_ptr<Renderer>> registry;
  return registry;
}

}  // namespace

Renderer& RendererFor(SDL_Renderer* sdl) {
  auto& slot = Registry()[sdl];
  if (!slot) slot = std::make_unique<Renderer>(sdl);
  return *slot;
}

void ReleaseRendererFor(SDL_Renderer* sdl) { Registry().erase(sdl); }

bool RenderOffscreen(const DrawFunction& draw, int width, int height, PixelBuffer& out) {
  if (width <= 0 || height <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (sdl == nullptr) {
    Log::Error(std::string("cannot make a software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return false;
  }
  RenderTarget target{sdl};
  draw(target, width, height);
  out = PixelBuffer(width, height);
  bool ok = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) == 0;
  ReleaseRendererFor(sdl);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  return ok;
}

bool WritePngFile(SDL_Surface* surface, const std::string& path) {
  // Written beside the target under a name of this process's own, created
  // exclusively, then renamed over it: a link or a pipe planted at the
  // picture's name is replaced, never followed or waited on, and a reader
  // never sees half a picture.
  const std::string temporary = path + ".writing-" + std::to_string(getpid());
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    Log::Error("cannot write " + path + ": " + std::strerror(errno));
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
  bool ok = out != nullptr && ImageSavePng(surface, out, 1) == 0;
  if (out == nullptr) fclose(file);
  if (!ok) {
    Log::Error("cannot write " + path + ": " + SDL_GetError());
  } else if (rename(temporary.c_str(), path.c_str()) != 0) {
    Log::Error("cannot write " + path + ": " + std::strerror(errno));
    ok = false;
  }
  if (!ok) unlink(temporary.c_str());
  return ok;
}

bool SavePng(const PixelBuffer& pixels, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width,
                                                      pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) {
    Log::Error("cannot write " + path + ": " + SDL_GetError());
    return false;
  }
  bool ok = WritePngFile(s, path);
  SDL_FreeSurface(s);
  return ok;
}

bool SaveScreenshot(const DrawFunction& draw, int width, int height, int superSize, const std::string& path) {
  superSize = std::max(1, superSize);
  PixelBuffer pixels;
  if (!RenderOffscreen(draw, width * superSize, height * superSize, pixels)) return false;
  // Screenshots are opaque pictures of the screen.
  for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
  return SavePng(pixels, path);
}

}  // namespace vx
