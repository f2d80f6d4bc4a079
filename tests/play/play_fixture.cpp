/*
 * Runs the real scenes on a headless engine and lets a test play them frame by frame. The
 * constructor prepares the folder, the store and the process-wide hooks. Start or StartOnSplash
 * then creates the driver and the UI, registers the scenes with Services() and loads one, and the
 * lookups and taps need that running engine. Stop drops the engine but keeps store and folder, so
 * a second Start sees what the first one saved.
 */
#include "tests/play/play_fixture.h"

#include "tests/seed_note.h"

#include <atomic>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/audio.h"
#include "engine/media/resources.h"
#include "engine/media/screen.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/play/efecto_transicion_imagenes.h"
#include "game/play/game_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/scenes/process_values.h"
#include "game/scenes/splash_scene.h"
#include "game/shell/canvas_control.h"

namespace vexmark::play_test {

namespace {
// Keeps apart the folders of fixtures that share process and test name, such as a test's inherited
// j and a local g.
std::atomic<int> contador{0};

}  // namespace

PlayFixture::PlayFixture() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr ? std::string(info->test_suite_name()) + "_" + info->name() : "juego";
  // Parameterised names carry slashes, which would nest folders: "Ventanas/RevealLayout" becomes
  // "Ventanas_RevealLayout".
  for (char& c : name)
    if (c == '/') c = '_';
  dir = std::filesystem::temp_directory_path() /
        ("vexmark-play-" + std::to_string(getpid()) + "-" + std::to_string(contador++) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  store = vx::OpenSqliteStore((dir / "prefs.sqlite").string());
  ResetProcessWideValues();
  vx::Resources::SetRoot(VEXMARK_TEST_ASSETS_DIR);
  SaveLoad::SetPersistentDataPath(dir.string());
  SaveLoad::SetFlushToDisk(false);
  // The service pointer and the observer's captured this both refer to this object, so the
  // destructor has to clear them.
  ManagerZentaAnalytics::SetService(&analytics);
  vx::Audio::SetObserver([this](const vx::AudioClip& clip, float volume) { sounds.push_back({clip.name(), volume}); });
}

PlayFixture::~PlayFixture() {
  // The engine goes first, while the members its scenes point to still exist.
  Stop();
  vx::Audio::SetObserver(nullptr);
  ManagerZentaAnalytics::SetService(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void PlayFixture::Start(MainSceneOptions options, int width, int height, std::uint64_t seed) {
  vx::HeadlessConfig config;
  config.seed = seed;
  vxtest::NoteSeed(seed, "play fixture");
  config.width = width;
  config.height = height;
  driver_ = std::make_unique<vx::HeadlessDriver>(config);
  ui_ = std::make_unique<vx::UiSystem>(driver_->engine());
  RegisterScenes(Services(), options);
  vx::SceneManager::LoadScene(kMainSceneIndex);
  driver_->Step(2);
}

bool PlayFixture::StartOnSplash(double seconds) {
  driver_ = std::make_unique<vx::HeadlessDriver>(vx::HeadlessConfig{});
  ui_ = std::make_unique<vx::UiSystem>(driver_->engine());
  RegisterScenes(Services(), {});
  vx::SceneManager::LoadScene(kSplashSceneIndex);
  // Engine time, not wall time: the default 5.0 makes about fifty advances of 0.1 s.
  for (double waited = 0.0; waited < seconds; waited += 0.1) {
    driver_->Advance(0.1);
    vx::Scene* active = vx::SceneManager::GetActiveScene();
    if (active != nullptr && active->buildIndex() == kMainSceneIndex && Find("Canvas/game") != nullptr) return true;
  }
  return false;
}

// Hands out raw pointers to members, so the fixture must outlive the scenes. The value of share is
// read here: set it before Start.
SceneServices PlayFixture::Services() {
  SceneServices services;
  services.store = store.get();
  services.reachability = &reachability;
  services.settings = &settings;
  services.ads = &ads;
  services.share = share;
  services.dataFolder = dir;
  return services;
}

void PlayFixture::Stop() {
  // The UI was built on the driver's engine and so goes before it.
  ui_.reset();
  driver_.reset();
}

vx::GameObject* PlayFixture::Find(const std::string& path) const { return vx::GameObject::Find(path); }

// These accessors dereference without a check; call them only while the main scene is loaded.
GameControl& PlayFixture::gc() const { return *Find("Canvas/game")->GetComponent<GameControl>(); }
CanvasControl& PlayFixture::canvas() const { return *Find("Canvas")->GetComponent<CanvasControl>(); }
EfectoTransicionImagenes& PlayFixture::efecto() const {
  return *Find(kGame + "panelGame")->GetComponent<EfectoTransicionImagenes>();
}

// A path that names no object also reads as hidden.
bool PlayFixture::IsShown(const std::string& path) const {
  vx::GameObject* o = Find(path);
  return o != nullptr && o->activeInHierarchy();
}

void PlayFixture::BeginGame(int g, int s, bool hayIntento) {
  canvas().ButtonIniciarGame();
  gc().Button_IniciarGame(g, s, hayIntento);
}

bool PlayFixture::UntilTappable(double seconds) {
  // Counts at 60 frames a second: 5.0 s gives 301 checks, each made before its step, so a panel
  // that is ready costs no frame.
  const int frames = static_cast<int>(seconds * 60.0) + 1;
  for (int i = 0; i < frames; ++i) {
    if (!StaticValues::isPulsado && IsShown(kGame + "panelGame")) return true;
    driver_->Step(1);
  }
  return false;
}

int PlayFixture::GenuineButton() const {
  for (int k = 0; k < 4; ++k)
    if (gc().bt[k]->CompareTag(gc().stCorrecto)) return k;
  return -1;
}

int PlayFixture::WrongButton() const {
  for (int k = 0; k < 4; ++k)
    if (gc().bt[k]->activeInHierarchy() && gc().bt[k]->CompareTag(gc().stFallo)) return k;
  return -1;
}

void PlayFixture::Answer(int k) {
  // Relies on the tap having set isPulsado by the first check below; a clear flag counts as
  // judged.
  vx::TapResult tap = driver_->Tap(kGame + "panelGame/bt" + std::to_string(k));
  ASSERT_TRUE(tap.ok) << tap.problem;
  for (int i = 0; i < 60 * 10; ++i) {
    if (IsShown(kGame + "panelWin") || IsShown(kGame + "panelLose")) return;
    if (!StaticValues::isPulsado) return;
    driver_->Step(1);
  }
  FAIL() << "the answer was not judged within 10 s";
}

std::vector<std::string> PlayFixture::Events() const {
  std::vector<std::string> out;
  for (const auto& e : analytics.Events()) out.push_back(e.name);
  return out;
}

int PlayFixture::Count(const std::string& evento) const {
  int n = 0;
  for (const auto& e : analytics.Events()) n += e.name == evento ? 1 : 0;
  return n;
}

// Counts from construction on: Stop and a new Start leave the recorded sounds in place.
int PlayFixture::CountSounds(const std::string& clip) const {
  int n = 0;
  for (const auto& s : sounds) n += s.clip == clip ? 1 : 0;
  return n;
}

}  // namespace vexmark::play_test
