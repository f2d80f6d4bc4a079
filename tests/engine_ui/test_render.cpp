// Rendering through the software renderer (no window): an image, a sprite,
// a card, a text, a dissolve at "_Progress" 0.5 and canvas groups at half
// opacity, checked pixel by pixel. The picture is also written to
// ui_render.png beside the test for a look.
#include "engine/media/internal/sprite_surface.h"
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/media/screen.h"
#include "engine/media/resources.h"
#include "engine/render/internal/offscreen.h"
#include "engine/render/internal/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace vx;
using vxtest::Box;

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba At(const PixelBuffer& px, int x, int y) {
  const std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected (" << want.r << "," << want.g << "," << want.b << "), got ("
                                       << got.r << "," << got.g << "," << got.b << ")";
}

// Left half red, right half blue.
SpritePtr TwoTone() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  SDL_Rect left{0, 0, 4, 4};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  return vx::SpriteFromSurface("twoTone", s);
}

struct RenderScene : ::testing::Test {
  MaterialPtr dissolve = Material::MakeDissolve("dissolve0");
  std::unique_ptr<vxtest::UiWorld> world;
  PixelBuffer px;

  // A 360 x 640 window: the canvas (720 x 1280 units) is drawn at half scale.
  void SetUp() override {
    world = std::make_unique<vxtest::UiWorld>(360, 640, 0.5f, [this](GameObject& canvas) {
      Box(canvas, "red", {0.5f, 0.5f}, {-200, 400}, {200, 200})->AddComponent<Image>()->color = {1, 0, 0, 1};
      auto* sprite = Box(canvas, "sprite", {0.5f, 0.5f}, {0, 400}, {160, 80})->AddComponent<Image>();
      sprite->sprite = TwoTone();
      auto* dis = Box(canvas, "dissolving", {0.5f, 0.5f}, {200, 400}, {200, 200})->AddComponent<Image>();
      dis->color = {0, 1, 0, 1};
      dis->material = dissolve;
      auto* text = Box(canvas, "title", {0.5f, 0.5f}, {0, 100}, {700, 120})->AddComponent<Text>();
      text->text = "Vexmark";
      text->fontSize = 96;
      text->bold = true;
      text->alignment = TextAnchor::MiddleCenter;
      GameObject* half = Box(canvas, "half", {0.5f, 0.5f}, {-150, -300}, {300, 300});
      half->AddComponent<CanvasGroup>()->alpha = 0.5f;
      Box(*half, "white", {0.5f, 0.5f}, {0, 0}, {300, 300})->AddComponent<Image>();
      GameObject* quarter = Box(*half, "quarter", {0.5f, 0.5f}, {0, -100}, {100, 100});
      quarter->AddComponent<CanvasGroup>()->alpha = 0.5f;
      Box(*quarter, "black", {0.5f, 0.5f}, {0, 0}, {100, 100})->AddComponent<Image>()->color = {0, 0, 0, 1};
      Box(canvas, "card", {0.5f, 0.5f}, {200, -300}, {200, 200})->AddComponent<Image>()->Card({1, 1, 1, 1}, 40);
    });
    world->ui->clearColor = Color::Black();
    dissolve->SetFloat(Material::kProgress, 0.5f);
    Draw();
  }
  void Draw() {
    ASSERT_TRUE(RenderOffscreen([this](RenderTarget& t, int w, int h) { world->ui->Draw(t, w, h); }, 360, 640, px));
  }
  // Share of the dissolving box's pixels that are drawn (not background).
  double DrawnShare() {
    int drawn = 0, total = 0;
    for (int y = 70 + 2; y < 170 - 2; ++y) {
      for (int x = 230 + 2; x < 330 - 2; ++x) {
        Rgba c = At(px, x, y);
        drawn += (c.r + c.g + c.b) > 30;
        ++total;
      }
    }
    return double(drawn) / total;
  }
};

}  // namespace

TEST_F(RenderScene, ImagesTextDissolveAndGroupsLandOnTheirPixels) {
  ASSERT_TRUE(SavePng(px, "ui_render.png"));
  // Red box: canvas (-300..-100, 300..500) -> pixels (30..130, 70..170).
  EXPECT_TRUE(Near(At(px, 80, 120), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(px, 28, 120), {0, 0, 0, 255})) << "left of the red box";
  // The sprite is stretched over its 80 x 40 pixel rect, left half red.
  EXPECT_TRUE(Near(At(px, 150, 120), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(px, 210, 120), {0, 0, 255, 255}));
  // Text: bright glyph pixels inside its box, nothing bright outside it.
  int bright = 0;
  for (int y = 240; y < 300; ++y)
    for (int x = 5; x < 355; ++x) bright += At(px, x, y).r > 200;
  EXPECT_GT(bright, 400);
  for (int x = 0; x < 360; ++x) EXPECT_LT(At(px, x, 236).r, 20) << "above the text at x " << x;
  // Half opacity: white at 0.5 over black; a nested group at 0.5 of black over that.
  EXPECT_TRUE(Near(At(px, 105, 420), {128, 128, 128, 255}));
  EXPECT_TRUE(Near(At(px, 105, 495), {96, 96, 96, 255})) << "0.25 black over the half-white";
  // The card's rounded corner stays background, its middle is white.
  EXPECT_TRUE(Near(At(px, 231, 421), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(At(px, 280, 470), {255, 255, 255, 255}));
  // Dissolve at 0.5: about half the box is drawn, and the rim glows amber.
  double share = DrawnShare();
  EXPECT_GT(share, 0.42);
  EXPECT_LT(share, 0.58);
  int rim = 0;
  for (int y = 72; y < 168; ++y)
    for (int x = 232; x < 328; ++x) {
      Rgba c = At(px, x, y);
      rim += c.r > 120 && c.g > 80;
    }
  EXPECT_GT(rim, 50);
}

TEST_F(RenderScene, DissolveProgressRunsFromNothingToEverything) {
  double last = -1.0;
  for (float p : {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
    dissolve->SetFloat(Material::kProgress, p);
    Draw();
    double share = DrawnShare();
    EXPECT_NEAR(share, p, 0.1) << "progress " << p;
    EXPECT_GT(share, last) << "progress " << p;
    last = share;
  }
  EXPECT_DOUBLE_EQ(last, 1.0);
  dissolve->SetFloat(Material::kProgress, 1.0f);
  Draw();
  EXPECT_TRUE(Near(At(px, 280, 120), {0, 255, 0, 255})) << "fully drawn, no rim";
  // Not drawn when the element is disabled, drawn again when enabled.
  Image* red = GameObject::Find("red")->GetComponent<Image>();
  red->SetEnabled(false);
  Draw();
  EXPECT_TRUE(Near(At(px, 80, 120), {0, 0, 0, 255}));
  red->SetEnabled(true);
  Draw();
  EXPECT_TRUE(Near(At(px, 80, 120), {255, 0, 0, 255}));
}

TEST_F(RenderScene, ASuperSizedScreenshotIsTheSamePictureAtTwiceTheSize) {
  auto path = std::filesystem::temp_directory_path() / ("vx_ui_shot_" + std::to_string(::getpid()) + ".png");
  Screen::CaptureScreenshot(path.string(), 2);
  world->driver->Step(1);
  SDL_Surface* shot = IMG_Load(path.string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 720);
  EXPECT_EQ(shot->h, 1280);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  PixelBuffer big(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&big.rgba[std::size_t(y) * rgba->w * 4], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                std::size_t(rgba->w) * 4);
  EXPECT_TRUE(Near(At(big, 160, 240), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(big, 210, 840), {128, 128, 128, 255}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);
  std::filesystem::remove(path);
}

// A link or a pipe planted where a picture goes is replaced by the picture:
// nothing outside is written, nothing waits on the pipe.
TEST_F(RenderScene, AScreenshotReplacesALinkOrPipeAtItsNameAndFollowsNeither) {
  const auto dir = std::filesystem::temp_directory_path() / ("vx_ui_planted_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto canary = dir / "canary.txt";
  { std::FILE* f = std::fopen(canary.c_str(), "w"); std::fputs("keep me", f); std::fclose(f); }
  const auto before = std::filesystem::last_write_time(canary);
  std::filesystem::create_symlink(canary, dir / "linked.png");
  std::filesystem::create_symlink(dir / "nowhere.png", dir / "dangling.png");
  ASSERT_EQ(mkfifo((dir / "piped.png").c_str(), 0600), 0);
  for (const char* name : {"linked.png", "dangling.png", "piped.png"}) {
    SCOPED_TRACE(name);
    Screen::CaptureScreenshot((dir / name).string());
    world->driver->Step(1);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name)));
    SDL_Surface* shot = IMG_Load((dir / name).c_str());
    EXPECT_NE(shot, nullptr) << IMG_GetError();
    SDL_FreeSurface(shot);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.png"));
  EXPECT_EQ(std::filesystem::file_size(canary), 7u);
  EXPECT_EQ(std::filesystem::last_write_time(canary), before);
  std::filesystem::remove_all(dir);
}

// The game's look at the three window shapes: a gradient backdrop, four
// answer cards with shadows, one of them dissolving, a rounded progress bar
// and a dimmed panel. Written to ui_look_<shape>.png; every card's middle
// must be card-coloured, i.e. on screen and not covered, at every shape.
TEST(RenderLook, CardsStayOnScreenAtEveryWindowShape) {
  struct Shape {
    const char* name;
    int w, h;
  } shapes[] = {{"reference", 720, 1280}, {"narrow", 576, 1280}, {"wide", 960, 1280}};
  MaterialPtr dissolve = Material::MakeDissolve("turn");
  dissolve->SetFloat(Material::kProgress, 0.6f);
  const Color card = Color::Hex(0xf4f1ea);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    vxtest::UiWorld world(shape.w, shape.h, 0.5f, [&](GameObject& canvas) {
      GameObject* bg = GameObject::Create("background", &canvas);
      bg->AddComponent<RectTransform>()->Stretch();
      auto* bgImage = bg->AddComponent<Image>();
      bgImage->color = Color::Hex(0x141a46);
      bgImage->gradientBottom = Color::Hex(0x2b1b5a);
      bgImage->raycastTarget = false;
      auto* title = Box(canvas, "title", {0.5f, 1.0f}, {0, -60}, {640, 90})->AddComponent<Text>();
      title->text = "Which one is real?";
      title->fontSize = 48;
      title->bold = true;
      title->alignment = TextAnchor::MiddleCenter;
      GameObject* bar = Box(canvas, "bar", {0.5f, 1.0f}, {0, -180}, {600, 28});
      bar->AddComponent<Image>()->Card(Color::Hex(0xffffff, 0.15f), 14);
      GameObject* fill = GameObject::Create("fill", bar);
      fill->AddComponent<RectTransform>()->Stretch();
      fill->AddComponent<Image>()->Card(Color::Hex(0xffb300), 14);
      auto* slider = bar->AddComponent<Slider>();
      slider->fillRect = fill->GetComponent<RectTransform>();
      slider->SetMaxValue(44);
      slider->SetValue(29);
      for (int i = 0; i < 4; ++i) {
        float x = (i % 2 == 0 ? -160.0f : 160.0f), y = (i < 2 ? 120.0f : -220.0f);
        std::string name = "bt" + std::to_string(i);
        GameObject* b = Box(canvas, name.c_str(), {0.5f, 0.5f}, {x, y}, {300, 300});
        auto* img = b->AddComponent<Image>();
        img->Card(card, 28, 18);
        if (i == 3) img->material = dissolve;
        b->AddComponent<Button>();
        auto* logo = Box(*b, "logo", {0.5f, 0.5f}, {0, 0}, {180, 180})->AddComponent<Image>();
        logo->Card(Color::Hex(i == 3 ? 0x3a7bd5 : 0xd84a3a), 90);
        if (i == 3) logo->material = dissolve;
      }
      GameObject* dim = GameObject::Create("dim", &canvas);
      dim->AddComponent<RectTransform>()->Stretch(0, 0, 0, 1080);
      dim->AddComponent<Image>()->color = Color::Hex(0x000000, 0.55f);
      auto* label = Box(*dim, "label", {0.5f, 0.5f}, {0, 0}, {600, 120})->AddComponent<Text>();
      label->text = "Hits: 29 %";
      label->fontSize = 32;
      label->alignment = TextAnchor::MiddleCenter;
    });
    PixelBuffer px;
    ASSERT_TRUE(RenderOffscreen([&](RenderTarget& t, int w, int h) { world.ui->Draw(t, w, h); }, shape.w, shape.h, px));
    ASSERT_TRUE(SavePng(px, std::string("ui_look_") + shape.name + ".png"));
    for (int i = 0; i < 3; ++i) {
      RectF r = GameObject::Find("bt" + std::to_string(i))->GetComponent<RectTransform>()->pixelRect();
      EXPECT_GE(r.x, 0.0f);
      EXPECT_LE(r.right(), float(shape.w));
      EXPECT_GE(r.w, 96.0f) << "tap targets stay large";
      // Between the card's edge and its logo.
      EXPECT_TRUE(Near(At(px, int(r.x + r.w * 0.1f), int(r.y + r.h * 0.5f)), {0xf4, 0xf1, 0xea, 255}));
    }
  }
}

// A pause panel's dimmed backdrop over a card whose logo is drawn through a
// dissolve material: the logo shows through the backdrop, darkened, whether
// the dissolve has finished ("_Progress" 1) or is held half way.
TEST(RenderDissolve, ADissolvingSpriteShowsTintedUnderAHalfTransparentBackdrop) {
  MaterialPtr dissolve = Material::MakeDissolve("logo", 5);
  vxtest::UiWorld world(360, 640, 0.5f, [&](GameObject& canvas) {
    auto* card = Box(canvas, "card", {0.5f, 0.5f}, {0, 0}, {400, 400})->AddComponent<Image>();
    card->color = {1, 1, 1, 1};
    card->material = dissolve;
    auto* logo = Box(canvas, "logo", {0.5f, 0.5f}, {0, 0}, {320, 160})->AddComponent<Image>();
    logo->sprite = TwoTone();
    logo->preserveAspect = true;
    logo->material = dissolve;
    GameObject* backdrop = GameObject::Create("backdrop", &canvas);
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<Image>()->color = Color::Hex(0x000000, 0.5f);
  });
  world.ui->clearColor = Color::Black();
  // The logo covers pixels 100..260 x 280..360; its left half is red, its right half blue.
  for (float p : {1.0f, 0.5f}) {
    SCOPED_TRACE(p);
    dissolve->SetFloat(Material::kProgress, p);
    PixelBuffer px;
    ASSERT_TRUE(RenderOffscreen([&](RenderTarget& t, int w, int h) { world.ui->Draw(t, w, h); }, 360, 640, px));
    int logo = 0, brightest = 0;
    for (int y = 282; y < 358; ++y)
      for (int x = 102; x < 258; ++x) {
        Rgba c = At(px, x, y);
        logo += (c.r > 60 || c.b > 60) && c.g < 30;
        brightest = std::max({brightest, c.r, c.g, c.b});
      }
    int total = 76 * 156;
    if (p == 1.0f) {
      EXPECT_TRUE(Near(At(px, 140, 320), {128, 0, 0, 255}));
      EXPECT_TRUE(Near(At(px, 220, 320), {0, 0, 128, 255}));
      EXPECT_TRUE(Near(At(px, 180, 250), {128, 128, 128, 255})) << "the card around the logo, dimmed";
    } else {
      // Eight by four texels: a coarse half, but a good part of the logo shows.
      EXPECT_GT(logo, total / 5) << "what is left of the logo";
    }
    EXPECT_LE(brightest, 135) << "everything under the backdrop is darkened";
  }
}

// A balanced text keeps the lines the box gives it but breaks them evenly:
// no word alone on the last line, and a one-line text is left as it is.
TEST(RenderText, ABalancedTextBreaksIntoEvenLines) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    Renderer r(sdl);
    TextStyle plain;
    plain.sizePx = 32;
    plain.anchor = TextAnchor::MiddleCenter;
    TextStyle even = plain;
    even.balance = true;
    const std::string words = "Spot the real logo. Beat the clock.";
    const TextSize greedy = r.MeasureText(words, plain, 520);
    const TextSize balanced = r.MeasureText(words, even, 520);
    ASSERT_GT(greedy.w, 0);
    EXPECT_EQ(balanced.h, greedy.h) << "as many lines as the box gives";
    // The greedy break fills the first line nearly to the box; the even one
    // ends near half the text's one-line width.
    const TextSize oneLine = r.MeasureText(words, plain, 0);
    EXPECT_GT(greedy.w, oneLine.w * 3 / 4);
    EXPECT_LT(balanced.w, oneLine.w * 3 / 5);
    EXPECT_EQ(r.MeasureText("Beat the clock.", even, 520).w, r.MeasureText("Beat the clock.", plain, 520).w);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

// A face's file is read once: texts of new sizes, and of another renderer
// (the one that measures), still draw after the file is gone, from the bytes
// read for the first size.
TEST(RenderText, EachFaceFileIsReadOnceForEverySize) {
  const std::string oldRoot = Resources::Root();
  const std::filesystem::path fonts = Resources::PathOf("fonts/DejaVuSans.ttf");
  if (!std::filesystem::exists(fonts)) GTEST_SKIP() << "no font at " << fonts;
  const auto dir = std::filesystem::temp_directory_path() / ("vx_fonts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "fonts");
  std::filesystem::copy_file(fonts, dir / "fonts/DejaVuSans.ttf");
  Resources::SetRoot(dir.string());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    Renderer r(sdl);
    TextStyle style;
    style.sizePx = 20;
    EXPECT_GT(r.MeasureText("Vexmark", style, 0).w, 0);
    std::filesystem::remove_all(dir);
    style.sizePx = 31;
    EXPECT_GT(r.MeasureText("Vexmark", style, 0).w, 0) << "a new size opened the file again";
    Renderer other(sdl);
    EXPECT_GT(other.MeasureText("Vexmark", style, 0).w, 0) << "another renderer opened the file again";
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  Resources::SetRoot(oldRoot);
}
