#include "game/scenes/main_scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/material.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_panel.h"
#include "game/ads/gdpr_panel_scene.h"
#include "game/ads/manager_ad_controler.h"
#include "game/content/control_grupo_logos.h"
#include "game/diagnostics/debug_scene.h"
#include "game/diagnostics/share/native_share_script.h"
#include "game/effects/calm_veil.h"
#include "game/effects/lienzo_nieve.h"
#include "game/effects/transicion_resto_menus_game.h"
#include "game/effects/transition_menu.h"
#include "game/shell/canvas_menu.h"
#include "engine/ui/canvas_group.h"
#include "game/language/idioma_script.h"
#include "game/language/reduced_motion_option.h"
#include "game/scenes/menu_panel.h"
#include "engine/platform/settings.h"
#include "engine/ui/safe_area.h"
#include "game/play/canvas_game.h"
#include "game/play/efecto_transicion_imagenes.h"
#include "game/play/game_control.h"
#include "game/play/game_keys.h"
#include "game/progress/nivel_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/language/txt.h"
#include "game/scenes/ajuste_ancho.h"
#include "game/scenes/inicio_anuncios.h"
#include "game/scenes/marcas.h"
#include "game/scenes/partida_directa.h"
#include "game/shell/canvas_control.h"
#include "game/shell/control_resolution.h"
#include "game/sound/music_manager.h"
#include "game/scenes/estilo.h"

namespace vexmark {

namespace {

using vx::Color;
using vx::GameObject;
using vx::Vec2;
using namespace estilo;  // the shared palette and Colocado
using vx::Vec3;

// The game panel's dark button face, beside the shared palette.
constexpr Color kBoton = Color::Hex(0x262c63);
constexpr float kMargenCarta = 22.0f;  // room for the card's baked shadow

// Entries of the text table (texts/Idioma) that the game panel shows.
enum Texto {
  kTitulo = 0, kJugar = 1,
  kPausaTitulo = 39, kPausaSeguir = 40, kPausaReiniciar = 41, kPausaMenu = 42,
  kPerderTitulo = 43, kEtiquetaAciertos = 44, kPerderSeguir = 45, kPerderReiniciar = 46, kPerderMenu = 47,
  kGanarTitulo = 48, kGanarTexto = 49, kGanarReiniciar = 50, kGanarMenu = 51,
  kErrorTitulo = 52, kErrorTexto = 53, kErrorCerrar = 54, kAyuda50 = 38,
  kCompartir = 5,  // the main menu's box holds it; the cards repeat it
  kTotalTextos = 59,
};

struct Builder {
  std::vector<vx::Text*> cajas = std::vector<vx::Text*>(kTotalTextos, nullptr);

  GameObject* Node(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<vx::RectTransform>();
    return o;
  }
  GameObject* Placed(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = Node(name, parent);
    o->GetComponent<vx::RectTransform>()->Place(anchor, pos, size);
    return o;
  }
  GameObject* Stretched(const std::string& name, GameObject* parent, float inset = 0.0f) {
    GameObject* o = Node(name, parent);
    o->GetComponent<vx::RectTransform>()->Stretch(inset, inset, inset, inset);
    return o;
  }
  vx::Text* Label(GameObject* o, int entry, float size, bool bold, Color color,
                  vx::TextAnchor anchor = vx::TextAnchor::MiddleCenter) {
    auto* t = o->AddComponent<vx::Text>();
    t->fontSize = size;
    t->bold = bold;
    t->color = color;
    t->alignment = anchor;
    if (entry >= 0 && entry < kTotalTextos) cajas[static_cast<std::size_t>(entry)] = t;
    return t;
  }
  // A rounded button with its label; `primary` in the accent colour.
  GameObject* Boton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, int entry, bool primary,
                    std::function<void()> onClick) {
    GameObject* o = Placed(name, parent, {0.5f, 0.5f}, pos, size);
    o->AddComponent<vx::Image>()->Card(primary ? kAmbar : kSecundario, size.y * 0.5f, primary ? 10.0f : 0.0f);
    o->AddComponent<vx::Button>()->AddListener(std::move(onClick));
    GameObject* label = Stretched("label", o, 12.0f);
    Label(label, entry, 32.0f, true, primary ? kTextoOscuro : kTextoClaro);
    return o;
  }
  // A centred card over a dimmed backdrop that keeps taps from what lies below.
  GameObject* Panel(const std::string& name, GameObject* parent, Vec2 size, GameObject** card) {
    GameObject* panel = Stretched(name, parent);
    panel->AddComponent<vx::Image>()->color = Color::Hex(0x05060f, 0.66f);
    *card = Placed("card", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    (*card)->AddComponent<vx::Image>()->Card(kCarta, 40.0f, 26.0f);
    panel->SetActive(false);
    return panel;
  }
};

// A text box that shows an entry of the language component's table which
// another box already holds: the component fills one box per entry, so the
// cards' share buttons take the main menu's "share" wording from here. It is
// written whenever the box is shown and kept in step while it is.
class TextoRepetido : public vx::Component {
public:
  IdiomaScript* idioma = nullptr;
  int entrada = -1;

protected:
  void OnEnable() override { Escribir(); }
  void Update() override { Escribir(); }

private:
  void Escribir() {
    auto* caja = gameObject()->GetComponent<vx::Text>();
    if (caja == nullptr || idioma == nullptr) return;
    auto it = idioma->idioma.find(StaticValues::isUK ? "uk" : "sp");
    if (it == idioma->idioma.end()) return;  // the table is not loaded yet
    const std::vector<Txt>& textos = it->second.language;
    if (entrada < 0 || entrada >= int(textos.size())) {
      if (!avisado_) vx::Log::Error("text resource has no entry " + std::to_string(entrada) + " for " + gameObject()->path());
      avisado_ = true;
      return;
    }
    if (caja->text != textos[std::size_t(entrada)].txt) caja->text = textos[std::size_t(entrada)].txt;
  }
  bool avisado_ = false;
};

// The slide styles' start positions, one per card: from the left, from the
// right, and from below (every card well off screen on a wide phone too).
std::vector<Vec3> Desplazadas(const std::vector<Vec3>& reposo, float dx, float dy) {
  std::vector<Vec3> out;
  for (Vec3 p : reposo) out.push_back({p.x + dx, p.y + dy, 0.0f});
  return out;
}

}  // namespace

bool PartidaValida(int g, int s) { return (g == 0 || g == 1) && s >= -2 && s <= 2; }

bool HayIntento(int g, int s) {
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

void BuildMainScene(const MainSceneServices& services, const MainSceneOptions& options) {
  Builder b;

  // Process-wide managers first: the root canvas's start-up uses them.
  if (services.store != nullptr) {
    GameObject* sonido = GameObject::Create("MusicManager");
    auto* music = sonido->AddComponent<MusicManager>(*services.store);
    music->CargarClipsDeAssets();
  } else {
    vx::Log::Error("main scene: no key-value store; no sound manager");
  }
  auto* catalogo = GameObject::Create("ControlGrupoLogos")->AddComponent<ControlGrupoLogos>();
  catalogo->rutaGrupo = "Logos/Grupo";  // where the logo pack is staged in the assets
  catalogo->rutaSeccion = "Seccion";
  catalogo->web = services.web;
  if (services.settings != nullptr) catalogo->urlGrupos = services.settings->GetString(vx::setting::kLogoGroupsUrl);
  if (services.ads != nullptr && services.reachability != nullptr && services.store != nullptr &&
      services.settings != nullptr) {
    GameObject* anuncios = GameObject::Create("ManagerAdControler");
    anuncios->AddComponent<ManagerAdControler>(
        AdManagerServices{*services.ads, *services.reachability, *services.store, *services.settings});
    anuncios->AddComponent<InicioAnuncios>();
  }

  // Root canvas.
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<vx::Canvas>();
  auto* scaler = root->AddComponent<vx::CanvasScaler>();
  scaler->referenceResolution = {720.0f, 1280.0f};
  scaler->matchWidthOrHeight = 0.0f;
  root->AddComponent<ControlResolution>();
  auto* canvas = root->AddComponent<CanvasControl>();
  canvas->resolutionMenu = {720.0f, 1280.0f};
  canvas->resolutionGame = {720.0f, 1280.0f};
  canvas->version = ValoresEscena::kVersion;

  vx::Image* fondoImg = Fondo(root);
  GameObject* fondo = fondoImg->gameObject();
  fondoImg->raycastTarget = false;

  // The menu panel: filled by BuildMenuPanel once the language component exists.
  GameObject* menu = b.Stretched("menu", root);
  canvas->menu = menu;

  // The game panel.
  GameObject* game = b.Stretched("game", root);
  auto* gc = game->AddComponent<GameControl>();
  canvas->game = game;
  gc->store = services.store;
  gc->totalTimer = ValoresEscena::kTotalTimer;
  gc->bonoTimer = ValoresEscena::kBonoTimer;
  gc->timerEffectShader = ValoresEscena::kTimerEffectShader;
  gc->totalImgBt = ValoresEscena::kTotalImgBt;
  gc->stCorrecto = "BotonCorrecto";
  gc->stFallo = "BotonFallo";
  gc->spCorrect = MakeMarkSprite(true, 128);
  gc->spFallo = MakeMarkSprite(false, 128);
  for (int m = 0; m < ValoresEscena::kMateriales; ++m) {
    auto material = vx::Material::MakeDissolve("mtDisolver" + std::to_string(m), 17u + 31u * static_cast<unsigned>(m));
    material->noiseScale = 9.0f + 3.0f * static_cast<float>(m);
    gc->mtDisolver.push_back(material);
  }


  // The in-game controls: every button of the game canvas goes through them.
  auto* controles = game->AddComponent<CanvasGame>();
  controles->scriptGame = gc;

  // Top bar: pause, running percentage, exam clock.
  GameObject* pause = b.Placed("buttonPause", game, {0.0f, 1.0f}, {32.0f, -32.0f}, {112.0f, 112.0f});
  pause->AddComponent<vx::SafeAreaPlacement>();
  pause->AddComponent<vx::Image>()->Card(kBoton, 30.0f);
  pause->AddComponent<vx::Button>()->AddListener([controles] { controles->ButtonPause(); });
  for (float x : {-15.0f, 15.0f}) {
    GameObject* barra = b.Placed("barra", pause, {0.5f, 0.5f}, {x, 0.0f}, {16.0f, 46.0f});
    auto* img = barra->AddComponent<vx::Image>();
    img->Card(kTextoClaro, 4.0f);
    img->raycastTarget = false;
  }
  gc->buttonPause = pause;

  GameObject* porcentaje = b.Placed("txtAciertoActuales", game, {0.5f, 1.0f}, {0.0f, -32.0f}, {300.0f, 112.0f});
  gc->txtAciertoActuales = b.Label(porcentaje, -1, 56.0f, true, kTextoClaro);
  gc->txtAciertoActuales->text = "0 %";

  GameObject* reloj = b.Placed("txtCountExamen", game, {1.0f, 1.0f}, {-32.0f, -32.0f}, {150.0f, 112.0f});
  gc->txtCountExamen = b.Label(reloj, -1, 56.0f, true, kAmbar, vx::TextAnchor::MiddleRight);
  gc->txtCountExamen->text = "0";

  GameObject* nombre = b.Placed("txtNameLogo", game, {0.5f, 0.5f}, {0.0f, 420.0f}, {660.0f, 80.0f});
  gc->txtNameLogo = b.Label(nombre, -1, 44.0f, true, kAmbar);

  // The answer panel: a 2 x 2 grid of cards around the panel's centre, which
  // is where the chosen card glides to.
  const float paso = ValoresEscena::kPaso;
  const float lado = ValoresEscena::kCarta;
  GameObject* panelGame = b.Placed("panelGame", game, {0.5f, 0.5f}, {0.0f, 10.0f}, {660.0f, 660.0f});
  panelGame->SetActive(false);  // shown by each turn's set-up, which starts the entrance
  panelGame->AddComponent<AjusteAncho>()->anchoDiseno = 2.0f * paso + lado;
  const vx::SpritePtr spriteCarta = MakeCardSprite(static_cast<int>(lado), static_cast<int>(kMargenCarta), 36.0f, 8.0f, kCarta);
  std::vector<Vec3> reposo = {{-paso, paso, 0}, {paso, paso, 0}, {-paso, -paso, 0}, {paso, -paso, 0}};
  for (int k = 0; k < ValoresEscena::kTotalImgBt; ++k) {
    Vec3 p = reposo[static_cast<std::size_t>(k)];
    GameObject* carta = b.Placed("bt" + std::to_string(k), panelGame, {0.5f, 0.5f}, {p.x, p.y}, {lado, lado});
    carta->SetTag(gc->stFallo);
    carta->AddComponent<vx::Button>()->AddListener([gc, k] { gc->ButtonSelectImg(k); });
    // The card and its shadow are one image, so they dissolve together.
    GameObject* fondoObj = b.Placed("imgCarta", carta, {0.5f, 0.5f}, {0.0f, 0.0f}, {lado + 2 * kMargenCarta, lado + 2 * kMargenCarta});
    auto* fondoCarta = fondoObj->AddComponent<vx::Image>();
    fondoCarta->sprite = spriteCarta;
    fondoCarta->raycastTarget = false;
    GameObject* logo = b.Stretched("imgLogo", carta, 30.0f);
    auto* logoImg = logo->AddComponent<vx::Image>();
    logoImg->preserveAspect = true;
    logoImg->raycastTarget = false;
    GameObject* estado = b.Placed("imgStado", carta, {1.0f, 1.0f}, {22.0f, 22.0f}, {112.0f, 112.0f});
    auto* estadoImg = estado->AddComponent<vx::Image>();
    estadoImg->raycastTarget = false;
    estadoImg->SetEnabled(false);
    gc->bt.push_back(carta);
    gc->img_ButtonGlobal.push_back(fondoCarta);
    gc->imgButtons.push_back(logoImg);
    gc->imgStado.push_back(estadoImg);
  }
  auto* efecto = panelGame->AddComponent<EfectoTransicionImagenes>();
  efecto->buttonImg = gc->bt;
  efecto->estilo_1_Pos_Init = Desplazadas(reposo, -900.0f, 0.0f);
  efecto->estilo_2_Pos_Init = Desplazadas(reposo, 900.0f, 0.0f);
  efecto->estilo_3_Pos_Init = Desplazadas(reposo, 0.0f, -1100.0f);
  efecto->mtEffect = gc->mtDisolver;
  gc->panelGame = panelGame;

  GameObject* bomba = b.Placed("buttonBomba", game, {0.5f, 0.0f}, {0.0f, 72.0f}, {260.0f, 112.0f});
  bomba->AddComponent<vx::Image>()->Card(kAmbar, 56.0f, 12.0f);
  bomba->AddComponent<vx::Button>()->AddListener([controles] { controles->ButtonBomba(); });
  b.Label(b.Stretched("label", bomba, 8.0f), kAyuda50, 44.0f, true, kTextoOscuro);
  bomba->SetActive(false);
  gc->buttonBomba = bomba;
  controles->buttonBomba = bomba;

  auto menuPrincipal = [canvas] { canvas->ButtonMainMenu(); };
  auto reiniciar = [controles] { controles->ButtonReiniciar(); };

  // Pause.
  GameObject* card = nullptr;
  GameObject* panelPause = b.Panel("panelPause", game, {540.0f, 600.0f}, &card);
  b.Label(b.Placed("txtTitulo", card, {0.5f, 1.0f}, {0.0f, -44.0f}, {500.0f, 72.0f}), kPausaTitulo, 42.0f, true,
          kTextoOscuro);
  gc->txtPauseAcierto = b.Label(b.Placed("txtPauseAcierto", card, {0.5f, 1.0f}, {0.0f, -132.0f}, {480.0f, 56.0f}),
                                -1, 32.0f, false, kTextoSuave);
  GameObject* seguirPausa = b.Boton("buttonSeguirPause", card, {0.0f, 10.0f}, {460.0f, 104.0f}, kPausaSeguir, true,
                                    [controles] { controles->ButtonPause(); });
  auto* teclas = game->AddComponent<GameKeys>();
  teclas->game = gc;
  teclas->resumeButton = seguirPausa;
  b.Boton("buttonReiniciarPause", card, {0.0f, -114.0f}, {460.0f, 104.0f}, kPausaReiniciar, false, reiniciar);
  b.Boton("buttonMenuPause", card, {0.0f, -238.0f}, {460.0f, 104.0f}, kPausaMenu, false, menuPrincipal);
  gc->panelPause = panelPause;

  // Win and loss: a mark over the card's top edge, the texts from the top,
  // then the buttons one under another. The card sits below the centre by
  // half the mark's overhang, so that mark and card together stay inside the
  // wide window's 960-unit canvas.
  constexpr float kAnchoTarjeta = 540.0f, kAltoBoton = 104.0f, kPasoBoton = 120.0f;
  constexpr float kBajoCentro = -66.0f;
  // The centre of a button whose top edge lies `desdeArriba` under the top
  // of a card `alto` high.
  auto bajoArriba = [](float alto, float desdeArriba) { return Vec2{0.0f, alto * 0.5f - desdeArriba - kAltoBoton * 0.5f}; };

  // Win.
  constexpr float kAltoWin = 716.0f, kPrimeraWin = 328.0f;  // first button's top edge from the card's top
  GameObject* panelWin = b.Panel("panelWin", game, {kAnchoTarjeta, kAltoWin}, &card);
  GameObject* cardWin = card;
  auto* marcaWin = b.Placed("imgMarca", card, {0.5f, 1.0f}, {0.0f, 64.0f}, {136.0f, 136.0f})->AddComponent<vx::Image>();
  marcaWin->sprite = gc->spCorrect;
  b.Label(b.Placed("txtTitulo", card, {0.5f, 1.0f}, {0.0f, -84.0f}, {500.0f, 72.0f}), kGanarTitulo, 42.0f, true,
          kTextoOscuro);
  b.Label(b.Placed("txtTexto", card, {0.5f, 1.0f}, {0.0f, -160.0f}, {480.0f, 80.0f}), kGanarTexto, 30.0f, false,
          kTextoSuave);
  gc->txtInfoWin = b.Label(b.Placed("txtInfoWin", card, {0.5f, 1.0f}, {0.0f, -240.0f}, {480.0f, 64.0f}), -1, 40.0f,
                           true, kTextoOscuro);
  b.Boton("buttonReiniciarWin", card, bajoArriba(kAltoWin, kPrimeraWin), {460.0f, kAltoBoton}, kGanarReiniciar, true,
          reiniciar);
  b.Boton("buttonMenuWin", card, bajoArriba(kAltoWin, kPrimeraWin + 2 * kPasoBoton), {460.0f, kAltoBoton}, kGanarMenu,
          false, menuPrincipal);
  gc->panelWin = panelWin;

  // Loss.
  constexpr float kAltoLose = 760.0f, kPrimeraLose = 252.0f;
  GameObject* panelLose = b.Panel("panelLose", game, {kAnchoTarjeta, kAltoLose}, &card);
  GameObject* cardLose = card;
  auto* marcaLose = b.Placed("imgMarca", card, {0.5f, 1.0f}, {0.0f, 64.0f}, {136.0f, 136.0f})->AddComponent<vx::Image>();
  marcaLose->sprite = gc->spFallo;
  b.Label(b.Placed("txtTitulo", card, {0.5f, 1.0f}, {0.0f, -84.0f}, {500.0f, 72.0f}), kPerderTitulo, 42.0f, true,
          kTextoOscuro);
  gc->txtInfoLose = b.Label(b.Placed("txtInfoLose", card, {0.5f, 1.0f}, {0.0f, -164.0f}, {480.0f, 64.0f}),
                            kEtiquetaAciertos, 40.0f, true, kTextoOscuro);
  GameObject* seguir = b.Boton("butonContinuarVideo", card, bajoArriba(kAltoLose, kPrimeraLose), {480.0f, kAltoBoton},
                               kPerderSeguir, true, [controles] { controles->ButtonVideoSeguirGame(); });
  seguir->FindChild("label")->GetComponent<vx::Text>()->fontSize = 28.0f;
  seguir->SetActive(false);
  gc->butonContinuarVideo = seguir;
  controles->btContinuar = seguir;
  b.Boton("buttonReiniciarLose", card, bajoArriba(kAltoLose, kPrimeraLose + kPasoBoton), {460.0f, kAltoBoton},
          kPerderReiniciar, false, reiniciar);
  b.Boton("buttonMenuLose", card, bajoArriba(kAltoLose, kPrimeraLose + 3 * kPasoBoton), {460.0f, kAltoBoton}, kPerderMenu,
          false, menuPrincipal);
  gc->panelLose = panelLose;
  for (GameObject* c : {cardWin, cardLose}) c->GetComponent<vx::RectTransform>()->SetAnchoredPosition({0.0f, kBajoCentro});

  // Error: the video for a continue could not be shown.
  GameObject* panelError = b.Panel("panelError", game, {540.0f, 520.0f}, &card);
  b.Label(b.Placed("txtTitulo", card, {0.5f, 1.0f}, {0.0f, -44.0f}, {500.0f, 72.0f}), kErrorTitulo, 42.0f, true,
          kTextoOscuro);
  b.Label(b.Placed("txtTexto", card, {0.5f, 1.0f}, {0.0f, -132.0f}, {480.0f, 170.0f}), kErrorTexto, 30.0f, false,
          kTextoSuave, vx::TextAnchor::UpperCenter);
  b.Boton("buttonCerrarError", card, {0.0f, -170.0f}, {460.0f, 104.0f}, kErrorCerrar, true,
          [controles] { controles->Button_CERRAR_ERROR_ADS(); });
  controles->panelError = panelError;

  // Texts of the language in use; the hits label goes to the loss text, from
  // which every game takes it.
  auto* idioma = root->AddComponent<IdiomaScript>();
  idioma->store = services.store;
  idioma->systemLanguage = services.language;
  idioma->cajaTxt = b.cajas;
  idioma->cajaTxtAciertos = {gc->txtInfoLose};

  // The consent panel over both panels, opened from the options panel.
  Gdpr_Panel* gdpr = BuildGdprPanel(root, services.language);

  MenuPanelDeps menuDeps;
  menuDeps.onAdPrivacy = [gdpr] { gdpr->ButtonGDPR(); };
  menuDeps.menu = menu;
  menuDeps.canvasControl = canvas;
  menuDeps.gameControl = gc;
  menuDeps.store = services.store;
  menuDeps.opener = services.opener;
  menuDeps.systemLanguage = services.language;
  if (services.settings != nullptr) menuDeps.storePageUrl = services.settings->GetString(vx::setting::kStorePageUrl);
  menuDeps.idioma = idioma;
  // Screenshot sharing from the main menu's share button; the component sits
  // on the menu panel, which stays shown while a share runs, and flashes a
  // white veil for one frame before the capture.
  NativeShareScript* compartir = nullptr;
  if (services.share != nullptr) {
    compartir = menu->AddComponent<NativeShareScript>();
    compartir->store = services.store;
    compartir->share = services.share;
    compartir->dataFolder = services.dataFolder;
    compartir->urlTienda = menuDeps.storePageUrl;
    if (services.settings != nullptr) compartir->tituloSelector = services.settings->GetString(vx::setting::kShareChooserTitle);
    menuDeps.onShare = [compartir] { compartir->ShareBtnPress(); };
  }
  MenuPanel menuPanel = BuildMenuPanel(menuDeps);
  AddReducedMotionRow(root, menu->FindChild("optionsMenu/tarjeta"), idioma, services.store, options.reducedMotion);
  if (compartir != nullptr) {
    compartir->bttonShare = menuPanel.canvasMenu->mainMenu->FindChild("botones/buttonShare");
    GameObject* velo = b.Stretched("CanvasShareObj", root);
    auto* veloImg = velo->AddComponent<vx::Image>();
    veloImg->color = Color::White().WithAlpha(0.85f);
    veloImg->raycastTarget = false;
    velo->AddComponent<CalmVeil>()->bright = veloImg->color;
    velo->SetActive(false);
    compartir->CanvasShareObj = velo;

    // The same share from the win and loss cards, each with its own
    // component on the panel (the button is hidden while its share runs),
    // under the same one-frame veil; the button takes the row that the card
    // keeps free for it.
    struct Fila {
      GameObject* panel;
      GameObject* card;
      float alto;
      float desdeArriba;
    };
    for (const Fila& f : {Fila{panelWin, cardWin, kAltoWin, kPrimeraWin + kPasoBoton},
                          Fila{panelLose, cardLose, kAltoLose, kPrimeraLose + 2 * kPasoBoton}}) {
      auto* s = f.panel->AddComponent<NativeShareScript>();
      s->store = compartir->store;
      s->share = compartir->share;
      s->dataFolder = compartir->dataFolder;
      s->urlTienda = compartir->urlTienda;
      s->tituloSelector = compartir->tituloSelector;
      s->CanvasShareObj = velo;
      GameObject* boton = b.Boton("buttonShare", f.card, bajoArriba(f.alto, f.desdeArriba), {460.0f, kAltoBoton}, -1,
                                  false, [s] { s->ShareBtnPress(); });
      auto* texto = boton->FindChild("label")->AddComponent<TextoRepetido>();
      texto->idioma = idioma;
      texto->entrada = kCompartir;
      s->bttonShare = boton;
    }
  }

  // Falling logos behind the main menu, over the backdrop: the root canvas's
  // backdrop moves under them onto the snow canvas, and the menu panel's own
  // copy of it stands down so that it does not cover them.
  BuildNieveMenu({.menu = menu, .fondo = fondo});
  if (GameObject* fondoMenu = menu->FindChild("fondo")) fondoMenu->SetActive(false);

  // Panel motion: the help fades in; the win and loss cards rise from below.
  auto* ayudaFade = menuPanel.canvasMenu->panelTutorial->AddComponent<vx::CanvasGroup>();
  menuPanel.canvasMenu->panelTutorial->AddComponent<TransitionMenu>()->cv = ayudaFade;
  for (GameObject* panel : {panelWin, panelLose}) {
    auto* sube = panel->FindChild("card")->AddComponent<TransicionRestoMenusGame>();
    sube->timeEspera = 0.1f;
    sube->isY = true;
    sube->initX = 0.0f;
    sube->initY = kBajoCentro - 1400.0f;
    sube->finX = 0.0f;
    sube->finY = kBajoCentro;
  }
  // The hidden switch to the developer scene: five taps on the main menu's title.
  if (GameObject* titulo = menu->FindChild("mainMenu/txtTitulo")) {
    auto* debug = titulo->AddComponent<DebugScene>();
    titulo->AddComponent<vx::Button>()->AddListener([debug] { debug->ButtonDEBUG(); });
  }

  if (options.autoplay != AutoplayMode::None) {
    game->AddComponent<AutoPlayer>(*gc, options.autoplay, options.quitAfterGame, options.seed);
  }
  if (options.play) {
    GameObject::Create("PartidaDirecta")
        ->AddComponent<PartidaDirectaInicio>(*canvas, *gc, options.play->grupo, options.play->seccion);
  }
}

void RegisterMainScene(MainSceneServices services, MainSceneOptions options) {
  vx::SceneManager::Register(kMainSceneIndex, "main",
                             [services, options](vx::Scene&) { BuildMainScene(services, options); });
}

}  // namespace vexmark
