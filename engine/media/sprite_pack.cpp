#include "engine/media/sprite_pack.h"

#include <SDL.h>
#include "engine/media/internal/image_library.h"
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/media/internal/sprite_surface.h"
#include "engine/media/resources.h"
#include "engine/platform/log.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

constexpr char kMagic[8] = {'V', 'X', 'S', 'P', 'A', 'C', 'K', '1'};
// Far above any real sprite; keeps a corrupt header from asking for gigabytes.
constexpr std::uint32_t kMaxSide = 4096;
constexpr std::uint32_t kMaxNameBytes = 1024;

struct PngFile {
  std::string name;  // file name without ".png"
  fs::path path;
  std::uint64_t bytes = 0;
};

struct PackEntry {
  std::string name;
  std::uint64_t pngBytes = 0;
  std::uint32_t width = 0, height = 0;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The sprite files of a folder in the resource loader's order: file names
// compared byte by byte. PNG is the content's form; a page ships the same
// sprites as lossless WebP, less than half the bytes to download. False when
// the folder is missing or unreadable.
bool ListPngs(const fs::path& dir, std::vector<PngFile>& out) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code fileEc;
    const fs::path extension = entry.path().extension();
    if (!entry.is_regular_file(fileEc) || (extension != ".png" && extension != ".webp")) continue;
    std::uint64_t bytes = entry.file_size(fileEc);
    if (fileEc) continue;
    out.push_back({entry.path().stem().string(), entry.path(), bytes});
  }
  if (ec) return false;
  std::sort(out.begin(), out.end(), [](const PngFile& a, const PngFile& b) {
    return a.path.filename().string() < b.path.filename().string();
  });
  return true;
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool ReadExact(std::FILE* f, void* dst, std::size_t n) { return std::fread(dst, 1, n, f) == n; }
bool GetU32(std::FILE* f, std::uint32_t& v) {
  unsigned char b[4];
  if (!ReadExact(f, b, 4)) return false;
  v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
  return true;
}
bool GetU64(std::FILE* f, std::uint64_t& v) {
  unsigned char b[8];
  if (!ReadExact(f, b, 8)) return false;
  v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
  return true;
}

SDL_Surface* DecodePng(const fs::path& path) {
  SDL_Surface* loaded = ImageLoad(path.c_str());
  if (loaded == nullptr) return nullptr;
  if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

// Reads and checks the header against the folder's PNGs; on success the file
// is positioned at the first pixel.
bool ReadMatchingHeader(std::FILE* f, std::uint64_t fileBytes, const std::vector<PngFile>& pngs,
                        std::vector<PackEntry>& entries) {
  char magic[8];
  std::uint32_t count = 0;
  if (!ReadExact(f, magic, 8) || std::memcmp(magic, kMagic, 8) != 0 || !GetU32(f, count)) return false;
  if (count != pngs.size()) return false;
  entries.resize(count);
  std::uint64_t pixelBytes = 0;
  std::uint64_t headerBytes = 12;
  for (std::uint32_t i = 0; i < count; ++i) {
    PackEntry& e = entries[i];
    std::uint32_t nameBytes = 0;
    if (!GetU32(f, nameBytes) || nameBytes > kMaxNameBytes) return false;
    e.name.resize(nameBytes);
    if (!ReadExact(f, e.name.data(), nameBytes)) return false;
    if (!GetU64(f, e.pngBytes) || !GetU32(f, e.width) || !GetU32(f, e.height)) return false;
    if (e.name != pngs[i].name || e.pngBytes != pngs[i].bytes) return false;
    if (e.width == 0 || e.height == 0 || e.width > kMaxSide || e.height > kMaxSide) return false;
    pixelBytes += std::uint64_t(e.width) * e.height * 4;
    headerBytes += 4 + nameBytes + 8 + 4 + 4;
  }
  return headerBytes + pixelBytes == fileBytes;
}

// Sprites from the pack of `dir`; false (nothing returned) when the pack is
// missing, stale or damaged.
bool LoadFromPack(const fs::path& dir, const std::vector<PngFile>& pngs, std::vector<vx::SpritePtr>& out) {
  fs::path packPath = dir / kSpritePackFileName;
  std::error_code ec;
  std::uint64_t fileBytes = fs::file_size(packPath, ec);
  if (ec) return false;
  File f(std::fopen(packPath.c_str(), "rb"));
  if (!f) return false;
  std::vector<PackEntry> entries;
  if (!ReadMatchingHeader(f.get(), fileBytes, pngs, entries)) return false;
  // The pixels stay in the mapped file: a sprite's pages are read when it is
  // first drawn, not all 16 MB of a section before the first frame. Private
  // and writable, so nothing a surface does can reach the file.
  const long start = std::ftell(f.get());
  if (start > 0) {
    void* map = mmap(nullptr, fileBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fileno(f.get()), 0);
    if (map != MAP_FAILED) {
      std::shared_ptr<const void> owner(map, [fileBytes](const void* p) { munmap(const_cast<void*>(p), fileBytes); });
      std::vector<vx::SpritePtr> sprites;
      sprites.reserve(entries.size());
      auto* at = static_cast<unsigned char*>(map) + start;
      for (const PackEntry& e : entries) {
        const std::size_t row = std::size_t(e.width) * 4;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(at, int(e.width), int(e.height), 32, int(row),
                                                            SDL_PIXELFORMAT_RGBA32);
        if (s == nullptr) return false;
        sprites.push_back(SpriteFromBorrowedSurface(e.name, s, owner));
        at += row * e.height;
      }
      out = std::move(sprites);
      return true;
    }
  }
  // Large reads go straight into the surfaces; the stdio buffer would only
  // add a copy.
  std::setvbuf(f.get(), nullptr, _IONBF, 0);
  std::vector<vx::SpritePtr> sprites;
  sprites.reserve(entries.size());
  for (const PackEntry& e : entries) {
    // The read fills every byte, so the pixels are allocated without the
    // clearing SDL_CreateRGBSurfaceWithFormat does; without SDL_PREALLOC the
    // surface frees them with SDL_free like its own.
    const std::size_t row = std::size_t(e.width) * 4;
    auto* pixels = static_cast<unsigned char*>(SDL_malloc(row * e.height));
    if (pixels == nullptr) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, int(e.width), int(e.height), 32, int(row),
                                                        SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
      SDL_free(pixels);
      return false;
    }
    s->flags &= ~Uint32(SDL_PREALLOC);
    if (!ReadExact(f.get(), pixels, row * e.height)) {
      SDL_FreeSurface(s);
      return false;
    }
    sprites.push_back(SpriteFromSurface(e.name, s));
  }
  out = std::move(sprites);
  return true;
}

}  // namespace

bool WriteSpritePack(const fs::path& folder, std::string& error) {
  std::vector<PngFile> pngs;
  if (!ListPngs(folder, pngs)) {
    error = "cannot list the sprite folder " + folder.string();
    return false;
  }
  std::string header(kMagic, 8);
  PutU32(header, std::uint32_t(pngs.size()));
  std::vector<SDL_Surface*> surfaces;
  auto freeAll = [&] {
    for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
  };
  for (const PngFile& png : pngs) {
    SDL_Surface* s = DecodePng(png.path);
    if (s == nullptr) {
      error = "cannot decode " + png.path.string() + ": " + SDL_GetError();
      freeAll();
      return false;
    }
    surfaces.push_back(s);
    PutU32(header, std::uint32_t(png.name.size()));
    header += png.name;
    PutU64(header, png.bytes);
    PutU32(header, std::uint32_t(s->w));
    PutU32(header, std::uint32_t(s->h));
  }
  // Written under a temporary name and renamed, so a reader never meets half a pack.
  fs::path target = folder / kSpritePackFileName;
  fs::path temporary = target;
  temporary += ".tmp";
  bool ok = true;
  {
    File f(std::fopen(temporary.c_str(), "wb"));
    ok = f != nullptr && std::fwrite(header.data(), 1, header.size(), f.get()) == header.size();
    for (SDL_Surface* s : surfaces) {
      std::size_t row = std::size_t(s->w) * 4;
      for (int y = 0; ok && y < s->h; ++y)
        ok = std::fwrite(static_cast<const unsigned char*>(s->pixels) + std::size_t(s->pitch) * y, 1, row, f.get()) == row;
    }
    if (f != nullptr && std::fflush(f.get()) != 0) ok = false;
  }
  freeAll();
  std::error_code ec;
  if (ok) fs::rename(temporary, target, ec);
  if (!ok || ec) {
    error = "cannot write " + target.string() + (ec ? ": " + ec.message() : "");
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool SpritePackMatches(std::string_view folder) {
  fs::path dir = vx::Resources::PathOf(folder);
  std::vector<PngFile> pngs;
  if (!ListPngs(dir, pngs)) return false;
  fs::path packPath = dir / kSpritePackFileName;
  std::error_code ec;
  std::uint64_t fileBytes = fs::file_size(packPath, ec);
  if (ec) return false;
  File f(std::fopen(packPath.c_str(), "rb"));
  std::vector<PackEntry> entries;
  return f != nullptr && ReadMatchingHeader(f.get(), fileBytes, pngs, entries);
}

std::vector<vx::SpritePtr> LoadFolderSprites(std::string_view folder) {
  fs::path dir = vx::Resources::PathOf(folder);
  std::vector<PngFile> pngs;
  if (!ListPngs(dir, pngs)) {
    vx::Log::Warning("sprite folder missing: " + dir.string());
    return {};
  }
  std::vector<vx::SpritePtr> sprites;
  if (pngs.empty() || LoadFromPack(dir, pngs, sprites)) return sprites;
  vx::Log::Info("sprite folder " + dir.string() + " has no matching sprite pack; decoding its PNGs");
  sprites.reserve(pngs.size());
  for (const PngFile& png : pngs) {
    SDL_Surface* s = DecodePng(png.path);
    if (s == nullptr) {
      vx::Log::Warning("sprite \"" + png.name + "\": cannot read " + png.path.string() + ": " + SDL_GetError());
      sprites.push_back(vx::Sprite::MakeEmpty(png.name));
    } else {
      sprites.push_back(SpriteFromSurface(png.name, s));
    }
  }
  return sprites;
}

vx::SpritePtr MakePlaceholderSprite(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return vx::Sprite::MakeEmpty("_?_");
  const int cell = std::max(width / 8, 1);
  for (int y = 0; y < height; ++y) {
    auto* px = static_cast<unsigned char*>(s->pixels) + std::size_t(s->pitch) * y;
    for (int x = 0; x < width; ++x, px += 4) {
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      px[0] = magenta ? 255 : 0;
      px[1] = 0;
      px[2] = magenta ? 255 : 0;
      px[3] = 255;
    }
  }
  return SpriteFromSurface("_?_", s);
}

}  // namespace vx
