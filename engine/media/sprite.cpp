/*
 * Holds a sprite's pixels in a private record and fills it at first need, by running a stored
 * painter or decoding the file at the sprite's path. SpriteSurface is where that happens, and the
 * size and emptiness queries go through it, so asking a file sprite for its width already decodes
 * it. Sprites made from pixels in memory arrive with their surface and skip that step. Even const
 * calls may fill the record and no lock guards it, so a sprite's first use must not happen on two
 * threads at once.
 */
#include "engine/media/sprite.h"

#include <SDL.h>
#include "engine/media/internal/image_library.h"

#include <atomic>
#include <cstring>

#include "engine/media/internal/sprite_surface.h"
#include "engine/platform/log.h"

namespace vx {

struct Sprite::Store {
  SDL_Surface* surface = nullptr;
  // Turns true at the one attempt and is never reset, so a broken file is neither reopened nor
  // logged again. True with a null surface means an empty sprite.
  bool loadTried = false;
  PixelPainter painter;  // until painted
  int paintWidth = 0, paintHeight = 0, samples = 1;
  // Keeps borrowed pixels alive. It is released after ~Sprite's body has freed the surface, so the
  // memory outlasts the surface pointing into it.
  std::shared_ptr<const void> pixelsOwner;
};

namespace {

std::uint64_t NextSpriteId() {
  // Atomic, so sprites made on different threads still get distinct ids.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Consumes `surface`: it is either returned as it is or freed after conversion. Null passes
// through, and a failed conversion also gives null.
SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

SDL_Surface* PaintSurface(const std::string& name, int w, int h, const PixelPainter& painter, int samples) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) {
    Log::Error("sprite \"" + name + "\" could not be painted: " + SDL_GetError());
    return nullptr;
  }
  const int n = samples < 1 ? 1 : samples;
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          // Samples sit at the centres of an n x n grid: with n = 2, pixel column 3 is sampled at
          // x = 3.25 and 3.75; with n = 1, at 3.5.
          const Color c = painter(float(x) + (float(sx) + 0.5f) / float(n), float(y) + (float(sy) + 0.5f) / float(n));
          // Weighting by alpha keeps invisible colours out of the mean. Two opaque red and two
          // clear green samples sum to r = 2, g = 0, a = 2: dividing by `a` gives pure red, and
          // alpha is 2 / 4 = 0.5.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      std::uint8_t* p = px + y * s->pitch + x * 4;
      p[0] = ColorByte(a > 0 ? r / a : 0);
      p[1] = ColorByte(a > 0 ? g / a : 0);
      p[2] = ColorByte(a > 0 ? b / a : 0);
      p[3] = ColorByte(a / float(n * n));
    }
  }
  return s;
}

}  // namespace

// The friend through which this file's free functions reach the private store and constructor;
// std::make_shared could not call that constructor, hence the plain new.
struct SpriteStoreAccess {
  using Store = Sprite::Store;
  static Store& Of(const Sprite& s) { return *s.store_; }
  static SpritePtr Make(std::string name, std::string path) {
    return std::shared_ptr<Sprite>(new Sprite(std::move(name), std::move(path)));
  }
};

Sprite::Sprite(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), store_(std::make_unique<Store>()), id_(NextSpriteId()) {}

Sprite::~Sprite() {
  if (store_->surface != nullptr) SDL_FreeSurface(store_->surface);
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string name, std::string path) {
  return SpriteStoreAccess::Make(std::move(name), std::move(path));
}

SpritePtr SpriteFromSurface(std::string name, SDL_Surface* surface) {
  auto sprite = SpriteStoreAccess::Make(std::move(name), "");
  auto& store = SpriteStoreAccess::Of(*sprite);
  store.surface = ToRgba(surface);
  store.loadTried = true;
  return sprite;
}

SpritePtr SpriteFromBorrowedSurface(std::string name, SDL_Surface* surface, std::shared_ptr<const void> owner) {
  auto sprite = SpriteFromSurface(std::move(name), surface);
  SpriteStoreAccess::Of(*sprite).pixelsOwner = std::move(owner);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Paint(std::string name, int width, int height, PixelPainter painter, int samples) {
  auto sprite = SpriteStoreAccess::Make(std::move(name), "");
  Store& store = *sprite->store_;
  store.painter = std::move(painter);
  store.paintWidth = width;
  store.paintHeight = height;
  store.samples = samples;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, const std::uint8_t* rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) {
    Log::Error("sprite \"" + name + "\" could not be made: " + SDL_GetError());
    return MakeEmpty(std::move(name));
  }
  // Copied row by row, as the surface's pitch may exceed width * 4. The caller's buffer is not
  // needed after the return.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgba + std::size_t(y) * width * 4,
                std::size_t(width) * 4);
  return SpriteFromSurface(std::move(name), s);
}

std::shared_ptr<Sprite> Sprite::MakeEmpty(std::string name) {
  auto sprite = SpriteStoreAccess::Make(std::move(name), "");
  // Counts as tried, so SpriteSurface gives null without opening the empty path or logging.
  sprite->store_->loadTried = true;
  return sprite;
}

SDL_Surface* SpriteSurface(const Sprite& sprite) {
  auto& store = SpriteStoreAccess::Of(sprite);
  if (!store.loadTried && store.painter) {
    // Set before painting, so a painter that asks for this sprite's own surface gets null and does
    // not start painting again.
    store.loadTried = true;
    store.surface = PaintSurface(sprite.name(), store.paintWidth, store.paintHeight, store.painter, store.samples);
    // Releases whatever the painter captured; it is not called again.
    store.painter = nullptr;
    if (store.surface == nullptr) Log::Warning("sprite \"" + sprite.name() + "\" could not be painted");
  }
  if (!store.loadTried) {
    store.loadTried = true;
    // ToRgba passes null on, so a failed read and a failed conversion meet in the same warning.
    store.surface = ToRgba(ImageLoad(sprite.path().c_str()));
    if (store.surface == nullptr) {
      Log::Warning("sprite \"" + sprite.name() + "\": cannot read " + sprite.path() + ": " + SDL_GetError());
    }
  }
  return store.surface;
}

bool Sprite::Empty() const { return SpriteSurface(*this) == nullptr; }

// A sprite still to be painted knows its size without painting.
int Sprite::Width() const {
  // After a failed painting the width comes from the null surface and is 0, no longer paintWidth.
  if (!store_->loadTried && store_->painter) return store_->paintWidth;
  SDL_Surface* s = SpriteSurface(*this);
  return s != nullptr ? s->w : 0;
}
int Sprite::Height() const {
  if (!store_->loadTried && store_->painter) return store_->paintHeight;
  SDL_Surface* s = SpriteSurface(*this);
  return s != nullptr ? s->h : 0;
}

}  // namespace vx
