#include "engine/media/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/platform/log.h"

namespace vx {
namespace {

std::uint64_t NextSpriteId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

}  // namespace

Sprite::Sprite(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), id_(NextSpriteId()) {}

Sprite::~Sprite() {
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string name, std::string path) {
  return std::shared_ptr<Sprite>(new Sprite(std::move(name), std::move(path)));
}

std::shared_ptr<Sprite> Sprite::FromSurface(std::string name, SDL_Surface* surface) {
  auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(name), ""));
  sprite->surface_ = ToRgba(surface);
  sprite->loadTried_ = true;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Painted(std::string name, int width, int height,
                                        std::function<SDL_Surface*()> paint) {
  auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(name), ""));
  sprite->paint_ = std::move(paint);
  sprite->paintWidth_ = width;
  sprite->paintHeight_ = height;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromBorrowedSurface(std::string name, SDL_Surface* surface,
                                                    std::shared_ptr<const void> owner) {
  auto sprite = FromSurface(std::move(name), surface);
  sprite->pixelsOwner_ = std::move(owner);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::MakeEmpty(std::string name) {
  auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(name), ""));
  sprite->loadTried_ = true;
  return sprite;
}

SDL_Surface* Sprite::Surface() const {
  if (!loadTried_ && paint_) {
    loadTried_ = true;
    surface_ = ToRgba(paint_());
    paint_ = nullptr;
    if (surface_ == nullptr) Log::Warning("sprite \"" + name_ + "\" could not be painted");
  }
  if (!loadTried_) {
    loadTried_ = true;
    surface_ = ToRgba(IMG_Load(path_.c_str()));
    if (surface_ == nullptr) {
      Log::Warning("sprite \"" + name_ + "\": cannot read " + path_ + ": " + IMG_GetError());
    }
  }
  return surface_;
}

// A sprite still to be painted knows its size without painting.
int Sprite::Width() const {
  if (!loadTried_ && paint_) return paintWidth_;
  return Surface() != nullptr ? surface_->w : 0;
}
int Sprite::Height() const {
  if (!loadTried_ && paint_) return paintHeight_;
  return Surface() != nullptr ? surface_->h : 0;
}

}  // namespace vx
