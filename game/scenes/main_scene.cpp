#include "game/scenes/main_scene.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/house_ad_overlay.h"
#include "engine/core/game_object.h"
#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_panel.h"
#include "game/ads/gdpr_panel_scene.h"
#include "game/ads/manager_ad_controler.h"
#include "game/content/control_grupo_logos.h"
#include "game/diagnostics/debug_scene.h"
#include "game/diagnostics/share/native_share_script.h"
#include "game/diagnostics/share/share_notice.h"
#include "game/effects/calm_veil.h"
#include "game/effects/lienzo_nieve.h"
#include "game/effects/transition_menu.h"
#include "game/language/idioma_script.h"
#include "game/language/backup_option.h"
#include "game/language/reduced_motion_option.h"
#include "game/play/game_control.h"
#include "game/play/game_panel.h"
#include "game/play/reveal.h"
#include "game/progress/nivel_control.h"
#include "game/progress/save_load.h"
#include "game/scenes/ads_startup.h"
#include "game/scenes/menu_panel.h"
#include "game/scenes/direct_game.h"
#include "game/shell/canvas_control.h"
#include "game/shell/canvas_menu.h"
#include "game/shell/control_resolution.h"
#include "game/sound/music_manager.h"
#include "game/ui/builders.h"
#include "game/ui/palette.h"
#include "game/ui/text_binding.h"

namespace vexmark {

namespace {

using vx::GameObject;

// The process-wide managers come first: the root canvas's start-up uses them.
void BuildManagers(const SceneServices& services) {
  if (services.store != nullptr) {
    GameObject::Create("MusicManager")->AddComponent<MusicManager>(*services.store)->CargarClipsDeAssets();
  } else {
    vx::Log::Error("main scene: no key-value store; no sound manager");
  }
  auto* catalogue = GameObject::Create("ControlGrupoLogos")->AddComponent<ControlGrupoLogos>();
  catalogue->rutaGrupo = "Logos/Grupo";  // where the logo pack is staged in the assets
  catalogue->rutaSeccion = "Seccion";
  catalogue->web = services.web;
  if (services.settings != nullptr) catalogue->urlGrupos = services.settings->GetString(vx::setting::kLogoGroupsUrl);
  // The splash made the process's ad manager when the game opened on it; a
  // main scene loaded first (tests, benchmarks) makes and starts its own.
  if (ManagerAdControler::instance == nullptr && services.ads != nullptr && services.reachability != nullptr &&
      services.store != nullptr && services.settings != nullptr) {
    GameObject* ads = GameObject::Create("ManagerAdControler");
    ads->AddComponent<ManagerAdControler>(
        AdManagerServices{*services.ads, *services.reachability, *services.store, *services.settings});
    ads->AddComponent<AdsStartup>();
  }
}

// The root canvas: a portrait layout on any window, pillar-boxed when the
// window is wider than 3 : 4 (a desktop window, a phone on its side).
CanvasControl* BuildRootCanvas() {
  GameObject* root = ui::PortraitCanvas(0.0f);
  root->AddComponent<ControlResolution>();
  auto* canvas = root->AddComponent<CanvasControl>();
  canvas->resolutionMenu = {720.0f, 1280.0f};
  canvas->resolutionGame = {720.0f, 1280.0f};
  canvas->version = GamePanelValues::kVersion;
  root->FindChild("fondo")->GetComponent<vx::Image>()->raycastTarget = false;
  return canvas;
}

// Screenshot sharing from the main menu's share button and from the win and
// loss cards, each with its own component (a card's button is hidden while
// its share runs), under one white veil shown for a frame before the capture.
void BuildSharing(const SceneServices& services, const std::string& storePageUrl, const MenuPanel& menu,
                  const GamePanel& game, NativeShareScript* fromMenu, ui::TextBinding& texts) {
  fromMenu->bttonShare = menu.canvasMenu->mainMenu->FindChild("botones/buttonShare");
  GameObject* veil = ui::Stretch(fromMenu->gameObject()->parent(), "CanvasShareObj");
  auto* veilImage = veil->AddComponent<vx::Image>();
  veilImage->color = ui::kShareFlash;
  veilImage->raycastTarget = false;
  veil->AddComponent<CalmVeil>()->bright = veilImage->color;
  veil->SetActive(false);
  fromMenu->CanvasShareObj = veil;
  for (bool win : {true, false}) {
    auto* s = (win ? game.control->panelWin : game.control->panelLose)->AddComponent<NativeShareScript>();
    s->store = services.store;
    s->share = services.share;
    s->dataFolder = services.dataFolder;
    s->urlTienda = storePageUrl;
    s->tituloSelector = fromMenu->tituloSelector;
    s->notice = fromMenu->notice;
    s->CanvasShareObj = veil;
    s->bttonShare = AddCardShareButton(game, win, [s] { s->ShareBtnPress(); }, texts);
  }
}

NativeShareScript* MenuShare(const SceneServices& services, GameObject* menu, const std::string& storePageUrl) {
  if (services.share == nullptr) return nullptr;
  auto* share = menu->AddComponent<NativeShareScript>();
  share->store = services.store;
  share->share = services.share;
  share->dataFolder = services.dataFolder;
  share->urlTienda = storePageUrl;
  if (services.settings != nullptr) share->tituloSelector = services.settings->GetString(vx::setting::kShareChooserTitle);
  return share;
}

// Where the shared picture was kept: a dark card low on the screen, over
// whatever panel is shown, letting taps through.
ShareNotice* BuildShareNotice(GameObject* root, ui::TextBinding& texts) {
  GameObject* holder = ui::Stretch(root, "shareNotice");
  holder->AddComponent<vx::CoverWindow>();
  auto* notice = holder->AddComponent<ShareNotice>();
  GameObject* card = ui::Place(holder, "card", {0.5f, 0.0f}, {0.0f, 12.0f}, {notice->width, 120.0f});
  auto* face = card->AddComponent<vx::Image>();
  face->Card(vx::Color::Hex(0x0b0e24), 26.0f, 12.0f);  // opaque: the footer below must not show through
  face->raycastTarget = false;
  // The lines span the card (120 high), which narrows to fit a narrow window.
  GameObject* saved = ui::Stretch(card, "txtSaved", 20.0f, 66.0f, 20.0f, 14.0f);
  texts.Bind("share.saved", ui::Label(saved, 28.0f, true, ui::kAccent));
  GameObject* failed = ui::Stretch(card, "txtFailed", 18.0f, 18.0f, 18.0f, 18.0f);
  texts.Bind("share.failed", ui::Label(failed, 28.0f, true, ui::kTextLight));
  // Room for a long path to wrap onto a second line.
  GameObject* path = ui::Stretch(card, "txtPath", 20.0f, 2.0f, 20.0f, 58.0f);
  notice->pathText = ui::Label(path, 22.0f, false, ui::kTextLight, vx::TextAnchor::UpperCenter);
  notice->card = card;
  notice->savedLabel = saved;
  notice->failedLabel = failed;
  if (const char* home = std::getenv("HOME")) notice->home = home;
  card->SetActive(false);
  return notice;
}

// The house ads speak the game's language too: their overlay, kept across
// scenes, has its words bound again by each main scene.
void BindHouseAdTexts(ui::TextBinding& texts) {
  GameObject* overlay = GameObject::Find("HouseAdOverlay");
  auto* ads = overlay != nullptr ? overlay->GetComponent<vx::HouseAdOverlay>() : nullptr;
  if (ads == nullptr) return;
  static constexpr const char* kKeys[] = {"ad.badge",    "ad.cta",       "ad.headline0", "ad.tagline0",
                                          "ad.headline1", "ad.tagline1", "ad.headline2", "ad.tagline2"};
  const std::vector<vx::Text*> boxes = ads->TextBoxes();
  for (std::size_t i = 0; i < boxes.size() && i < std::size(kKeys); ++i) texts.Bind(kKeys[i], boxes[i]);
}

// Motion and hidden switches over the built panels.
void FinishMenu(GameObject* menu, GameObject* backdrop, const MenuPanel& panel) {
  // Falling logos behind the main menu, over the backdrop: the root canvas's
  // backdrop moves under them onto the snow canvas, and the menu panel's own
  // copy of it stands down so that it does not cover them.
  BuildNieveMenu({.menu = menu, .fondo = backdrop});
  if (GameObject* own = menu->FindChild("fondo")) own->SetActive(false);
  // The help fades in.
  auto* fade = panel.canvasMenu->panelTutorial->AddComponent<vx::CanvasGroup>();
  panel.canvasMenu->panelTutorial->AddComponent<TransitionMenu>()->cv = fade;
  // The hidden switch to the developer scene: five taps on the main menu's title.
  if (GameObject* title = menu->FindChild("mainMenu/txtTitulo")) {
    auto* debug = title->AddComponent<DebugScene>();
    auto* secret = title->AddComponent<vx::Button>();
    secret->focusable = false;
    secret->AddListener([debug] { debug->ButtonDEBUG(); });
  }
}

}  // namespace

bool IsValidGame(int g, int s) { return (g == 0 || g == 1) && s >= -2 && s <= 2; }

bool HasExamAttempt(int g, int s) {
  if (s >= 0) return false;
  const NivelControl& record = SaveLoad::nivelesGameControl;
  if (!record.controlGrupos || g < 0 || static_cast<std::size_t>(g) >= record.controlGrupos->size()) return false;
  const Grupos& grupo = (*record.controlGrupos)[static_cast<std::size_t>(g)];
  if (!grupo.aciertoSeccion || !grupo.totalLogos) return false;
  int total = 0;
  for (int n : *grupo.totalLogos) total += n;
  int slot = IndiceAciertoSeccion(grupo, s);
  if (slot < 0 || total <= 0) return false;
  return (*grupo.aciertoSeccion)[static_cast<std::size_t>(slot)] * 100 / total < 100;
}

void BuildMainScene(const SceneServices& services, const MainSceneOptions& options) {
  BuildManagers(services);
  CanvasControl* canvas = BuildRootCanvas();
  GameObject* root = canvas->gameObject();
  ui::TextBinding texts;
  // The menu panel is filled once the language component exists.
  GameObject* menu = ui::Stretch(root, "menu");
  canvas->menu = menu;
  GamePanel game = BuildGamePanel(root, services.store, [canvas] { canvas->ButtonMainMenu(); }, texts);
  canvas->game = game.game;

  // Texts of the language in use; the hits label goes to the loss text, from
  // which every game takes it.
  auto* language = root->AddComponent<IdiomaScript>();
  language->store = services.store;
  language->systemLanguage = services.language;
  language->cajaTxtAciertos = {game.control->txtInfoLose};
  // The lost turn's genuine logo and pick, under the loss card's texts.
  if (GameObject* card = game.control->panelLose->FindChild("card")) {
    AddRevealRow(card, 236.0f, game.control, language, card->FindChild("txtTitulo")->GetComponent<vx::Text>());
  }

  // The consent panel over both panels, opened from the options panel.
  Gdpr_Panel* gdpr = BuildGdprPanel(root, services.language);
  const std::string storePageUrl =
      services.settings != nullptr ? services.settings->GetString(vx::setting::kStorePageUrl) : std::string();
  NativeShareScript* share = MenuShare(services, menu, storePageUrl);
  if (share != nullptr) share->notice = BuildShareNotice(root, texts);

  MenuPanelParts parts;
  parts.menu = menu;
  parts.canvasControl = canvas;
  parts.gameControl = game.control;
  parts.language = language;
  parts.gdpr = gdpr;
  parts.store = services.store;
  parts.opener = services.opener;
  parts.storePageUrl = storePageUrl;
  parts.onAdPrivacy = [gdpr] { gdpr->ButtonGDPR(); };
  if (share != nullptr) parts.onShare = [share] { share->ShareBtnPress(); };
  MenuPanel menuPanel = BuildMenuPanel(parts, texts);
  AddReducedMotionRow(root, menu->FindChild("optionsMenu/tarjeta"), language, services.store, options.reducedMotion);
  if (share != nullptr) BuildSharing(services, storePageUrl, menuPanel, game, share, texts);
  BindHouseAdTexts(texts);
  language->boxesByKey = texts.boxes();
  FinishMenu(menu, root->FindChild("fondo"), menuPanel);
  // The share notice above every panel (it was made before the menus).
  if (share != nullptr) share->notice->gameObject()->SetAsLastSibling();
  AddBackupRow(root, menu->FindChild("optionsMenu/tarjeta"), menuPanel.canvasMenu, language, services.store,
               services.files);

  if (options.autoplay != AutoplayMode::None) {
    game.game->AddComponent<AutoPlayer>(*game.control, options.autoplay, options.quitAfterGame, options.seed);
  }
  if (options.play) {
    GameObject::Create("DirectGame")
        ->AddComponent<DirectGameStart>(*canvas, *game.control, options.play->grupo, options.play->seccion);
  }
}

}  // namespace vexmark
