#pragma once
// The main scene (build index 1): the process-wide managers, and the root
// canvas with its two panels, the menu and the game. Every value the game's
// components take from the scene is given here.
//
//   Canvas                         Canvas, CanvasScaler, ControlResolution, CanvasControl, IdiomaScript
//     fondo                        the navy-to-indigo backdrop
//     menu                         placeholder: title and a play button
//     game                         GameControl (and the built-in player)
//       buttonPause txtAciertoActuales txtCountExamen txtNameLogo
//       panelGame                  EfectoTransicionImagenes, AjusteAncho
//         bt0..bt3                 card (img_ButtonGlobal) / imgLogo (imgButtons) / imgStado
//       buttonBomba
//       panelPause panelWin panelLose panelError   backdrop + centred card
//                                  (win and loss: NativeShareScript for card/buttonShare)
#include <cstdint>
#include <filesystem>
#include <optional>

#include "game/play/auto_player.h"

namespace vx {
class AdsService;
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

// Values chosen for this build (written down in one place for the notes and
// the tests).
struct ValoresEscena {
  static constexpr float kTotalTimer = 15.0f;        // most seconds on the exam clock
  static constexpr float kBonoTimer = 5.0f;          // seconds added at every exam turn
  static constexpr float kTimerEffectShader = 0.45f; // dissolve and move to the centre, seconds
  static constexpr int kVersion = 1;                 // content version of this build
  static constexpr int kTotalImgBt = 4;
  static constexpr int kMateriales = 3;              // dissolve materials
  static constexpr float kCarta = 300.0f;            // answer card side, canvas units
  static constexpr float kPaso = 165.0f;             // card centre from the grid centre
};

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
};

struct PartidaDirecta {
  int grupo = 0;
  int seccion = 0;  // -1 and -2 are the exams
};

struct MainSceneOptions {
  // Start this game straight from the start-up (until the menus exist).
  std::optional<PartidaDirecta> play;
  AutoplayMode autoplay = AutoplayMode::None;
  bool quitAfterGame = false;  // with autoplay and no script
  std::uint32_t seed = 0;      // of the built-in player's choices
  // The system asks for reduced motion: the first start stores it as the option.
  bool reducedMotion = false;
};

// Whether g, s name a game of this build's content.
bool PartidaValida(int g, int s);
// The attempt flag of the selector: true only for an exam not yet passed at 100 %.
bool HayIntento(int g, int s);

// Builds the scene's objects into the scene being built.
void BuildMainScene(const MainSceneServices& services, const MainSceneOptions& options);
// Registers BuildMainScene as build index 1.
void RegisterMainScene(MainSceneServices services, MainSceneOptions options);

}  // namespace vexmark
