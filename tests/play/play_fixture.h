#pragma once
// A whole main scene on the headless backend, with its platform services in
// a temporary folder: a real SQLite store, a switchable reachability, test
// ads that the test loads and closes, recorded analytics and sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/test_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/platform/analytics.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/scenes.h"

namespace vexmark {

class CanvasControl;
class GameControl;
class EfectoTransicionImagenes;

namespace play_test {

// The game panel's path: tests name its objects from it ("panelLose/card").
inline const std::string kGame = "Canvas/game/";

struct HeardSound {
  std::string clip;
  float volume;
};

class PlayFixture {
public:
  PlayFixture();
  ~PlayFixture();

  // Builds and shows the main scene (the start-up runs in the first frame).
  void Start(MainSceneOptions options = {}, int width = 720, int height = 1280, std::uint64_t seed = 7);
  // Opens on the splash, as the game does, and runs until it has handed
  // over to the main scene (false if it has not after `seconds`).
  bool StartOnSplash(double seconds = 5.0);
  // The services the scenes are composed from: the members below.
  SceneServices Services();
  // Ends the engine (the scene's objects go), keeping the folder.
  void Stop();

  vx::HeadlessDriver& driver() { return *driver_; }
  vx::UiSystem& ui() { return *ui_; }
  GameControl& gc() const;
  CanvasControl& canvas() const;
  EfectoTransicionImagenes& efecto() const;
  vx::GameObject* Find(const std::string& path) const;

  // Switches to the game panel and starts the game, as the selector does.
  void BeginGame(int g, int s, bool hayIntento = false);
  // Runs frames until the answer buttons take taps (false after `seconds`).
  bool UntilTappable(double seconds = 5.0);
  // The answer button that shows the genuine logo, and one that does not.
  int GenuineButton() const;
  int WrongButton() const;
  // Taps answer button k through the input path and runs until the answer
  // is judged and the next turn can be answered, or the game has ended.
  void Answer(int k);
  bool IsShown(const std::string& path) const;

  std::filesystem::path dir;
  std::unique_ptr<vx::KeyValueStore> store;
  vx::SettableReachability reachability{true};
  vx::Settings settings;
  vx::TestAdsService ads;
  vx::RecordingAnalytics analytics;
  vx::ShareService* share = nullptr;  // null: the cards have no share button
  std::vector<HeardSound> sounds;

  std::vector<std::string> Events() const;
  int Count(const std::string& evento) const;
  int CountSounds(const std::string& clip) const;

private:
  std::unique_ptr<vx::HeadlessDriver> driver_;
  std::unique_ptr<vx::UiSystem> ui_;
};

// Test fixture base: a fresh PlayFixture per test.
class PlayTest : public ::testing::Test {
protected:
  PlayFixture j;
};

}  // namespace play_test
}  // namespace vexmark
