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

std::shared_ptr<Sprite> Sprite::MakeEmpty(std::string name) {
  auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(name), ""));
  sprite->loadTried_ = true;
  return sprite;
}

SDL_Surface* Sprite::Surface() const {
  if (!loadTried_) {
    loadTried_ = true;
    surface_ = ToRgba(IMG_Load(path_.c_str()));
    if (surface_ == nullptr) {
      Log::Warning("sprite \"" + name_ + "\": cannot read " + path_ + ": " + IMG_GetError());
    }
  }
  return surface_;
}

int Sprite::Width() const { return Surface() != nullptr ? surface_->w : 0; }
int Sprite::Height() const { return Surface() != nullptr ? surface_->h : 0; }

}  // namespace vx
