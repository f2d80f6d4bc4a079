#pragma once
// A sprite: a named picture. Its pixels are read from a PNG the first time
// anything asks for them, so loading a folder of sprites costs only the
// directory listing until the sprites are drawn. The pixel store itself is
// the engine's business (engine/media/internal/sprite_surface.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/media/color.h"

namespace vx {

// The colour of a painted picture at (x, y), in pixels from its top-left
// corner with y down, straight (not premultiplied) alpha.
using PixelPainter = std::function<Color(float x, float y)>;

class Sprite {
public:
  // A sprite read lazily from `path`; `name` is the file name without its
  // extension, as resource folders name their sprites.
  static std::shared_ptr<Sprite> FromFile(std::string name, std::string path);
  // A sprite of width x height painted by `painter` the first time anything
  // asks for its pixels, so a picture made in code costs nothing until it is
  // shown. Each pixel averages samples x samples points of it (1: its centre;
  // 4 smooths hard edges), weighting colours by their alpha.
  static std::shared_ptr<Sprite> Paint(std::string name, int width, int height, PixelPainter painter,
                                       int samples = 1);
  // A sprite over RGBA bytes (straight alpha, rows of width * 4 bytes).
  static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, const std::uint8_t* rgba);
  // A sprite with no pixels: what a missing file gives. Drawn as nothing.
  static std::shared_ptr<Sprite> MakeEmpty(std::string name);

  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

  // False when the file is missing or unreadable (logged once, naming it).
  bool Empty() const;
  int Width() const;
  int Height() const;
  // Changes each time the pixels change; caches of drawn forms key on it.
  std::uint64_t Id() const { return id_; }

private:
  friend struct SpriteStoreAccess;
  struct Store;  // the pixels and how to make them; see sprite.cpp
  Sprite(std::string name, std::string path);
  std::string name_;
  std::string path_;
  std::unique_ptr<Store> store_;
  std::uint64_t id_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace vx
