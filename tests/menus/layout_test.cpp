// Every menu screen at the reference window, a narrow (9:20) and a wide (3:4)
// one, in both languages: texts fit, tap targets are large enough and no two
// reachable buttons overlap. The gallery is checked with every logo won, so
// that every name is drawn.
#include "engine/core/game_object.h"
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
    for (const std::string& p : pruebas::CheckLayout(m.driver().engine(), v.w, v.h))
      ADD_FAILURE() << v.w << "x" << v.h << (v.uk ? " English" : " Spanish") << ", " << screen << ": " << p;
  }
};

TEST_P(MenuLayout, EveryMenuScreen) {
  const Ventana v = GetParam();
  keys::WriteFlag(*m.store, keys::kIdiomaUK, v.uk);
  m.Arrancar("Spanish", v.w, v.h);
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
                                           Ventana{576, 1280, true}, Ventana{960, 1280, true}));

}  // namespace
}  // namespace vexmark::menus_test
