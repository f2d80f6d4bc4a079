#include "engine/render/internal/offscreen.h"

#include "engine/render/internal/render_target.h"

#include <SDL.h>
#include "engine/media/internal/image_library.h"

#include <fcntl.h>
#include <unistd.h>

#ifndef __EMSCRIPTEN__
#include <png.h>

#include <csetjmp>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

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

namespace {

// Written beside the target under a name of this process's own, created
// exclusively, then renamed over it: a link or a pipe planted at the
// picture's name is replaced, never followed or waited on, and a reader
// never sees half a picture. `encode` writes the picture into the open file
// and, when it cannot, says why.
template <class Encode>
bool WriteBesideThenRename(const std::string& path, Encode encode) {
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
  std::string why;
  bool ok = encode(file, why);
  if (std::fclose(file) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    Log::Error("cannot write " + path + ": " + why);
  } else if (rename(temporary.c_str(), path.c_str()) != 0) {
    Log::Error("cannot write " + path + ": " + std::strerror(errno));
    ok = false;
  }
  if (!ok) unlink(temporary.c_str());
  return ok;
}

#ifndef __EMSCRIPTEN__
struct PngFailure {
  std::jmp_buf jump;
  char message[256] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  std::longjmp(failure->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// A screenshot is a picture of the screen, so it is written without its
// alpha. Each row is filtered against the one above (the screen's
// backdrops are vertical gradients and flat fills) at a light compression:
// a 1440 x 2560 share picture then takes about a quarter of the time the
// image library's adaptive filters at its default level take, for a file
// within a few per cent of its size.
bool EncodeOpaquePng(FILE* file, const PixelBuffer& pixels, std::string& why) {
  std::vector<png_byte> row(static_cast<std::size_t>(pixels.width) * 3);
  PngFailure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    why = "out of memory";
    return false;
  }
  if (setjmp(failure.jump) != 0) {
    png_destroy_write_struct(&png, &info);
    why = failure.message;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < pixels.height; ++y) {
    const std::uint8_t* from = &pixels.rgba[static_cast<std::size_t>(y) * pixels.width * 4];
    for (int x = 0; x < pixels.width; ++x) {
      row[x * 3 + 0] = from[x * 4 + 0];
      row[x * 3 + 1] = from[x * 4 + 1];
      row[x * 3 + 2] = from[x * 4 + 2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
#endif

}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path) {
  return WriteBesideThenRename(path, [surface](FILE* file, std::string& why) {
    SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
    if (out == nullptr || ImageSavePng(surface, out, 1) != 0) {
      why = SDL_GetError();
      return false;
    }
    return true;
  });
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
#ifdef __EMSCRIPTEN__
  // Screenshots are opaque pictures of the screen.
  for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
  return SavePng(pixels, path);
#else
  return WriteBesideThenRename(
      path, [&pixels](FILE* file, std::string& why) { return EncodeOpaquePng(file, pixels, why); });
#endif
}

}  // namespace vx
