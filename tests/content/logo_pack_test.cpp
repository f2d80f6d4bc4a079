// The generated pack as the game reads it: the sprite folders in the assets
// folder, their order rule, four distinct sprites a brand, every look-alike
// in its section's band at phone size (spacing and placement by their step), the change list beside them,
// unique display names, and files that match the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tools/logogen/brand.h"
#include "tools/logogen/pack.h"
#include "tools/logogen/render.h"
#include "tools/logogen/rules.h"
#include "tools/logogen/visibility.h"

namespace logogen {
namespace {

namespace fs = std::filesystem;

class LogoPack : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::vector<std::string> errors;
    sections_ = new std::vector<Section>();
    ASSERT_TRUE(LoadSections(VEXMARK_BRAND_DIR, *sections_, errors));
  }
  static void TearDownTestSuite() {
    delete sections_;
    sections_ = nullptr;
  }

  static fs::path Folder(const Section& s) { return fs::u8path(VEXMARK_ASSETS) / fs::u8path(SectionFolder(s.group, s.section)); }

  // The folder's sprite names (file names without ".png") in byte order: the
  // order in which the game's loader returns them.
  static std::vector<std::string> SpriteNames(const Section& s) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(s), ec))
      if (e.path().extension() == ".png") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static Surface Load(const Section& s, const std::string& name) {
    fs::path p = Folder(s) / fs::u8path(name + ".png");
    return Surface(cairo_image_surface_create_from_png(p.c_str()));
  }

  static std::vector<Section>* sections_;
};

std::vector<Section>* LogoPack::sections_ = nullptr;

TEST_F(LogoPack, EveryFolderGivesEachLogosFourSpritesTogetherGenuineFirst) {
  for (const Section& s : *sections_) {
    std::vector<std::string> names = SpriteNames(s);
    ASSERT_EQ(names.size(), 4 * s.brands.size()) << Folder(s);
    for (size_t k = 0; k < s.brands.size(); ++k) {
      const std::string& genuine = names[4 * k];
      // Display name: the genuine sprite's name without its first and last character.
      std::u32string g = FromUtf8(genuine);
      ASSERT_GE(g.size(), 3u);
      EXPECT_EQ(ToUtf8(g.substr(1, g.size() - 2)), s.brands[k].name) << Folder(s) << " logo " << k;
      EXPECT_EQ(genuine.back(), '0') << genuine;
      for (size_t v = 1; v < 4; ++v) {
        const std::string& look = names[4 * k + v];
        EXPECT_EQ(look.substr(0, look.size() - 1), genuine.substr(0, genuine.size() - 1)) << look;
        EXPECT_EQ(look.back(), static_cast<char>('0' + v)) << look;
      }
      if (k > 0) {
        EXPECT_LT(names[4 * (k - 1)][0], genuine[0]) << "logos keep their source order";
      }
    }
  }
}

TEST_F(LogoPack, DisplayNamesAreUniqueAcrossThePack) {
  std::set<std::string> seen;
  for (const Section& s : *sections_) {
    std::vector<std::string> names = SpriteNames(s);
    for (size_t i = 0; i < names.size(); i += 4) {
      std::u32string g = FromUtf8(names[i]);
      EXPECT_TRUE(seen.insert(ToUtf8(g.substr(1, g.size() - 2))).second) << names[i];
    }
  }
  EXPECT_EQ(seen.size(), 84u);
}

TEST_F(LogoPack, EveryBrandHasFourDistinctTransparentSprites) {
  for (const Section& s : *sections_) {
    std::vector<std::string> names = SpriteNames(s);
    ASSERT_EQ(names.size(), 4 * s.brands.size());
    for (size_t i = 0; i < names.size(); i += 4) {
      std::vector<Surface> four;
      for (size_t v = 0; v < 4; ++v) {
        four.push_back(Load(s, names[i + v]));
        cairo_surface_t* img = four.back().get();
        ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS) << names[i + v];
        ASSERT_EQ(cairo_image_surface_get_format(img), CAIRO_FORMAT_ARGB32) << names[i + v];
        ASSERT_EQ(cairo_image_surface_get_width(img), kSpriteSize);
        ASSERT_EQ(cairo_image_surface_get_height(img), kSpriteSize);
        EXPECT_EQ(cairo_image_surface_get_data(img)[3], 0) << names[i + v] << ": the corner is transparent";
      }
      const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(four[0].get())) * kSpriteSize;
      for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
          EXPECT_NE(std::memcmp(cairo_image_surface_get_data(four[a].get()), cairo_image_surface_get_data(four[b].get()), bytes), 0)
              << names[i + a] << " and " << names[i + b] << " are the same picture";
    }
  }
}

TEST_F(LogoPack, EveryLookalikeSitsInItsSectionsBandAt150Pixels) {
  Renderer renderer;
  for (const Section& s : *sections_) {
    std::vector<std::string> names = SpriteNames(s);
    ASSERT_EQ(names.size(), 4 * s.brands.size());
    for (size_t k = 0; k < s.brands.size(); ++k) {
      Surface genuine = Load(s, names[4 * k]);
      const std::vector<LogoSpec> variants = Resolve(s.brands[k]);
      const double fontSize = renderer.FitFontSize(variants);
      for (size_t v = 1; v < 4; ++v) {
        Surface look = Load(s, names[4 * k + v]);
        const double figure = MeasureSalience(genuine.get(), look.get()).figure;
        EXPECT_GE(figure, RangeOf(Band::Low).min) << names[4 * k + v];
        // Spacing is judged by how far the name runs wider or narrower, a
        // placement by how far its part moves or grows, a weight by how much
        // thicker its strokes run (in the last band alone; a floor in all).
        const Change& c = s.brands[k].lookalikes[v - 1];
        const double step = StepOf(variants[0], variants[v], c, fontSize, renderer);
        if (c.property == Property::Weight) {
          EXPECT_GE(step, kWeightStepFloor) << names[4 * k + v];
        }
        if (JudgedByStep(c.property, s.band)) {
          const BandRange steps = StepRangeOf(c.property, s.band);
          EXPECT_GE(step, steps.min) << names[4 * k + v];
          EXPECT_LT(step, steps.max) << names[4 * k + v];
          continue;
        }
        const BandRange range = LookalikeRangeOf(s.band, variants[0], c, v - 1);
        EXPECT_GE(figure, range.min) << names[4 * k + v];
        EXPECT_LT(figure, range.max) << names[4 * k + v];
      }
    }
  }
}

TEST_F(LogoPack, TheChangeListNamesEveryLookalikeWithItsKindAndValues) {
  std::ifstream in(fs::u8path(VEXMARK_ASSETS) / fs::u8path(kChangesFile));
  ASSERT_TRUE(in);
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::map<std::pair<int, std::string>, nlohmann::json> byName;
  for (const nlohmann::json& e : doc.at("lookalikes")) byName[{e.at("group").get<int>(), e.at("sprite").get<std::string>()}] = e;
  EXPECT_EQ(byName.size(), 252u);
  for (const Section& s : *sections_) {
    std::vector<std::string> names = SpriteNames(s);
    for (size_t k = 0; k < s.brands.size(); ++k)
      for (size_t v = 1; v < 4; ++v) {
        auto it = byName.find({s.group, names[4 * k + v]});
        ASSERT_NE(it, byName.end()) << names[4 * k + v];
        const Change& c = s.brands[k].lookalikes[v - 1];
        EXPECT_EQ(it->second.at("kind"), PropertyName(c.property)) << names[4 * k + v];
        EXPECT_NE(it->second.at("before"), it->second.at("after")) << names[4 * k + v];
        EXPECT_EQ(it->second.at("logo"), s.brands[k].name);
      }
  }
}

TEST_F(LogoPack, SpritesOnDiskMatchAFreshRenderOfTheSource) {
  // Catches a stale pack and any drift between builds: rendering is
  // deterministic, with nothing drawn from the clock or a random seed.
  Renderer renderer;
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  for (const Section& s : *sections_) {
    std::vector<std::string> names = SpriteNames(s);
    ASSERT_EQ(names.size(), 4 * s.brands.size());
    for (size_t k = 0; k < s.brands.size(); ++k) {
      std::vector<LogoSpec> variants = Resolve(s.brands[k]);
      double size = renderer.FitFontSize(variants);
      for (size_t v = 0; v < 4; ++v) {
        Surface fresh = renderer.Render(variants[v], size);
        Surface disk = Load(s, names[4 * k + v]);
        const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(fresh.get())) * kSpriteSize;
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(fresh.get()), cairo_image_surface_get_data(disk.get()), bytes), 0)
            << names[4 * k + v];
      }
    }
  }
}

TEST_F(LogoPack, ABlindTryWritesItsSheetsAndEachGroupsGallery) {
  // Two brands of every section keep the render short; the mixed exam still
  // finds four logos in each group.
  std::vector<Section> few = *sections_;
  for (Section& s : few) s.brands.resize(2);
  std::vector<std::string> errors;
  const std::vector<RenderedBrand> brands = RenderAll(few, 4, errors);
  const fs::path dir = fs::temp_directory_path() / ("vexmark-blind-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string error;
  ASSERT_TRUE(WriteBlindTry(brands, dir.string(), 7, error)) << error;
  for (const char* sheet : {"first-1", "middle-1", "last-1", "last-grey-1", "mixed-1"})
    EXPECT_TRUE(fs::exists(dir / (std::string(sheet) + ".png"))) << sheet;
  EXPECT_TRUE(fs::exists(dir / "key.txt"));
  for (int group : {0, 1}) {
    Surface gallery(cairo_image_surface_create_from_png((dir / ("gallery-" + std::to_string(group) + ".png")).c_str()));
    ASSERT_EQ(cairo_surface_status(gallery.get()), CAIRO_STATUS_SUCCESS) << "group " << group;
    // Three sections of two logos: one row of 150 px tiles under each header.
    EXPECT_EQ(cairo_image_surface_get_height(gallery.get()), 16 + 3 * (30 + 150 + 26 + 12) + 8);
    // The first tile holds the group's first logo, not an empty card.
    cairo_surface_flush(gallery.get());
    const unsigned char* data = cairo_image_surface_get_data(gallery.get());
    const int stride = cairo_image_surface_get_stride(gallery.get());
    int ink = 0;
    for (int y = 16 + 30; y < 16 + 30 + 150; ++y)
      for (int x = 12; x < 12 + 150; ++x) ink += data[y * stride + x * 4] < 200;
    EXPECT_GT(ink, 100) << "group " << group << ": the first tile is blank";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace logogen
