// The sound manager: what each operation plays and how loud, the switch that
// silences every gated effect, the dissolve clip's range, the start step's
// stored switch and screen sleep, and the singleton across scene loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/media/screen.h"
#include "engine/platform/key_value_store.h"
#include "game/sound/music_manager.h"

namespace fs = std::filesystem;
using vexmark::MusicManager;

namespace {

// One sound as the observer saw it. The defaulted comparison needs the same clip name and exactly
// the same volume.
struct Played {
  std::string clip;
  float volume = 0;
  bool operator==(const Played&) const = default;
};
// GoogleTest finds this by argument lookup and prints a failed comparison as clip@volume instead
// of raw bytes.
void PrintTo(const Played& p, std::ostream* os) { *os << p.clip << "@" << p.volume; }

class Sound : public ::testing::Test {
protected:
  void SetUp() override {
    vx::Resources::SetRoot(VEXMARK_TEST_ASSETS_DIR);
    // The process id and the test name keep tests that run at the same time out of each other's
    // store.
    folder = fs::temp_directory_path() / ("vexmark-sound-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    store = vx::OpenSqliteStore((folder / "prefs.sqlite").string());
    // The observer captures this fixture, so TearDown has to remove it before the fixture is gone.
    vx::Audio::SetObserver([this](const vx::AudioClip& clip, float volume) { played.push_back({clip.name(), volume}); });
  }
  void TearDown() override {
    vx::Audio::SetObserver({});
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(folder, ec);
  }

  // The main scene holding a manager with the synthesised clips (or only the
  // dissolve clips given), started.
  MusicManager& Start(int dissolveClips = 3) {
    // A fresh engine each time: the manager is a process-wide singleton.
    driver.reset();
    // The old driver is reset beforehand because a plain assignment would build the new one while
    // the old one still existed.
    driver = std::make_unique<vx::HeadlessDriver>();
    // The builder runs again on every load of scene 1, so a second load brings a second manager.
    // It runs after this line, hence dissolveClips is captured by value.
    vx::SceneManager::Register(1, "main", [this, dissolveClips](vx::Scene&) {
      vx::GameObject* object = vx::GameObject::Create("sonido");
      // The object stays inactive until its clips are loaded and the dissolve list has its final
      // length, so the manager does not go live half filled.
      object->SetActive(false);
      auto* manager = object->AddComponent<MusicManager>(*store);
      manager->CargarClipsDeAssets();
      manager->sonidoEffectDisolver.resize(dissolveClips);
      object->SetActive(true);
    });
    vx::SceneManager::LoadScene(1);
    driver->Step(2);
    EXPECT_NE(MusicManager::instance, nullptr);
    // Drops whatever was played during start-up, so a test sees just the sounds it asks for.
    played.clear();
    return *MusicManager::instance;
  }

  fs::path folder;
  std::unique_ptr<vx::KeyValueStore> store;
  std::vector<Played> played;
  // Declared last and so destroyed first: the scene's manager was given *store, which must outlive
  // it.
  std::unique_ptr<vx::HeadlessDriver> driver;
};

struct Operation {
  const char* name;
  void (MusicManager::*call)();
  Played expected;
};

// SonidoDisolver is gated too, but its clip is drawn at random, so it has no fixed expected entry
// and the tests call it separately.
const Operation kGated[] = {
    {"SonidoTransition", &MusicManager::SonidoTransition, {"sonidoEffectTransition", 1.0f}},
    {"SonidoClick", &MusicManager::SonidoClick, {"sonidoEffectClick", 1.0f}},
    {"SonidoWin", &MusicManager::SonidoWin, {"sonidoEffectWin0", 0.5f}},
    {"SonidoWinPanel", &MusicManager::SonidoWinPanel, {"sonidoEffectWin1", 1.0f}},
};

TEST_F(Sound, EachEffectPlaysItsClipAtItsVolumeWhileTheSwitchIsOn) {
  store->SetInt("MusicaFondo", 1);
  MusicManager& manager = Start();
  ASSERT_TRUE(manager.hayMusic);
  for (const Operation& op : kGated) {
    played.clear();
    (manager.*op.call)();
    // Comparing the whole list also fails if an operation plays twice or not at all.
    EXPECT_EQ(played, std::vector<Played>{op.expected}) << op.name;
  }
  played.clear();
  manager.SonidoDisolver();
  ASSERT_EQ(played.size(), 1u);
  // rfind with position 0 is a prefix test: whichever dissolve clip was drawn, its name begins
  // this way.
  EXPECT_EQ(played[0].clip.rfind("sonidoEffectDisolver", 0), 0u) << played[0].clip;
  EXPECT_EQ(played[0].volume, 1.0f);
}

TEST_F(Sound, TheSwitchOffSilencesEveryGatedEffectButNotADirectPlay) {
  store->SetInt("MusicaFondo", 0);
  MusicManager& manager = Start();
  ASSERT_FALSE(manager.hayMusic);
  // A gated call draws no random number either: the next draw is the one
  // that would have come first.
  vx::Random::InitState(11);
  for (const Operation& op : kGated) (manager.*op.call)();
  manager.SonidoDisolver();
  // Seed 11 is set before the muted calls and again before the second draw. The two draws can
  // match reliably only if the muted calls took nothing from the generator.
  const int next = vx::Random::Range(0, 1000000);
  vx::Random::InitState(11);
  EXPECT_EQ(next, vx::Random::Range(0, 1000000));
  EXPECT_TRUE(played.empty());

  manager.ReproducirSonido(manager.sonidoEffectClick, 0.25f);
  EXPECT_EQ(played, (std::vector<Played>{{"sonidoEffectClick", 0.25f}}));
}

TEST_F(Sound, TheDissolveClipIsDrawnFromEveryClipAndNoOther) {
  store->SetInt("MusicaFondo", 1);
  for (int clips : {1, 3}) {
    SCOPED_TRACE(clips);
    MusicManager& manager = Start(clips);
    EXPECT_EQ(manager.maxDisolverForTests(), clips);
    // Comparing sets catches both a clip that is never drawn and a draw outside the list. With
    // three clips, 300 draws make it practically impossible to miss one by chance.
    std::set<std::string> heard;
    for (int i = 0; i < 300; ++i) manager.SonidoDisolver();
    for (const Played& p : played) heard.insert(p.clip);
    std::set<std::string> all;
    for (int i = 0; i < clips; ++i) all.insert("sonidoEffectDisolver" + std::to_string(i));
    EXPECT_EQ(heard, all);
    EXPECT_EQ(played.size(), 300u);
  }
}

TEST_F(Sound, TheStartStepReadsTheStoredSwitchAndKeepsTheScreenAwake) {
  // Starts from another setting, so kNeverSleep cannot be a leftover from before the first case.
  vx::Screen::SetSleepTimeout(vx::Screen::kSystemSetting);
  struct Case {
    const char* name;
    std::function<void(vx::KeyValueStore&)> store;
    bool on;
  };
  // Exactly 1 turns the switch on; a missing key, 0 and 2 all leave it off.
  const Case cases[] = {
      {"missing key", [](vx::KeyValueStore& s) { s.DeleteKey("MusicaFondo"); }, false},
      {"stored 1", [](vx::KeyValueStore& s) { s.SetInt("MusicaFondo", 1); }, true},
      {"stored 0", [](vx::KeyValueStore& s) { s.SetInt("MusicaFondo", 0); }, false},
      {"stored 2", [](vx::KeyValueStore& s) { s.SetInt("MusicaFondo", 2); }, false},
  };
  for (const Case& c : cases) {
    // The value is written before Start because the manager reads it while starting.
    c.store(*store);
    MusicManager& manager = Start();
    EXPECT_EQ(manager.hayMusic, c.on) << c.name;
    EXPECT_EQ(vx::Screen::sleepTimeout(), vx::Screen::kNeverSleep) << c.name;
  }
}

TEST_F(Sound, ASecondManagerDestroysItselfAndTheSwitchKeepsItsValue) {
  store->SetInt("MusicaFondo", 1);
  MusicManager& first = Start();
  EXPECT_FALSE(first.ControlMusicFondo());
  EXPECT_EQ(store->GetInt("MusicaFondo"), 1) << "the toggle does not store";
  vx::SceneManager::LoadScene(1);  // the same scene again, with its own manager
  driver->Step(3);
  EXPECT_EQ(MusicManager::instance, &first);
  // The store still holds 1, so a second manager that reread it into the first would turn the
  // switch back on here.
  EXPECT_FALSE(first.hayMusic);
  EXPECT_EQ(vx::GameObject::FindAllNamed("sonido").size(), 1u);
  EXPECT_TRUE(first.ControlMusicFondo());
}

}  // namespace
