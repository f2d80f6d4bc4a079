// The menus played with keys: in every panel the focus ring walks the
// buttons a tap could reach in reading order, Return presses the one it is
// on and the back key keeps its meaning.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/media/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/rect_transform.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

std::vector<std::string> Walk(Menus& m) {
  std::vector<std::string> seen;
  if (!m.ui().focusRing().visible()) m.driver().PressKey(vx::Key::Tab);
  for (int i = 0; i < 40; ++i) {
    const vx::Button* f = m.ui().focusRing().focused();
    if (f == nullptr || (!seen.empty() && f->gameObject()->path() == seen.front())) break;
    seen.push_back(f->gameObject()->path());
    m.driver().PressKey(vx::Key::Tab);
  }
  return seen;
}

std::vector<std::string> Reachable() {
  std::vector<std::string> out;
  for (vx::Button* b : vx::FocusOrder(vx::Screen::width(), vx::Screen::height()))
    out.push_back(b->gameObject()->path());
  return out;
}

TEST_F(MenusTest, TheRingWalksEveryMenuPanelInReadingOrder) {
  const struct {
    const char* name;
    std::function<void(Menus&)> open;
  } panels[] = {
      {"main menu", [](Menus&) {}},
      {"options", [](Menus& m) { m.Tap(kMenu + "mainMenu/botones/buttonOptions"); }},
      {"help", [](Menus& m) { m.Tap(kMenu + "mainMenu/botones/buttonAyuda"); }},
      {"selector", [](Menus& m) { m.Tap(kMenu + "mainMenu/botones/buttonPlay"); }},
      {"gallery", [](Menus& m) { m.Tap(kMenu + "mainMenu/botones/buttonLogos"); }},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
    Menus m;
    m.Start("English");
    p.open(m);
    m.driver().Advance(1.5);  // past the panel's entrance
    const std::vector<std::string> walk = Walk(m);
    EXPECT_FALSE(walk.empty());
    EXPECT_EQ(walk, Reachable());
    // The title's hidden developer switch takes taps but is no stop for the ring.
    for (const std::string& p : walk) EXPECT_EQ(p.find("txtTitulo"), std::string::npos) << p;
  }
}

TEST_F(MenusTest, ReturnPressesTheFocusedButtonAndBackKeepsItsMeaning) {
  m.Start("English");
  m.driver().Advance(1.0);
  const std::vector<std::string> walk = Walk(m);
  // The main menu's column, top to bottom, after the back button in the corner.
  std::vector<std::string> column;
  for (const std::string& p : walk)
    if (p.find("mainMenu/botones/") != std::string::npos) column.push_back(p.substr(p.rfind('/') + 1));
  EXPECT_EQ(column, (std::vector<std::string>{"buttonPlay", "buttonLogos", "buttonOptions", "buttonAyuda"}));

  while (m.ui().focusRing().focused()->gameObject()->name() != "buttonOptions") m.driver().PressKey(vx::Key::Down);
  m.driver().PressKey(vx::Key::Return);
  m.driver().Advance(1.0);
  EXPECT_TRUE(m.IsShown(kMenu + "optionsMenu"));
  EXPECT_FALSE(m.IsShown(kMenu + "mainMenu"));
  // The ring now walks the options panel.
  int options = 0;
  for (const std::string& p : Walk(m)) options += p.find("optionsMenu/") != std::string::npos ? 1 : 0;
  EXPECT_GE(options, 3);
  m.Back();
  m.driver().Advance(1.0);
  EXPECT_TRUE(m.IsShown(kMenu + "mainMenu"));
  EXPECT_FALSE(m.IsShown(kMenu + "optionsMenu"));
}

}  // namespace
}  // namespace vexmark::menus_test

namespace vexmark::menus_test {
namespace {

TEST_F(MenusTest, TheReducedMotionRowTogglesStoresAndFitsTheOptionsCard) {
  m.Start("English");
  EXPECT_EQ(m.store->GetInt("reducedMotion"), 0);
  m.Tap(kMenu + "mainMenu/botones/buttonOptions");
  m.driver().Step(2);
  const std::string row = kMenu + "optionsMenu/tarjeta/filaMovimiento/";
  EXPECT_EQ(m.TextAt(row + "label"), "Reduced motion");
  EXPECT_EQ(m.TextAt(row + "buttonMovimiento/label"), "Off");
  m.Tap(row + "buttonMovimiento");
  m.driver().Step(1);
  EXPECT_EQ(m.store->GetInt("reducedMotion"), 1);
  EXPECT_EQ(m.TextAt(row + "buttonMovimiento/label"), "On");
  m.Tap(kMenu + "optionsMenu/tarjeta/filaIdioma/buttonIdioma");  // to Spanish
  m.driver().Step(1);
  EXPECT_EQ(m.TextAt(row + "label"), "Movimiento reducido");
  EXPECT_EQ(m.TextAt(row + "buttonMovimiento/label"), "Sí");
  // Every row and button lies inside the grown card.
  const vx::RectF card = m.Find(kMenu + "optionsMenu/tarjeta")->GetComponent<vx::RectTransform>()->pixelRect();
  for (const char* p : {"filaIdioma/buttonIdioma", "filaSonido/buttonSonido", "filaMovimiento/buttonMovimiento",
                        "buttonPrivacidad"}) {
    vx::GameObject* o = m.Find(kMenu + "optionsMenu/tarjeta/" + p);
    if (o == nullptr) continue;
    const vx::RectF r = o->GetComponent<vx::RectTransform>()->pixelRect();
    EXPECT_TRUE(r.x >= card.x && r.right() <= card.right() && r.y >= card.y && r.bottom() <= card.bottom()) << p;
  }
  m.Stop();
  m.Start("English");
  EXPECT_EQ(m.store->GetInt("reducedMotion"), 1);
}

}  // namespace
}  // namespace vexmark::menus_test
