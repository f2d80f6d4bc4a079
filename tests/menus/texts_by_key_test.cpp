// Every text box the scene binds names a key that the shipped text table has,
// in the language the game starts in and after a switch; a key missing from
// the table is a start-up error here.
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/language/idioma_script.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

TEST_F(MenusTest, EveryBoundKeyIsInTheShippedTextTable) {
  m.Start("Spanish");
  auto* language = m.Find("Canvas")->GetComponent<IdiomaScript>();
  ASSERT_NE(language, nullptr);
  EXPECT_GT(language->boxesByKey.size(), 50u);
  EXPECT_TRUE(language->missingKeys().empty()) << "first missing key: " << language->missingKeys().front();
  for (const auto& [key, box] : language->boxesByKey) EXPECT_FALSE(box->text.empty()) << key;
  language->UpdateIdiomaInOptions();
  for (const auto& [key, box] : language->boxesByKey) EXPECT_FALSE(box->text.empty()) << key << " in English";
}

// Boxes that the language component does not fill itself (the reduced-motion
// row) follow its "changed" event: they show the new language at the switch
// itself, before any further frame, and find their entries by key.
TEST_F(MenusTest, BoxesOutsideTheListFollowALanguageSwitchAtOnce) {
  m.Start("English");
  m.Tap(kMenu + "mainMenu/botones/buttonOptions");
  const std::string row = kMenu + "optionsMenu/tarjeta/filaMovimiento/";
  ASSERT_EQ(m.TextAt(row + "label"), "Reduced motion");
  ASSERT_EQ(m.TextAt(row + "buttonMovimiento/label"), "Off");
  m.idioma().UpdateIdiomaInOptions();
  EXPECT_EQ(m.TextAt(row + "label"), "Movimiento reducido");
  EXPECT_EQ(m.TextAt(row + "buttonMovimiento/label"), "No");
  m.idioma().UpdateIdiomaInOptions();
  EXPECT_EQ(m.TextAt(row + "label"), "Reduced motion");
  EXPECT_TRUE(m.idioma().missingKeys().empty()) << "first missing key: " << m.idioma().missingKeys().front();
}

}  // namespace
}  // namespace vexmark::menus_test
