#pragma once
// The main scene (build index 1): the process-wide managers, and the root
// canvas with its two panels, the menu and the game, composed from the
// panels the subsystems build (game/play/game_panel.h, menu_panel.h).
//
//   Canvas                         Canvas, CanvasScaler, ControlResolution, CanvasControl, IdiomaScript
//     menu                         the menu panel (menu_panel.h)
//     game                         GameControl (and the built-in player)
//       buttonPause txtAciertoActuales txtCountExamen txtNameLogo
//       panelGame                  EfectoTransicionImagenes, FitWidth
//         bt0..bt3                 card (img_ButtonGlobal) / imgLogo (imgButtons) / imgStado
//       buttonBomba
//       panelPause panelWin panelLose panelError   backdrop + centred card
//                                  (win and loss: NativeShareScript for card/buttonShare)
//     GdprPanel  CanvasShareObj
//   CanvasNieve/fondo              the navy-to-indigo backdrop, under the falling logos
#include <cstdint>
#include <filesystem>
#include <optional>

#include "game/play/auto_player.h"
#include "game/play/game_values.h"

namespace vx {
class AdsService;
class FileExchange;
class KeyValueStore;
class Opener;
class Reachability;
class Settings;
class ShareService;
class SystemLanguage;
class WebClient;
}  // namespace vx

namespace vexmark {

inline constexpr int kMainSceneIndex = 1;

// What the scene's components need from the platform; every pointer
// outlives the scene. `ads` null: no ad manager is created.
struct MainSceneServices {
  vx::KeyValueStore* store = nullptr;
  const vx::Reachability* reachability = nullptr;
  const vx::Settings* settings = nullptr;
  vx::AdsService* ads = nullptr;
  vx::SystemLanguage* language = nullptr;  // read on the first launch
  vx::Opener* opener = nullptr;            // hands the store page to the platform
  vx::ShareService* share = nullptr;       // null: no share button
  std::filesystem::path dataFolder;        // where the shared screenshot is written
  vx::WebClient* web = nullptr;            // fetches logo groups the assets lack
  vx::FileExchange* files = nullptr;       // null: no backup and restore in the options
};

struct DirectGame {
  int grupo = 0;
  int seccion = 0;  // -1 and -2 are the exams
};

struct MainSceneOptions {
  // Start this game straight from the start-up (until the menus exist).
  std::optional<DirectGame> play;
  AutoplayMode autoplay = AutoplayMode::None;
  bool quitAfterGame = false;  // with autoplay and no script
  std::uint32_t seed = 0;      // of the built-in player's choices
  // The system asks for reduced motion: the first start stores it as the option.
  bool reducedMotion = false;
};

// Whether g, s name a game of this build's content.
bool IsValidGame(int g, int s);
// The attempt flag of the selector: true only for an exam not yet passed at 100 %.
bool HasExamAttempt(int g, int s);

// Builds the scene's objects into the scene being built.
void BuildMainScene(const MainSceneServices& services, const MainSceneOptions& options);
// Registers BuildMainScene as build index 1.
void RegisterMainScene(MainSceneServices services, MainSceneOptions options);

}  // namespace vexmark
