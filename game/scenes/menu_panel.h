#pragma once
// The scene set-up of the root canvas's menu panel: the main menu, the help
// panel, the options panel, the group and section selector, the logo
// gallery, the rating prompt and the on-screen back button, with every
// component of them wired to its objects. Objects are named after the
// fields they fill ("Canvas/menu/selectorMenu/...").
//
// The language component: when `idioma` is given the menu's text boxes are
// put into its cajaTxt at their entries of the text resource "Idioma";
// otherwise one is made on the menu panel (the result names it) and the
// caller adds the game panel's boxes to it before the scene wakes.
#include <functional>
#include <string>

#include "engine/core/game_object.h"

namespace vx {
class KeyValueStore;
class Opener;
class SystemLanguage;
}  // namespace vx

namespace vexmark {

class CanvasControl;
class CanvasMenu;
class GameControl;
class Gdpr_Panel;
class IdiomaScript;
class LogosMenuControl;
class ScriptRate;
class SelectorMenuGame;

struct MenuPanelDeps {
  vx::GameObject* menu = nullptr;            // the root canvas's menu panel (filled)
  CanvasControl* canvasControl = nullptr;
  GameControl* gameControl = nullptr;
  vx::KeyValueStore* store = nullptr;
  vx::Opener* opener = nullptr;
  vx::SystemLanguage* systemLanguage = nullptr;
  std::string storePageUrl;                  // deployment setting "store_page_url"
  IdiomaScript* idioma = nullptr;            // see above
  // Optional buttons of other screens: the main menu's share button and the
  // options panel's ad privacy button appear only when these are given.
  std::function<void()> onShare;
  std::function<void()> onAdPrivacy;
  // The consent panel that onAdPrivacy opens, for the back key. When not
  // given, the one among the root canvas's children is used.
  Gdpr_Panel* gdpr = nullptr;
  // Exams of group g open once this many of its logos have been won in
  // section games (see kMaxActivar).
  int maxActivar[2] = {-1, -1};
};

// The exams open after half of the group's logos: 22 of group 0's 44, 20 of
// group 1's 40. Enough play to have met every section, not all of it.
inline constexpr int kMaxActivar[2] = {22, 20};

struct MenuPanel {
  CanvasMenu* canvasMenu = nullptr;
  SelectorMenuGame* selector = nullptr;
  LogosMenuControl* logos = nullptr;
  ScriptRate* rate = nullptr;
  IdiomaScript* idioma = nullptr;
};

MenuPanel BuildMenuPanel(const MenuPanelDeps& deps);

}  // namespace vexmark
