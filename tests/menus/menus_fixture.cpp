/*
 * Runs the game's main scene on a headless engine for the menu tests, with a store and save folder
 * that belong to one Menus object. The constructor makes the folder, opens the store and installs
 * the process-wide hooks. Start builds a new engine over them, and Stop drops only the engine, so
 * a second Start acts as a later launch with the same stored data. Tests then drive the scene by
 * object path or through the component accessors, both of which need a Start first. The hooks are
 * global, so the Menus object built last owns them.
 */
#include "tests/menus/menus_fixture.h"

#include "tests/seed_note.h"

#include <unistd.h>

#include <atomic>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/audio.h"
#include "engine/media/resources.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/content/logos_menu_control.h"
#include "game/content/selector_menu_game.h"
#include "game/language/idioma_script.h"
#include "game/play/game_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/process_values.h"
#include "game/scenes/splash_scene.h"
#include "game/shell/canvas_control.h"
#include "game/shell/canvas_menu.h"
#include "game/shell/rating.h"
#include "game/sound/music_manager.h"

namespace vexmark::menus_test {

namespace {

// Tells apart the folders of several Menus objects built in one test; the process id in the name
// does the same for test processes running side by side.
std::atomic<int> contador{0};

}  // namespace

Menus::Menus() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr ? std::string(info->test_suite_name()) + "_" + info->name() : "menus";
  // Parameterised test names contain slashes, which would turn the one folder into nested ones and
  // leave the outer ones behind on removal.
  for (char& c : name)
    if (c == '/') c = '_';
  dir = std::filesystem::temp_directory_path() /
        ("vexmark-menus-" + std::to_string(getpid()) + "-" + std::to_string(contador++) + "-" + name);
  // Process ids come round again, so a folder left by an earlier run could otherwise pass its
  // preferences on to this test.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  store = vx::OpenSqliteStore((dir / "prefs.sqlite").string());
  settings.Set(vx::setting::kStorePageUrl, "https://store.test/apps/details?id=org.vexmark.game");
  vx::Resources::SetRoot(VEXMARK_TEST_ASSETS_DIR);
  SaveLoad::SetPersistentDataPath(dir.string());
  SaveLoad::SetFlushToDisk(false);
  ManagerZentaAnalytics::SetService(&analytics);
  // The callback captures this object, so the destructor has to remove it. A clip counts as a
  // click only when it is the very object the current MusicManager holds.
  vx::Audio::SetObserver([this](const vx::AudioClip& clip, float) {
    if (MusicManager::instance != nullptr && &clip == MusicManager::instance->sonidoEffectClick.get()) ++clicks;
  });
}

Menus::~Menus() {
  // The engine goes first: its scenes were given plain pointers to the store, the settings and
  // other members.
  Stop();
  vx::Audio::SetObserver(nullptr);
  ManagerZentaAnalytics::SetService(nullptr);
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void Menus::Start(const std::string& systemLanguage, int width, int height) {
  Stop();
  // Every launch starts from the process-wide values a fresh process has.
  ResetProcessWideValues();
  // This frees the language object of the previous launch, which is why Stop has to come before
  // it.
  language = vx::MakeFixedLanguage(systemLanguage);
  vx::HeadlessConfig config;
  config.seed = kSeed;
  vxtest::NoteSeed(config.seed, "menus fixture");
  config.width = width;
  config.height = height;
  config.canQuit = canQuit;
  driver_ = std::make_unique<vx::HeadlessDriver>(config);
  ui_ = std::make_unique<vx::UiSystem>(driver_->engine());
  SceneServices services;
  services.store = store.get();
  services.reachability = &reachability;
  services.settings = &settings;
  services.language = language.get();
  services.opener = &opener;
  services.files = files;
  services.dataFolder = dir;
  RegisterScenes(services, options);
  if (throughSplash) {
    vx::SceneManager::LoadScene(kSplashSceneIndex);
    // At most 120 frames are waited, so a splash that never hands over ends in failing checks and
    // not in a hang.
    for (int frame = 0; frame < 120 && (vx::SceneManager::GetActiveScene() == nullptr ||
                                        vx::SceneManager::GetActiveScene()->buildIndex() != kMainSceneIndex);
         ++frame) {
      driver_->Step(1);
    }
  } else {
    vx::SceneManager::LoadScene(kMainSceneIndex);
  }
  driver_->Step(3);
  // Tests count clicks from the end of the launch, whatever start-up played.
  clicks = 0;
}

void Menus::Stop() {
  // The UI system is built on the driver's engine, so it must go before the driver.
  ui_.reset();
  driver_.reset();
}

vx::GameObject* Menus::Find(const std::string& path) const { return vx::GameObject::Find(path); }

bool Menus::IsShown(const std::string& path) const {
  vx::GameObject* o = Find(path);
  return o != nullptr && o->activeInHierarchy();
}

std::string Menus::TextAt(const std::string& path) const {
  vx::GameObject* o = Find(path);
  // The marker names the path, so a failed text comparison shows which object was missing.
  if (o == nullptr) return "<no object " + path + ">";
  auto text = driver_->engine().uiHooks().readText(*o);
  return text ? *text : "<no text at " + path + ">";
}

void Menus::Tap(const std::string& path) {
  vx::TapResult r = driver_->Tap(path);
  // A failed assertion here leaves only Tap; the calling test runs on.
  ASSERT_TRUE(r.ok) << path << ": " << r.problem;
  driver_->Step(1);
}

void Menus::Back() {
  driver_->PressKey(vx::Key::Back);
  driver_->Step(1);
}

CanvasMenu& Menus::menu() const { return *Find("Canvas/menu")->GetComponent<CanvasMenu>(); }
CanvasControl& Menus::canvas() const { return *Find("Canvas")->GetComponent<CanvasControl>(); }
GameControl& Menus::gc() const { return *Find("Canvas/game")->GetComponent<GameControl>(); }
SelectorMenuGame& Menus::selector() const { return *Find("Canvas/menu/selectorMenu")->GetComponent<SelectorMenuGame>(); }
LogosMenuControl& Menus::logos() const { return *Find("Canvas/menu/logoMenu")->GetComponent<LogosMenuControl>(); }
ScriptRate& Menus::rate() const { return *Find("Canvas/menu/panelRate")->GetComponent<ScriptRate>(); }
IdiomaScript& Menus::idioma() const { return *Find("Canvas")->GetComponent<IdiomaScript>(); }

void Menus::PlayAndReturn(int g, int s) {
  if (!IsShown(kMenu + "selectorMenu")) menu().ButtonPlay();
  if (selector().idGrupoSelect != g) selector().Button_AbrirGrupo(g);
  menu().ButtonIniciarGame(s);
  driver_->Step(2);
  canvas().ButtonMainMenu();
  driver_->Step(1);
}

std::vector<int> Menus::Stars() const {
  std::vector<int> out;
  // The value is taken by position, from the first parameter, and must be a 32-bit integer or
  // std::get throws.
  for (const auto& e : analytics.Events())
    if (e.name == "estrellas" && !e.params.empty()) out.push_back(std::get<std::int32_t>(e.params[0].second));
  return out;
}

}  // namespace vexmark::menus_test
