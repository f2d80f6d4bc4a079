// The game panel's layout in every state a player meets, at the reference
// window, a narrow (9:20) and a wide (3:4) one, and landscape windows, in
// both languages.
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ad_controler.h"
#include "game/play/game_control.h"
#include "game/progress/stored_keys.h"
#include "tests/play/play_fixture.h"
#include "tests/play/layout_check.h"

namespace vexmark::play_test {
namespace {

struct Caso {
  int w, h;
  bool uk;
};
class LayoutTest : public ::testing::TestWithParam<Caso> {
protected:
  PlayFixture j;
  void Check(const std::string& state) {
    const Caso c = GetParam();
    std::vector<std::string> problems = CheckLayout(j.driver().engine(), c.w, c.h);
    for (std::string& p : TextsTooSmall(c.w, c.h)) problems.push_back(std::move(p));
    for (const std::string& p : problems)
      ADD_FAILURE() << c.w << "x" << c.h << (c.uk ? " English" : " Spanish") << ", " << state << ": " << p;
  }
  // Once a card has risen to its place, every button on it can be pressed.
  void CheckAtRest(const std::string& state) {
    const Caso c = GetParam();
    j.driver().Advance(1.5);
    for (const std::string& p : UnreachableButtons(j.driver().engine(), c.w, c.h))
      ADD_FAILURE() << c.w << "x" << c.h << (c.uk ? " English" : " Spanish") << ", " << state << " at rest: " << p;
  }
};

TEST_P(LayoutTest, GamePanelInEveryState) {
  const Caso c = GetParam();
  keys::WriteFlag(*j.store, keys::kIdiomaUK, c.uk);
  j.Start({}, c.w, c.h);
  Check("menu");
  j.BeginGame(0, -1);  // an exam: the clock is drawn too
  ASSERT_TRUE(j.UntilTappable());
  GameControl& gc = j.gc();
  // The longest name the help can reveal, drawn.
  gc.txtNameLogo->text = "Halu Senga";
  gc.txtNameLogo->SetEnabled(true);
  gc.buttonBomba->SetActive(true);
  gc.txtCountExamen->text = "15";
  Check("turn");
  gc.ButtonPause();
  Check("pause");
  CheckAtRest("pause");
  // The paused cards stay hidden: none peeks out around the pause card.
  for (const std::string& p : StickingOut(kGame + "panelPause/card",
                                          {kGame + "panelGame/bt0", kGame + "panelGame/bt1", kGame + "panelGame/bt2",
                                           kGame + "panelGame/bt3"},
                                          c.w, c.h))
    ADD_FAILURE() << c.w << "x" << c.h << ", pause: " << p;
  gc.ButtonPause();
  gc.MostrarPanelLose();
  gc.butonContinuarVideo->SetActive(true);
  gc.txtInfoLose->text = gc.txtAcierto() + " 100 %";
  Check("loss");
  CheckAtRest("loss");
  j.Find(kGame + "panelError")->SetActive(true);
  Check("error");
  j.Find(kGame + "panelError")->SetActive(false);
  gc.panelLose->SetActive(false);
  gc.txtInfoWin->text = gc.txtAcierto() + " 100 %";
  gc.panelWin->SetActive(true);
  Check("win");
  CheckAtRest("win");
}

INSTANTIATE_TEST_SUITE_P(Ventanas, LayoutTest,
                         ::testing::Values(Caso{720, 1280, false}, Caso{576, 1280, false}, Caso{960, 1280, false},
                                           Caso{720, 1280, true}, Caso{576, 1280, true}, Caso{960, 1280, true},
                                           // Wider than the portrait layout: pillar-boxed.
                                           Caso{1280, 800, false}, Caso{1920, 1080, true}, Caso{844, 390, false},
                                           Caso{844, 390, true}));

}  // namespace
}  // namespace vexmark::play_test
