// The rating prompt: stars, send, later, the store page and the stored flag.
#include "engine/ui/image.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "game/shell/canvas_menu.h"
#include "game/shell/rating.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

const std::string kRate = "Canvas/menu/panelRate/tarjeta/";

// Opens every test with the rating card already up. The main menu is hidden by hand, as this is a
// first launch, on which an exam would not bring the card.
class RateTest : public MenusTest {
protected:
  void SetUp() override {
    m.Start();
    m.menu().mainMenu->SetActive(false);
    m.menu().panelRate->SetActive(true);
    m.driver().Step(1);
  }
  // Counts the lit stars, wherever they stand.
  int Llenas() {
    int n = 0;
    for (vx::Image* s : m.rate().imgBts) n += s->sprite == m.rate().img_Stars[1] ? 1 : 0;
    return n;
  }
  // True when exactly the first n stars are lit. For n = 3, indices 0 to 2 must be lit and 3 and 4
  // dark, so three lit stars in other places fail.
  bool Prefijo(int n) {
    for (int k = 0; k < 5; ++k)
      if ((m.rate().imgBts[k]->sprite == m.rate().img_Stars[1]) != (k < n)) return false;
    return true;
  }
};

TEST_F(RateTest, ThreeStarsSendReportsOpensNothingAndStoresRated) {
  EXPECT_FALSE(m.IsShown(kRate + "btEnviar"));
  m.Tap(kRate + "buttonStar3");
  EXPECT_TRUE(Prefijo(3));
  EXPECT_TRUE(m.IsShown(kRate + "btEnviar"));
  m.Tap(kRate + "btEnviar");
  EXPECT_EQ(m.Stars(), std::vector<int>{3});
  EXPECT_TRUE(m.opener.Opened().empty());
  EXPECT_EQ(keys::ReadInt(*m.store, "rated"), 1);
  EXPECT_TRUE(StaticValues::isRated);
  EXPECT_FALSE(m.IsShown("Canvas/menu/panelRate"));
  EXPECT_TRUE(m.IsShown("Canvas/menu/mainMenu"));
}

TEST_F(RateTest, FiveThenTwoSendsTwo) {
  m.Tap(kRate + "buttonStar5");
  EXPECT_EQ(Llenas(), 5);
  // A lower choice has to darken stars 3 to 5 again, and the value sent is the last one chosen.
  m.Tap(kRate + "buttonStar2");
  EXPECT_TRUE(Prefijo(2));
  m.Tap(kRate + "btEnviar");
  EXPECT_EQ(m.Stars(), std::vector<int>{2});
}

TEST_F(RateTest, FourOrFiveOpensTheStorePageOnce) {
  std::size_t antes = 0;
  for (int stars : {4, 5}) {
    // The methods are called directly because sending closes the card, so its buttons could not be
    // tapped for the second value.
    m.rate().Button_Rate_Strellas(stars);
    m.rate().ButtonEnviar();
    std::vector<std::string> abiertas = m.opener.Opened();
    // The opener keeps its whole list, so it must hold 1 entry after four stars and 2 after five.
    ASSERT_EQ(abiertas.size(), antes + 1) << stars;
    EXPECT_EQ(abiertas.back(), "https://store.test/apps/details?id=org.vexmark.game");
    antes = abiertas.size();
  }
}

TEST_F(RateTest, LaterReportsMinusOneAndStoresNothing) {
  m.Tap(kRate + "buttonStar4");
  m.Tap(kRate + "buttonMasTarde");
  EXPECT_EQ(m.Stars(), std::vector<int>{-1});
  // Either a missing key or a stored 0 passes; only a stored 1 would mean rated.
  EXPECT_FALSE(keys::HasKey(*m.store, "rated") && keys::ReadInt(*m.store, "rated") == 1);
  EXPECT_FALSE(StaticValues::isRated);
  EXPECT_TRUE(m.opener.Opened().empty());
  EXPECT_TRUE(m.IsShown("Canvas/menu/mainMenu"));

  // Shown again: no star, no send button; the value chosen stays.
  m.menu().mainMenu->SetActive(false);
  m.menu().panelRate->SetActive(true);
  EXPECT_EQ(Llenas(), 0);
  EXPECT_FALSE(m.IsShown(kRate + "btEnviar"));
  // The stars are dark again, yet the 4 chosen before is still held.
  EXPECT_EQ(m.rate().valorRate, 4);
}

TEST_F(RateTest, SentRatingEndsThePromptForGood) {
  m.rate().Button_Rate_Strellas(1);
  m.rate().ButtonEnviar();
  m.Start();  // a later launch reads "rated"
  EXPECT_TRUE(StaticValues::isRated);
  // An exam on a later launch would normally bring the card, so its absence comes from the stored
  // flag.
  m.PlayAndReturn(0, -1);
  EXPECT_TRUE(m.IsShown("Canvas/menu/mainMenu"));
  EXPECT_FALSE(m.IsShown("Canvas/menu/panelRate"));
}

}  // namespace
}  // namespace vexmark::menus_test
