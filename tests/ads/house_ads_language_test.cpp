// The house ads speak the game's language: the overlay's words come from the
// text table, Spanish or English as the game is, and follow a switch made in
// the options, on the real main scene over the staged assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ads/house_ad_overlay.h"
#include "engine/ads/house_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/media/resources.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/language/idioma_script.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "game/scenes/scenes.h"

namespace fs = std::filesystem;

namespace vexmark {
namespace {

class HouseAdsLanguage : public ::testing::Test {
protected:
  // Static state such as StaticValues and SaveLoad outlives a test, so it is put back to a known
  // start before each one. The process id in the folder name keeps test processes that run at the
  // same time out of each other's files.
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vexmark-ads-language-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    store = vx::OpenSqliteStore((folder / "prefs.sqlite").string());
    StaticValues::isUK = false;
    SaveLoad::nivelesGameControl = NivelControl();
    vx::Resources::SetRoot(VEXMARK_TEST_ASSETS_DIR);
    SaveLoad::SetPersistentDataPath(folder.string());
    SaveLoad::SetFlushToDisk(false);
  }
  // The fixture's members are destroyed only after this runs, so the store is still open while its
  // folder goes. The error_code overload of remove_all reports a failure without throwing, and the
  // result is ignored.
  void TearDown() override {
    StaticValues::isUK = false;
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // What the overlay shows at `path` below its panel; empty when hidden.
  std::string Shown(const std::string& path) {
    // A path that names nothing and an object that is inactive both give an empty string. The
    // check covers the whole hierarchy, so a label under a hidden parent counts as hidden too.
    vx::GameObject* o = vx::GameObject::Find("HouseAdOverlay/panel/" + path);
    if (o == nullptr || !o->activeInHierarchy()) return {};
    return o->GetComponent<vx::Text>()->text;
  }

  fs::path folder;
  std::unique_ptr<vx::KeyValueStore> store;
  vx::Settings settings;
  vx::SettableReachability reach{true};
};

TEST_F(HouseAdsLanguage, TheOverlaySpeaksTheGamesLanguageAndFollowsASwitch) {
  // Written before any scene loads, so the first words expected below are the Spanish ones.
  keys::WriteFlag(*store, keys::kIdiomaUK, false);
  vx::HouseAdsService service(vx::HouseAdsConfigFromSettings(settings, 1),
                              [] { return vx::Time::realtimeSinceStartup(); }, reach);
  vx::HeadlessDriver driver;
  vx::UiSystem ui(driver.engine());
  // The splash builder fills this in through its reference capture, so it stays null until scene 0
  // has been built.
  vx::HouseAdOverlay* overlay = nullptr;
  SceneServices services;
  services.store = store.get();
  services.settings = &settings;
  RegisterScenes(services, MainSceneOptions{});
  // The overlay is made first and outlives the scenes, as the splash makes it.
  vx::SceneManager::Register(0, "splash", [&](vx::Scene&) { overlay = vx::HouseAdOverlay::Create(service); });
  vx::SceneManager::LoadScene(0);
  driver.Step(1);
  // Scene 0 has had a step of its own by now, so the overlay exists before the main scene takes
  // over.
  vx::SceneManager::LoadScene(kMainSceneIndex);
  driver.Step(2);
  ASSERT_NE(overlay, nullptr);

  // This showing is expected to bring up headline1 and tagline1 while headline0 stays hidden. The
  // step runs a frame before the words are read.
  overlay->Present({1, "house-video", 1, 0.0, {}});
  driver.Step(1);
  EXPECT_EQ(Shown("adBadge/label"), "Anuncio");
  EXPECT_EQ(Shown("poster/cta/label"), "Jugar ya");
  EXPECT_EQ(Shown("poster/headline1"), "Exámenes de Vexmark");
  EXPECT_EQ(Shown("poster/tagline1"), "Todos los logos de un grupo, contra el reloj.");
  EXPECT_EQ(Shown("poster/headline0"), "") << "only the creative on screen shows its words";
  overlay->Dismiss(1);

  auto* idioma = vx::GameObject::Find("Canvas")->GetComponent<IdiomaScript>();
  ASSERT_NE(idioma, nullptr);
  // Switches from Spanish to English through the component on the main scene's Canvas. The overlay
  // is not made again: the next Present on the same object has to come up in English.
  idioma->UpdateIdiomaInOptions();
  overlay->Present({2, "house-plain", 2, 0.0, {}});
  driver.Step(1);
  EXPECT_EQ(Shown("adBadge/label"), "Ad");
  EXPECT_EQ(Shown("poster/cta/label"), "Play now");
  EXPECT_EQ(Shown("poster/headline2"), "Vexmark Gallery");
  EXPECT_EQ(Shown("poster/tagline2"), "Win logos. Fill your collection.");
  overlay->Dismiss(2);
}

}  // namespace
}  // namespace vexmark
