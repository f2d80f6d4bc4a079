// The progress record's operations, the exam slots, the process-wide values and
// the stored-key catalogue over the real SQLite store.

#include <algorithm>
#include <array>

#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "tests/progress/progress_test_support.h"

namespace {

using namespace progress_test;
using vexmark::Grupos;
using vexmark::IndiceAciertoSeccion;
using vexmark::NivelControl;
using vexmark::SaveLoad;

// The invariants the game relies on.
void ExpectInvariants(const NivelControl& r) {
  // The ASSERTs guard the dereferences that follow them; a failing one ends this helper only, and
  // the calling test goes on.
  ASSERT_TRUE(r.controlGrupos);
  EXPECT_EQ(r.totalGrupos, static_cast<int>(r.controlGrupos->size()));
  for (const Grupos& g : *r.controlGrupos) {
    ASSERT_TRUE(g.secciones && g.totalLogos && g.aciertoSeccion);
    EXPECT_EQ(g.totalSecciones, static_cast<int>(g.secciones->size()));
    EXPECT_EQ(g.totalSecciones, static_cast<int>(g.totalLogos->size()));
    // Two slots more than sections, for the two exams: 3 sections give 5 best scores.
    EXPECT_EQ(g.totalSecciones + 2, static_cast<int>(g.aciertoSeccion->size()));
    for (int s = 0; s < g.totalSecciones; ++s) {
      ASSERT_TRUE((*g.secciones)[s]);
      EXPECT_EQ((*g.totalLogos)[s], static_cast<int>((*g.secciones)[s]->size()));
      // A section without logos is not a valid state, which is why AddMasSeccionesEnGrupo refuses
      // a count of 0.
      EXPECT_GE((*g.totalLogos)[s], 1);
    }
  }
}

TEST(ProgressRecord, FreshRecordThroughSaveLoad) {
  // Builds the record in the order it needs: the groups first, then a group's sections, then the
  // logos of each section, because each step fills places the one before it made.
  SaveLoad::IniciarSaveLoad(9, vexmark::StaticValues::totalGruposExamen);
  NivelControl& r = SaveLoad::nivelesGameControl;
  r.IniciarSecciones(0, 3);
  r.IniciarLogosEnSeccion(0, 0, 16);
  r.IniciarLogosEnSeccion(0, 1, 12);
  r.IniciarLogosEnSeccion(0, 2, 16);
  r.IniciarSecciones(1, 3);
  r.IniciarLogosEnSeccion(1, 0, 12);
  r.IniciarLogosEnSeccion(1, 1, 16);
  r.IniciarLogosEnSeccion(1, 2, 12);
  ExpectInvariants(r);
  EXPECT_EQ(r.version, 9);
  EXPECT_TRUE(SaveLoad::isMismaVersionGame(9));
  EXPECT_FALSE(SaveLoad::isMismaVersionGame(10));
  EXPECT_EQ(*(*r.controlGrupos)[0].totalLogos, (std::vector<std::int32_t>{16, 12, 16}));
  EXPECT_EQ(*(*r.controlGrupos)[1].totalLogos, (std::vector<std::int32_t>{12, 16, 12}));
  for (const Grupos& g : *r.controlGrupos) {
    // One zero for each of the 3 sections and the 2 exams.
    EXPECT_EQ(*g.aciertoSeccion, std::vector<std::int32_t>(5, 0));
    EXPECT_EQ(g.totalDesbloqueos, 0);
    for (const auto& flags : *g.secciones) EXPECT_EQ(std::count(flags->begin(), flags->end(), true), 0);
  }
  // The version is set to 9 before comparing, so that everything but the version is held against
  // the fixture.
  NivelControl sample = FixtureRecord("fresh");
  sample.version = 9;
  EXPECT_EQ(r, sample);
  // A new record drops the previous one.
  SaveLoad::IniciarSaveLoad(1, 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, NivelControl(1, 1));
  // A group has no arrays until IniciarSecciones is called for it; absent is not the same as
  // empty.
  EXPECT_FALSE((*SaveLoad::nivelesGameControl.controlGrupos)[0].secciones);
}

TEST(ProgressRecord, ExamSlots) {
  // This group has 3 sections and so 5 slots: 0 to 2 for the sections, 3 and 4 for the exams.
  const Grupos g = (*FreshRecord(1).controlGrupos)[0];
  EXPECT_EQ(IndiceAciertoSeccion(g, 2), 2);
  EXPECT_EQ(IndiceAciertoSeccion(g, 0), 0);
  // Exams count back from the end: 5 - 1 = 4 for exam -1, and 5 - 2 = 3 for exam -2.
  EXPECT_EQ(IndiceAciertoSeccion(g, -1), 4);
  EXPECT_EQ(IndiceAciertoSeccion(g, -2), 3);
  // Counting back once more would give 2, the slot of an ordinary section, so anything below -2
  // has to be refused.
  EXPECT_EQ(IndiceAciertoSeccion(g, -3), -1);
  EXPECT_EQ(IndiceAciertoSeccion(g, 5), -1);
  // A group without arrays has no slot at all, not even for section 0.
  EXPECT_EQ(IndiceAciertoSeccion(Grupos{}, 0), -1);
}

// Play's operations: a logo is won once and counted once, a best score only
// rises, exams have their own slots, and what the record lacks is reported
// and changes nothing (an old file's absent arrays stay absent).
TEST(ProgressRecord, PlayOperationsUnlockOnceAndOnlyRaise) {
  using vexmark::ProgressChange;
  // Two groups, but only group 0 gets arrays; group 1 stays bare for the Missing cases below.
  NivelControl r(1, 2);
  r.IniciarSecciones(0, 2);
  r.IniciarLogosEnSeccion(0, 0, 3);
  r.IniciarLogosEnSeccion(0, 1, 2);
  EXPECT_EQ(r.UnlockLogo(0, 1, 1), ProgressChange::Changed);
  EXPECT_EQ(r.UnlockLogo(0, 1, 1), ProgressChange::Unchanged);
  EXPECT_EQ((*r.controlGrupos)[0].totalDesbloqueos, 1);
  EXPECT_TRUE((*(*(*r.controlGrupos)[0].secciones)[1])[1]);
  // In turn: a logo past the 2 of section 1, a section past the end, an exam (which has no logos),
  // a negative logo, a group without arrays, and a group past either end.
  for (auto [g, s, n] : {std::array{0, 1, 2}, std::array{0, 2, 0}, std::array{0, -1, 0}, std::array{0, 0, -1},
                         std::array{1, 0, 0}, std::array{2, 0, 0}, std::array{-1, 0, 0}})
    EXPECT_EQ(r.UnlockLogo(g, s, n), ProgressChange::Missing) << g << " " << s << " " << n;
  EXPECT_EQ((*r.controlGrupos)[0].totalDesbloqueos, 1);

  EXPECT_EQ(r.RaiseBestScore(0, 0, 2), ProgressChange::Changed);
  EXPECT_EQ(r.RaiseBestScore(0, 0, 1), ProgressChange::Unchanged);
  EXPECT_EQ(r.RaiseBestScore(0, -1, 4), ProgressChange::Changed);
  EXPECT_EQ(r.RaiseBestScore(0, -2, 3), ProgressChange::Changed);
  // With 2 sections there are 4 slots: exam -2 went to slot 2 and exam -1 to slot 3. Section 0
  // kept its 2 when 1 was offered.
  EXPECT_EQ(*(*r.controlGrupos)[0].aciertoSeccion, (std::vector<std::int32_t>{2, 0, 3, 4}));
  EXPECT_EQ(r.RaiseBestScore(0, -3, 9), ProgressChange::Missing);
  EXPECT_EQ(r.RaiseBestScore(1, 0, 9), ProgressChange::Missing) << "group 1 has no arrays";
  // The refused score did not create the array either.
  EXPECT_FALSE((*r.controlGrupos)[1].aciertoSeccion);

  EXPECT_EQ(vexmark::RangeOfSection({12, 16, 12}, 0).first, 0);
  // The logos of the sections before it: 12 + 16 = 28.
  EXPECT_EQ(vexmark::RangeOfSection({12, 16, 12}, 2).first, 28);
  EXPECT_EQ(vexmark::RangeOfSection({12, 16, 12}, 2).count, 12);
  EXPECT_EQ(vexmark::RangeOfSection({12, 16, 12}, 3).count, 0);
  // Past the end, first stops at the total, 12 + 16 + 12 = 40.
  EXPECT_EQ(vexmark::RangeOfSection({12, 16, 12}, 5).first, 40);
}

TEST(ProgressRecord, IniciarSeccionesReplacesTheGroupButKeepsTheUnlockCount) {
  NivelControl r = FixtureRecord("progress");
  // A copy, so that a change to group 1 would show in the last check.
  const Grupos other = (*r.controlGrupos)[1];
  r.IniciarSecciones(0, 2);
  const Grupos& g = (*r.controlGrupos)[0];
  EXPECT_EQ(g.totalSecciones, 2);
  EXPECT_EQ(g.secciones->size(), 2u);
  // The new sections hold no flags until IniciarLogosEnSeccion is called for each, so their logo
  // counts are 0 too.
  EXPECT_FALSE((*g.secciones)[0]);
  EXPECT_EQ(*g.totalLogos, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(*g.aciertoSeccion, (std::vector<std::int32_t>{0, 0, 0, 0}));
  // The fixture's count. It survives although the flags it was counted from are gone.
  EXPECT_EQ(g.totalDesbloqueos, 10);
  EXPECT_EQ((*r.controlGrupos)[1], other);
}

TEST(ProgressRecord, IniciarLogosTwiceAddsToTheCount) {
  NivelControl r(1, 1);
  r.IniciarSecciones(0, 1);
  r.IniciarLogosEnSeccion(0, 0, 12);
  r.IniciarLogosEnSeccion(0, 0, 12);
  // The count is added to, 0 + 12 + 12, while the flags are made anew with 12. Count and flags
  // agree only when a section is initialised once.
  EXPECT_EQ((*(*r.controlGrupos)[0].totalLogos)[0], 24);
  EXPECT_EQ((*(*r.controlGrupos)[0].secciones)[0]->size(), 12u);
}

TEST(ProgressRecord, AddMasLogosKeepsFlagsAndAppendsFalse) {
  NivelControl r = FreshRecord(1);
  auto& flags = *(*(*r.controlGrupos)[1].secciones)[0];  // 12 logos
  flags[0] = flags[5] = true;
  r.AddMasLogosEnSeccion(1, 0, 4);
  // Looked up again, because growing may have put another vector in the section's place.
  const auto& grown = *(*(*r.controlGrupos)[1].secciones)[0];
  ASSERT_EQ(grown.size(), 16u);
  for (std::size_t j = 0; j < grown.size(); ++j) EXPECT_EQ(grown[j], j == 0 || j == 5) << j;
  EXPECT_EQ((*(*r.controlGrupos)[1].totalLogos)[0], 16);
  const NivelControl before = r;
  r.AddMasLogosEnSeccion(1, 0, 0);
  // Adding no logos is allowed and changes nothing.
  EXPECT_EQ(r, before);
}

TEST(ProgressRecord, AddMasSeccionesKeepsTheExamSlotsLast) {
  NivelControl r = FixtureRecord("progress");  // group 0 bests: 7, 3, 16, exam -2: 20, exam -1: 44
  const auto flagsBefore = *(*r.controlGrupos)[0].secciones;
  r.AddMasSeccionesEnGrupo(0, 8);
  ExpectInvariants(r);
  const Grupos& g = (*r.controlGrupos)[0];
  EXPECT_EQ(g.totalSecciones, 4);
  EXPECT_EQ(*g.totalLogos, (std::vector<std::int32_t>{16, 12, 16, 8}));
  // The new section's 0 goes in at slot 3, ahead of the exams, which move from slots 3 and 4 to 4
  // and 5. Appended at the end it would be read as exam -1.
  EXPECT_EQ(*g.aciertoSeccion, (std::vector<std::int32_t>{7, 3, 16, 0, 20, 44}));
  // Now 6 slots, so exam -1 is found at 6 - 1 = 5 and still has its 44.
  EXPECT_EQ((*g.aciertoSeccion)[IndiceAciertoSeccion(g, -1)], 44);
  EXPECT_EQ((*g.aciertoSeccion)[IndiceAciertoSeccion(g, -2)], 20);
  EXPECT_EQ((*g.aciertoSeccion)[IndiceAciertoSeccion(g, 3)], 0);
  EXPECT_TRUE(std::equal(flagsBefore.begin(), flagsBefore.end(), g.secciones->begin()));
  EXPECT_EQ(*(*g.secciones)[3], std::vector<bool>(8, false));
  EXPECT_EQ(g.totalDesbloqueos, 10);
}

TEST(ProgressRecord, OperationsThatWouldBreakTheRecordChangeNothing) {
  vx::Log::StartCapture();
  const NivelControl fresh = FreshRecord(1);
  // Old files can load like this, so the operations have to cope with absent arrays as well as
  // with bad indices.
  NivelControl unusual = FixtureRecord("nulls");  // one group without arrays
  const NivelControl unusualBefore = unusual;
  NivelControl r = fresh;
  r.AddMasSeccionesEnGrupo(0, 0);   // a section without logos
  r.AddMasSeccionesEnGrupo(2, 5);   // no such group
  r.IniciarSecciones(-1, 3);
  r.IniciarSecciones(0, -1);
  r.IniciarLogosEnSeccion(0, 3, 5);  // no such section
  r.AddMasLogosEnSeccion(0, 0, -2);
  EXPECT_EQ(r, fresh);
  unusual.AddMasSeccionesEnGrupo(0, 4);
  unusual.AddMasLogosEnSeccion(0, 0, 4);
  unusual.IniciarLogosEnSeccion(0, 0, 4);
  NivelControl().IniciarSecciones(0, 1);  // no groups at all
  EXPECT_EQ(unusual, unusualBefore);
  // One matching line is enough here; the test does not count a line for each refused call.
  EXPECT_TRUE(vx::Log::CapturedContains("record left unchanged"));
  vx::Log::StopCapture();
}

TEST(ProgressRecord, StaticValuesStartFromTheirLaunchValues) {
  using vexmark::StaticValues;
  // These values are shared by the whole process and are not reset here, so a test that changes
  // one has to put it back.
  EXPECT_FALSE(StaticValues::isPrimeraPartida);
  EXPECT_EQ(StaticValues::totalGruposExamen, 2);
  EXPECT_EQ(StaticValues::totalSecciones, 2);
  EXPECT_EQ(StaticValues::mtIndex, 0);
  EXPECT_EQ(StaticValues::totalAciertosSeccion_0 + StaticValues::totalAciertosSeccion_1 +
                StaticValues::totalAciertosExamen_0 + StaticValues::totalAciertosExamen_1,
            0);
  EXPECT_FALSE(StaticValues::isUK);
  EXPECT_FALSE(StaticValues::isPulsado);
  EXPECT_FALSE(StaticValues::isRated);
}

TEST(ProgressKeys, AttemptKeys) {
  using vexmark::keys::IntentosExamenKey;
  // The exam's number is -section - 1: -1 gives 0 and -2 gives 1. The group is written as it is,
  // in as many digits as it needs.
  EXPECT_EQ(IntentosExamenKey(-1, 0), "intentosExamen0_grupo0");
  EXPECT_EQ(IntentosExamenKey(-2, 0), "intentosExamen1_grupo0");
  EXPECT_EQ(IntentosExamenKey(-1, 1), "intentosExamen0_grupo1");
  EXPECT_EQ(IntentosExamenKey(-2, 1), "intentosExamen1_grupo1");
  EXPECT_EQ(IntentosExamenKey(-1, 12), "intentosExamen0_grupo12");
}

TEST(ProgressKeys, StoredFlagsAndIntsInTheSqliteStore) {
  namespace keys = vexmark::keys;
  TempDir dir;
  const std::string path = (dir.path() / "prefs.sqlite").string();
  {
    // The block destroys this store at its end, so the second one below has to get its values from
    // the file.
    auto store = vx::OpenSqliteStore(path);
    // A store holding the language but no sound switch: sound is off.
    keys::WriteFlag(*store, keys::kIdiomaUK, true);
    EXPECT_TRUE(keys::HasKey(*store, keys::kIdiomaUK));
    EXPECT_FALSE(keys::HasKey(*store, keys::kMusicaFondo));
    EXPECT_FALSE(keys::ReadFlag(*store, keys::kMusicaFondo));
    // An absent key reads as 0, and as false for a flag; only HasKey tells it from a stored 0.
    EXPECT_EQ(keys::ReadInt(*store, keys::kShared), 0);
    keys::WriteFlag(*store, keys::kRated, false);
    keys::WriteInt(*store, keys::IntentosExamenKey(-2, 1), 3);
    store->SetInt("flag2", 2);
    store->SetInt("flagMinus", -1);
    // 2^40, which the store's 64-bit value holds but a 32-bit int does not.
    store->SetInt("big", std::int64_t{1} << 40);
  }
  auto store = vx::OpenSqliteStore(path);  // read back after a restart
  EXPECT_EQ(store->GetInt(std::string(keys::kIdiomaUK)), 1);
  EXPECT_TRUE(keys::ReadFlag(*store, keys::kIdiomaUK));
  // Writing false stores a 0 and does not remove the key, so a choice of "no" can be told from no
  // choice.
  EXPECT_TRUE(keys::HasKey(*store, keys::kRated));
  EXPECT_EQ(store->GetInt(std::string(keys::kRated)), 0);
  EXPECT_FALSE(keys::ReadFlag(*store, keys::kRated));
  // Neither 2 nor -1 reads as true, so a flag is not simply any value other than 0.
  EXPECT_FALSE(keys::ReadFlag(*store, "flag2"));
  EXPECT_FALSE(keys::ReadFlag(*store, "flagMinus"));
  // Written through IntentosExamenKey(-2, 1) and read by its literal name, which ties the helper
  // to the stored spelling.
  EXPECT_EQ(keys::ReadInt(*store, "intentosExamen1_grupo1"), 3);
  // ReadInt holds a value that is too large at the limit; cutting 2^40 to its low 32 bits would
  // give 0.
  EXPECT_EQ(keys::ReadInt(*store, "big"), INT32_MAX);
}

}  // namespace
