/*
 * Builds the game screen's object tree in code and wires it to two components on the same root
 * object: the GameControl that runs the turns and the CanvasGame that the in-game buttons call.
 * BuildGamePanel creates the controller first, because the later builders read its sprites, tags
 * and dissolve materials and write back the objects they make. The answer cards are the exception
 * among the game's own buttons: their taps go straight to the controller. Labels with a text key
 * are registered with the TextBinding passed in. The share button is added afterwards by a
 * separate call, which slots it into a finished result card.
 */
#include "game/play/game_panel.h"

#include <string>
#include <vector>

#include "engine/media/material.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "game/effects/transicion_resto_menus_game.h"
#include "game/play/canvas_game.h"
#include "game/play/efecto_transicion_imagenes.h"
#include "game/ui/fit_width.h"
#include "game/play/game_control.h"
#include "game/play/game_keys.h"
#include "game/play/game_values.h"
#include "game/play/reveal.h"
#include "game/ui/builders.h"
#include "game/ui/button_rows.h"
#include "game/ui/icons.h"
#include "game/ui/palette.h"
#include "game/ui/text_binding.h"

namespace vexmark {

namespace {

using vx::GameObject;
using vx::Vec2;
using vx::Vec3;

// Added on every side, so a card's image is 44 wider and higher than the card itself; the tappable
// object keeps the plain side.
constexpr float kCardShadow = 22.0f;  // room for the answer card's baked shadow
// Shared by the answer grid and the pause card, so the two stay concentric when it changes.
constexpr float kGridRaise = 10.0f;   // the answer grid's centre above the canvas's
// The step runs from one button's top to the next, so 120 with a height of 104 leaves a gap of 16.
constexpr float kButtonHeight = 104.0f, kButtonStep = 120.0f, kButtonWidth = 460.0f;
// The win and loss cards sit below the centre by half the mark's overhang,
// so that mark and card together stay inside a short canvas.
constexpr float kBelowCentre = -66.0f;
// First button's top from the card's top; the loss card's buttons stand
// under the reveal row (game/play/reveal.h).
constexpr float kFirstWin = 328.0f, kFirstLose = 252.0f + kRevealHeight;

// A card's button, centre-anchored; ButtonRows puts it in its row.
GameObject* CardButton(GameObject* card, const std::string& name, const std::string& key, bool primary,
                       std::function<void()> onClick, ui::TextBinding& texts, float width = kButtonWidth) {
  // The position given here is a placeholder at the card's centre. A caller has to pass the button
  // to Rows or place it itself, or several buttons end up on top of one another.
  ui::ButtonParts b = ui::Button(card, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {width, kButtonHeight},
                                 primary ? ui::ButtonStyle::PrimaryPill : ui::ButtonStyle::SecondaryPill,
                                 std::move(onClick));
  // An empty key leaves the label unregistered, so its text is then the caller's business.
  if (!key.empty()) texts.Bind(key, b.label);
  return b.object;
}

// The text hangs from the middle of the card's top edge. Since y grows upwards, fromTop is
// negative for a line inside the card: -84 is 84 below the edge.
vx::Text* CardText(GameObject* card, const std::string& name, float fromTop, Vec2 size, float fontSize, bool bold,
                   vx::Color color) {
  return ui::Label(ui::Place(card, name, {0.5f, 1.0f}, {0.0f, fromTop}, size), fontSize, bold, color);
}

// Stacks the buttons from top to bottom in the order of the list. The component stays on the card,
// which is how AddCardShareButton later finds it to insert another row.
ui::ButtonRows* Rows(GameObject* card, float firstTop, std::vector<GameObject*> buttons) {
  auto* rows = card->AddComponent<ui::ButtonRows>();
  rows->firstTop = firstTop;
  rows->step = kButtonStep;
  for (GameObject* b : buttons) rows->Add(ui::Rect(b));
  rows->Arrange();
  return rows;
}

// The slide styles' start positions, one per card: from the left, from the
// right, and from below (every card well off screen on a wide phone too).
std::vector<Vec3> Shifted(const std::vector<Vec3>& rest, float dx, float dy) {
  // Keeps the order and number of the rest positions, so entry k of the result is still the start
  // of card k.
  std::vector<Vec3> out;
  for (Vec3 p : rest) out.push_back({p.x + dx, p.y + dy, 0.0f});
  return out;
}

// Creates the controls along the top edge and the logo's name line, and hands the controller the
// pointers it updates during play. The raw pointer captured by the listener belongs to a component
// on the game object, which is the parent of the button.
void TopBar(GameObject* game, GameControl* gc, CanvasGame* controls) {
  GameObject* pause = ui::Place(game, "buttonPause", {0.0f, 1.0f}, {32.0f, -32.0f}, {112.0f, 112.0f});
  pause->AddComponent<vx::SafeAreaPlacement>();
  pause->AddComponent<vx::Image>()->Card(ui::kControl, 30.0f);
  pause->AddComponent<vx::Button>()->AddListener([controls] { controls->ButtonPause(); });
  for (float x : {-15.0f, 15.0f}) {
    // Two bars 16 wide, centred at -15 and 15, leave a gap of 14 between them.
    auto* bar = ui::Place(pause, "barra", {0.5f, 0.5f}, {x, 0.0f}, {16.0f, 46.0f})->AddComponent<vx::Image>();
    bar->Card(ui::kTextLight, 4.0f);
    // Without this the bar would take the tap meant for the button beneath it.
    bar->raycastTarget = false;
  }
  gc->buttonPause = pause;
  gc->txtAciertoActuales =
      ui::Label(ui::Place(game, "txtAciertoActuales", {0.5f, 1.0f}, {0.0f, -32.0f}, {300.0f, 112.0f}), 56.0f, true,
                ui::kTextLight);
  gc->txtAciertoActuales->text = "0 %";
  // Right-aligned, so the number keeps its distance from the screen's edge when it goes from two
  // digits to one.
  gc->txtCountExamen = ui::Label(ui::Place(game, "txtCountExamen", {1.0f, 1.0f}, {-32.0f, -32.0f}, {150.0f, 112.0f}),
                                 56.0f, true, ui::kAccent, vx::TextAnchor::MiddleRight);
  gc->txtCountExamen->text = "0";
  // The 80 high box spans 380 to 460 above the centre, while the grid's 660 square, raised by 10,
  // ends at 340, so the name stays clear of the cards.
  gc->txtNameLogo = ui::Label(ui::Place(game, "txtNameLogo", {0.5f, 0.5f}, {0.0f, 420.0f}, {660.0f, 80.0f}), 44.0f,
                              true, ui::kAccent);
}

// The answer panel: a 2 x 2 grid of cards around the panel's centre, which
// is where the chosen card glides to.
void AnswerCards(GameObject* game, GameControl* gc) {
  const float step = GamePanelValues::kCardStep, side = GamePanelValues::kCardSide;
  GameObject* panelGame = ui::Place(game, "panelGame", {0.5f, 0.5f}, {0.0f, kGridRaise}, {660.0f, 660.0f});
  panelGame->SetActive(false);  // shown by each turn's set-up, which starts the entrance
  // The grid's full width: the outer cards' centres are 2 * step apart, and half a side is added
  // at either end. The shadows are not counted.
  panelGame->AddComponent<ui::FitWidth>()->designWidth = 2.0f * step + side;
  // Made once before the loop and used by all the cards.
  const vx::SpritePtr cardSprite = ui::CardSprite(int(side), int(kCardShadow), 36.0f, 8.0f, ui::kCard);
  // The order fixes what index k means on screen: top-left, top-right, bottom-left, bottom-right.
  // GameKeys maps the keys 1 to 4 to the same indices, so reordering these entries changes which
  // card a key answers with.
  const std::vector<Vec3> rest = {{-step, step, 0}, {step, step, 0}, {-step, -step, 0}, {step, -step, 0}};
  // The loop indexes rest, so kTotalImgBt must not exceed its four entries; a larger value needs
  // more positions here.
  for (int k = 0; k < GamePanelValues::kTotalImgBt; ++k) {
    const Vec3 p = rest[std::size_t(k)];
    GameObject* card = ui::Place(panelGame, "bt" + std::to_string(k), {0.5f, 0.5f}, {p.x, p.y}, {side, side});
    // Every card starts with the wrong-answer tag. The tag text is read from the controller, so it
    // has to be set before the cards are built.
    card->SetTag(gc->stFallo);
    // k is captured by value, so each card reports its own index, the one that also addresses the
    // controller's per-button vectors.
    card->AddComponent<vx::Button>()->AddListener([gc, k] { gc->ButtonSelectImg(k); });
    // The card and its shadow are one image, so they dissolve together.
    auto* ground = ui::Place(card, "imgCarta", {0.5f, 0.5f}, {0.0f, 0.0f},
                             {side + 2 * kCardShadow, side + 2 * kCardShadow})->AddComponent<vx::Image>();
    ground->sprite = cardSprite;
    ground->raycastTarget = false;
    auto* logo = ui::Stretch(card, "imgLogo", 30.0f, 30.0f, 30.0f, 30.0f)->AddComponent<vx::Image>();
    // Logos of differing proportions are fitted inside the margins of 30 instead of being
    // stretched to the square.
    logo->preserveAspect = true;
    logo->raycastTarget = false;
    auto* state = ui::Place(card, "imgStado", {1.0f, 1.0f}, {22.0f, 22.0f}, {112.0f, 112.0f})->AddComponent<vx::Image>();
    state->raycastTarget = false;
    // Hidden until a chosen card is judged, when the controller shows its tick or cross.
    state->SetEnabled(false);
    // The four vectors grow together, once per card, so the same index reaches the card, its
    // ground, its logo and its mark. Skipping one of these calls would shift that vector against
    // the others.
    gc->bt.push_back(card);
    gc->img_ButtonGlobal.push_back(ground);
    gc->imgButtons.push_back(logo);
    gc->imgStado.push_back(state);
  }
  // Set up after the loop, when bt holds all the cards, and given start lists of the same length
  // and order.
  auto* effect = panelGame->AddComponent<EfectoTransicionImagenes>();
  effect->buttonImg = gc->bt;
  // Each card keeps its offset within the grid: one resting at (-step, step) starts at (-step -
  // 900, step), so the grid slides in as a block.
  effect->estilo_1_Pos_Init = Shifted(rest, -900.0f, 0.0f);
  effect->estilo_2_Pos_Init = Shifted(rest, 900.0f, 0.0f);
  effect->estilo_3_Pos_Init = Shifted(rest, 0.0f, -1100.0f);
  // The same materials the controller uses for dissolving the cards, so Controller must have
  // filled mtDisolver by now.
  effect->mtEffect = gc->mtDisolver;
  gc->panelGame = panelGame;
}

void HelpButton(GameObject* game, GameControl* gc, CanvasGame* controls, ui::TextBinding& texts) {
  ui::ButtonParts b = ui::Button(game, "buttonBomba", {0.5f, 0.0f}, {0.0f, 72.0f}, {260.0f, 112.0f},
                                 ui::ButtonStyle::PrimaryPill, [controls] { controls->ButtonBomba(); });
  b.image->Card(ui::kAccent, 56.0f, 12.0f);
  ui::Rect(b.label->gameObject())->Stretch(8, 8, 8, 8);
  b.label->fontSize = 44.0f;
  texts.Bind("game.help_button", b.label);
  // Starts hidden; the controller and the in-game controls both keep the pointer.
  b.object->SetActive(false);
  gc->buttonBomba = b.object;
  controls->buttonBomba = b.object;
}

// Pause: over the card grid and as large, so no card edge sticks out around it.
void PausePanel(GameObject* game, GameControl* gc, CanvasGame* controls, const std::function<void()>& onMainMenu,
                ui::TextBinding& texts) {
  ui::PanelParts p = ui::Panel(game, "panelPause", {660.0f, 660.0f});
  // Raised by the same amount as the answer grid, so that the two 660 squares coincide.
  ui::Rect(p.card)->SetAnchoredPosition({0.0f, kGridRaise});
  // It narrows with the grid in a narrow window; its buttons need less.
  p.fit->minWidth = kButtonWidth + 80.0f;
  texts.Bind("game.pause.title", CardText(p.card, "txtTitulo", -74.0f, {500.0f, 72.0f}, 42.0f, true, ui::kTextDark));
  // Not bound to a text key, because this line carries the running percentage and the controller
  // supplies it.
  gc->txtPauseAcierto = CardText(p.card, "txtPauseAcierto", -162.0f, {480.0f, 56.0f}, 32.0f, false, ui::kTextSoft);
  GameObject* resume =
      CardButton(p.card, "buttonSeguirPause", "game.pause.resume", true, [controls] { controls->ButtonPause(); }, texts);
  // The keyboard's and gamepad's way through the game panel.
  auto* keys = game->AddComponent<GameKeys>();
  // The component sits on the game object and not on the pause panel, since it also handles the
  // answer keys and the P that opens the pause.
  keys->game = gc;
  // While the game is paused, P presses this button instead of the one in the top bar.
  keys->resumeButton = resume;
  Rows(p.card, 268.0f,
       {resume,
        CardButton(p.card, "buttonReiniciarPause", "game.pause.restart", false,
                   [controls] { controls->ButtonReiniciar(); }, texts),
        CardButton(p.card, "buttonMenuPause", "game.pause.menu", false, onMainMenu, texts)})
      ->step = 124.0f;
  gc->panelPause = p.panel;
}

// Win and loss: a mark over the card's top edge, the texts from the top,
// then the buttons one under another; the cards rise from below.
GameObject* ResultCard(GameObject* game, const std::string& name, float height, const vx::SpritePtr& mark) {
  // Returns the whole panel, not the card; callers look up the child named "card" to add their
  // texts and buttons.
  ui::PanelParts p = ui::Panel(game, name, {540.0f, height});
  // The mark's centre is 64 above the card's top edge. With half its height, 68, it overhangs by
  // 132, twice the 66 by which kBelowCentre lowers the card.
  ui::Icon(p.card, "imgMarca", {0.5f, 1.0f}, {0.0f, 64.0f}, {136.0f, 136.0f}, mark)->preserveAspect = false;
  ui::Rect(p.card)->SetAnchoredPosition({0.0f, kBelowCentre});
  auto* rise = p.card->AddComponent<TransicionRestoMenusGame>();
  rise->timeEspera = 0.1f;
  rise->isY = true;
  rise->initX = 0.0f;
  // The card starts at -1466 and moves only in y, with x held at 0.
  rise->initY = kBelowCentre - 1400.0f;
  rise->finX = 0.0f;
  // Must equal the card's resting position set above, or the entrance would end somewhere else.
  rise->finY = kBelowCentre;
  return p.panel;
}

void WinPanel(GameObject* game, GameControl* gc, CanvasGame* controls, const std::function<void()>& onMainMenu,
              ui::TextBinding& texts) {
  GameObject* panel = ResultCard(game, "panelWin", 716.0f, gc->spCorrect);
  GameObject* card = panel->FindChild("card");
  texts.Bind("game.win.title", CardText(card, "txtTitulo", -84.0f, {500.0f, 72.0f}, 42.0f, true, ui::kTextDark));
  texts.Bind("game.win.text", CardText(card, "txtTexto", -160.0f, {480.0f, 80.0f}, 30.0f, false, ui::kTextSoft));
  // Left without a text key: the controller writes the label and percentage here.
  gc->txtInfoWin = CardText(card, "txtInfoWin", -240.0f, {480.0f, 64.0f}, 40.0f, true, ui::kTextDark);
  // With a step of 120 the button tops lie 328 and 448 below the card's top. A third row for the
  // share button starts at 568 and ends at 672, which still fits the card's height of 716.
  Rows(card, kFirstWin,
       {CardButton(card, "buttonReiniciarWin", "game.win.restart", true, [controls] { controls->ButtonReiniciar(); },
                   texts),
        CardButton(card, "buttonMenuWin", "game.win.menu", false, onMainMenu, texts)});
  gc->panelWin = panel;
}

void LosePanel(GameObject* game, GameControl* gc, CanvasGame* controls, const std::function<void()>& onMainMenu,
               ui::TextBinding& texts) {
  GameObject* panel = ResultCard(game, "panelLose", 760.0f, gc->spFallo);
  GameObject* card = panel->FindChild("card");
  texts.Bind("game.lose.title", CardText(card, "txtTitulo", -84.0f, {500.0f, 72.0f}, 42.0f, true, ui::kTextDark));
  // Unlike the percentage lines of the win and pause panels, this one is bound to a key, because
  // the controller takes the translated hits label from it.
  gc->txtInfoLose = texts.Bind("game.hits_label",
                               CardText(card, "txtInfoLose", -164.0f, {480.0f, 64.0f}, 40.0f, true, ui::kTextDark));
  // As wide as the card allows: its wording is the longest of the card's.
  GameObject* more = CardButton(card, "butonContinuarVideo", "game.lose.continue", true,
                                [controls] { controls->ButtonVideoSeguirGame(); }, texts, 500.0f);
  // Hidden from the start and known to both the controller and the in-game controls. It is the
  // first of the card's rows, above restart and menu.
  more->SetActive(false);
  gc->butonContinuarVideo = more;
  controls->btContinuar = more;
  Rows(card, kFirstLose,
       {more,
        CardButton(card, "buttonReiniciarLose", "game.lose.restart", false, [controls] { controls->ButtonReiniciar(); },
                   texts),
        CardButton(card, "buttonMenuLose", "game.lose.menu", false, onMainMenu, texts)});
  gc->panelLose = panel;
}

// The video for a continue could not be shown.
void ErrorPanel(GameObject* game, CanvasGame* controls, ui::TextBinding& texts) {
  ui::PanelParts p = ui::Panel(game, "panelError", {540.0f, 520.0f});
  texts.Bind("game.error.title", CardText(p.card, "txtTitulo", -44.0f, {500.0f, 72.0f}, 42.0f, true, ui::kTextDark));
  vx::Text* text = CardText(p.card, "txtTexto", -132.0f, {480.0f, 170.0f}, 30.0f, false, ui::kTextSoft);
  // The text starts at the top of its 170 high box, so a short translation stays close under the
  // title.
  text->alignment = vx::TextAnchor::UpperCenter;
  texts.Bind("game.error.text", text);
  CardButton(p.card, "buttonCerrarError", "game.error.close", true, [controls] { controls->Button_CERRAR_ERROR_ADS(); },
             texts);
  // This card has a single button and no ButtonRows, so it is moved here by hand. Centred at -170
  // it reaches down to -222, 38 above the lower edge of the 520 high card.
  ui::Rect(p.card->FindChild("buttonCerrarError"))->SetAnchoredPosition({0.0f, -170.0f});
  controls->panelError = p.panel;
}

// The controller's values of this build.
GameControl* Controller(GameObject* game, vx::KeyValueStore* store) {
  // Sets the values the other builders depend on: the tags and materials for the answer cards, and
  // the two marks for the result cards. It therefore has to run before them.
  auto* gc = game->AddComponent<GameControl>();
  gc->store = store;
  gc->totalTimer = GamePanelValues::kTotalTimer;
  gc->bonoTimer = GamePanelValues::kBonoTimer;
  gc->timerEffectShader = GamePanelValues::kTimerEffectShader;
  // The same constant drives the loop that creates the cards, which keeps the controller's count
  // equal to the size of its per-button vectors.
  gc->totalImgBt = GamePanelValues::kTotalImgBt;
  gc->stCorrecto = "BotonCorrecto";
  gc->stFallo = "BotonFallo";
  gc->spCorrect = ui::MarkSprite(true, 128);
  gc->spFallo = ui::MarkSprite(false, 128);
  gc->mtDisolver = MakeDissolveMaterials();
  return gc;
}

}  // namespace

// Every call makes a fresh set. The second argument and the noise scale both vary with m, so the
// patterns differ: m = 0 gives 17 and 9, m = 1 gives 48 and 12.
std::vector<vx::MaterialPtr> MakeDissolveMaterials() {
  std::vector<vx::MaterialPtr> materials;
  for (int m = 0; m < GamePanelValues::kMaterials; ++m) {
    auto material = vx::Material::MakeDissolve("mtDisolver" + std::to_string(m), 17u + 31u * unsigned(m));
    material->noiseScale = 9.0f + 3.0f * float(m);
    materials.push_back(material);
  }
  return materials;
}

// The returned struct gives access to the root object, the controller and the controls. The store
// pointer is only passed on to the controller, and onMainMenu is copied into the menu buttons of
// the pause, win and loss cards.
GamePanel BuildGamePanel(GameObject* root, vx::KeyValueStore* store, std::function<void()> onMainMenu,
                         ui::TextBinding& texts) {
  GamePanel out;
  out.game = ui::Stretch(root, "game");
  out.control = Controller(out.game, store);
  // The in-game controls: every button of the game canvas goes through them.
  out.controls = out.game->AddComponent<CanvasGame>();
  // The controls forward to this controller, so the link is made before any button that uses them
  // exists.
  out.controls->scriptGame = out.control;
  TopBar(out.game, out.control, out.controls);
  AnswerCards(out.game, out.control);
  HelpButton(out.game, out.control, out.controls, texts);
  PausePanel(out.game, out.control, out.controls, onMainMenu, texts);
  WinPanel(out.game, out.control, out.controls, onMainMenu, texts);
  LosePanel(out.game, out.control, out.controls, onMainMenu, texts);
  ErrorPanel(out.game, out.controls, texts);
  return out;
}

// Needs a panel already filled by BuildGamePanel, as it reads the win or loss panel and the rows
// on its card. Call it once per card: a second call would add another share button.
vx::GameObject* AddCardShareButton(const GamePanel& panel, bool win, std::function<void()> onShare,
                                   ui::TextBinding& texts) {
  GameObject* card = (win ? panel.control->panelWin : panel.control->panelLose)->FindChild("card");
  GameObject* button = CardButton(card, "buttonShare", "menu.share", false, std::move(onShare), texts);
  // Its row: under restart, above the menu button.
  auto* rows = card->GetComponent<ui::ButtonRows>();
  // Inserting at size - 1 keeps the menu button last: the win card's two rows give index 1, the
  // loss card's three give index 2. The list must not be empty, since size - 1 would wrap around.
  rows->Add(ui::Rect(button), rows->rows.size() - 1);
  // The rows were arranged when the card was built, so they are arranged again to make room for
  // the new one.
  rows->Arrange();
  return button;
}

}  // namespace vexmark
