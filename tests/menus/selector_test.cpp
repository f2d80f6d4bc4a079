// The selector's figures, bars, attempt flag, exam locks and states.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "game/content/activar_button_examen.h"
#include "game/content/control_grupo_logos.h"
#include "game/content/selector_menu_game.h"
#include "game/content/valores_seccion_grupo.h"
#include "game/play/game_control.h"
#include "game/shell/canvas_control.h"
#include "game/progress/save_load.h"
#include "game/progress/stored_keys.h"
#include "game/scenes/menu_panel.h"
#include "game/shell/canvas_menu.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

// Drives the menu scene through the fixture and checks what the group selector derives from two
// sources: the catalogue's logo counts and the live save record. The helpers return references
// into that record, so a test changes progress in place without a save or load. The figures are
// read after the selector is entered from the main menu, so record changes come before that step.
// Opening a group then shows its rows, its exam buttons and the flags that decide whether starting
// an exam adds to its stored attempt count.
Grupos& Grupo(int g) { return (*SaveLoad::nivelesGameControl.controlGrupos)[g]; }
std::vector<std::int32_t>& Mejores(int g) { return *Grupo(g).aciertoSeccion; }

// Builds the scene path of one text in an opened group's row, e.g. Fila(0, "buttonExamen",
// "txtAciertos") ends in "grupo0/buttonExamen/txtAciertos".
std::string Fila(int g, const std::string& boton, const std::string& campo) {
  return kGrupos + "grupo" + std::to_string(g) + "/" + boton + "/" + campo;
}

TEST_F(MenusTest, FreshRecordShowsZerosAndCountsTheFirstAttempt) {
  m.Start();
  m.Tap(kMenu + "mainMenu/botones/buttonPlay");
  SelectorMenuGame& sel = m.selector();
  // Three section sizes come first, then the whole group's 16 + 12 + 16 = 44 logos once for each
  // of the two exams.
  EXPECT_EQ(sel.maxGrupo0, (std::vector<int>{16, 12, 16, 44, 44}));
  EXPECT_EQ(sel.valorGrupo0, (std::vector<int>{0, 0, 0, 0, 0}));
  // The bar has one step per logo and one per exam: 44 + 2 = 46 here, and 40 + 2 = 42 for group 1.
  EXPECT_EQ(sel.sldGrupo0->maxValue(), 46.0f);
  EXPECT_EQ(sel.sldGrupo0->value(), 0.0f);
  EXPECT_EQ(sel.sldGrupo1->maxValue(), 42.0f);

  m.Tap(kGrupos + "butonGrupo0");
  EXPECT_EQ(m.TextAt(Fila(0, "buttonSeccion0", "txtAciertos")), "0/16");
  EXPECT_EQ(m.TextAt(Fila(0, "buttonSeccion1", "txtAciertos")), "0/12");
  EXPECT_EQ(m.TextAt(Fila(0, "buttonExamen", "txtAciertos")), "0%");
  EXPECT_EQ(m.TextAt(Fila(0, "buttonExamenMixto", "txtAciertos")), "0%");
  EXPECT_EQ(m.TextAt(Fila(0, "buttonExamen", "txtIntentos")), "<>Intentos 100%: 0");
  EXPECT_EQ(m.TextAt(Fila(0, "buttonExamenMixto", "txtIntentos")), "<>Intentos 100%: 0");
  ASSERT_NE(sel.hayIntentosE, nullptr);
  EXPECT_EQ(*sel.hayIntentosE, (std::vector<bool>{true, true}));

  // Exam -1 uses stored index 0 and exam -2 index 1, so starting -1 must raise only the first
  // counter.
  m.menu().ButtonIniciarGame(-1);
  EXPECT_EQ(keys::ReadInt(*m.store, "intentosExamen0_grupo0"), 1);
  EXPECT_EQ(keys::ReadInt(*m.store, "intentosExamen1_grupo0"), 0);
}

// One record set against one catalogue, with the figures expected from the pair. The record stores
// exam -2 before exam -1, while valor and the flags put exam -1 first, so mejores[4] feeds
// valor[3] and mejores[3] feeds valor[4].
struct CasoCifras {
  const char* nombre;
  std::vector<std::int32_t> logos;    // per section (catalogue)
  std::vector<std::int32_t> mejores;  // record: sections, exam -2, exam -1
  // Sections are plain hit counts; the last two entries of valor are exam percentages, although
  // the same entries of max are logo counts.
  std::vector<int> valor, max;
  float barra, barraMax;
  bool verde;
  // True while the exam is below 100 %, so that a new start still counts as an attempt.
  std::vector<bool> intentos;         // [0] exam -1, [1] exam -2
};

class Cifras : public ::testing::TestWithParam<CasoCifras> {};

// The scene has to be started first, because the catalogue instance and the record are changed
// after it, and both changes must precede ButtonPlay, which leads to the figures being read.
TEST_P(Cifras, FiguresBarAndAttemptFlags) {
  const CasoCifras& c = GetParam();
  Menus m;
  m.Start();
  ControlGrupoLogos::instance->gE[0].totalLogosSeccion = c.logos;
  Mejores(0) = c.mejores;
  m.menu().ButtonPlay();
  SelectorMenuGame& sel = m.selector();
  EXPECT_EQ(sel.valorGrupo0, c.valor);
  EXPECT_EQ(sel.maxGrupo0, c.max);
  EXPECT_EQ(sel.sldGrupo0->value(), c.barra);
  EXPECT_EQ(sel.sldGrupo0->maxValue(), c.barraMax);
  // The comparison yields a bool, so a case with verde false only requires some colour other than
  // opaque green.
  EXPECT_EQ(sel.imgSld0->color == (vx::Color{0, 1, 0, 1}), c.verde);
  sel.Button_AbrirGrupo(0);
  ASSERT_NE(sel.hayIntentosE, nullptr);
  EXPECT_EQ(*sel.hayIntentosE, c.intentos);
  EXPECT_EQ(m.TextAt(Fila(0, "buttonExamen", "txtAciertos")), std::to_string(c.valor[3]) + "%");
  EXPECT_EQ(m.TextAt(Fila(0, "buttonExamenMixto", "txtAciertos")), std::to_string(c.valor[4]) + "%");
}

// Every case has 10 + 12 + 8 = 30 logos, hence a bar maximum of 32. Hits of 3 + 0 + 8 fill 11
// steps. 29 of 30 is 96.67 %, cut to 96, and an exam below 100 % adds nothing to the bar. A full
// exam adds exactly one step and clears its own flag. Only 30 + 2 = 32 turns the bar green.
INSTANTIATE_TEST_SUITE_P(
    Menus, Cifras,
    ::testing::Values(
        CasoCifras{"ThreeSections", {10, 12, 8}, {3, 0, 8, 0, 0}, {3, 0, 8, 0, 0}, {10, 12, 8, 30, 30}, 11, 32, false,
                   {true, true}},
        CasoCifras{"ExamOneAt96Truncated", {10, 12, 8}, {0, 0, 0, 0, 29}, {0, 0, 0, 96, 0}, {10, 12, 8, 30, 30}, 0, 32,
                   false, {true, true}},
        CasoCifras{"ExamTwoPassedGainsOne", {10, 12, 8}, {0, 0, 0, 30, 0}, {0, 0, 0, 0, 100}, {10, 12, 8, 30, 30}, 1,
                   32, false, {true, false}},
        CasoCifras{"AllPerfectTurnsGreen", {10, 12, 8}, {10, 12, 8, 30, 30}, {10, 12, 8, 100, 100},
                   {10, 12, 8, 30, 30}, 32, 32, true, {false, false}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Tries each group one unlock short of its threshold and exactly at it, so a comparison that is
// off by one fails on either side.
TEST_F(MenusTest, ExamsOpenAtMaxActivarUnlockedLogos) {
  m.Start();
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    ActivarButtonExamen& lock = *m.Find(kGrupos + "grupo" + std::to_string(g))->GetComponent<ActivarButtonExamen>();
    EXPECT_EQ(lock.maxActivar, kMaxActivar[g]);
    for (int desbloqueos : {lock.maxActivar - 1, lock.maxActivar}) {
      Grupo(g).totalDesbloqueos = desbloqueos;
      // Going back to the main menu and in again makes the selector take up the unlock count just
      // written to the record.
      m.menu().CallMainMenu();
      m.menu().ButtonPlay();
      m.selector().Button_AbrirGrupo(g);
      const bool abierto = desbloqueos >= lock.maxActivar;
      for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(lock.btExamem[e]->interactable, abierto);
        EXPECT_EQ(lock.imgCerrado[e]->enabled(), !abierto);
      }
      // A real tap also proves that a closed exam cannot be reached by touch, beyond its
      // interactable flag.
      vx::TapResult tap = m.driver().Tap(kGrupos + "grupo" + std::to_string(g) + "/buttonExamen");
      EXPECT_EQ(tap.ok, abierto) << tap.problem;
      if (tap.ok) {
        m.driver().Step(1);
        EXPECT_TRUE(m.IsShown("Canvas/game"));
        // Leaves the game again so that the next group starts from the menu.
        m.canvas().ButtonMainMenu();
        m.driver().Step(1);
      }
    }
  }
}

// Group 0 is opened while group 1 is still open, so the first panel must close without a tap on
// its own button. An open group also hides the other group's button, and closing brings the
// selector back.
TEST_F(MenusTest, OpeningAnotherGroupSwapsPanelsAndButtons) {
  m.Start();
  m.menu().ButtonPlay();
  SelectorMenuGame& sel = m.selector();
  sel.Button_AbrirGrupo(1);
  EXPECT_FALSE(sel.panelSelector->enabled());
  EXPECT_FALSE(sel.scrollGrupos->enabled());
  sel.Button_AbrirGrupo(0);
  EXPECT_EQ(sel.idGrupoSelect, 0);
  EXPECT_FALSE(m.IsShown(kGrupos + "grupo1"));
  EXPECT_TRUE(m.IsShown(kGrupos + "grupo0"));
  EXPECT_TRUE(m.IsShown(kGrupos + "butonGrupo0"));
  EXPECT_FALSE(m.IsShown(kGrupos + "butonGrupo1"));
  sel.Button_AbrirGrupo(0);  // the same button again closes it
  EXPECT_EQ(sel.idGrupoSelect, -1);
  EXPECT_TRUE(m.IsShown(kGrupos + "butonGrupo1"));
  EXPECT_TRUE(sel.panelSelector->enabled());
}

// Returning from a game must not leave the played group open: no group is selected and both group
// buttons are offered.
TEST_F(MenusTest, SelectorAfterAGameIsInItsFullClosedState) {
  m.Start();
  m.PlayAndReturn(1, 0);
  m.Tap(kMenu + "mainMenu/botones/buttonPlay");
  SelectorMenuGame& sel = m.selector();
  EXPECT_EQ(sel.idGrupoSelect, -1);
  EXPECT_TRUE(sel.panelSelector->enabled());
  EXPECT_TRUE(sel.scrollGrupos->enabled());
  EXPECT_FALSE(m.IsShown(kGrupos + "grupo1"));
  EXPECT_TRUE(m.IsShown(kGrupos + "butonGrupo0"));
  EXPECT_TRUE(m.IsShown(kGrupos + "butonGrupo1"));
}

TEST_F(MenusTest, ExamPassedAtFullNoLongerCountsAttempts) {
  m.Start();
  // Index 3 is exam -2 in the record's order, and 40 of 40 makes it 100 %.
  Mejores(1)[3] = 40;  // exam -2 of group 1, all 40 logos
  // A stored 5 tells an untouched counter from one that was reset or raised.
  keys::WriteInt(*m.store, "intentosExamen1_grupo1", 5);
  m.menu().ButtonPlay();
  m.selector().Button_AbrirGrupo(1);
  EXPECT_EQ(m.TextAt(Fila(1, "buttonExamenMixto", "txtIntentos")), "<>Intentos 100%: 5");
  m.menu().ButtonIniciarGame(-2);
  EXPECT_EQ(keys::ReadInt(*m.store, "intentosExamen1_grupo1"), 5);
  EXPECT_FALSE(m.gc().sumarIntentoExamen);
}

}  // namespace
}  // namespace vexmark::menus_test
