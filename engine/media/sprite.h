#pragma once
// A sprite: a named picture. Its pixels are read from a PNG the first time
// anything asks for them, so loading a folder of sprites costs only the
// directory listing until the sprites are drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;

namespace vx {

class Sprite {
public:
  // A sprite read lazily from `path`; `name` is the file name without its
  // extension, as resource folders name their sprites.
  static std::shared_ptr<Sprite> FromFile(std::string name, std::string path);
  // A sprite over pixels already in memory; takes ownership of `surface`
  // (any format; converted to RGBA).
  static std::shared_ptr<Sprite> FromSurface(std::string name, SDL_Surface* surface);
  // A sprite of width x height whose pixels `paint` makes the first time
  // anything asks for them, so a picture made in code costs nothing until it
  // is shown. `paint` returns a surface (owned by the sprite) or null.
  static std::shared_ptr<Sprite> Painted(std::string name, int width, int height,
                                         std::function<SDL_Surface*()> paint);
  // A sprite over pixels that `owner` keeps alive (a mapped file, say);
  // `surface` (RGBA, SDL_PREALLOC) is owned by the sprite, its pixels not.
  static std::shared_ptr<Sprite> FromBorrowedSurface(std::string name, SDL_Surface* surface,
                                                     std::shared_ptr<const void> owner);
  // A sprite with no pixels: what a missing file gives. Drawn as nothing.
  static std::shared_ptr<Sprite> MakeEmpty(std::string name);

  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

  // Pixels in SDL_PIXELFORMAT_RGBA32 (bytes R, G, B, A in memory), or null
  // when the file is missing or unreadable (logged once, naming the file).
  SDL_Surface* Surface() const;
  bool Empty() const { return Surface() == nullptr; }
  int Width() const;
  int Height() const;
  // Changes each time the pixels change; caches of drawn forms key on it.
  std::uint64_t Id() const { return id_; }

private:
  Sprite(std::string name, std::string path);
  std::string name_;
  std::string path_;
  mutable SDL_Surface* surface_ = nullptr;
  mutable bool loadTried_ = false;
  mutable std::function<SDL_Surface*()> paint_;
  int paintWidth_ = 0, paintHeight_ = 0;
  std::shared_ptr<const void> pixelsOwner_;
  std::uint64_t id_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace vx
