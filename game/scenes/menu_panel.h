#pragma once
// The root canvas's menu panel ("Canvas/menu"), composed from the panels its
// subsystems build: the main menu, help and rating prompt (shell), options
// (language), selector and gallery (content), and the on-screen back button,
// wired to the menu navigation (CanvasMenu) made here.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "game/content/selector_panel.h"

namespace vx {
class KeyValueStore;
class Opener;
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
namespace ui {
class TextBinding;
}

struct MenuPanelParts {
  vx::GameObject* menu = nullptr;  // the root canvas's menu panel (filled)
  CanvasControl* canvasControl = nullptr;
  GameControl* gameControl = nullptr;
  IdiomaScript* language = nullptr;
  Gdpr_Panel* gdpr = nullptr;  // the consent panel onAdPrivacy opens, for the back key
  vx::KeyValueStore* store = nullptr;
  vx::Opener* opener = nullptr;
  std::string storePageUrl;  // deployment setting "store_page_url"
  // Optional buttons: the main menu's share button and the options panel's
  // ad privacy button appear only when these are given.
  std::function<void()> onShare;
  std::function<void()> onAdPrivacy;
  int maxActivar[2] = {-1, -1};  // see SelectorPanelParts
};

struct MenuPanel {
  CanvasMenu* canvasMenu = nullptr;
  SelectorMenuGame* selector = nullptr;
  LogosMenuControl* logos = nullptr;
  ScriptRate* rate = nullptr;
};

MenuPanel BuildMenuPanel(const MenuPanelParts& parts, ui::TextBinding& texts);

}  // namespace vexmark
