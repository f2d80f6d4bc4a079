/*
 * Builds the gallery's object tree and hands its parts to LogosMenuControl, which drives it
 * afterwards. BuildGalleryPanel creates the group list, the title bar and, through Page, one
 * hidden page per group, and stores them in the controller's fields. Button g, its listeners and
 * secciones[g] share the index g, so pages must be pushed in group order. The panel is returned
 * inactive, and `out` receives the controller.
 */
#include "game/content/gallery_panel.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/content/logos_menu_control.h"
#include "game/progress/nivel_control.h"
#include "game/ui/builders.h"
#include "game/ui/icons.h"
#include "game/ui/palette.h"
#include "game/ui/scroll_cue.h"
#include "game/ui/text_binding.h"

namespace vexmark {

namespace {

constexpr int kColumns = 4;
constexpr float kCellWidth = 160.0f, kCellHeight = 214.0f, kMargin = 20.0f;

// A group's page: a scroll view over "Tactil", one light card holding a slot
// per logo in the group's order, four to a row.
vx::GameObject* Page(vx::GameObject* p, int g, int logos, const vx::SpritePtr& unknown) {
  vx::GameObject* page = ui::Stretch(p, "seccion" + std::to_string(g), 0, 0, 0, ui::kHeaderHeight);
  page->AddComponent<vx::RectMask>();
  auto* sr = page->AddComponent<vx::ScrollRect>();
  // Rounds up so that a partly filled last row still gets its height: 9 logos give (9 + 3) / 4 = 3
  // rows and a card 3 * 214 + 40 = 682 high.
  const int rows = (logos + kColumns - 1) / kColumns;
  vx::GameObject* touch = ui::Card(page, "Tactil", {0.5f, 1.0f}, {0, -8},
                                   {kColumns * kCellWidth + 2 * kMargin, rows * kCellHeight + 2 * kMargin}, 28.0f, 14.0f);
  sr->content = ui::Rect(touch);
  for (int k = 0; k < logos; ++k) {
    // x is the middle of the slot's cell and y the cell's top edge. Slot 5 lies in column 1, row
    // 1: x = 20 + 160 + 80 = 260, y = -20 - 214 = -234.
    const float x = kMargin + float(k % kColumns) * kCellWidth + kCellWidth / 2;
    const float y = -kMargin - float(k / kColumns) * kCellHeight;
    vx::GameObject* slot = ui::Place(touch, "logo" + std::to_string(k), {0.0f, 1.0f}, {0, 0}, {140, 140});
    ui::Rect(slot)->SetPivot({0.5f, 1.0f});
    ui::Rect(slot)->SetAnchoredPosition({x, y - 6});
    // LogosMenuControl finds slot k by counting the images and texts under Tactil, so a second
    // image or text in a slot would shift all the slots after it.
    auto* img = slot->AddComponent<vx::Image>();
    img->sprite = unknown;
    img->preserveAspect = true;
    img->raycastTarget = false;
    ui::Label(ui::Place(slot, "txtNombre", {0.5f, 0.0f}, {0, -62}, {kCellWidth - 4, 60}), 24, false, ui::kTextDark,
              vx::TextAnchor::UpperCenter);
  }
  ui::AddScrollCue(page, sr, vx::Color::Clear());
  page->SetActive(false);
  return page;
}

}  // namespace

vx::GameObject* BuildGalleryPanel(vx::GameObject* panel, const NivelControl& content, ui::TextBinding& texts,
                                  LogosMenuControl** out) {
  vx::GameObject* p = ui::Stretch(panel, "logoMenu");
  auto* gallery = p->AddComponent<LogosMenuControl>();
  *out = gallery;

  // The group list: title, hint and one button per group.
  vx::GameObject* list = ui::Stretch(p, "bt_Grupos");
  gallery->bt_Grupos = list;
  texts.Bind("gallery.title", ui::Heading(list, "txtTitulo"));
  texts.Bind("gallery.hint", ui::Label(ui::Place(list, "txtPista", {0.5f, 1.0f}, {0, -ui::kHeaderHeight}, {620, 90}),
                                       28, false, vx::Color{1, 1, 1, 0.85f}));

  // The title bar of an open page.
  vx::GameObject* bar = ui::TopBand(p, "titulo", ui::kHeaderHeight);
  gallery->titulo = bar;
  gallery->txtTitulo = ui::Heading(bar, "txtTitulo");

  const auto& groups = *content.controlGrupos;
  gallery->totalGrupos = int(groups.size());
  const vx::SpritePtr unknown = ui::UnknownLogoIcon();
  for (int g = 0; g < int(groups.size()); ++g) {
    ui::ButtonParts b = ui::Button(list, "buttonGrupo" + std::to_string(g), {0.5f, 1.0f},
                                   {0, -ui::kHeaderHeight - 120 - float(g) * 164.0f}, {620, 140}, ui::ButtonStyle::Card,
                                   nullptr);
    vx::Text* label = b.label;
    b.button->AddListener([gallery, g] { gallery->ButtonAbrirSeccion_grupo(g); });
    // The label's text is read at the click, not captured here, so the title shows what the button
    // says at that moment.
    b.button->AddListener([gallery, label] { gallery->ButtonAsignarTitulo(label); });
    label->fontSize = 38;
    texts.Bind("gallery.group" + std::to_string(g), label);
    int logos = 0;
    // A page has one run of slots for all sections of its group, so the section counts are added
    // up: sections of 3 and 2 logos need 5 slots.
    for (int n : *groups[std::size_t(g)].totalLogos) logos += n;
    gallery->secciones.push_back(Page(p, g, logos, unknown));
  }
  p->SetActive(false);
  return p;
}

}  // namespace vexmark
