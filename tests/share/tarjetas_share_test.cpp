// Sharing from the win and loss cards of the real main scene: the card's own
// share button, labelled from the text table in the language in use, writes
// the screenshot and keeps the picture once per share, as the main menu does,
// and a notice in the game's language says where the picture went.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/diagnostics/share/native_share_script.h"
#include "game/diagnostics/share/share_notice.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "game/language/idioma_script.h"
#include "game/scenes/scenes.h"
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
    shareService = vx::MakeDesktopShare(folder / "Pictures", opener);
    if (const char* home = std::getenv("HOME")) savedHome = home;
    setenv("HOME", folder.c_str(), 1);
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
    if (savedHome) setenv("HOME", savedHome->c_str(), 1);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // `toGame`: straight into group 0's first section, as the cards need; else the main menu.
  void Start(bool uk, int width = 720, int height = 1280, bool toGame = true) {
    keys::WriteFlag(*store, keys::kIdiomaUK, uk);
    vx::HeadlessConfig config;
    config.width = width;
    config.height = height;
    driver = std::make_unique<vx::HeadlessDriver>(config);
    ui = std::make_unique<vx::UiSystem>(driver->engine());
    SceneServices services;
    services.store = store.get();
    services.settings = &settings;
    services.share = shareService.get();
    services.dataFolder = folder;
    MainSceneOptions options;
    if (toGame) options.play = DirectGame{0, 0};
    RegisterScenes(services, options);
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
  // Taps the card's share button, then runs frames until its share is over
  // and its notice is up.
  void Compartir(const std::string& panel) {
    ASSERT_TRUE(driver->Tap("Canvas/game/" + panel + "/card/buttonShare").ok);
    NativeShareScript* s = Script(panel);
    ASSERT_TRUE(s->isProcessingForTests());
    // Its own button is gone at once, so the share cannot be asked twice.
    EXPECT_FALSE(driver->Tap("Canvas/game/" + panel + "/card/buttonShare").ok);
    for (int i = 0; i < 300 && s->isProcessingForTests(); ++i) driver->Step(1);
    ASSERT_FALSE(s->isProcessingForTests());
    driver->Step(2);
  }

  std::vector<fs::path> SavedPictures() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder / "Pictures" / "Vexmark", ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  vx::GameObject* Notice(const std::string& part = "") {
    return vx::GameObject::Find("Canvas/shareNotice/card" + (part.empty() ? "" : "/" + part));
  }
  std::string NoticeText(const std::string& part) { return Notice(part)->GetComponent<vx::Text>()->text; }

  fs::path folder;
  std::optional<std::string> savedHome;
  std::unique_ptr<vx::KeyValueStore> store;
  vx::RecordingOpener opener;
  std::unique_ptr<vx::ShareService> shareService;
  vx::RecordingAnalytics analytics;
  vx::Settings settings;
  std::unique_ptr<vx::HeadlessDriver> driver;
  std::unique_ptr<vx::UiSystem> ui;
};

TEST_F(TarjetasShare, TheWinCardSharesOnceWithItsOwnButtonAndComponent) {
  Start(false);
  Mostrar("panelWin");
  EXPECT_EQ(Etiqueta("panelWin"), "Compartir");
  // Each card and the main menu have a share of their own.
  NativeShareScript* win = Script("panelWin");
  ASSERT_NE(win, nullptr);
  EXPECT_NE(win, Script("panelLose"));
  EXPECT_EQ(win->bttonShare, vx::GameObject::Find("Canvas/game/panelWin/card/buttonShare"));
  EXPECT_EQ(win->CanvasShareObj, vx::GameObject::Find("Canvas/CanvasShareObj"));

  Compartir("panelWin");
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{(folder / "Pictures" / "Vexmark").string()}));
  EXPECT_EQ(ShareEvents(), 1);
  EXPECT_EQ(keys::ReadInt(*store, keys::kShared), 0);
  EXPECT_TRUE(vx::GameObject::Find("Canvas/game/panelWin/card/buttonShare")->activeSelf());
  EXPECT_FALSE(vx::GameObject::Find("Canvas/CanvasShareObj")->activeSelf());

  // The capture at twice the window, and the same bytes in the pictures folder.
  ASSERT_TRUE(fs::exists(folder / "screenshot.png"));
  const std::vector<fs::path> saved = SavedPictures();
  ASSERT_EQ(saved.size(), 1u);
  auto shot = vx::Sprite::FromFile("shot", saved[0].string());
  ASSERT_FALSE(shot->Empty());
  EXPECT_EQ(shot->Width(), 1440);
  EXPECT_EQ(shot->Height(), 2560);
  EXPECT_EQ(ReadAll(saved[0]), ReadAll(folder / "screenshot.png"));

  // The menu's share keeps to itself.
  EXPECT_FALSE(vx::GameObject::Find("Canvas/menu")->GetComponent<NativeShareScript>()->isProcessingForTests());
}

TEST_F(TarjetasShare, TheLossCardSharesInEnglishAndAgainAfterwards) {
  Start(true);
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
  Start(false);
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

// Where the picture went, in the game's language, the home folder as ~; gone
// after its seconds, and hidden at once by the next share so that it is never
// in a picture.
TEST_F(TarjetasShare, ANoticeSaysWhereThePictureWasKeptInTheGamesLanguage) {
  for (bool uk : {false, true}) {
    SCOPED_TRACE(uk ? "English" : "Spanish");
    Start(uk);
    EXPECT_FALSE(Notice()->activeInHierarchy());
    Mostrar("panelWin");
    const std::vector<fs::path> before = SavedPictures();
    Compartir("panelWin");
    // The picture of this share: a second share in the same second gets a
    // "-2" name, which sorts before the first one's.
    std::vector<fs::path> saved;
    for (const fs::path& p : SavedPictures())
      if (std::find(before.begin(), before.end(), p) == before.end()) saved.push_back(p);
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(Notice()->activeInHierarchy());
    EXPECT_EQ(NoticeText("txtSaved"), uk ? "Picture saved in" : "Imagen guardada en");
    EXPECT_TRUE(Notice("txtSaved")->activeSelf());
    EXPECT_FALSE(Notice("txtFailed")->activeSelf());
    EXPECT_EQ(NoticeText("txtPath"), "~/Pictures/Vexmark/" + saved.back().filename().string());
    const std::string name = saved.back().filename().string();
    EXPECT_TRUE(name.starts_with("vexmark-") && name.ends_with(".png") && (name.size() == 27 || name.size() == 29))
        << name;

    ASSERT_TRUE(driver->Tap("Canvas/game/panelWin/card/buttonShare").ok);
    EXPECT_FALSE(Notice()->activeSelf()) << "the next share's picture would show the notice";
    for (int i = 0; i < 300 && Script("panelWin")->isProcessingForTests(); ++i) driver->Step(1);
    driver->Step(2);
    EXPECT_TRUE(Notice()->activeSelf());
    driver->Advance(ShareNotice::kSeconds);
    EXPECT_FALSE(Notice()->activeSelf());
    ui.reset();
    driver.reset();
  }
}

// Every shown button of `root` and below, in window pixels.
void CollectButtons(vx::GameObject* root, std::vector<std::pair<std::string, vx::RectF>>& out) {
  if (root == nullptr || !root->activeInHierarchy()) return;
  if (const auto* b = root->GetComponent<vx::Button>(); b != nullptr && b->focusable)
    out.emplace_back(root->path(), root->GetComponent<vx::RectTransform>()->pixelRect());
  for (std::size_t i = 0; i < root->childCount(); ++i) CollectButtons(root->child(i), out);
}

// The notice goes where it hides no button the player may want next: the
// card's share and menu buttons sit low on a phone, the menu's column fills
// the middle of a landscape window.
TEST_F(TarjetasShare, TheNoticeHidesNoButtonOnAnyShapeOfWindow) {
  struct Shape {
    int width, height;
  };
  for (Shape shape : {Shape{720, 1280}, Shape{844, 390}, Shape{1280, 800}, Shape{480, 1280}}) {
    for (const std::string where : {"menu", "panelLose"}) {
      SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " + where);
      Start(true, shape.width, shape.height, where == "panelLose");
      vx::GameObject* buttonsOf = nullptr;
      if (where == "menu") {
        driver->Advance(1.0);
        ASSERT_TRUE(driver->Tap("Canvas/menu/mainMenu/botones/buttonShare").ok);
        auto* s = vx::GameObject::Find("Canvas/menu")->GetComponent<NativeShareScript>();
        for (int i = 0; i < 300 && s->isProcessingForTests(); ++i) driver->Step(1);
        driver->Step(2);
        buttonsOf = vx::GameObject::Find("Canvas/menu");
      } else {
        Mostrar(where);
        Compartir(where);
        buttonsOf = vx::GameObject::Find("Canvas/game/" + where);
      }
      ASSERT_TRUE(Notice()->activeInHierarchy());
      const vx::RectF notice = Notice()->GetComponent<vx::RectTransform>()->pixelRect();
      EXPECT_GE(notice.x, 0.0f);
      EXPECT_LE(notice.right(), static_cast<float>(shape.width));
      std::vector<std::pair<std::string, vx::RectF>> buttons;
      CollectButtons(buttonsOf, buttons);
      EXPECT_GE(buttons.size(), 3u);
      for (const auto& [path, rect] : buttons) EXPECT_TRUE(notice.Intersect(rect).Empty()) << path;
      ui.reset();
      driver.reset();
    }
  }
}

TEST_F(TarjetasShare, APictureThatCouldNotBeKeptIsSaidSo) {
  std::ofstream(folder / "not-a-folder") << "x";
  shareService = vx::MakeDesktopShare(folder / "not-a-folder", opener);
  Start(false);
  Mostrar("panelLose");
  Compartir("panelLose");
  ASSERT_TRUE(Notice()->activeInHierarchy());
  EXPECT_EQ(NoticeText("txtFailed"), "No se pudo guardar la imagen.");
  EXPECT_TRUE(Notice("txtFailed")->activeSelf());
  EXPECT_FALSE(Notice("txtSaved")->activeSelf());
  EXPECT_FALSE(Notice("txtPath")->activeSelf());
  EXPECT_TRUE(opener.Opened().empty());
  // The share itself still ends as ever: marker, event, button back.
  EXPECT_EQ(ShareEvents(), 1);
  EXPECT_EQ(keys::ReadInt(*store, keys::kShared), 0);
}

}  // namespace
}  // namespace vexmark
