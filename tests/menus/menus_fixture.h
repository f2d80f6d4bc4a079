#pragma once
// The main scene on the headless backend with its services in a temporary
// folder (a real SQLite store and save file), a fixed system language, a
// recording opener and recorded analytics; clicks are counted as they would
// be heard.
#include <cstdint>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/test_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/platform/analytics.h"
#include "engine/platform/file_exchange.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/opener.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/platform/system_language.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/scenes.h"

namespace vexmark {

class CanvasControl;
class CanvasMenu;
class GameControl;
class IdiomaScript;
class LogosMenuControl;
class ScriptRate;
class SelectorMenuGame;

namespace menus_test {

inline const std::string kMenu = "Canvas/menu/";
inline const std::string kGrupos = "Canvas/menu/selectorMenu/scrollGrupos/grupos/";

class Menus {
public:
  static constexpr std::uint64_t kSeed = 11;  // the headless clock's seed of every launch
  Menus();
  ~Menus();

  // Builds and runs the main scene (its start-up runs in the first frames).
  void Start(const std::string& systemLanguage = "Spanish", int width = 720, int height = 1280);
  // Ends the engine, keeping the folder: the next Start is a later launch.
  void Stop();

  vx::HeadlessDriver& driver() { return *driver_; }
  vx::UiSystem& ui() { return *ui_; }
  vx::GameObject* Find(const std::string& path) const;
  bool IsShown(const std::string& path) const;
  std::string TextAt(const std::string& path) const;
  void Tap(const std::string& path);
  void Back();

  CanvasMenu& menu() const;
  CanvasControl& canvas() const;
  GameControl& gc() const;
  SelectorMenuGame& selector() const;
  LogosMenuControl& logos() const;
  ScriptRate& rate() const;
  IdiomaScript& idioma() const;

  // A game started from the selector's open group, then straight back to
  // the menu as the game panel's menu button does.
  void PlayAndReturn(int g, int s);

  int clicks = 0;
  MainSceneOptions options;  // of the next Start
  // The next Start opens on the splash, which hands over to the main scene
  // loaded in the background, as the game does; else the main scene at once.
  bool throughSplash = false;
  bool canQuit = true;  // false: the backend of a page, which never quits
  std::filesystem::path dir;
  std::unique_ptr<vx::KeyValueStore> store;
  vx::SettableReachability reachability{true};
  vx::Settings settings;
  vx::TestAdsService ads;
  vx::RecordingAnalytics analytics;
  vx::RecordingOpener opener;
  std::unique_ptr<vx::SystemLanguage> language;
  vx::FileExchange* files = nullptr;  // of the next Arrancar; null: none, as on the desktop

  std::vector<int> Stars() const;  // the "star" value of every "estrellas" event

private:
  std::unique_ptr<vx::HeadlessDriver> driver_;
  std::unique_ptr<vx::UiSystem> ui_;
};

class MenusTest : public ::testing::Test {
protected:
  Menus m;
};

}  // namespace menus_test
}  // namespace vexmark
