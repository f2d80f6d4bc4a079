// Sharing a screenshot: the overlay's single frame, the capture at twice the
// window size without the overlay, the request handed to the share facility,
// the wait for the focus, the marker's 0, 1, 1, one share for two presses,
// and a share interrupted by hiding its panel.
#include "engine/media/internal/sprite_surface.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/screen.h"
#include "engine/media/sprite.h"
#include "engine/platform/analytics.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/opener.h"
#include "engine/platform/share.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/diagnostics/share/native_share_script.h"
#include "game/progress/stored_keys.h"

namespace fs = std::filesystem;
using vexmark::NativeShareScript;

namespace {

constexpr const char* kUrl = "https://store.example/vexmark";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pictures the shares kept, oldest first (their names carry the time).
std::vector<fs::path> SavedPictures(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder / "Pictures" / "Vexmark", ec)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The panel holds the component; the share button and a full-window red
// overlay sit on a green backdrop.
class Share : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vexmark-share-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    store = vx::OpenSqliteStore((folder / "prefs.sqlite").string());
    shareService = vx::MakeDesktopShare(folder / "Pictures", opener);
    vexmark::ManagerZentaAnalytics::SetService(&analytics);
    vx::Focus::Notify(true);
    ui = std::make_unique<vx::UiSystem>(driver.engine());

    vx::SceneManager::Register(1, "main", [this](vx::Scene&) {
      vx::GameObject* canvas = vx::GameObject::Create("Canvas");
      canvas->AddComponent<vx::Canvas>();
      canvas->AddComponent<vx::CanvasScaler>();
      vx::GameObject* fondo = vx::GameObject::Create("fondo", canvas);
      fondo->AddComponent<vx::RectTransform>()->Stretch();
      fondo->AddComponent<vx::Image>()->color = vx::Color::Hex(0x00c000);
      panel = vx::GameObject::Create("panel", canvas);
      panel->AddComponent<vx::RectTransform>()->Stretch();
      button = vx::GameObject::Create("buttonShare", panel);
      button->AddComponent<vx::RectTransform>()->Place({0.5f, 0.2f}, {0, 0}, {200, 120});
      button->AddComponent<vx::Image>();
      auto* b = button->AddComponent<vx::Button>();
      overlay = vx::GameObject::Create("CanvasShareObj", canvas);
      overlay->AddComponent<vx::RectTransform>()->Stretch();
      overlay->AddComponent<vx::Image>()->color = vx::Color::Hex(0xff0000);
      overlay->SetActive(false);

      script = panel->AddComponent<NativeShareScript>();
      script->CanvasShareObj = overlay;
      script->bttonShare = button;
      script->store = store.get();
      script->share = shareService.get();
      script->dataFolder = folder;
      script->urlTienda = kUrl;
      script->tituloSelector = "Share Vexmark";
      b->AddListener([this] { script->ShareBtnPress(); });
    });
    vx::SceneManager::LoadScene(1);
    driver.Step(1);
    // Every frame's rendered state of the overlay, as the frame is drawn.
    driver.engine().AddSystem(vx::FramePhase::AfterSequences, [this] {
      if (overlay->activeInHierarchy()) ++overlayFrames;
    });
  }
  void TearDown() override {
    vexmark::ManagerZentaAnalytics::SetService(nullptr);
    vx::Focus::Notify(true);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  int ShareEvents() const {
    int n = 0;
    for (const auto& e : analytics.Events()) n += e.name == "Share";
    return n;
  }
  int SharesHandedOn() const { return static_cast<int>(opener.Opened().size()); }

  // Presses the button and runs frames until the share is over.
  void ShareOnce() {
    ASSERT_TRUE(driver.Tap("Canvas/panel/buttonShare").ok);
    for (int i = 0; i < 300 && script->isProcessingForTests(); ++i) driver.Step(1);
    ASSERT_FALSE(script->isProcessingForTests());
  }

  fs::path folder;
  std::unique_ptr<vx::KeyValueStore> store;
  vx::RecordingOpener opener;
  std::unique_ptr<vx::ShareService> shareService;
  vx::RecordingAnalytics analytics;
  vx::HeadlessDriver driver;
  std::unique_ptr<vx::UiSystem> ui;
  vx::GameObject* panel = nullptr;
  vx::GameObject* button = nullptr;
  vx::GameObject* overlay = nullptr;
  NativeShareScript* script = nullptr;
  int overlayFrames = 0;
};

TEST_F(Share, OneShareCapturesWithoutTheOverlayHandsTheRequestOnAndEndsWhenTheFocusIsBack) {
  EXPECT_EQ(script->subjectForTests(), "Vexmark");
  vx::Log::StartCapture();
  ASSERT_TRUE(driver.Tap("Canvas/panel/buttonShare").ok);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(script->isProcessingForTests());

  driver.Step(3);  // overlay frame, hidden frame, capture frame
  vx::Log::StopCapture();
  EXPECT_EQ(overlayFrames, 1);
  ASSERT_TRUE(fs::exists(script->RutaCaptura()));
  EXPECT_EQ(script->RutaCaptura(), folder / "screenshot.png");
  ASSERT_EQ(SharesHandedOn(), 1);

  // The share sheet takes the focus; nothing ends while it is away.
  vx::Focus::Notify(false);
  driver.Advance(5.0);
  EXPECT_TRUE(script->isProcessingForTests());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(vexmark::keys::HasKey(*store, vexmark::keys::kShared));
  EXPECT_EQ(ShareEvents(), 0);
  // Back in the game (sent or cancelled alike): done in the next frame.
  vx::Focus::Notify(true);
  driver.Step(1);
  EXPECT_FALSE(script->isProcessingForTests());
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(ShareEvents(), 1);

  // Twice the window's size, drawn after the overlay was hidden.
  const std::vector<fs::path> saved = SavedPictures(folder);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].extension(), ".png");
  auto shot = vx::Sprite::FromFile("shot", saved[0].string());
  ASSERT_FALSE(shot->Empty());
  EXPECT_EQ(shot->Width(), 1440);
  EXPECT_EQ(shot->Height(), 2560);
  SDL_Surface* s = vx::SpriteSurface(*shot);
  const auto* px = static_cast<const std::uint8_t*>(s->pixels) + 1280 * s->pitch + 720 * 4;
  EXPECT_LT(px[0], 40);   // not the red overlay
  EXPECT_GT(px[1], 150);  // the green backdrop
  EXPECT_EQ(ReadAll(saved[0]), ReadAll(script->RutaCaptura()));

  // The request as the share sheet would have had it.
  EXPECT_TRUE(vx::Log::CapturedContains("subject \"Vexmark\", text \"" + std::string(kUrl) +
                                        " \xC2\xA1The Best Game!\", declared image/jpeg, chooser \"Share Vexmark\""));
}

// When the focus never leaves, the share ends one frame after the second's wait.
TEST_F(Share, WithTheFocusKeptTheShareEndsOneFrameAfterTheOneSecondWait) {
  ASSERT_TRUE(driver.Tap("Canvas/panel/buttonShare").ok);
  int frames = 0;
  while (script->isProcessingForTests() && frames < 200) {
    driver.Step(1);
    ++frames;
  }
  // 3 frames to the request, 60 of 1/60 s for the wait, then one more.
  EXPECT_GE(frames, 63);
  EXPECT_LE(frames, 65);
}

TEST_F(Share, MarkerReadsZeroAfterTheFirstShareThenOneAndTheTextNeverGrows) {
  std::vector<std::int32_t> marks;
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    vx::Log::StartCapture();
    ShareOnce();
    vx::Log::StopCapture();
    marks.push_back(vexmark::keys::ReadInt(*store, vexmark::keys::kShared));
    for (const std::string& line : vx::Log::Captured())
      if (line.starts_with("share: saved ")) texts.push_back(line.substr(line.find("; subject")));
  }
  EXPECT_EQ(marks, (std::vector<std::int32_t>{0, 1, 1}));
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_EQ(texts[1], texts[2]);
  EXPECT_EQ(CountOf(texts[2], "The Best Game!"), 1);
  EXPECT_EQ(SavedPictures(folder).size(), 3u);
  EXPECT_EQ(ShareEvents(), 3);

  // A value other than 0 or 1 left by someone else becomes 1 too.
  vexmark::keys::WriteInt(*store, vexmark::keys::kShared, 7);
  ShareOnce();
  EXPECT_EQ(vexmark::keys::ReadInt(*store, vexmark::keys::kShared), 1);
}

TEST_F(Share, TwoQuickPressesStartOneShare) {
  script->ShareBtnPress();
  driver.Step(1);
  script->ShareBtnPress();  // only hides the hidden button
  EXPECT_FALSE(button->activeSelf());
  for (int i = 0; i < 200 && script->isProcessingForTests(); ++i) driver.Step(1);
  EXPECT_EQ(SharesHandedOn(), 1);
  EXPECT_EQ(ShareEvents(), 1);
  EXPECT_EQ(overlayFrames, 1);
  EXPECT_EQ(script->runningCoroutineCount(), 0);
  EXPECT_TRUE(button->activeSelf());
}

// Hiding the panel stops the share; the button comes back with the panel and
// the next press shares again.
TEST_F(Share, APanelHiddenDuringAShareLeavesTheButtonUsable) {
  ASSERT_TRUE(driver.Tap("Canvas/panel/buttonShare").ok);
  driver.Step(5);
  ASSERT_TRUE(script->isProcessingForTests());
  panel->SetActive(false);
  EXPECT_FALSE(script->isProcessingForTests());
  EXPECT_FALSE(overlay->activeSelf());
  panel->SetActive(true);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(ShareEvents(), 0);
  EXPECT_FALSE(vexmark::keys::HasKey(*store, vexmark::keys::kShared));
  ShareOnce();
  EXPECT_EQ(ShareEvents(), 1);
  EXPECT_EQ(SharesHandedOn(), 2);
}

}  // namespace
