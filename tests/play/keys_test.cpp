// The game panel played with keys: 1 to 4 answer with the card in reading
// order through the same path and lock as a tap, P pauses and resumes, H
// takes the help, the focus ring walks the buttons of every game panel, and
// the built-in player's key mode wins a whole section.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/media/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/internal/layout.h"
#include "engine/ui/canvas.h"
#include "game/play/auto_player.h"
#include "game/play/game_control.h"
#include "game/progress/static_values.h"
#include "tests/play/play_fixture.h"

namespace vexmark::play_test {
namespace {

vx::Key Digit(int n) { return static_cast<vx::Key>(static_cast<int>(vx::Key::Digit0) + n); }

vx::RectF Pixels(vx::GameObject* o) {
  vx::UiGeom g;
  const int w = vx::Screen::width(), h = vx::Screen::height();
  if (!vx::GeometryOf(*o, w, h, g)) return {};
  return vx::ToPixels(g.rect(), vx::RootCanvasOf(o)->ScaleFor(w, h), w, h);
}

std::vector<std::string> Names(const std::vector<vx::Button*>& buttons) {
  std::vector<std::string> out;
  for (vx::Button* b : buttons) out.push_back(b->gameObject()->name());
  return out;
}

// The ring's walk: Tab from where it stands (the first button when it was
// hidden or its button went away) all the way round.
std::vector<std::string> WalkWithTab(PlayFixture& j) {
  std::vector<std::string> seen;
  if (!j.ui().focusRing().visible()) j.driver().PressKey(vx::Key::Tab);  // shows the ring
  for (int i = 0; i < 12; ++i) {
    const vx::Button* f = j.ui().focusRing().focused();
    if (f == nullptr) break;
    if (!seen.empty() && f->gameObject()->name() == seen.front()) break;
    seen.push_back(f->gameObject()->name());
    j.driver().PressKey(vx::Key::Tab);
  }
  return seen;
}

class KeysTest : public PlayTest {};

TEST_F(KeysTest, DigitsAnswerWithTheCardInReadingOrder) {
  j.Start();
  j.BeginGame(0, 0);
  ASSERT_TRUE(j.UntilTappable());
  GameControl& gc = j.gc();
  // bt0 top-left, bt1 top-right, bt2 bottom-left, bt3 bottom-right on screen.
  const vx::RectF r0 = Pixels(gc.bt[0]), r1 = Pixels(gc.bt[1]), r2 = Pixels(gc.bt[2]), r3 = Pixels(gc.bt[3]);
  EXPECT_EQ(r0.y, r1.y);
  EXPECT_LT(r0.x, r1.x);
  EXPECT_EQ(r2.y, r3.y);
  EXPECT_LT(r2.x, r3.x);
  EXPECT_LT(r0.y, r2.y);

  // Keys 5 to 9 and 0 answer nothing.
  for (int n : {5, 6, 9, 0}) j.driver().PressKey(Digit(n));
  EXPECT_FALSE(StaticValues::isPulsado);

  const int genuine = j.GenuineButton();
  j.driver().PressKey(Digit(genuine + 1));
  EXPECT_TRUE(StaticValues::isPulsado);  // the tap's lock
  // A second key while the answer is judged is kept out by the same lock.
  j.driver().PressKey(Digit(genuine == 0 ? 2 : 1));
  for (int i = 0; i < 120 && gc.aciertos() == 0; ++i) j.driver().Step(1);
  EXPECT_EQ(gc.aciertos(), 1);
  EXPECT_EQ(j.Count("GameOver"), 0);

  ASSERT_TRUE(j.UntilTappable());
  j.driver().PressKey(Digit(j.WrongButton() + 1));
  for (int i = 0; i < 120 && !j.IsShown("Canvas/game/panelLose"); ++i) j.driver().Step(1);
  EXPECT_TRUE(j.IsShown("Canvas/game/panelLose"));
}

TEST_F(KeysTest, PPausesAndResumesAndKeysWaitWhilePaused) {
  j.Start();
  j.BeginGame(0, 0);
  ASSERT_TRUE(j.UntilTappable());
  j.driver().PressKey(vx::Key::P);
  EXPECT_TRUE(j.gc().isPause());
  EXPECT_TRUE(j.IsShown("Canvas/game/panelPause"));
  j.driver().PressKey(Digit(j.GenuineButton() + 1));
  j.driver().Step(30);
  EXPECT_EQ(j.gc().aciertos(), 0);
  EXPECT_FALSE(StaticValues::isPulsado);
  j.driver().PressKey(vx::Key::P);
  EXPECT_FALSE(j.gc().isPause());
  EXPECT_FALSE(j.IsShown("Canvas/game/panelPause"));
}

TEST_F(KeysTest, HTakesTheHelpOnlyWhenItIsOffered) {
  j.Start();
  j.reachability.SetOnline(false);
  j.BeginGame(0, 0);
  ASSERT_TRUE(j.UntilTappable());
  ASSERT_FALSE(j.IsShown("Canvas/game/buttonBomba"));
  j.driver().PressKey(vx::Key::H);
  j.driver().Advance(0.5);
  EXPECT_EQ(j.Count("50PorCiento"), 0);

  j.reachability.SetOnline(true);
  j.BeginGame(0, 0);
  ASSERT_TRUE(j.UntilTappable());
  ASSERT_TRUE(j.IsShown("Canvas/game/buttonBomba"));
  j.driver().PressKey(vx::Key::H);
  j.driver().Advance(0.5);
  int hidden = 0;
  for (vx::GameObject* b : j.gc().bt) hidden += b->activeSelf() ? 0 : 1;
  EXPECT_EQ(hidden, 2);
}

TEST_F(KeysTest, TheRingWalksEveryGamePanelInReadingOrderAndReturnPresses) {
  j.Start();
  j.reachability.SetOnline(false);  // no help button: the walk is the pause button and the cards
  j.BeginGame(0, 0);
  ASSERT_TRUE(j.UntilTappable());
  EXPECT_FALSE(j.ui().focusRing().visible());
  EXPECT_EQ(WalkWithTab(j), (std::vector<std::string>{"buttonPause", "bt0", "bt1", "bt2", "bt3"}));
  EXPECT_TRUE(j.ui().focusRing().visible());

  // Back from the first button goes round to the last.
  j.driver().PressKey(vx::Key::BackTab);
  EXPECT_EQ(j.ui().focusRing().focused()->gameObject()->name(), "bt3");
  // A tap hides it; the next key shows it where it was.
  j.driver().TapAt({5.0f, 640.0f});
  EXPECT_FALSE(j.ui().focusRing().visible());
  j.driver().PressKey(vx::Key::Down);
  EXPECT_TRUE(j.ui().focusRing().visible());
  EXPECT_EQ(j.ui().focusRing().focused()->gameObject()->name(), "bt3");

  // Pause through the ring: Right from bt3 wraps to the pause button.
  j.driver().PressKey(vx::Key::Right);
  j.driver().PressKey(vx::Key::Return);
  ASSERT_TRUE(j.IsShown("Canvas/game/panelPause"));
  // The ring moves to the pause card, whose buttons stand one under another.
  j.driver().Step(1);
  EXPECT_EQ(WalkWithTab(j),
            (std::vector<std::string>{"buttonSeguirPause", "buttonReiniciarPause", "buttonMenuPause"}));
  j.driver().PressKey(vx::Key::Space);  // resumes
  EXPECT_FALSE(j.IsShown("Canvas/game/panelPause"));

  // The loss card.
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.WrongButton());
  j.driver().Advance(1.0);
  ASSERT_TRUE(j.IsShown("Canvas/game/panelLose"));
  const std::vector<std::string> lose = WalkWithTab(j);
  EXPECT_EQ(lose, Names(vx::ReachableButtons(vx::Screen::width(), vx::Screen::height())));
  ASSERT_FALSE(lose.empty());
  EXPECT_EQ(lose.back(), "buttonMenuLose");
  EXPECT_TRUE(std::find(lose.begin(), lose.end(), "buttonReiniciarLose") != lose.end());
  // Return on the restart button starts a new game.
  while (j.ui().focusRing().focused()->gameObject()->name() != "buttonReiniciarLose") j.driver().PressKey(vx::Key::Tab);
  j.driver().PressKey(vx::Key::Return);
  EXPECT_FALSE(j.IsShown("Canvas/game/panelLose"));
  EXPECT_TRUE(j.IsShown("Canvas/game/panelGame"));
}

TEST_F(KeysTest, TheKeyPlayerWinsAWholeSectionWithKeys) {
  MainSceneOptions options;
  options.autoplay = AutoplayMode::PerfectKeys;
  j.Start(options);
  j.BeginGame(0, 1);
  for (int i = 0; i < 60 * 60 && !j.IsShown("Canvas/game/panelWin"); ++i) j.driver().Step(1);
  ASSERT_TRUE(j.IsShown("Canvas/game/panelWin"));
  EXPECT_EQ(j.gc().aciertos(), 12);
  EXPECT_EQ(j.gc().Porcentaje(), 100);
  EXPECT_EQ(j.Find("Canvas/game")->GetComponent<AutoPlayer>()->tapsMade(), 12);
}

}  // namespace
}  // namespace vexmark::play_test
