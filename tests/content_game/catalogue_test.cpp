// The logo catalogue: its index and sprite layout after start-up, group
// switches, the singleton rule across scene loads, and content errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "game/content/carga_logos_imgs.h"
#include "game/content/control_grupo_logos.h"
#include "game/content/logo_changes.h"
#include "engine/media/sprite_pack.h"
#include "game/progress/save_load.h"
#include "logo_fixture.h"

using vexmark::ControlGrupoLogos;
using vexmark::GrupoExamen;
using namespace vxtest;

namespace {

// Where sprite k of group g's array must come from.
Origin ExpectedOrigin(int g, int k) {
  // Walks down the group's sections, taking off four sprites per logo until k falls inside one.
  // With sections of 16, 12 and 16 logos, k = 80 loses the 64 of section 0 and ends as section 1,
  // sprite 16. There is no stop at the last section, so k must be below the group's sprite total.
  int s = 0;
  while (k >= kFreshSections[g][s] * 4) k -= kFreshSections[g][s++] * 4;
  return {g, s, k};
}

// Starts every test with one live catalogue that has indexed nothing yet. A test calls
// IniciarCarga itself, so it can first change the folders, the record or the log capture.
class Catalogue : public ::testing::Test {
protected:
  void SetUp() override {
    vx::SceneManager::Register(1, "main", [](vx::Scene&) {
      vx::GameObject::Create("catalogo")->AddComponent<ControlGrupoLogos>();
    });
    vx::SceneManager::LoadScene(1);
    driver.Step(1);
    // A fatal failure here keeps the test body from running, which matters because catalogue()
    // dereferences the instance unchecked.
    ASSERT_NE(ControlGrupoLogos::instance, nullptr);
  }
  // Tests start the capture and leave it running; ending it here also covers a test that an ASSERT
  // cut short.
  void TearDown() override { vx::Log::StopCapture(); }

  ControlGrupoLogos& catalogue() { return *ControlGrupoLogos::instance; }
  // Counts lines, not occurrences: each comparison adds 0 or 1. Only captured lines are seen, so a
  // test must call StartCapture before the load it wants to judge.
  int ContentErrorLines() {
    int n = 0;
    for (const std::string& line : vx::Log::Captured()) n += line.find("content error") != std::string::npos;
    return n;
  }

  // Declared before the driver, so it is built first and destroyed last.
  LogoAssets assets;
  vx::HeadlessDriver driver;
};

// WithParamInterface adds GetParam without bringing in a second ::testing::Test base beside the
// one Catalogue already has.
class CatalogueStoredForm : public Catalogue, public ::testing::WithParamInterface<bool> {};

TEST_P(CatalogueStoredForm, StartUpIndexesTheRecordAndLoadsGroupZeroInSectionOrder) {
  const bool packs = GetParam();
  // The packs have to be on disk before IniciarCarga, which loads group 0 straight away.
  if (packs) {
    for (int g = 0; g < 2; ++g)
      for (int s = 0; s < 3; ++s) {
        std::string error;
        ASSERT_TRUE(vx::WriteSpritePack(assets.Folder(g, s), error)) << error;
      }
  }
  EXPECT_EQ(catalogue().idGrupoLoad, -1);
  // The call without arguments takes its counts from this static record; the other tests hand a
  // record in directly.
  vexmark::SaveLoad::nivelesGameControl = FreshRecord();
  vx::Log::StartCapture();
  catalogue().IniciarCarga();

  EXPECT_EQ(catalogue().idGrupoLoad, 0);
  // Each entry is the number of sections, then the logos in each. Group 0 has 16 + 12 + 16 = 44
  // logos and so 176 sprites; group 1 has 40 and so 160.
  EXPECT_EQ(catalogue().gE, (std::vector<GrupoExamen>{{3, {16, 12, 16}}, {3, {12, 16, 12}}}));
  ASSERT_EQ(catalogue().imgSeccion.size(), 176u);
  for (int k = 0; k < 176; ++k) EXPECT_EQ(OriginOf(*catalogue().imgSeccion[k]), ExpectedOrigin(0, k)) << "sprite " << k;
  // Logo 20 is the fifth of section 1: genuine sprite at 80, named for it.
  EXPECT_EQ(catalogue().imgSeccion[80]->name(), SpriteName(0, 1, 4, 0));
  EXPECT_EQ(catalogue().imgSeccion[83]->name(), SpriteName(0, 1, 4, 3));
  // The message must appear exactly when no packs were written. Without this check the packs case
  // could pass by quietly reading the PNGs.
  EXPECT_EQ(vx::Log::CapturedContains("no matching sprite pack"), !packs);

  catalogue().CargarImgGrupo(1);
  EXPECT_EQ(catalogue().idGrupoLoad, 1);
  ASSERT_EQ(catalogue().imgSeccion.size(), 160u);
  for (int k = 0; k < 160; ++k) EXPECT_EQ(OriginOf(*catalogue().imgSeccion[k]), ExpectedOrigin(1, k)) << "sprite " << k;
  EXPECT_EQ(ContentErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(PngsAndPacks, CatalogueStoredForm, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithPacks" : "PngsOnly"; });

TEST_F(Catalogue, TheIndexIsACopyOfTheRecord) {
  vexmark::NivelControl record = FreshRecord();
  catalogue().IniciarCarga(record);
  // Changes the record after indexing; the index must go on showing the counts it was built from.
  record.AddMasLogosEnSeccion(0, 0, 3);
  EXPECT_EQ(catalogue().gE[0].totalLogosSeccion, (std::vector<std::int32_t>{16, 12, 16}));
}

TEST_F(Catalogue, AskingForTheLoadedGroupTouchesNothing) {
  catalogue().IniciarCarga(FreshRecord());
  catalogue().CargarImgGrupo(1);
  const std::vector<vx::SpritePtr> loaded = catalogue().imgSeccion;
  // Were the second call to read anything, it would now find no folders.
  fs::remove_all(assets.root() / "Logos" / "Grupo1");
  // Capture starts only now, since the two earlier loads may log lines of their own and the check
  // below wants none at all. A real reload would report the removed folders.
  vx::Log::StartCapture();
  catalogue().CargarImgGrupo(1);
  EXPECT_EQ(catalogue().imgSeccion, loaded);
  EXPECT_EQ(catalogue().idGrupoLoad, 1);
  EXPECT_TRUE(vx::Log::Captured().empty());
}

TEST_F(Catalogue, ASecondCatalogueDestroysItselfAndTheFirstKeepsItsGroup) {
  // Kept before the scene loads again, so the checks below can tell the surviving catalogue from
  // the newcomer.
  ControlGrupoLogos* first = ControlGrupoLogos::instance;
  first->IniciarCarga(FreshRecord());
  first->CargarImgGrupo(1);
  vx::SceneManager::LoadScene(1);  // the main scene again, bringing a second catalogue
  driver.Step(2);
  EXPECT_EQ(ControlGrupoLogos::instance, first);
  EXPECT_EQ(first->idGrupoLoad, 1);
  EXPECT_EQ(first->imgSeccion.size(), 160u);
  EXPECT_EQ(vx::GameObject::FindAllNamed("catalogo").size(), 1u);
  // Living in the persistent scene is what lets the first catalogue outlast a load of the main
  // scene.
  EXPECT_EQ(first->gameObject()->scene(), vx::SceneManager::persistentScene());
}

TEST_F(Catalogue, AShortFolderIsOneContentErrorAndEveryIndexStaysValid) {
  // Section 1 owns positions 64 to 111. Its 40 sprites fill 64 to 103, the 8 missing ones become
  // placeholders at 104 to 111, and section 2 still starts at 112.
  assets.WriteSection(0, 1, 10);  // 40 sprites where 12 logos need 48
  vx::Log::StartCapture();
  catalogue().IniciarCarga(FreshRecord());

  ASSERT_EQ(ContentErrorLines(), 1);
  EXPECT_TRUE(vx::Log::CapturedContains("Logos/Grupo0/Seccion1 holds 40 sprites, but its 12 logos need 48"));
  ASSERT_EQ(catalogue().imgSeccion.size(), 176u);
  for (int k = 64; k < 104; ++k) EXPECT_EQ(OriginOf(*catalogue().imgSeccion[k]), ExpectedOrigin(0, k));
  for (int k = 104; k < 112; ++k) {
    const vx::Sprite& placeholder = *catalogue().imgSeccion[k];
    EXPECT_EQ(placeholder.name(), "_?_");
    EXPECT_EQ(OriginOf(placeholder), (Origin{255, 0, 255})) << "magenta, visible";
    EXPECT_EQ(placeholder.Width(), 8) << "the size of its neighbours";
  }
  // The next section keeps its positions.
  for (int k = 112; k < 176; ++k) EXPECT_EQ(OriginOf(*catalogue().imgSeccion[k]), ExpectedOrigin(0, k));
}

TEST_F(Catalogue, AMissingFolderIsFilledWithPlaceholders) {
  // Section 2 is the last of the group, so its 64 placeholders run from 112 to 175. The folder
  // offers no neighbour to take a size from, so the test asks only that a placeholder is not
  // empty.
  fs::remove_all(assets.Folder(0, 2));
  vx::Log::StartCapture();
  catalogue().IniciarCarga(FreshRecord());
  EXPECT_EQ(ContentErrorLines(), 1);
  EXPECT_TRUE(vx::Log::CapturedContains("Logos/Grupo0/Seccion2 holds 0 sprites, but its 16 logos need 64"));
  ASSERT_EQ(catalogue().imgSeccion.size(), 176u);
  EXPECT_EQ(catalogue().imgSeccion[175]->name(), "_?_");
  EXPECT_FALSE(catalogue().imgSeccion[175]->Empty());
}

TEST_F(Catalogue, ExtraSpritesAreLeftOutSoLaterSectionsKeepTheirPositions) {
  // Writes 17 logos, 68 sprites, where the record has 16. Were the four extras kept, section 1
  // would start at 68 instead of 64 and every later index would point at the wrong logo.
  assets.WriteSection(0, 0, 17);
  vx::Log::StartCapture();
  catalogue().IniciarCarga(FreshRecord());
  EXPECT_EQ(ContentErrorLines(), 1);
  EXPECT_TRUE(vx::Log::CapturedContains("Logos/Grupo0/Seccion0 holds 68 sprites, but its 16 logos need 64"));
  ASSERT_EQ(catalogue().imgSeccion.size(), 176u);
  EXPECT_EQ(OriginOf(*catalogue().imgSeccion[64]), (Origin{0, 1, 0}));
}

TEST_F(Catalogue, AGroupOutsideTheIndexChangesNothing) {
  vx::Log::StartCapture();
  catalogue().CargarImgGrupo(0);  // before IniciarCarga: no index yet
  EXPECT_EQ(catalogue().idGrupoLoad, -1);
  EXPECT_TRUE(catalogue().imgSeccion.empty());
  catalogue().IniciarCarga(FreshRecord());
  // 2 is the first id past the end. A refused id must leave both the group number and the sprites
  // of group 0 as they were.
  for (int id : {2, -2, 99}) {
    catalogue().CargarImgGrupo(id);
    EXPECT_EQ(catalogue().idGrupoLoad, 0) << id;
    EXPECT_EQ(catalogue().imgSeccion.size(), 176u) << id;
  }
  EXPECT_TRUE(vx::Log::CapturedContains("no group 99 in the index"));
}

TEST_F(Catalogue, TheSimpleLoaderJoinsTheNumberedFolders) {
  vx::GameObject* holder = vx::GameObject::Create("carga");
  // Inactive while the component is added, because the creation step reads ruta and must not run
  // before it is set.
  holder->SetActive(false);
  auto* carga = holder->AddComponent<vexmark::CargaLogosImgs>();
  // Cuts the section number off the folder name, leaving the prefix to which the loader adds its
  // own numbers.
  carga->ruta = assets.RelativeFolder(1, 0).substr(0, assets.RelativeFolder(1, 0).size() - 1);
  holder->SetActive(true);  // creation step: JuntorArray
  // Sections 0 and 1 of group 1, with 12 and 16 logos; the 48 sprites of section 2 are not part of
  // the result.
  ASSERT_EQ(carga->imgSeccion.size(), 48u + 64u);
  for (int k = 0; k < 112; ++k) EXPECT_EQ(OriginOf(*carga->imgSeccion[k]), ExpectedOrigin(1, k)) << k;
}

}  // namespace

// The change list beside the sprites: each look-alike's kind and values,
// found by the loaded group's sprite index; genuine sprites have none.
TEST_F(Catalogue, TheChangeListIsReadWhenFirstAskedForAndFollowsTheLoadedGroup) {
  catalogue().IniciarCarga(FreshRecord());
  EXPECT_FALSE(catalogue().ChangesRead()) << "loading the index does not parse the list";
  {
    // The inner block closes the stream, so the whole text is on disk before the list is first
    // read. Of its five entries the last two are malformed: they must be skipped and counted
    // without losing the other three.
    std::ofstream out(assets.root() / "Logos" / "changes.json");
    out << R"({"lookalikes": [
      {"group": 0, "section": 0, "sprite": ")" << SpriteName(0, 0, 0, 1) << R"(", "kind": "letter", "before": "K", "after": "Z", "detail": "letter 1", "salience": 120.5},
      {"group": 0, "section": 1, "sprite": ")" << SpriteName(0, 1, 4, 3) << R"(", "kind": "weight", "before": "regular", "after": "bold", "detail": "bolder"},
      {"group": 1, "section": 0, "sprite": ")" << SpriteName(1, 0, 0, 2) << R"(", "kind": "typeface", "before": "Lato", "after": "Open Sans"},
      {"group": 1, "sprite": "no kind"},
      "not an entry"
    ]})";
  }
  vx::Log::StartCapture();
  EXPECT_EQ(catalogue().Changes().size(), 3u) << "the list written after the index is the one read";
  EXPECT_TRUE(vx::Log::CapturedContains("2 entries lack a field"));
  ASSERT_NE(catalogue().ChangeOf(1), nullptr);
  // The last two values are what fields absent from the entry fall back to.
  EXPECT_EQ(*catalogue().ChangeOf(1), (vexmark::LogoChange{"letter", "K", "Z", "letter 1", 120.5, "", 0}));
  ASSERT_NE(catalogue().ChangeOf(83), nullptr) << "logo 20 of the group, look-alike 3";
  EXPECT_EQ(catalogue().ChangeOf(83)->detail, "bolder");
  EXPECT_EQ(catalogue().ChangeOf(0), nullptr) << "a genuine logo changes nothing";
  EXPECT_EQ(catalogue().ChangeOf(2), nullptr) << "group 1's entry is not group 0's";
  EXPECT_EQ(catalogue().ChangeOf(-1), nullptr);
  EXPECT_EQ(catalogue().ChangeOf(176), nullptr);

  // The same index now stands for a sprite of group 1: 2 gains an entry and 1 loses the one it
  // had.
  catalogue().CargarImgGrupo(1);
  ASSERT_NE(catalogue().ChangeOf(2), nullptr);
  EXPECT_EQ(catalogue().ChangeOf(2)->after, "Open Sans");
  EXPECT_EQ(catalogue().ChangeOf(1), nullptr);
}

TEST_F(Catalogue, AMissingOrBrokenChangeListIsLoggedAndTheGroupStillLoads) {
  vx::Log::StartCapture();
  catalogue().IniciarCarga(FreshRecord());
  // This first question triggers the read, and so the log line about the absent file.
  EXPECT_EQ(catalogue().ChangeOf(1), nullptr);
  EXPECT_TRUE(vx::Log::CapturedContains("no change list at Logos/changes.json"));
  EXPECT_EQ(catalogue().idGrupoLoad, 0);

  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. The text is valid JSON, but its list is a number.
  std::ofstream(assets.root() / "Logos" / "changes.json") << "{\"lookalikes\": 3}";
  vx::Log::StartCapture();
  // Called directly because the list has already been asked for once.
  catalogue().LoadChanges();
  EXPECT_TRUE(vx::Log::CapturedContains("not a change list"));
  EXPECT_EQ(catalogue().Changes().size(), 0u);
  EXPECT_EQ(catalogue().imgSeccion.size(), 176u);
}

#ifdef VEXMARK_ASSETS
// The list the build writes: the game reads an entry for every look-alike
// of the real pack.
TEST(CatalogueChangeList, TheBuiltPackHasAChangeForEveryLookalike) {
  std::ifstream in(std::string(VEXMARK_ASSETS) + "/Logos/changes.json");
  ASSERT_TRUE(in) << "the build writes Logos/changes.json";
  std::stringstream text;
  text << in.rdbuf();
  vexmark::LogoChanges changes;
  std::string error;
  int skipped = 0;
  ASSERT_TRUE(changes.Parse(text.str(), error, skipped)) << error;
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(changes.size(), 252u) << "84 logos, three look-alikes each";
  const std::vector<std::vector<int>> sections = {{16, 12, 16}, {12, 16, 12}};
  for (int g = 0; g < 2; ++g)
    for (int s = 0; s < 3; ++s) {
      const std::string folder = std::string(VEXMARK_ASSETS) + "/Logos/Grupo" + std::to_string(g) + "/Seccion" + std::to_string(s);
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".png") names.push_back(e.path().stem().string());
      // Directory order is unspecified. Sorting puts each genuine sprite ahead of its three
      // look-alikes, which the i % 4 test below relies on.
      std::sort(names.begin(), names.end());
      // Fatal, because one missing or extra sprite would shift every later group of four.
      ASSERT_EQ(names.size(), size_t(sections[g][s]) * 4);
      for (size_t i = 0; i < names.size(); ++i) {
        const vexmark::LogoChange* c = changes.Find(g, names[i]);
        if (i % 4 == 0) {
          EXPECT_EQ(c, nullptr) << names[i];
        } else {
          ASSERT_NE(c, nullptr) << names[i];
          EXPECT_FALSE(c->kind.empty());
          EXPECT_NE(c->before, c->after) << names[i];
        }
      }
    }
}
#endif
