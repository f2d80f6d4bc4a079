#pragma once
// A temporary assets folder holding a logo pack in the catalogue's layout:
// Logos/Grupo<g>/Seccion<s>/, four small PNGs per logo named like the real
// pack (<letter><name><variant>), each sprite's first pixel encoding where it
// belongs: red = group, green = section, blue = sprite index in its section.
#include "engine/media/internal/sprite_surface.h"
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/resources.h"
#include "game/progress/nivel_control.h"

namespace vxtest {

namespace fs = std::filesystem;

// Logos per section of a fresh record.
inline const std::vector<std::vector<int>> kFreshSections = {{16, 12, 16}, {12, 16, 12}};

inline vexmark::NivelControl FreshRecord() {
  vexmark::NivelControl record(1, int(kFreshSections.size()));
  for (int g = 0; g < int(kFreshSections.size()); ++g) {
    record.IniciarSecciones(g, int(kFreshSections[g].size()));
    for (int s = 0; s < int(kFreshSections[g].size()); ++s) record.IniciarLogosEnSeccion(g, s, kFreshSections[g][s]);
  }
  return record;
}

inline std::string SpriteName(int g, int s, int logo, int variant) {
  return std::string(1, char('a' + logo)) + "G" + std::to_string(g) + "S" + std::to_string(s) + "L" +
         std::to_string(logo) + std::to_string(variant);
}

inline void WritePng(const fs::path& file, int g, int s, int index, int side) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  auto* px = static_cast<unsigned char*>(surface->pixels);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      unsigned char* p = px + y * surface->pitch + x * 4;
      p[0] = static_cast<unsigned char>(g);
      p[1] = static_cast<unsigned char>(s);
      p[2] = static_cast<unsigned char>(index);
      p[3] = static_cast<unsigned char>(255 - (x + y) % 7);  // varied alpha keeps it a real RGBA image
    }
  ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

class LogoAssets {
public:
  explicit LogoAssets(int side = 8) : side_(side) {
    root_ = fs::temp_directory_path() /
            ("vexmark-logos-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (int g = 0; g < int(kFreshSections.size()); ++g)
      for (int s = 0; s < int(kFreshSections[g].size()); ++s) WriteSection(g, s, kFreshSections[g][s]);
    vx::Resources::SetRoot(root_.string());
  }
  ~LogoAssets() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path Folder(int g, int s) const {
    return root_ / "Logos" / ("Grupo" + std::to_string(g)) / ("Seccion" + std::to_string(s));
  }
  std::string RelativeFolder(int g, int s) const {
    return "Logos/Grupo" + std::to_string(g) + "/Seccion" + std::to_string(s);
  }
  // Writes `logos` logos into section s of group g (after emptying it).
  void WriteSection(int g, int s, int logos) {
    fs::path dir = Folder(g, s);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int logo = 0; logo < logos; ++logo)
      for (int v = 0; v < 4; ++v) WritePng(dir / (SpriteName(g, s, logo, v) + ".png"), g, s, logo * 4 + v, side_);
  }
  const fs::path& root() const { return root_; }

private:
  int side_;
  fs::path root_;
};

// The first pixel's red, green and blue: group, section, index in section.
struct Origin {
  int g = -1, s = -1, index = -1;
  bool operator==(const Origin&) const = default;
};
inline Origin OriginOf(const vx::Sprite& sprite) {
  SDL_Surface* surface = vx::SpriteSurface(sprite);
  if (surface == nullptr) return {};
  auto* p = static_cast<const unsigned char*>(surface->pixels);
  return {p[0], p[1], p[2]};
}
inline void PrintTo(const Origin& o, std::ostream* os) { *os << "(g" << o.g << " s" << o.s << " #" << o.index << ")"; }

}  // namespace vxtest
