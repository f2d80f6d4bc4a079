#pragma once
// The shell's panels of the menu: the main menu, the help panel over it, the
// rating prompt and the on-screen back button. Each builder makes its panel
// under the menu panel `panel`, wires it to the menu navigation `menu` and
// binds its text boxes by key. Objects are named after the fields they fill
// ("Canvas/menu/mainMenu/botones/buttonPlay").
#include <functional>
#include <string>

#include "engine/core/game_object.h"

namespace vx {
class KeyValueStore;
class Opener;
}  // namespace vx

namespace vexmark {

class CanvasMenu;
class IdiomaScript;
class ScriptRate;
namespace ui {
class TextBinding;
}

// `onShare`: the share button appears only when it is given.
vx::GameObject* BuildMainMenu(vx::GameObject* panel, CanvasMenu& menu, ui::TextBinding& texts,
                              std::function<void()> onShare);
// The help topics follow the wording through the language's "changed" event.
vx::GameObject* BuildHelpPanel(vx::GameObject* panel, CanvasMenu& menu, ui::TextBinding& texts,
                               IdiomaScript& language);

struct RatePanelServices {
  vx::KeyValueStore* store = nullptr;
  vx::Opener* opener = nullptr;
  std::string storePageUrl;  // deployment setting "store_page_url"
};
// Needs the main menu built (send closes the prompt back to it).
ScriptRate* BuildRatePanel(vx::GameObject* panel, CanvasMenu& menu, ui::TextBinding& texts,
                           const RatePanelServices& services);

void BuildBackButton(vx::GameObject* panel, CanvasMenu& menu);

}  // namespace vexmark
