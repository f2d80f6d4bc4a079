// The options panel's toggles and the first-run and later-start preferences.
#include "engine/ui/image.h"
#include "game/language/idioma_script.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "game/shell/canvas_menu.h"
#include "game/sound/music_manager.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

const std::string kOpciones = "Canvas/menu/optionsMenu/tarjeta/";
const std::string kJugar = "Canvas/menu/mainMenu/botones/buttonPlay/label";

// A system language and whether the game should come up in English on its first launch with it.
struct PrimerArranque {
  const char* idioma;
  bool ingles;
};

class FirstRun : public ::testing::TestWithParam<PrimerArranque> {};

// The new Menus has an empty store, which makes this Start a first run.
TEST_P(FirstRun, LanguageFromTheSystemAndTheFirstValuesStored) {
  Menus m;
  m.Start(GetParam().idioma);
  EXPECT_EQ(StaticValues::isUK, GetParam().ingles);
  EXPECT_EQ(keys::ReadInt(*m.store, "IdiomaUK"), GetParam().ingles ? 1 : 0);
  EXPECT_EQ(m.TextAt(kJugar), GetParam().ingles ? "Play" : "Jugar");
  EXPECT_EQ(m.idioma().imgIdioma->sprite, GetParam().ingles ? m.idioma().englishFlag : m.idioma().spainFlag);
  // Presence is checked apart from the value, because the 0 has to be written and not merely read
  // as a default.
  ASSERT_TRUE(keys::HasKey(*m.store, "rated"));
  EXPECT_EQ(keys::ReadInt(*m.store, "rated"), 0);
  for (const char* k : {"intentosExamen0_grupo0", "intentosExamen1_grupo0", "intentosExamen0_grupo1",
                        "intentosExamen1_grupo1"}) {
    ASSERT_TRUE(keys::HasKey(*m.store, k)) << k;
    EXPECT_EQ(keys::ReadInt(*m.store, k), 0) << k;
  }
  // The sound manager starts after the first-run step: a fresh install has sound.
  EXPECT_EQ(keys::ReadInt(*m.store, "MusicaFondo"), 1);
  EXPECT_TRUE(MusicManager::instance->hayMusic);
}

// Only Spanish itself starts the game in Spanish; Catalan and Basque get English like any other
// language here.
INSTANTIATE_TEST_SUITE_P(Menus, FirstRun,
                         ::testing::Values(PrimerArranque{"Spanish", false}, PrimerArranque{"Catalan", true},
                                           PrimerArranque{"Basque", true}, PrimerArranque{"English", true}),
                         [](const auto& info) { return std::string(info.param.idioma); });

TEST_F(MenusTest, LaterStartsIgnoreTheSystemLanguage) {
  // The stored value decides over the system language. Only 1 means English: 2 gives Spanish just
  // as 0 does, so the key is not a plain zero or non-zero flag.
  for (int stored : {0, 2}) {
    keys::WriteInt(*m.store, "IdiomaUK", stored);
    m.Start("English");
    EXPECT_FALSE(StaticValues::isUK) << stored;
    EXPECT_EQ(m.TextAt(kJugar), "Jugar");
  }
  keys::WriteInt(*m.store, "IdiomaUK", 1);
  m.Start("Spanish");
  EXPECT_TRUE(StaticValues::isUK);
}

TEST_F(MenusTest, LanguageButtonSwitchesAndStoresAtOnce) {
  m.Start("Spanish");
  m.Tap("Canvas/menu/mainMenu/botones/buttonOptions");
  // Opening the options played a click, which must not count against the toggles.
  m.clicks = 0;
  m.Tap(kOpciones + "filaIdioma/buttonIdioma");
  EXPECT_EQ(m.TextAt(kOpciones + "txtTitulo"), "Options");
  EXPECT_EQ(m.TextAt(kOpciones + "filaIdioma/buttonIdioma/label"), "English");
  // The key is read while the launch is still running, so the switch may not wait for shutdown to
  // store it.
  EXPECT_EQ(keys::ReadInt(*m.store, "IdiomaUK"), 1);
  EXPECT_EQ(m.idioma().imgIdioma->sprite, m.idioma().englishFlag);
  m.Tap(kOpciones + "filaIdioma/buttonIdioma");
  EXPECT_EQ(m.TextAt(kOpciones + "txtTitulo"), "Opciones");
  EXPECT_EQ(keys::ReadInt(*m.store, "IdiomaUK"), 0);
  EXPECT_EQ(m.clicks, 0) << "the toggles play no click";
}

TEST_F(MenusTest, SoundButtonSilencesEverythingAndStoresAtOnce) {
  m.Start();
  m.menu().ButtonOptions();
  m.Tap(kOpciones + "filaSonido/buttonSonido");
  EXPECT_FALSE(MusicManager::instance->hayMusic);
  EXPECT_EQ(keys::ReadInt(*m.store, "MusicaFondo"), 0);
  EXPECT_EQ(m.idioma().imgMusica->sprite, m.idioma().sonidoOFF);
  m.clicks = 0;
  m.Back();
  // The same back step plays a click when sound is on; here the count stays at 0.
  EXPECT_EQ(m.clicks, 0) << "the back click is silent now";
  m.menu().ButtonOptions();
  m.Tap(kOpciones + "filaSonido/buttonSonido");
  EXPECT_TRUE(MusicManager::instance->hayMusic);
  EXPECT_EQ(keys::ReadInt(*m.store, "MusicaFondo"), 1);
  EXPECT_EQ(m.idioma().imgMusica->sprite, m.idioma().sonidoON);
}

TEST_F(MenusTest, AMissingSoundKeyMeansOffAtTheNextStart) {
  m.Start();
  // The first launch stored 1. With the key gone, the next start reads sound as off, whereas a
  // first run, which also begins without the key, ends with sound on.
  m.store->DeleteKey("MusicaFondo");
  m.Start();
  EXPECT_FALSE(MusicManager::instance->hayMusic);
  EXPECT_EQ(m.idioma().imgMusica->sprite, m.idioma().sonidoOFF);
}

}  // namespace
}  // namespace vexmark::menus_test
