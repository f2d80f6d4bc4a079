/*
 * Fills an existing menu object with its child panels and joins them to one navigation component.
 * That component is added early because several builders take it by reference, and each panel that
 * comes back is stored in it. The typed results also go out in a MenuPanel, so the caller can add
 * to them after the build.
 */
#include "game/scenes/menu_panel.h"

#include "engine/ui/image.h"
#include "game/content/gallery_panel.h"
#include "game/language/options_panel.h"
#include "game/progress/nivel_control.h"
#include "game/shell/canvas_control.h"
#include "game/shell/canvas_menu.h"
#include "game/shell/menu_panels.h"
#include "game/shell/rating.h"
#include "game/ui/builders.h"

namespace vexmark {

MenuPanel BuildMenuPanel(const MenuPanelParts& parts, ui::TextBinding& texts) {
  MenuPanel out;
  vx::GameObject* panel = parts.menu;
  ui::Backdrop(panel)->raycastTarget = false;
  auto* menu = panel->AddComponent<CanvasMenu>();
  out.canvasMenu = menu;
  menu->scriptCanvas = parts.canvasControl;
  menu->scriptGdpr = parts.gdpr;
  // Sections and logo counts of this build's content.
  const NivelControl content = CanvasControl::RegistroNuevo(1);

  menu->mainMenu = BuildMainMenu(panel, *menu, texts, parts.onShare);
  menu->optionsMenu = BuildOptionsPanel(panel, *parts.language, texts, parts.onAdPrivacy);
  SelectorPanelParts selector;
  selector.gameControl = parts.gameControl;
  selector.store = parts.store;
  // Points at the local record above, so this pointer is good only until the function returns.
  selector.content = &content;
  // Captures the component pointer by value, since this function's locals are gone by the time a
  // game is started.
  selector.onStart = [menu](int s) { menu->ButtonIniciarGame(s); };
  selector.maxActivar[0] = parts.maxActivar[0];
  selector.maxActivar[1] = parts.maxActivar[1];
  menu->selectorMenu = BuildSelectorPanel(panel, selector, texts, &out.selector);
  menu->scriptSelectGame = out.selector;
  menu->logoMenu = BuildGalleryPanel(panel, content, texts, &out.logos);
  menu->scriptLogo = out.logos;
  BuildBackButton(panel, *menu);
  menu->panelTutorial = BuildHelpPanel(panel, *menu, texts, *parts.language);
  out.rate = BuildRatePanel(panel, *menu, texts, {parts.store, parts.opener, parts.storePageUrl});
  menu->panelRate = out.rate->gameObject();
  return out;
}

}  // namespace vexmark
