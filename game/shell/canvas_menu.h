#pragma once
// The navigation of the root canvas's menu panel: the main menu and the
// panels reached from it (options, group and section selector, gallery, the
// help panel over the main menu) and the rating prompt that can take the
// main menu's place. It answers the menu's buttons and the back key, swaps
// the on-screen back button's image, and starts games from the selector.
//
// Back rule of nested panels: a panel's ButtonVolver() returns true when
// nothing is open inside it (the caller then leaves the panel) and otherwise
// closes its own inner level and returns false.
#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/media/sprite.h"

namespace vx {
class Image;
}

namespace vexmark {

class SelectorMenuGame;
class LogosMenuControl;
class CanvasControl;
class Gdpr_Panel;

class CanvasMenu : public vx::Component {
public:
  // Scene: back button images, [0] while the main menu is shown (leaving the
  // app), [1] while another panel is.
  std::array<vx::SpritePtr, 2> imgbuttonVolver;
  vx::Image* imgBtVolver = nullptr;
  vx::GameObject* mainMenu = nullptr;
  vx::GameObject* optionsMenu = nullptr;
  vx::GameObject* logoMenu = nullptr;
  vx::GameObject* selectorMenu = nullptr;
  vx::GameObject* panelTutorial = nullptr;  // the help panel, over the main menu
  // Section of the last game started from the menu; -1 and -2 are the exams.
  // Kept for the life of the scene.
  int seccionPlay = 0;
  vx::GameObject* panelRate = nullptr;
  SelectorMenuGame* scriptSelectGame = nullptr;
  LogosMenuControl* scriptLogo = nullptr;
  CanvasControl* scriptCanvas = nullptr;
  // The consent panel, opened from the options panel and drawn over every
  // panel: while it is open the back key closes it and nothing else.
  Gdpr_Panel* scriptGdpr = nullptr;
  // A card over the options panel (the restore card) that the back key
  // closes first: true when it did. Empty: none.
  std::function<bool()> backOverOptions;

  // Closes options, selector and gallery and shows the main menu, or the
  // rating prompt in its place after an exam while no rating has been sent
  // (never on the launch that created the record).
  void CallMainMenu();
  void ButtonMasTarde();
  // s >= 0 a section, -1 / -2 an exam of the selector's open group.
  void ButtonIniciarGame(int s);
  void ButtonOptions();
  void ButtonLogos();
  void ButtonPlay();
  void ButtonAyuda();
  void ButtonCerrarAyuda();
  // The back operation of the on-screen back button and the back key; on the
  // main menu it quits the app, where the app can quit (not on a web page).
  void ButtonVoler();

protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

private:
  void Click();
  void SetBackImage(int index);
};

}  // namespace vexmark
