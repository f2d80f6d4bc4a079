// Sharing from the win and loss cards of the real main scene: the card's own
// share button, labelled from the text table in the language in use, writes
// the screenshot and the share folder once per share, as the main menu does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/media/screen.h"
#include "engine/media/sprite.h"
#include "engine/platform/analytics.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/opener.h"
#include "engine/platform/settings.h"
#include "engine/platform/share.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/diagnostics/share/native_share_script.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "game/language/idioma_script.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/process_values.h"

namespace fs = std::filesystem;

namespace vexmark {
namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TarjetasShare : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vexmark-cards-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    store = vx::OpenSqliteStore((folder / "prefs.sqlite").string());
    shareService = vx::MakeDesktopShare(folder / "share", opener);
    ResetProcessWideValues();
    vx::Resources::SetRoot(VEXMARK_TEST_ASSETS_DIR);
    SaveLoad::SetPersistentDataPath(folder.string());
    SaveLoad::SetFlushToDisk(false);
    ManagerZentaAnalytics::SetService(&analytics);
    vx::Focus::Notify(true);
  }
  void TearDown() override {
    ui.reset();
    driver.reset();
    ManagerZentaAnalytics::SetService(nullptr);
    ResetProcessWideValues();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  void Arrancar(bool uk) {
    keys::WriteFlag(*store, keys::kIdiomaUK, uk);
    driver = std::make_unique<vx::HeadlessDriver>(vx::HeadlessConfig{});
    ui = std::make_unique<vx::UiSystem>(driver->engine());
    MainSceneServices services;
    services.store = store.get();
    services.settings = &settings;
    services.share = shareService.get();
    services.dataFolder = folder;
    MainSceneOptions options;
    options.play = DirectGame{0, 0};
    RegisterMainScene(services, options);
    vx::SceneManager::LoadScene(kMainSceneIndex);
    driver->Step(2);
  }
  // Shows a card as the end of a game does and lets its slide finish.
  void Mostrar(const std::string& panel) {
    vx::GameObject::Find("Canvas/game/" + panel)->SetActive(true);
    driver->Advance(1.5);
  }
  NativeShareScript* Script(const std::string& panel) {
    return vx::GameObject::Find("Canvas/game/" + panel)->GetComponent<NativeShareScript>();
  }
  std::string Etiqueta(const std::string& panel) {
    return vx::GameObject::Find("Canvas/game/" + panel + "/card/buttonShare/label")->GetComponent<vx::Text>()->text;
  }
  int ShareEvents() const {
    int n = 0;
    for (const auto& e : analytics.Events()) n += e.name == "Share";
    return n;
  }
  // Taps the card's share button, then runs frames until its share is over.
  void Compartir(const std::string& panel) {
    ASSERT_TRUE(driver->Tap("Canvas/game/" + panel + "/card/buttonShare").ok);
    NativeShareScript* s = Script(panel);
    ASSERT_TRUE(s->isProcessingForTests());
    // Its own button is gone at once, so the share cannot be asked twice.
    EXPECT_FALSE(driver->Tap("Canvas/game/" + panel + "/card/buttonShare").ok);
    for (int i = 0; i < 300 && s->isProcessingForTests(); ++i) driver->Step(1);
    ASSERT_FALSE(s->isProcessingForTests());
  }

  fs::path folder;
  std::unique_ptr<vx::KeyValueStore> store;
  vx::RecordingOpener opener;
  std::unique_ptr<vx::ShareService> shareService;
  vx::RecordingAnalytics analytics;
  vx::Settings settings;
  std::unique_ptr<vx::HeadlessDriver> driver;
  std::unique_ptr<vx::UiSystem> ui;
};

TEST_F(TarjetasShare, TheWinCardSharesOnceWithItsOwnButtonAndComponent) {
  Arrancar(false);
  Mostrar("panelWin");
  EXPECT_EQ(Etiqueta("panelWin"), "Compartir");
  // Each card and the main menu have a share of their own.
  NativeShareScript* win = Script("panelWin");
  ASSERT_NE(win, nullptr);
  EXPECT_NE(win, Script("panelLose"));
  EXPECT_EQ(win->bttonShare, vx::GameObject::Find("Canvas/game/panelWin/card/buttonShare"));
  EXPECT_EQ(win->CanvasShareObj, vx::GameObject::Find("Canvas/CanvasShareObj"));

  Compartir("panelWin");
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{(folder / "share").string()}));
  EXPECT_EQ(ShareEvents(), 1);
  EXPECT_EQ(keys::ReadInt(*store, keys::kShared), 0);
  EXPECT_TRUE(vx::GameObject::Find("Canvas/game/panelWin/card/buttonShare")->activeSelf());
  EXPECT_FALSE(vx::GameObject::Find("Canvas/CanvasShareObj")->activeSelf());

  // The capture at twice the window, and the same bytes in the share folder.
  ASSERT_TRUE(fs::exists(folder / "screenshot.png"));
  auto shot = vx::Sprite::FromFile("shot", (folder / "share" / "image.png").string());
  ASSERT_FALSE(shot->Empty());
  EXPECT_EQ(shot->Width(), 1440);
  EXPECT_EQ(shot->Height(), 2560);
  EXPECT_EQ(ReadAll(folder / "share" / "image.png"), ReadAll(folder / "screenshot.png"));
  const std::string note = ReadAll(folder / "share" / "share.txt");
  EXPECT_NE(note.find("Subject: Vexmark\n"), std::string::npos) << note;
  EXPECT_NE(note.find(settings.GetString(vx::setting::kStorePageUrl) + " \xC2\xA1The Best Game!\n"), std::string::npos)
      << note;

  // The menu's share keeps to itself.
  EXPECT_FALSE(vx::GameObject::Find("Canvas/menu")->GetComponent<NativeShareScript>()->isProcessingForTests());
}

TEST_F(TarjetasShare, TheLossCardSharesInEnglishAndAgainAfterwards) {
  Arrancar(true);
  Mostrar("panelLose");
  EXPECT_EQ(Etiqueta("panelLose"), "Share");
  Compartir("panelLose");
  Compartir("panelLose");
  EXPECT_EQ(opener.Opened().size(), 2u);
  EXPECT_EQ(ShareEvents(), 2);
  EXPECT_EQ(keys::ReadInt(*store, keys::kShared), 1);
}

// Leaving the card mid-share (its menu button) abandons that share; the card
// shown again offers the button, and the label follows a language change.
TEST_F(TarjetasShare, ACardLeftDuringAShareComesBackUsableInTheNewLanguage) {
  Arrancar(false);
  Mostrar("panelWin");
  ASSERT_TRUE(driver->Tap("Canvas/game/panelWin/card/buttonShare").ok);
  vx::GameObject::Find("Canvas/game/panelWin")->SetActive(false);
  EXPECT_FALSE(Script("panelWin")->isProcessingForTests());
  driver->Advance(2.0);
  EXPECT_EQ(ShareEvents(), 0);

  // A language change as the options panel makes it: the switch, then the
  // language component writes every box.
  StaticValues::isUK = true;
  vx::GameObject::Find("Canvas")->GetComponent<IdiomaScript>()->UpdateIdioma();
  Mostrar("panelWin");
  EXPECT_EQ(Etiqueta("panelWin"), "Share");
  Compartir("panelWin");
  EXPECT_EQ(ShareEvents(), 1);
}

}  // namespace
}  // namespace vexmark
