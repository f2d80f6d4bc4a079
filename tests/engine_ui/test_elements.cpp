// Slider clamping, the resource loader's folder order and its behaviour on
// missing and broken files, and one-shot sounds without an audio device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/media/audio.h"
#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "engine/render/internal/offscreen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Counts captured log lines that contain the fragment; a line holding it twice still adds one.
int CountLines(const char* fragment) {
  int n = 0;
  for (const std::string& line : Log::Captured()) n += line.find(fragment) != std::string::npos;
  return n;
}

// A temporary assets folder, made the resource root for the test.
struct TempAssets : ::testing::Test {
  fs::path dir;
  std::string oldRoot;
  void SetUp() override {
    // The process id and the test name keep tests that run in parallel out of each other's
    // folders; a leftover from an earlier run is removed next.
    dir = fs::temp_directory_path() / ("vx_ui_assets_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The resource root is shared by the whole process, so the old one is saved before the change
    // and restored in TearDown.
    oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Resources::SetRoot(oldRoot);
    fs::remove_all(dir);
  }
  // Fills every channel with 200, alpha included, and makes the parent folders first. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void WritePng(const fs::path& rel, int w, int h) {
    fs::create_directories((dir / rel).parent_path());
    PixelBuffer px(w, h);
    for (auto& b : px.rgba) b = 200;
    ASSERT_TRUE(SavePng(px, (dir / rel).string()));
  }
};

}  // namespace

// NaN is the odd case in the table: it compares false with both bounds, so a plain comparison
// clamp would let it through, but the slider must fall back to the minimum.
TEST(SliderValue, IsClampedToItsRangeAndFollowsBoundChanges) {
  struct Case {
    float min, max, set, expected;
    bool whole;
  } cases[] = {
      {0, 1, 0.25f, 0.25f, false}, {0, 1, -3, 0, false},   {0, 1, 7, 1, false},     {2, 10, 1, 2, false},
      {0, 46, 47, 46, false},      {0, 10, 3.6f, 4, true}, {0, 10, 3.4f, 3, true},  {5, 5, 9, 5, false},
      {0, 1, NAN, 0, false},
  };
  for (const Case& c : cases) {
    Slider s;
    s.wholeNumbers = c.whole;
    // The maximum is set first, so that a minimum such as 2 arrives when the upper bound is
    // already 10.
    s.SetMaxValue(c.max);
    s.SetMinValue(c.min);
    s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << "range " << c.min << ".." << c.max << " set " << c.set;
  }
  Slider s;
  s.SetMaxValue(10);
  s.SetValue(8);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.8f);
  s.SetMaxValue(5);  // shrinking the range pulls the value in
  EXPECT_FLOAT_EQ(s.value(), 5);
  s.SetMaxValue(10);
  EXPECT_FLOAT_EQ(s.value(), 5) << "the value does not spring back";
  // Raising the minimum to 6 pushes the current 5 up, the mirror of the shrinking maximum above.
  s.SetMinValue(6);
  EXPECT_FLOAT_EQ(s.value(), 6);
}

// With 23 of 46 the fill takes half of the 400-wide bar, so 200. The bar is centred on the canvas
// origin, which puts the fill's left edge at -200. Setting 100 is clamped to 46 and fills all 400.
TEST(SliderValue, TheFillSpansTheValuesShare) {
  vxtest::UiWorld world(720, 1280, 0.5f, [](GameObject& canvas) {
    GameObject* bar = vxtest::Box(canvas, "bar", {0.5f, 0.5f}, {0, 0}, {400, 40});
    GameObject* fill = GameObject::Create("fill", bar);
    auto* rt = fill->AddComponent<RectTransform>();
    rt->Stretch();
    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = rt;
    slider->SetMaxValue(46);
    slider->SetValue(23);
  });
  auto* rt = GameObject::Find("Canvas/bar/fill")->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(rt->canvasRect().w, 200.0f);
  EXPECT_FLOAT_EQ(rt->canvasRect().x, -200.0f);
  GameObject::Find("bar")->GetComponent<Slider>()->SetValue(100);
  EXPECT_FLOAT_EQ(rt->canvasRect().w, 400.0f);
}

// The order is by character code, not natural or case-blind: "A1" precedes "a10" because capitals
// sort first, and "a10" precedes "a9" because '1' is below '9'. The text file is skipped without a
// log line.
TEST_F(TempAssets, SpriteFoldersComeInFileNameOrder) {
  for (const char* name : {"b2.png", "a10.png", "a9.png", "A1.png"}) WritePng(fs::path("logos/0/s0") / name, 4, 4);
  std::ofstream(dir / "logos/0/s0/notes.txt") << "not a sprite";
  auto sprites = Resources::LoadAllSprites("logos/0/s0");
  ASSERT_EQ(sprites.size(), 4u);
  EXPECT_EQ(sprites[0]->name(), "A1");
  EXPECT_EQ(sprites[1]->name(), "a10");
  EXPECT_EQ(sprites[2]->name(), "a9");
  EXPECT_EQ(sprites[3]->name(), "b2");
  EXPECT_EQ(sprites[1]->Width(), 4);
  // A folder that exists but holds no sprites is not an error, unlike the missing logos/9 in the
  // next test, which logs one line.
  fs::create_directories(dir / "empty");
  EXPECT_TRUE(Resources::LoadAllSprites("empty").empty());
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front();
}

TEST_F(TempAssets, MissingAndBrokenFilesGiveOneLineAndAnEmptyResult) {
  // A missing sprite is still a usable object, named after the last part of its path, so callers
  // need no null check.
  auto missing = Resources::LoadSprite("sprites/nope");
  EXPECT_TRUE(missing->Empty());
  EXPECT_EQ(missing->name(), "nope");
  EXPECT_EQ(CountLines("sprites/nope"), 1);

  EXPECT_EQ(Resources::LoadText("texts/Idioma"), "");
  EXPECT_EQ(CountLines("texts/Idioma"), 1);
  std::ofstream(dir / "Idioma2.txt") << "sp|hola\n";
  EXPECT_EQ(Resources::LoadText("Idioma2"), "sp|hola\n");

  EXPECT_TRUE(Resources::LoadAllSprites("logos/9").empty());
  EXPECT_EQ(CountLines("logos/9"), 1);

  std::ofstream(dir / "broken.png") << "this is not a picture";
  auto broken = Resources::LoadSprite("broken");
  EXPECT_EQ(CountLines("broken.png"), 0) << "read only when first needed";
  // The first Empty() makes the loader read the file and log the failure; the second must reuse
  // that result without logging again.
  EXPECT_TRUE(broken->Empty());
  EXPECT_TRUE(broken->Empty());
  EXPECT_EQ(CountLines("broken.png"), 1) << "reported once, not on every draw";

  auto clip = Resources::LoadClip("sounds/none");
  EXPECT_EQ(CountLines("sounds/none"), 1);
  Audio::PlayOneShot(*clip, 1.0f);  // silence, no crash

  // Drawing empty sprites and texts without a font: nothing drawn, one line per face.
  vxtest::UiWorld world(360, 640, 0.5f, [&](GameObject& canvas) {
    vxtest::Box(canvas, "img", {0.5f, 0.5f}, {0, 0}, {100, 100})->AddComponent<Image>()->sprite = missing;
    // Two sizes of the same missing face are drawn to show that the report is made per face, not
    // per size.
    for (float size : {20.0f, 40.0f}) {
      auto* t = vxtest::Box(canvas, "label", {0.5f, 0.5f}, {0, 0}, {300, 100})->AddComponent<Text>();
      t->text = "hello";
      t->fontSize = size;
    }
  });
  PixelBuffer px;
  ASSERT_TRUE(RenderOffscreen([&](RenderTarget& t, int w, int h) { world.ui->Draw(t, w, h); }, 360, 640, px));
  EXPECT_EQ(CountLines("DejaVuSans.ttf"), 1);
  // Still one after drawing: the sprite that failed to load earlier is not looked up and reported
  // again.
  EXPECT_EQ(CountLines("sprites/nope"), 1);
}

TEST(AudioOutput, PlaysAreReportedAtTheirClampedVolumeEvenWithoutADevice) {
  std::vector<std::pair<std::string, float>> heard;
  Audio::SetObserver([&](const AudioClip& c, float v) { heard.emplace_back(c.name(), v); });
  AudioClip click("click", "");
  Audio::PlayOneShot(click, 2.0f);
  Audio::PlayOneShot(click, 0.3f);
  // The observer holds a reference to the local vector, so it is removed before the test returns
  // and later sounds cannot write to a dead object.
  Audio::SetObserver({});
  ASSERT_EQ(heard.size(), 2u);
  // The requested 2.0 is reported as 1, the upper limit, while 0.3 passes unchanged.
  EXPECT_FLOAT_EQ(heard[0].second, 1.0f);
  EXPECT_FLOAT_EQ(heard[1].second, 0.3f);
}
