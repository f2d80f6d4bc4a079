#pragma once
// The game as the vexmark executable runs it, until the splash scene takes
// this over: the save file's folder, the analytics sink, the house ads with
// their overlay, the text language, and the scenes composed from the
// platform's services (scenes.h), opening on the splash.
#include <cstdint>
#include <memory>

#include "game/scenes/main_scene.h"

namespace vx {
class Engine;
class HouseAdsService;
struct Platform;
}  // namespace vx

namespace vexmark {

class GameStartup {
public:
  // Make it before the engine (the ads service must outlive the scenes'
  // objects) and after the platform, which must outlive it.
  GameStartup(vx::Platform& platform, MainSceneOptions options, std::uint64_t seed);
  // Once the engine and its UI layer exist: attaches the ads service to the
  // frame loop, registers the scenes and loads the splash.
  void Start(vx::Engine& engine);
  ~GameStartup();
  GameStartup(const GameStartup&) = delete;
  GameStartup& operator=(const GameStartup&) = delete;

private:
  vx::Platform& platform_;
  MainSceneOptions options_;
  std::unique_ptr<vx::HouseAdsService> ads_;
  bool overlay_ = false;
};

}  // namespace vexmark
