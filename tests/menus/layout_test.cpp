// Every menu screen at the reference window, a narrow (9:20) and a wide (3:4)
// one, and landscape windows (desktop, a phone on its side), in both languages: texts fit, tap targets are large enough and no two
// reachable buttons overlap. The gallery is checked with every logo won, so
// that every name is drawn.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "game/content/logos_menu_control.h"
#include "game/content/selector_menu_game.h"
#include "game/progress/save_load.h"
#include "game/progress/stored_keys.h"
#include "game/shell/canvas_menu.h"
#include "game/shell/rating.h"
#include "tests/menus/menus_fixture.h"
#include "tests/play/layout_check.h"

namespace vexmark::menus_test {
namespace {

// Drawn texts that are not part of a button must keep clear of every button
// a player can reach (a title under a button reads as a fault).
std::vector<std::string> TextosSobreBotones(vx::Engine& engine, int w, int h) {
  std::vector<std::string> out;
  vx::GameObject* canvas = vx::GameObject::Find("Canvas");
  if (canvas == nullptr) return {"no canvas"};
  std::vector<vx::Button*> botones;
  for (vx::Button* b : canvas->GetComponentsInChildren<vx::Button>())
    if (b->IsInteractable() && engine.uiHooks().tapTarget(*b->gameObject()).ok) botones.push_back(b);
  for (vx::Text* t : canvas->GetComponentsInChildren<vx::Text>()) {
    if (!t->enabled() || t->text.empty()) continue;
    bool enBoton = false;
    for (vx::GameObject* o = t->gameObject(); o != nullptr && !enBoton; o = o->parent())
      enBoton = o->GetComponent<vx::Button>() != nullptr;
    if (enBoton) continue;
    vx::UiGeom gt;
    if (!vx::GeometryOf(*t->gameObject(), w, h, gt)) continue;
    vx::CanvasRect rt = gt.rect();
    // What a scroll view's mask clips is not drawn.
    for (vx::GameObject* o = t->gameObject()->parent(); o != nullptr; o = o->parent()) {
      vx::UiGeom gm;
      if (o->GetComponent<vx::RectMask>() == nullptr || !vx::GeometryOf(*o, w, h, gm)) continue;
      const vx::CanvasRect rm = gm.rect();
      const float x0 = std::max(rt.x, rm.x), y0 = std::max(rt.y, rm.y);
      const float x1 = std::min(rt.x + rt.w, rm.x + rm.w), y1 = std::min(rt.y + rt.h, rm.y + rm.h);
      rt = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    if (rt.w <= 0 || rt.h <= 0) continue;
    for (vx::Button* b : botones) {
      vx::UiGeom gb;
      if (!vx::GeometryOf(*b->gameObject(), w, h, gb)) continue;
      const vx::CanvasRect rb = gb.rect();
      if (rt.x < rb.x + rb.w && rb.x < rt.x + rt.w && rt.y < rb.y + rb.h && rb.y < rt.y + rt.h)
        out.push_back("text " + t->gameObject()->path() + " lies under button " + b->gameObject()->path());
    }
  }
  return out;
}

struct Ventana {
  int w, h;
  bool uk;
};

class MenuLayout : public ::testing::TestWithParam<Ventana> {
protected:
  Menus m;
  void Check(const std::string& screen) {
    const Ventana v = GetParam();
    m.driver().Step(2);  // stacked lists settle in one frame
    std::vector<std::string> problemas = play_test::CheckLayout(m.driver().engine(), v.w, v.h);
    for (std::string& p : TextosSobreBotones(m.driver().engine(), v.w, v.h)) problemas.push_back(std::move(p));
    for (std::string& p : play_test::UnreachableButtons(m.driver().engine(), v.w, v.h)) problemas.push_back(std::move(p));
    for (std::string& p : play_test::TextsTooSmall(v.w, v.h)) problemas.push_back(std::move(p));
    for (const std::string& p : problemas)
      ADD_FAILURE() << v.w << "x" << v.h << (v.uk ? " English" : " Spanish") << ", " << screen << ": " << p;
  }
};

TEST_P(MenuLayout, EveryMenuScreen) {
  const Ventana v = GetParam();
  keys::WriteFlag(*m.store, keys::kIdiomaUK, v.uk);
  m.Start("Spanish", v.w, v.h);
  for (auto& grupo : *SaveLoad::nivelesGameControl.controlGrupos) {
    for (auto& seccion : *grupo.secciones)
      for (std::size_t j = 0; j < seccion->size(); ++j) (*seccion)[j] = true;
    grupo.totalDesbloqueos = 99;  // exams open: their buttons are reachable
  }
  CanvasMenu& menu = m.menu();
  Check("main menu");
  menu.ButtonAyuda();
  Check("help");
  menu.ButtonCerrarAyuda();
  menu.ButtonOptions();
  Check("options");
  menu.CallMainMenu();
  menu.ButtonPlay();
  Check("selector");
  for (int g = 0; g < 2; ++g) {
    m.selector().Button_AbrirGrupo(g);
    Check("group " + std::to_string(g));
    m.selector().Button_AbrirGrupo(g);
  }
  menu.CallMainMenu();
  menu.ButtonLogos();
  Check("gallery");
  for (int g = 0; g < 2; ++g) {
    m.logos().ButtonAbrirSeccion_grupo(g);
    Check("gallery page " + std::to_string(g));
    m.logos().ButtonVolver();
  }
  menu.CallMainMenu();
  menu.mainMenu->SetActive(false);
  menu.panelRate->SetActive(true);
  m.rate().Button_Rate_Strellas(4);
  Check("rating");
}

INSTANTIATE_TEST_SUITE_P(Ventanas, MenuLayout,
                         ::testing::Values(Ventana{720, 1280, false}, Ventana{576, 1280, false},
                                           Ventana{960, 1280, false}, Ventana{720, 1280, true},
                                           Ventana{576, 1280, true}, Ventana{960, 1280, true},
                                           // Wider than the portrait layout: pillar-boxed.
                                           Ventana{1280, 800, false}, Ventana{1280, 800, true},
                                           Ventana{1920, 1080, false}, Ventana{1920, 1080, true},
                                           Ventana{844, 390, false}, Ventana{844, 390, true}));

}  // namespace
}  // namespace vexmark::menus_test
