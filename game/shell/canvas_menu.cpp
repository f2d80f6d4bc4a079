#include "game/shell/canvas_menu.h"

#include "engine/core/check.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "game/ads/gdpr_panel.h"
#include "game/content/logos_menu_control.h"
#include "game/content/selector_menu_game.h"
#include "game/progress/static_values.h"
#include "game/shell/canvas_control.h"
#include "game/sound/music_manager.h"

namespace vexmark {

namespace {

void Show(vx::GameObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

bool Shown(const vx::GameObject* o) { return o != nullptr && o->activeSelf(); }

// A game that cannot end itself (a web page) offers no way out.
bool CanQuit() {
  vx::Engine* engine = vx::Engine::Current();
  return engine == nullptr || engine->backend().CanQuit();
}

}  // namespace

// The scene's wiring, checked once: the navigation trusts it from here on.
void CanvasMenu::Awake() {
  const std::string who = gameObject()->path();
  VX_CHECK(mainMenu && optionsMenu && logoMenu && selectorMenu && panelTutorial && panelRate,
           who + ": a panel of the menu is not wired");
  VX_CHECK(scriptSelectGame && scriptLogo && scriptCanvas, who + ": a component of the menu is not wired");
  VX_CHECK(imgBtVolver && imgbuttonVolver[0] && imgbuttonVolver[1], who + ": the back button is not wired");
}

void CanvasMenu::OnEnable() { CallMainMenu(); }

void CanvasMenu::Update() {
  if (vx::Input::GetKeyDown(vx::Key::Back)) ButtonVoler();
}

void CanvasMenu::Click() {
  if (MusicManager::instance != nullptr) MusicManager::instance->SonidoClick();
}

void CanvasMenu::SetBackImage(int index) {
  if (imgBtVolver == nullptr) return;
  imgBtVolver->sprite = imgbuttonVolver[static_cast<std::size_t>(index)];
  // The main menu's image is the power sign: where the game cannot quit, the
  // button is not shown there at all.
  if (vx::GameObject* button = imgBtVolver->gameObject()->parent()) button->SetActive(index != 0 || CanQuit());
}

void CanvasMenu::CallMainMenu() {
  Show(logoMenu, false);
  SetBackImage(0);
  Show(optionsMenu, false);
  Show(selectorMenu, false);
  // The help panel and the rating prompt keep their state here.
  if ((seccionPlay == -1 || seccionPlay == -2) && !StaticValues::isRated && !StaticValues::isPrimeraPartida) {
    Show(mainMenu, false);
    Show(panelRate, true);
  } else {
    Show(mainMenu, true);
  }
}

void CanvasMenu::ButtonMasTarde() {
  Click();
  Show(panelRate, false);
  Show(mainMenu, true);
}

void CanvasMenu::ButtonIniciarGame(int s) {
  seccionPlay = s;
  if (scriptCanvas != nullptr) scriptCanvas->ButtonIniciarGame();
  if (scriptSelectGame != nullptr) {
    scriptSelectGame->Button_IniciarGame(s);
  } else {
    vx::Log::Error("CanvasMenu: no selector to start the game from");
  }
}

void CanvasMenu::ButtonOptions() {
  Click();
  Show(optionsMenu, true);
  Show(mainMenu, false);
  SetBackImage(1);
}

void CanvasMenu::ButtonLogos() {
  Show(mainMenu, false);
  SetBackImage(1);
  Show(logoMenu, true);
}

void CanvasMenu::ButtonPlay() {
  Show(selectorMenu, true);
  Show(panelTutorial, false);
  Show(mainMenu, false);
  SetBackImage(1);
}

void CanvasMenu::ButtonAyuda() {
  Click();
  Show(panelTutorial, true);
}

void CanvasMenu::ButtonCerrarAyuda() {
  Click();
  Show(panelTutorial, false);
}

void CanvasMenu::ButtonVoler() {
  Click();
  if (scriptGdpr != nullptr && !scriptGdpr->ButtonVolver()) return;
  if (backOverOptions && backOverOptions()) return;
  // The help panel and the rating card are cards over the menu: back closes
  // them (on the rating card it is "later"), so only back on the main menu
  // itself leaves the game.
  if (Shown(panelTutorial)) {
    Show(panelTutorial, false);
    return;
  }
  if (Shown(panelRate)) {
    Show(panelRate, false);
    Show(mainMenu, true);
    return;
  }
  if (Shown(mainMenu)) {
    vx::Engine* engine = vx::Engine::Current();
    if (engine != nullptr && CanQuit()) engine->Quit(0);
    return;
  }
  if (Shown(logoMenu)) {
    if (scriptLogo != nullptr && !scriptLogo->ButtonVolver()) return;
  } else if (Shown(selectorMenu)) {
    if (scriptSelectGame != nullptr && !scriptSelectGame->ButtonVolver()) return;
  }
  SetBackImage(0);
  Show(mainMenu, true);
  for (vx::GameObject* panel : {optionsMenu, selectorMenu, logoMenu}) {
    if (Shown(panel)) {
      panel->SetActive(false);
      return;
    }
  }
}

}  // namespace vexmark
