// The soak's rules must catch broken states, or a green soak proves nothing:
// each case breaks one rule on the real main scene and expects the report.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/play/game_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/soak/soak_checks.h"
#include "tests/play/play_fixture.h"

namespace vexmark {
namespace {

// Two groups of three sections: 16 + 12 + 16 = 44 logos in group 0 and 12 + 16 + 12 = 40 in group
// 1. The expected texts below quote these sizes, so a change here must be carried into them. No
// flag starts set. Each aciertoSeccion starts with five entries, two more than the sections, and
// index 4 holds the exam best.
NivelControl FreshRecord() {
  NivelControl r(1, 2);
  int logos[2][3] = {{16, 12, 16}, {12, 16, 12}};
  for (int g = 0; g < 2; ++g) {
    r.IniciarSecciones(g, 3);
    for (int s = 0; s < 3; ++s) r.IniciarLogosEnSeccion(g, s, logos[g][s]);
  }
  return r;
}

TEST(SoakRecordRules, EachBrokenShapeIsNamed) {
  // The expected text is searched for as a fragment, so a report may carry more words around it.
  struct Case {
    const char* name;
    std::function<void(NivelControl&)> breakIt;
    const char* expected;
  } cases[] = {
      {"group count", [](NivelControl& r) { r.totalGrupos = 3; }, "totalGrupos 3 but 2 groups"},
      {"section count", [](NivelControl& r) { (*r.controlGrupos)[1].totalSecciones = 2; }, "group 1: totalSecciones 2"},
      {"best-hit slots", [](NivelControl& r) { (*r.controlGrupos)[0].aciertoSeccion->pop_back(); },
       "4 best-hit entries for 3 sections"},
      {"flags against count", [](NivelControl& r) { (*(*r.controlGrupos)[0].secciones)[2]->push_back(false); },
       "section 2 counts 16 logos but has 17 flags"},
      {"empty section", [](NivelControl& r) {
         (*(*r.controlGrupos)[1].secciones)[0]->clear();
         (*(*r.controlGrupos)[1].totalLogos)[0] = 0;
       }, "section 0 holds no logo"},
      {"best above the section", [](NivelControl& r) { (*(*r.controlGrupos)[0].aciertoSeccion)[1] = 13; },
       "section 1 best 13 of 12"},
      {"exam best above the group", [](NivelControl& r) { (*(*r.controlGrupos)[1].aciertoSeccion)[4] = 41; },
       "exam best 41 of 40 logos"},
      {"unlock count", [](NivelControl& r) { (*(*r.controlGrupos)[0].secciones)[0]->at(3) = true; },
       "totalDesbloqueos 0 but 1 flags set"},
  };
  // The untouched record has to pass first, or a case could match a fault of the fixture instead
  // of its own.
  EXPECT_EQ(CheckRecord(FreshRecord(), true), "");
  for (const Case& c : cases) {
    // Rebuilt for each case, so that the damage of one cannot show up in the report of the next.
    NivelControl r = FreshRecord();
    c.breakIt(r);
    EXPECT_NE(CheckRecord(r, true).find(c.expected), std::string::npos)
        << c.name << ": got \"" << CheckRecord(r, true) << "\"";
  }
  // A record from an older game may count unlocks its own way.
  NivelControl old = FreshRecord();
  (*(*old.controlGrupos)[0].secciones)[0]->at(3) = true;
  // The same flag change is reported in the "unlock count" case; with false as the second argument
  // the mismatch is accepted.
  EXPECT_EQ(CheckRecord(old, false), "");
}

class SoakSceneRules : public play_test::PlayTest {};

TEST_F(SoakSceneRules, BrokenGameStatesAreReported) {
  j.Start();
  j.driver().Step(2);
  SoakChecks checks(false, true);
  ASSERT_EQ(checks.AfterEvent(), "");
  j.BeginGame(0, -2);
  ASSERT_TRUE(j.UntilTappable());
  ASSERT_EQ(checks.AfterEvent(), "");
  GameControl& gc = j.gc();

  // Each breakage in this test is undone before the next, so a report can be tied to a single
  // cause.
  std::swap(gc.cajaLogos[0], gc.cajaLogos[1]);
  EXPECT_NE(checks.AfterEvent().find("deck not ascending"), std::string::npos);
  std::swap(gc.cajaLogos[0], gc.cajaLogos[1]);

  // 43 cards left plus 0 hits is one short of the game's 44 logos.
  gc.cajaLogos.pop_back();
  EXPECT_NE(checks.AfterEvent().find("deck of 43 with 0 hits in a game of 44 logos"), std::string::npos);
  gc.cajaLogos.push_back(172);

  int taken = gc.cajaExamenLogos.back();
  // The replacement differs from the old value whatever that was: 0 becomes 4, anything else
  // becomes 0.
  gc.cajaExamenLogos.back() = taken == 0 ? 4 : 0;
  EXPECT_NE(checks.AfterEvent().find("pool"), std::string::npos);
  gc.cajaExamenLogos.back() = taken;
  // An empty report here also shows that pushing 172 back gave a deck the rules accept.
  ASSERT_EQ(checks.AfterEvent(), "");

  j.Find("Canvas/menu")->SetActive(true);
  EXPECT_EQ(checks.Observe(), "root canvas shows both panels");
  j.Find("Canvas/menu")->SetActive(false);

  StaticValues::totalAciertosExamen_1 = 5;
  EXPECT_NE(checks.AfterEvent().find("totalAciertosExamen_1 5 above the record's best 0"), std::string::npos);
  // This value is static and not part of the scene, so it is put back by hand.
  StaticValues::totalAciertosExamen_1 = 0;
  EXPECT_EQ(checks.AfterEvent(), "");
}

TEST_F(SoakSceneRules, ASecondJudgementInOneTurnIsReported) {
  j.Start();
  j.BeginGame(0, 0);
  ASSERT_TRUE(j.UntilTappable());
  SoakChecks checks(false, true);
  ASSERT_EQ(checks.Observe(), "");
  GameControl& game = j.gc();
  int hits = game.aciertos();
  ASSERT_TRUE(vx::TapObject(j.driver().engine(), *game.bt[static_cast<std::size_t>(j.GenuineButton())]).ok);
  // The hit, then the next turn: one judgement each.
  for (int f = 0; f < 240 && !(game.aciertos() > hits && j.UntilTappable(0.02)); ++f) {
    // One frame at a time with an Observe after each, so the checker follows the hit and the new
    // turn as they happen.
    j.driver().Step(1);
    ASSERT_EQ(checks.Observe(), "");
  }
  ASSERT_EQ(game.aciertos(), hits + 1);
  ASSERT_EQ(checks.Observe(), "");
  // A loss and then a second one without a turn between them: two judgements.
  GameControl& gc = j.gc();
  gc.panelLose->SetActive(false);
  j.driver().Step(1);
  ASSERT_EQ(checks.Observe(), "");
  // The judgements are staged by hand from here: the first showing of the lose panel passes,
  // hiding it passes, and the second showing is reported because no new turn came between.
  StaticValues::isPulsado = true;
  gc.panelLose->SetActive(true);
  EXPECT_EQ(checks.Observe(), "");
  gc.panelLose->SetActive(false);
  EXPECT_EQ(checks.Observe(), "");
  gc.panelLose->SetActive(true);
  EXPECT_NE(checks.Observe().find("answers"), std::string::npos);
}

}  // namespace
}  // namespace vexmark
