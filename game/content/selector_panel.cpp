/*
 * Builds the selector's object tree and fills in the pointers that SelectorMenuGame,
 * ValoresSeccionGrupo and ActivarButtonExamen work with. For each group, GroupButton adds the card
 * with its bar, then GroupPanel adds the panel of rows. The parts are linked by position: cards,
 * panels and values panels are appended in group order and texts in figure order, so the order of
 * creation must stay in step with the indices the selector uses. Row presses go to parts.onStart,
 * card presses to Button_AbrirGrupo.
 */
#include "game/content/selector_panel.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_stack.h"
#include "game/content/activar_button_examen.h"
#include "game/content/selector_menu_game.h"
#include "game/content/valores_seccion_grupo.h"
#include "game/progress/nivel_control.h"
#include "game/ui/builders.h"
#include "game/ui/icons.h"
#include "game/ui/palette.h"
#include "game/ui/text_binding.h"

namespace vexmark {

namespace {

// Rows are laid out by hand at steps of 110; the height in GroupPanel is worked out from the same
// two values.
constexpr float kRowHeight = 100.0f, kRowGap = 10.0f;

// A progress bar with its fill image.
vx::Slider* ProgressBar(vx::GameObject* parent, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size, vx::Image** fill) {
  vx::GameObject* bar = ui::Place(parent, "sldGrupo", anchor, pos, size);
  auto* ground = bar->AddComponent<vx::Image>();
  ground->Card(vx::Color{0.0f, 0.0f, 0.0f, 0.32f}, size.y / 2);
  // Neither the ground nor the fill catches presses, so that a tap on the bar reaches the card's
  // button.
  ground->raycastTarget = false;
  vx::GameObject* f = ui::Stretch(bar, "fill");
  auto* img = f->AddComponent<vx::Image>();
  img->Card(ui::kAccent, size.y / 2);
  img->raycastTarget = false;
  auto* sld = bar->AddComponent<vx::Slider>();
  sld->wholeNumbers = true;
  sld->fillRect = ui::Rect(f);
  sld->fillImage = img;
  *fill = img;
  return sld;
}

// The group's button: a wide card with the name and the progress bar.
void GroupButton(vx::GameObject* list, int g, SelectorMenuGame* sel, ui::TextBinding& texts) {
  // The handler keeps sel as a plain pointer, so the selector must live as long as the button;
  // BuildSelectorPanel puts both under the same panel.
  ui::ButtonParts b = ui::Button(list, "butonGrupo" + std::to_string(g), {0.5f, 1.0f}, {0, 0}, {660, 150},
                                 ui::ButtonStyle::Card, [sel, g] { sel->Button_AbrirGrupo(g); });
  ui::Rect(b.label->gameObject())->Place({0.0f, 1.0f}, {30, -18}, {520, 56});
  b.label->alignment = vx::TextAnchor::MiddleLeft;
  b.label->fontSize = 38;
  texts.Bind("selector.group" + std::to_string(g), b.label);
  vx::Image* fill = nullptr;
  vx::Slider* sld = ProgressBar(b.object, {0.0f, 0.0f}, {30, 34}, {600, 28}, &fill);
  (g == 0 ? sel->sldGrupo0 : sel->sldGrupo1) = sld;
  (g == 0 ? sel->imgSld0 : sel->imgSld1) = fill;
  sel->butonGrupos.push_back(b.object);
}

// One row of a group panel: its name on the left, its figure on the right.
ui::ButtonParts Row(vx::GameObject* group, const std::string& name, float y, const std::string& key,
                    ValoresSeccionGrupo* values, ui::TextBinding& texts, std::function<void()> onClick) {
  ui::ButtonParts b = ui::Button(group, name, {0.5f, 1.0f}, {0, y}, {660, kRowHeight}, ui::ButtonStyle::Card,
                                 std::move(onClick));
  b.image->Card(ui::kCardRow, 20.0f, 6.0f);
  // A locked exam stays a readable light card; the padlock tells the state.
  b.button->disabledTint = vx::Color{0.78f, 0.79f, 0.85f, 1.0f};
  ui::Rect(b.label->gameObject())->Place({0.0f, 0.5f}, {28, 0}, {400, 60});
  b.label->alignment = vx::TextAnchor::MiddleLeft;
  texts.Bind(key, b.label);
  // Appending makes the call order the figure order: sections must be built first, then exam -1
  // and exam -2, or CargarValoresGrupo writes figures into the wrong rows.
  values->txtAciertos.push_back(ui::Label(ui::Place(b.object, "txtAciertos", {1.0f, 0.5f}, {-28, 0}, {180, 60}), 34,
                                          true, ui::kTextSoft, vx::TextAnchor::MiddleRight));
  return b;
}

// The group's panel: its sections and exams with their figures, and under
// them, while the exams are locked, the hint and how many logos open them.
vx::GameObject* GroupPanel(vx::GameObject* list, int g, int sections, const SelectorPanelParts& parts,
                           ui::TextBinding& texts, SelectorMenuGame* sel) {
  // Four sections make 6 rows, so 6 * 110 + 64 = 724; the last 64 units hold the hint line under
  // the rows.
  const float height = float(sections + 2) * (kRowHeight + kRowGap) + 64.0f;
  vx::GameObject* gp = ui::Place(list, "grupo" + std::to_string(g), {0.5f, 1.0f}, {0, 0}, {660, height});
  auto* values = gp->AddComponent<ValoresSeccionGrupo>();
  values->store = parts.store;
  sel->scriptGrupo.push_back(values);
  auto* lock = gp->AddComponent<ActivarButtonExamen>();
  lock->grupo = g;
  // Zero is a real threshold; only a negative entry falls back to kMaxActivar.
  lock->maxActivar = parts.maxActivar[g] >= 0 ? parts.maxActivar[g] : kMaxActivar[g];
  const std::string group = "selector.group" + std::to_string(g);
  // Copied so that the row handlers hold the function themselves and do not depend on parts after
  // the build.
  std::function<void(int)> start = parts.onStart;
  float y = 0.0f;
  for (int s = 0; s < sections; ++s, y -= kRowHeight + kRowGap)
    Row(gp, "buttonSeccion" + std::to_string(s), y, group + ".section" + std::to_string(s), values, texts,
        [start, s] { start(s); });
  // Exam -1 at position n, exam -2 at n + 1, as the figures are ordered.
  for (int e = 0; e < 2; ++e, y -= kRowHeight + kRowGap) {
    // e = 0 gives exam -1 and e = 1 gives exam -2, the same order as txtIntentos and the two
    // arrays of the lock.
    const int s = -1 - e;
    ui::ButtonParts eb = Row(gp, e == 0 ? "buttonExamen" : "buttonExamenMixto", y, group + ".exam" + std::to_string(e + 1),
                             values, texts, [start, s] { start(s); });
    // Moves the name up from the middle, where Row put it, to leave the lower part of the card to
    // the attempt counter.
    ui::Rect(eb.label->gameObject())->Place({0.0f, 1.0f}, {28, -10}, {400, 48});
    values->txtIntentos.push_back(ui::Label(ui::Place(eb.object, "txtIntentos", {0.0f, 0.0f}, {28, 8}, {420, 36}), 24,
                                            false, ui::kTextSoft, vx::TextAnchor::MiddleLeft));
    lock->btExamem[e] = eb.button;
    lock->imgCerrado[e] = ui::Icon(eb.object, "imgCerrado", {1.0f, 0.5f}, {-220, 0}, {72, 72}, ui::PadlockIcon());
  }
  // After both loops y is the first free offset, -660 with four sections. The 500-wide hint
  // centred at -60 ends at 190, where the 120-wide counter centred at 250 begins.
  lock->lockedHint = texts.Bind(g == 0 ? "selector.exam_locked" : "selector.exam_locked.group1",
                                ui::Label(ui::Place(gp, "txtExamenBloqueado", {0.5f, 1.0f}, {-60, y + 4}, {500, 60}), 24,
                                          false, vx::Color{1, 1, 1, 0.8f}));
  lock->unlockProgress = ui::Label(ui::Place(gp, "txtDesbloqueos", {0.5f, 1.0f}, {250, y + 4}, {120, 60}), 28, true,
                                   ui::kAccent, vx::TextAnchor::MiddleRight);
  gp->SetActive(false);
  return gp;
}

}  // namespace

vx::GameObject* BuildSelectorPanel(vx::GameObject* panel, const SelectorPanelParts& parts, ui::TextBinding& texts,
                                   SelectorMenuGame** out) {
  vx::GameObject* p = ui::Stretch(panel, "selectorMenu");
  auto* sel = p->AddComponent<SelectorMenuGame>();
  *out = sel;
  sel->scriptGame = parts.gameControl;
  sel->panelSelector = p->AddComponent<vx::Image>();
  sel->panelSelector->color = vx::Color{1.0f, 1.0f, 1.0f, 0.04f};
  sel->panelSelector->raycastTarget = false;
  sel->txtTitulo = texts.Bind("selector.title", ui::Heading(p, "txtTitulo"));

  ui::ScrollParts scroll = ui::ScrollView(p, "scrollGrupos", 0, 16, 0, ui::kHeaderHeight, "grupos");
  sel->scrollGrupos = scroll.scroll;
  auto* stack = scroll.content->AddComponent<vx::VerticalStack>();
  stack->marginTop = stack->marginBottom = 8.0f;
  stack->spacing = 14.0f;

  // The caller must set the content record and its controlGrupos, which decide how many groups and
  // section rows are built.
  const auto& groups = *parts.content->controlGrupos;
  // Capped at two because the selector has bar fields for groups 0 and 1 only, and both threshold
  // arrays hold two entries.
  for (int g = 0; g < int(groups.size()) && g < 2; ++g) {
    GroupButton(scroll.content, g, sel, texts);
    sel->grupos.push_back(GroupPanel(scroll.content, g, groups[std::size_t(g)].totalSecciones, parts, texts, sel));
  }
  // Left hidden; a later showing runs SelectorMenuGame::OnEnable, which loads the figures.
  p->SetActive(false);
  return p;
}

}  // namespace vexmark
