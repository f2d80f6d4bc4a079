#pragma once
// The one bundle of platform services every scene of the game is built
// from. The game fills it from its platform; tests and benchmarks fill it
// with their own (a temporary folder, the headless backend, a real SQLite
// store, test ads) and compose the same scenes from it (scenes.h).
#include <filesystem>

namespace vx {
class AdsService;
class HouseAdsService;
class KeyValueStore;
class Opener;
class Reachability;
class Settings;
class ShareService;
class SystemLanguage;
class WebClient;
}  // namespace vx

namespace vexmark {

// Every pointer outlives the scenes and the objects they keep. A null
// service leaves out what needs it, with a log line where a player would
// miss it: no `ads` (or no store, reachability or settings beside it), no ad
// manager and a game without ads; no `share`, no share buttons.
struct SceneServices {
  vx::KeyValueStore* store = nullptr;
  const vx::Reachability* reachability = nullptr;
  const vx::Settings* settings = nullptr;
  vx::AdsService* ads = nullptr;
  // The same service as `ads` when the house ads serve: it gets the overlay
  // that shows them.
  vx::HouseAdsService* houseAds = nullptr;
  vx::SystemLanguage* language = nullptr;  // read on the first launch
  vx::Opener* opener = nullptr;            // hands the store page to the platform
  vx::ShareService* share = nullptr;
  std::filesystem::path dataFolder;        // where the shared screenshot is written
  vx::WebClient* web = nullptr;            // logo groups the assets lack; the ad test screen's probe
};

}  // namespace vexmark
