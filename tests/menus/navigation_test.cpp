// The main menu's navigation: start-up, every row of the back-key table, the
// rating prompt rule and which openings click.
#include <functional>

#include "engine/ui/text.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/language/idioma_script.h"
#include "game/content/logos_menu_control.h"
#include "game/content/selector_menu_game.h"
#include "game/play/game_control.h"
#include "game/shell/canvas_menu.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

// In these tests image 0 goes with the main menu and image 1 with a panel still open off it, such
// as the selector or the options.
bool BackImage(Menus& m, int i) { return m.menu().imgBtVolver->sprite == m.menu().imgbuttonVolver[i]; }

TEST_F(MenusTest, StartUpShowsTheMainMenuAlone) {
  m.Start();
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
  for (const char* p : {"optionsMenu", "selectorMenu", "logoMenu", "panelTutorial", "panelRate"})
    EXPECT_FALSE(m.IsShown(kMenu + p)) << p;
  EXPECT_FALSE(m.IsShown("Canvas/game"));
  EXPECT_TRUE(BackImage(m, 0));
  // No section has been started yet; after a game this holds the section last played.
  EXPECT_EQ(m.menu().seccionPlay, 0);
  // The footer shows the last entry of the notice's own text resource.
  m.driver().Step(1);
  const vx::Text* aviso = m.Find(kMenu + "mainMenu/txtAviso")->GetComponent<vx::Text>();
  EXPECT_NE(aviso->text.find("Invented brands"), std::string::npos) << aviso->text;
}

// One row of the table: how to reach a state, and what one back step from it must do. The paths
// are relative to kMenu.
struct FilaVolver {
  const char* nombre;
  std::function<void(Menus&)> abrir;
  bool sale;                    // the app quits
  const char* visible;          // shown after the back key
  const char* oculto;           // hidden after it (or null)
  int imagen;                   // back button image after it
  bool cubierto = false;        // a modal card covers the on-screen button
};

class BackKeyTable : public ::testing::TestWithParam<FilaVolver> {};

// Each row runs twice, once with the key and once with the on-screen button, and each pass has its
// own Menus, so nothing stored by the first reaches the second.
TEST_P(BackKeyTable, BackKeyAndOnScreenButtonDoWhatTheTableSays) {
  for (bool boton : {false, true}) {
    Menus m;
    m.Start();
    GetParam().abrir(m);
    m.driver().Step(1);
    // The driver's own Tap is called here because Menus::Tap would report the refused tap as a
    // failure.
    if (boton && GetParam().cubierto) {
      // The modal card owns the screen: its backdrop keeps the tap.
      EXPECT_FALSE(m.driver().Tap(kMenu + "buttonVolver").ok);
      continue;
    }
    if (boton) {
      m.Tap(kMenu + "buttonVolver");
    } else {
      m.Back();
    }
    SCOPED_TRACE(boton ? "on-screen button" : "back key");
    EXPECT_EQ(m.driver().engine().quitRequested(), GetParam().sale);
    // A row that quits has a null visible path, which must not reach the string concatenation
    // below.
    if (GetParam().sale) continue;
    EXPECT_TRUE(m.IsShown(kMenu + GetParam().visible));
    if (GetParam().oculto != nullptr) {
      EXPECT_FALSE(m.IsShown(kMenu + GetParam().oculto));
    }
    EXPECT_TRUE(BackImage(m, GetParam().imagen));
  }
}

// The rows go from the main menu outwards. Two of them show the levels of the selector: with group
// 1 open, back hides grupo1, shows the group buttons again and leaves image 1; with no group open,
// back returns to the main menu and image 0. The name of each row becomes part of the test name,
// so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Menus, BackKeyTable,
    ::testing::Values(
        FilaVolver{"MainMenu", [](Menus&) {}, true, nullptr, nullptr, 0},
        // Back closes the help panel, and the main menu stays.
        FilaVolver{"HelpOverMainMenu", [](Menus& m) { m.menu().ButtonAyuda(); }, false, "mainMenu", "panelTutorial", 0,
                   true},
        FilaVolver{"Options", [](Menus& m) { m.menu().ButtonOptions(); }, false, "mainMenu", "optionsMenu", 0},
        FilaVolver{"SelectorClosed", [](Menus& m) { m.menu().ButtonPlay(); }, false, "mainMenu", "selectorMenu", 0},
        FilaVolver{"SelectorGroupOpen",
                   [](Menus& m) {
                     m.menu().ButtonPlay();
                     m.selector().Button_AbrirGrupo(1);
                   },
                   false, "selectorMenu/scrollGrupos/grupos/butonGrupo0", "selectorMenu/scrollGrupos/grupos/grupo1", 1},
        FilaVolver{"GalleryList", [](Menus& m) { m.menu().ButtonLogos(); }, false, "mainMenu", "logoMenu", 0},
        FilaVolver{"GalleryPage",
                   [](Menus& m) {
                     m.menu().ButtonLogos();
                     m.logos().ButtonAbrirSeccion_grupo(0);
                   },
                   false, "logoMenu/bt_Grupos", "logoMenu/seccion0", 1},
        FilaVolver{"RatingPrompt",
                   [](Menus& m) {
                     // The card is put up by hand, since the game itself shows it only on
                     // returning from an exam on a later launch.
                     m.menu().mainMenu->SetActive(false);
                     m.menu().panelRate->SetActive(true);
                   },
                   // Back on the rating card is "later": the card goes, the main menu comes.
                   false, "mainMenu", "panelRate", 0, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MenusTest, OnlyTheMainMenuItselfQuitsOnBack) {
  // From the help panel and from the rating card it takes a second back key,
  // on the bare main menu, to leave the game.
  for (bool rating : {false, true}) {
    SCOPED_TRACE(rating ? "rating card" : "help panel");
    // This hides the fixture's own m, which is never started here. Building it also takes over the
    // global click observer, analytics service and data path, so only the local object is of use
    // inside the loop.
    Menus m;
    m.Start();
    if (rating) {
      m.menu().mainMenu->SetActive(false);
      m.menu().panelRate->SetActive(true);
    } else {
      m.menu().ButtonAyuda();
    }
    m.driver().Step(1);
    m.Back();
    EXPECT_FALSE(m.driver().engine().quitRequested());
    EXPECT_FALSE(m.IsShown(kMenu + "panelRate"));
    EXPECT_FALSE(m.IsShown(kMenu + "panelTutorial"));
    EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
    // The first back only closed the card or panel; this one meets the bare main menu and quits.
    m.Back();
    EXPECT_TRUE(m.driver().engine().quitRequested());
  }
}

TEST_F(MenusTest, WhereTheGameCannotQuitBackNeverEndsItAndNoPowerButtonIsShown) {
  // A page: back on the help panel closes it, back on the bare main menu does
  // nothing, however often; the corner button shows only off the main menu.
  Menus m;
  // Start copies this into the engine's configuration, so setting it later would not affect the
  // running launch.
  m.canQuit = false;
  m.Start();
  const std::string volver = kMenu + "buttonVolver";
  EXPECT_FALSE(m.IsShown(volver));
  m.menu().ButtonAyuda();
  m.driver().Step(1);
  m.Back();
  EXPECT_FALSE(m.IsShown(kMenu + "panelTutorial"));
  // Several presses show that the key stays without effect, not just that the first one is
  // swallowed.
  for (int i = 0; i < 3; ++i) m.Back();
  EXPECT_FALSE(m.driver().engine().quitRequested());
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
  // Leaving the main menu brings the corner button out, and tapping it leads back to where it is
  // hidden again.
  m.Tap(kMenu + "mainMenu/botones/buttonPlay");
  EXPECT_TRUE(m.IsShown(volver));
  m.Tap(volver);
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
  EXPECT_FALSE(m.IsShown(volver));
  EXPECT_FALSE(m.driver().engine().quitRequested());
}

TEST_F(MenusTest, SelectorGroupOpenNeedsTwoBackKeysToLeave) {
  m.Start();
  m.Tap(kMenu + "mainMenu/botones/buttonPlay");
  m.Tap(kGrupos + "butonGrupo1");
  // Drops whatever the two opening taps played, so that the count below belongs to the back key
  // alone.
  m.clicks = 0;
  m.Back();
  EXPECT_EQ(m.clicks, 2) << "the back click and the group's closing click";
  // The value -1 means that no group is open, while the selector itself stays up for the second
  // back.
  EXPECT_EQ(m.selector().idGrupoSelect, -1);
  EXPECT_TRUE(m.IsShown(kMenu + "selectorMenu"));
  m.Back();
  EXPECT_FALSE(m.IsShown(kMenu + "selectorMenu"));
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
}

TEST_F(MenusTest, RatingPromptFollowsAnExamOnALaunchWithALoadedRecord) {
  m.Start();  // the launch that creates the record
  m.PlayAndReturn(0, -1);
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu")) << "never on the launch that created the record";
  EXPECT_FALSE(m.IsShown(kMenu + "panelRate"));

  // The folder and store outlive the restart, so this launch finds the record that the first one
  // made.
  m.Start();  // a later launch: the record is loaded
  m.PlayAndReturn(0, -1);
  // The section survives the return to the menu, and a negative one marks an exam, which is what
  // brings the card up.
  EXPECT_EQ(m.menu().seccionPlay, -1);
  EXPECT_TRUE(m.IsShown(kMenu + "panelRate"));
  EXPECT_FALSE(m.IsShown(kMenu + "mainMenu"));
  m.Tap(kMenu + "panelRate/tarjeta/buttonMasTarde");
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
  EXPECT_FALSE(m.IsShown(kMenu + "panelRate"));

  // The other exam, in the other group, prompts as well: choosing later did not mark the game as
  // rated.
  m.PlayAndReturn(1, -2);
  EXPECT_TRUE(m.IsShown(kMenu + "panelRate")) << "every return after an exam, until rated";
  m.menu().ButtonMasTarde();
  // Section 2 is an ordinary section, so the same launch returns straight to the main menu.
  m.PlayAndReturn(0, 2);
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
  EXPECT_FALSE(m.IsShown(kMenu + "panelRate"));
}

// The count runs on through the whole test: 0 after the gallery, 0 after the selector, 1 after the
// options and 2 after the help. The CallMainMenu calls between them must therefore add no click of
// their own.
TEST_F(MenusTest, OnlyOptionsAndHelpClickWhenOpened) {
  m.Start();
  m.Tap(kMenu + "mainMenu/botones/buttonLogos");
  EXPECT_EQ(m.clicks, 0);
  m.menu().CallMainMenu();
  m.Tap(kMenu + "mainMenu/botones/buttonPlay");
  EXPECT_EQ(m.clicks, 0);
  m.menu().CallMainMenu();
  m.Tap(kMenu + "mainMenu/botones/buttonOptions");
  EXPECT_EQ(m.clicks, 1);
  m.menu().CallMainMenu();
  m.Tap(kMenu + "mainMenu/botones/buttonAyuda");
  EXPECT_EQ(m.clicks, 2);
  EXPECT_TRUE(m.IsShown(kMenu + "panelTutorial"));
  m.Tap(kMenu + "panelTutorial/tarjeta/buttonCerrarAyuda");
  EXPECT_FALSE(m.IsShown(kMenu + "panelTutorial"));
}

TEST_F(MenusTest, BackKeyClosesTheConsentPanelBeforeTheOptionsUnderIt) {
  const std::string consent = "Canvas/GdprPanel/panelGDPR";
  m.Start();
  m.Tap(kMenu + "mainMenu/botones/buttonOptions");
  m.Tap(kMenu + "optionsMenu/tarjeta/buttonPrivacidad");
  ASSERT_TRUE(m.IsShown(consent));
  m.clicks = 0;
  m.Back();
  EXPECT_FALSE(m.IsShown(consent));
  EXPECT_TRUE(m.IsShown(kMenu + "optionsMenu")) << "the consent panel is the inner level of the options";
  EXPECT_FALSE(m.IsShown(kMenu + "mainMenu"));
  // The options are still open, so the button keeps the image for a panel off the main menu.
  EXPECT_TRUE(BackImage(m, 1));
  // Closing the consent panel plays one click, unlike closing a selector group, which plays two.
  EXPECT_EQ(m.clicks, 1);
  // Closed by the back key, it opens again with the next tap.
  m.Tap(kMenu + "optionsMenu/tarjeta/buttonPrivacidad");
  EXPECT_TRUE(m.IsShown(consent));
  // One back for each level: the first closes the consent panel, the second the options.
  m.Back();
  m.Back();
  EXPECT_FALSE(m.IsShown(kMenu + "optionsMenu"));
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
  EXPECT_FALSE(m.driver().engine().quitRequested());
}

TEST_F(MenusTest, HelpTopicsShowTheirHeadingApartAndFollowTheLanguage) {
  const std::string ayuda = kMenu + "panelTutorial/tarjeta/scrollAyuda/content/";
  m.Start();
  m.Tap(kMenu + "mainMenu/botones/buttonAyuda");
  EXPECT_EQ(m.TextAt(ayuda + "tituloAyuda0"), "Cada turno");
  // Calling rfind with position 0 tests for a prefix: it gives 0 only when the text begins with
  // these words, so the rest of the paragraph may change freely.
  EXPECT_EQ(m.TextAt(ayuda + "txtAyuda0_0").rfind("Verás cuatro botones", 0), 0u) << m.TextAt(ayuda + "txtAyuda0_0");
  EXPECT_EQ(m.TextAt(ayuda + "txtAyuda0_1").rfind("Toca el auténtico", 0), 0u) << m.TextAt(ayuda + "txtAyuda0_1");
  EXPECT_FALSE(m.IsShown(ayuda + "txtAyuda0_2")) << "a paragraph slot with nothing to show leaves no gap";
  EXPECT_FALSE(m.IsShown(ayuda + "fuenteAyuda0")) << "the entry's own box is not drawn";
  // Start used Spanish by default, so this switch leads to English while the help panel stays
  // open.
  m.idioma().UpdateIdiomaInOptions();
  m.driver().Step(1);
  EXPECT_EQ(m.TextAt(ayuda + "tituloAyuda0"), "Each turn");
  EXPECT_EQ(m.TextAt(ayuda + "txtAyuda0_1").rfind("Tap the genuine one", 0), 0u) << m.TextAt(ayuda + "txtAyuda0_1");
}

TEST_F(MenusTest, SectionButtonStartsTheGameOnTheOpenGroup) {
  m.Start();
  m.Tap(kMenu + "mainMenu/botones/buttonPlay");
  m.Tap(kGrupos + "butonGrupo1");
  // The group and section in this path must come out as idGrupo 1 and seccion 2 below.
  m.Tap(kGrupos + "grupo1/buttonSeccion2");
  EXPECT_TRUE(m.IsShown("Canvas/game"));
  EXPECT_FALSE(m.IsShown("Canvas/menu"));
  EXPECT_EQ(m.gc().idGrupo, 1);
  EXPECT_EQ(m.gc().seccion, 2);
  EXPECT_EQ(m.menu().seccionPlay, 2);
  // The back key belongs to the game panel now.
  m.Back();
  // With the menu hidden, its rule that back on the main menu quits must not apply.
  EXPECT_FALSE(m.driver().engine().quitRequested());
}

}  // namespace
}  // namespace vexmark::menus_test
