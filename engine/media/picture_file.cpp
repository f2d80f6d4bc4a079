/*
 * Writes a sprite's pixels as a 16-byte header followed by bare RGBA rows, and reads such a file
 * back into a new surface that becomes a sprite. Both directions go row by row, because a
 * surface's pitch may exceed width * 4 while the file has no padding. The reader accepts only the
 * size its caller names.
 */
#include "engine/media/picture_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/media/internal/sprite_surface.h"
#include "engine/platform/log.h"

namespace vx {

namespace {

constexpr char kMagic[8] = {'V', 'X', 'P', 'I', 'C', 'T', '0', '1'};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Low byte first whatever the host's byte order: 720 (0x2D0) is stored as D0 02 00 00.
void PutU32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(v >> (8 * i));
}
std::uint32_t GetU32(const std::uint8_t* in) {
  return std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
}

}  // namespace

bool WritePictureFile(const Sprite& sprite, const std::string& path, std::string& error) {
  SDL_Surface* s = SpriteSurface(sprite);
  if (s == nullptr) {
    error = "sprite \"" + sprite.name() + "\" has no pixels";
    return false;
  }
  const std::string temporary = path + ".part";
  bool ok = false;
  {
    // The enclosing block closes the file before the rename; until then an earlier picture at
    // `path` stays untouched.
    File f(std::fopen(temporary.c_str(), "wb"));
    if (f != nullptr) {
      std::uint8_t header[16];
      std::memcpy(header, kMagic, 8);
      PutU32(header + 8, std::uint32_t(s->w));
      PutU32(header + 12, std::uint32_t(s->h));
      ok = std::fwrite(header, 1, sizeof header, f.get()) == sizeof header;
      for (int y = 0; ok && y < s->h; ++y)
        ok = std::fwrite(static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch, 4, std::size_t(s->w),
                         f.get()) == std::size_t(s->w);
      // Buffered bytes may fail only here, after fwrite has reported success.
      ok = std::fflush(f.get()) == 0 && ok;
    }
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, path, ec);
  if (!ok || ec) {
    // Built before the clean-up, since remove overwrites `ec`.
    error = "cannot write " + path + (ec ? ": " + ec.message() : "");
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

SpritePtr ReadPictureFile(const std::string& name, const std::string& path, int width, int height) {
  File f(std::fopen(path.c_str(), "rb"));
  if (f == nullptr) return nullptr;
  std::uint8_t header[16];
  const bool headerRead = std::fread(header, 1, sizeof header, f.get()) == sizeof header;
  // Checked before the surface is made, so a corrupt header never decides how much memory is
  // allocated.
  if (!headerRead || std::memcmp(header, kMagic, 8) != 0 || GetU32(header + 8) != std::uint32_t(width) ||
      GetU32(header + 12) != std::uint32_t(height)) {
    Log::Warning("picture file " + path + " is not a " + std::to_string(width) + "x" + std::to_string(height) +
                 " picture; painting \"" + name + "\" instead");
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) {
    Log::Error("picture \"" + name + "\" could not be made: " + SDL_GetError());
    return nullptr;
  }
  bool ok = true;
  for (int y = 0; ok && y < height; ++y)
    ok = std::fread(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch, 4, std::size_t(width),
                    f.get()) == std::size_t(width);
  if (!ok) {
    // The surface is still ours here; SpriteFromSurface takes it over only on success.
    SDL_FreeSurface(s);
    Log::Warning("picture file " + path + " is cut short; painting \"" + name + "\" instead");
    return nullptr;
  }
  return SpriteFromSurface(name, s);
}

}  // namespace vx
