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
  m.Arrancar("Spanish");
  auto* language = m.Find("Canvas")->GetComponent<IdiomaScript>();
  ASSERT_NE(language, nullptr);
  EXPECT_GT(language->boxesByKey.size(), 50u);
  EXPECT_TRUE(language->missingKeys().empty()) << "first missing key: " << language->missingKeys().front();
  for (const auto& [key, box] : language->boxesByKey) EXPECT_FALSE(box->text.empty()) << key;
  language->UpdateIdiomaInOptions();
  for (const auto& [key, box] : language->boxesByKey) EXPECT_FALSE(box->text.empty()) << key << " in English";
}

}  // namespace
}  // namespace vexmark::menus_test
