// Start-up of the main scene and the root canvas's panels and aspects.
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "game/ads/manager_ad_controler.h"
#include "game/content/control_grupo_logos.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/record_json.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/shell/canvas_control.h"
#include "game/shell/control_resolution.h"
#include "tests/play/play_fixture.h"

namespace vexmark::play_test {
namespace {

// Writes chosen bytes as the save file, starts the game on them and checks both the record in
// memory and the file left on disk. The cases run from no file through another version, an
// identical record and unreadable bytes to records that disagree with the build's content. File
// contents must be in place before the fixture starts, since start-up is what reads them, and a
// later SaveLoad::Load shows what really reached the disk. The last tests leave the record aside
// and check how the canvas match and the camera size follow the window's shape.
std::vector<std::uint8_t> Leer(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opening for output truncates, so the bytes replace the whole file, and the stream is closed on
// return, before a following start reads it.
void Escribir(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// With no file present, start-up builds a record of this version from the content's group sizes,
// saves it and marks the run as the first one.
TEST_F(PlayTest, FirstLaunchBuildsSavesAndShowsTheMenu) {
  j.Start();
  const NivelControl& r = SaveLoad::nivelesGameControl;
  ASSERT_TRUE(r.controlGrupos);
  ASSERT_EQ(r.controlGrupos->size(), 2u);
  EXPECT_EQ(*(*r.controlGrupos)[0].totalLogos, (std::vector<std::int32_t>{16, 12, 16}));
  EXPECT_EQ(*(*r.controlGrupos)[1].totalLogos, (std::vector<std::int32_t>{12, 16, 12}));
  EXPECT_EQ(r.version, GamePanelValues::kVersion);
  EXPECT_TRUE(std::filesystem::exists(j.dir / "vorbGGG.ggg"));
  EXPECT_TRUE(StaticValues::isPrimeraPartida);
  EXPECT_TRUE(j.IsShown("Canvas/menu"));
  EXPECT_FALSE(j.IsShown("Canvas/game"));
  // The catalogue indexed the record and holds group 0.
  ASSERT_NE(ControlGrupoLogos::instance, nullptr);
  EXPECT_EQ(ControlGrupoLogos::instance->idGrupoLoad, 0);
  EXPECT_EQ(ControlGrupoLogos::instance->imgSeccion.size(), 176u);
}

// The game opens on the splash, which makes and starts the ad manager; the
// main scene it hands over to, composed from the same services, brings no
// second one and leaves the first as it was started.
TEST_F(PlayTest, OpenedOnTheSplashTheMainSceneKeepsTheOneAdManagerStartedOnce) {
  // Capturing starts before the splash so that a warning from either scene's manager would be
  // seen.
  vx::Log::StartCapture();
  ASSERT_TRUE(j.StartOnSplash());
  j.driver().Advance(1.0);
  ASSERT_NE(ManagerAdControler::instance, nullptr);
  // One initialisation and one request for the video unit show that the main scene did not start
  // the manager a second time.
  EXPECT_EQ(j.ads.initializedWith.size(), 1u);
  EXPECT_EQ(j.ads.Requests(j.settings.GetString(vx::setting::kAdsUnitVideo)).size(), 1u);
  EXPECT_TRUE(j.IsShown("Canvas/menu"));
  EXPECT_FALSE(vx::Log::CapturedContains("a manager already lives"));
  vx::Log::StopCapture();
}

// Only the version number may change when a record of another version is taken over. The flag, the
// unlock count and the best result set here differ from a fresh record, so replacing it with a new
// one would be noticed.
TEST_F(PlayTest, AnotherVersionIsLoggedAndReplacedKeepingProgress) {
  NivelControl old = CanvasControl::RegistroNuevo(41);
  (*(*old.controlGrupos)[0].secciones)[1]->at(3) = true;
  (*old.controlGrupos)[0].totalDesbloqueos = 1;
  (*(*old.controlGrupos)[0].aciertoSeccion)[1] = 7;
  Escribir(j.dir / "vorbGGG.ggg", WriteNivelControlStream(old));
  vx::Log::StartCapture();
  j.Start();
  vx::Log::StopCapture();
  EXPECT_TRUE(vx::Log::CapturedContains("EI ES DIFERENTE VERSION"));
  EXPECT_FALSE(StaticValues::isPrimeraPartida);
  // A record that was found on disk is not a first game, even though its version differs; the
  // expected result is the old record with one field changed.
  NivelControl expected = old;
  expected.version = GamePanelValues::kVersion;
  EXPECT_EQ(SaveLoad::nivelesGameControl, expected);
  // Loads again from disk, because the comparison before it would also pass if the new version had
  // been set in memory only.
  ASSERT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, expected);
}

// A launch whose record is on disk byte for byte, this version, writes
// nothing; the file is the one the previous launch wrote, not a new copy.
TEST_F(PlayTest, ALaunchWithTheRecordAlreadyOnDiskWritesNothing) {
  NivelControl stored = CanvasControl::RegistroNuevo(GamePanelValues::kVersion);
  (*(*stored.controlGrupos)[0].secciones)[0]->at(2) = true;
  const std::filesystem::path file = j.dir / "vorbGGG.ggg";
  Escribir(file, WriteNivelControlStream(stored));
  // Dated in the year 2000: any write at start-up would date it now.
  const timespec old[2] = {{946684800, 0}, {946684800, 0}};
  // The date has to be set after the file is written, as the write itself would date it now. Both
  // the access and the modification time are set.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
  j.Start();
  EXPECT_FALSE(StaticValues::isPrimeraPartida);
  EXPECT_EQ(SaveLoad::nivelesGameControl, stored);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, 946684800) << "the save file was written at start-up";
  // The content is compared as well as the date, so the file must be the same in both respects.
  EXPECT_EQ(Leer(file), WriteNivelControlStream(stored));
}

// Bytes that do not decode must stay on disk as they are, while the session runs on a fresh record
// in memory. The run is not marked as a first game, since a file was there.
TEST_F(PlayTest, UnreadableFileIsLeftAloneAndPlayGoesOnWithAFreshRecord) {
  const std::vector<std::uint8_t> junk = {0x00, 0x01, 0x02, 0xff, 0x13};
  Escribir(j.dir / "vorbGGG.ggg", junk);
  j.Start();
  EXPECT_EQ(Leer(j.dir / "vorbGGG.ggg"), junk);
  EXPECT_FALSE(StaticValues::isPrimeraPartida);
  EXPECT_EQ(SaveLoad::nivelesGameControl, CanvasControl::RegistroNuevo(GamePanelValues::kVersion));
  // A game can be played on it.
  j.BeginGame(0, 0);
  EXPECT_TRUE(j.UntilTappable());
}

// A record that decodes is played as stored, whatever it holds against this
// build's content, and a section played on it writes back everything it read:
// flags only turn true, best hits only rise, lengths and counts stay, and the
// unlock count is its stored value plus the flags won now.
struct StoredRecord {
  // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Takes precedence over json: the JSON text is used only when this is null, so each case sets
  // one of the two.
  const char* fixture;  // a file of tests/progress/fixtures/save, or
  const char* json;     // a record as savetool writes it
};

// GoogleTest finds this through the parameter's namespace; otherwise it would print the struct's
// raw bytes, which are pointers and say nothing about the case.
void PrintTo(const StoredRecord& c, std::ostream* os) { *os << c.name; }

// Compares the record before and after play, group by group. Sizes and the presence of optional
// parts are asserted before they are indexed or dereferenced; a failed ASSERT leaves this function
// only, and the calling test goes on.
void ExpectNothingLost(const NivelControl& before, const NivelControl& after, const std::string& name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(after.version, GamePanelValues::kVersion);
  EXPECT_EQ(after.totalGrupos, before.totalGrupos);
  ASSERT_EQ(after.controlGrupos.has_value(), before.controlGrupos.has_value());
  if (!before.controlGrupos) return;
  ASSERT_EQ(after.controlGrupos->size(), before.controlGrupos->size());
  for (std::size_t g = 0; g < before.controlGrupos->size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    const Grupos& b = (*before.controlGrupos)[g];
    const Grupos& a = (*after.controlGrupos)[g];
    EXPECT_EQ(a.totalSecciones, b.totalSecciones);
    EXPECT_EQ(a.totalLogos, b.totalLogos);
    ASSERT_EQ(a.aciertoSeccion.has_value(), b.aciertoSeccion.has_value());
    if (b.aciertoSeccion) {
      ASSERT_EQ(a.aciertoSeccion->size(), b.aciertoSeccion->size());
      // Best results may rise through the play in between, so only a drop is an error.
      for (std::size_t i = 0; i < b.aciertoSeccion->size(); ++i) EXPECT_GE((*a.aciertoSeccion)[i], (*b.aciertoSeccion)[i]);
    }
    int won = 0;
    ASSERT_EQ(a.secciones.has_value(), b.secciones.has_value());
    if (b.secciones) {
      ASSERT_EQ(a.secciones->size(), b.secciones->size());
      for (std::size_t s = 0; s < b.secciones->size(); ++s) {
        const auto& fb = (*b.secciones)[s];
        const auto& fa = (*a.secciones)[s];
        ASSERT_EQ(fa.has_value(), fb.has_value()) << "section " << s;
        // A null section must still be null afterwards, which was just asserted, and has no flags
        // to compare.
        if (!fb) continue;
        ASSERT_EQ(fa->size(), fb->size()) << "section " << s;
        for (std::size_t k = 0; k < fb->size(); ++k) {
          if ((*fb)[k]) {
            EXPECT_TRUE((*fa)[k]) << "section " << s << " flag " << k << " was lost";
          }
          // Counts only flags that went from false to true, the unlocks won in this play.
          won += (*fa)[k] && !(*fb)[k] ? 1 : 0;
        }
      }
    }
    // The stored count is carried on and not worked out again from the flags: a record with 30
    // unlocks but a single true flag must show 32 after two new ones, not 3. A stored -3 likewise
    // stays the starting value.
    EXPECT_EQ(a.totalDesbloqueos, b.totalDesbloqueos + won);
  }
}

// A parameterised test needs its own base class, so it holds the play fixture as a member instead
// of deriving from PlayTest.
class StoredRecordTest : public ::testing::TestWithParam<StoredRecord> {
protected:
  PlayFixture j;
};

// Takes the stored bytes through three stages: a plain load as the reference, a start of the game
// on the same file, and a short play followed by another load.
TEST_P(StoredRecordTest, IsPlayedAsStoredAndWrittenBackWhole) {
  const StoredRecord c = GetParam();
  std::vector<std::uint8_t> bytes;
  if (c.fixture != nullptr) {
    bytes = Leer(std::filesystem::path(VEXMARK_PROGRESS_FIXTURES) / c.fixture);
  } else {
    NivelControl record;
    std::string error;
    ASSERT_TRUE(RecordFromJson(nlohmann::json::parse(c.json), record, error)) << error;
    // JSON cases are encoded with the game's own writer, so start-up reads them through the same
    // path as the binary files.
    bytes = WriteNivelControlStream(record);
  }
  ASSERT_FALSE(bytes.empty());
  Escribir(j.dir / "vorbGGG.ggg", bytes);
  ASSERT_EQ(SaveLoad::Load(), 1) << c.name;
  // The reference is the decoded record with its own stored version, taken before the game has
  // touched anything.
  const NivelControl before = SaveLoad::nivelesGameControl;
  // Empties the global record, so that what is compared after the start comes from the start's own
  // load and not from the one above.
  SaveLoad::nivelesGameControl = NivelControl();

  vx::Log::StartCapture();
  j.Start();
  vx::Log::StopCapture();
  EXPECT_FALSE(vx::Log::CapturedContains("cannot be played"));
  EXPECT_FALSE(StaticValues::isPrimeraPartida);
  // Right after start-up the file holds the record as read, with this version.
  NivelControl expected = before;
  expected.version = GamePanelValues::kVersion;
  EXPECT_EQ(SaveLoad::nivelesGameControl, expected);

  // Play what the record allows of section 0 of group 0: a few right answers.
  j.BeginGame(0, 0);
  // At most three right answers; the loop ends earlier when no further turn becomes tappable, as
  // can happen with records that hold few logos.
  for (int turn = 0; turn < 3 && j.UntilTappable(); ++turn) j.Answer(j.GenuineButton());
  j.Stop();

  // The game is stopped first, and the record is then read back from disk, so the comparison
  // covers what was written and not what was in memory.
  ASSERT_EQ(SaveLoad::Load(), 1);
  ExpectNothingLost(before, SaveLoad::nivelesGameControl, c.name);
  // The trailing dot matters: the save file's own name does not match, but any file named after it
  // with a further suffix does, so no side copy may remain.
  for (const auto& e : std::filesystem::directory_iterator(j.dir))
    EXPECT_EQ(e.path().filename().string().find("vorbGGG.ggg."), std::string::npos) << e.path();
}

// The JSON cases each break a different assumption. One has a single group and one has three,
// against the two of this build. Others have ten flags where the build has 16 logos, null sections
// and null counts, or a best result of 99 in a section with 16 flags. In huge_counts, two billion
// sections are claimed beside one real array and a logo count is negative, so loops and
// allocations must follow the arrays' real lengths.
INSTANTIATE_TEST_SUITE_P(
    Records, StoredRecordTest,
    ::testing::Values(
        StoredRecord{"fresh", "fresh.ggg", nullptr}, StoredRecord{"fresh_posids", "fresh-posids.ggg", nullptr},
        StoredRecord{"nulls", "nulls.ggg", nullptr}, StoredRecord{"progress", "progress.ggg", nullptr},
        StoredRecord{"one_group", nullptr, R"({"controlGrupos": [{"secciones": [[true,false,false,false,false,false,false,false,false,false,false,false,false,false,false,true],[false,false,false,false,false,false,false,false,false,false,false,false],[false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false]], "totalSecciones": 3, "totalLogos": [16,12,16], "aciertoSeccion": [4,0,0,0,9], "totalDesbloqueos": 2}], "totalGrupos": 1, "version": 2})"},
        StoredRecord{"short_arrays", nullptr, R"({"controlGrupos": [{"secciones": [[false,true,false,false,false,false,false,false,false,false], null], "totalSecciones": 3, "totalLogos": [16,12], "aciertoSeccion": [5,2,1], "totalDesbloqueos": 1}, {"secciones": null, "totalSecciones": 3, "totalLogos": null, "aciertoSeccion": [1], "totalDesbloqueos": 0}], "totalGrupos": 2, "version": 1})"},
        StoredRecord{"counts_disagree", nullptr, R"({"controlGrupos": [{"secciones": [[false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false],[true,false,false,false,false,false,false,false,false,false,false,false],[false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false]], "totalSecciones": 3, "totalLogos": [20,12,16], "aciertoSeccion": [99,0,0,0,0], "totalDesbloqueos": 30}, {"secciones": [[false,false,false,false,false,false,false,false,false,false,false,false],[false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false],[false,false,false,false,false,false,false,false,false,false,false,false]], "totalSecciones": 5, "totalLogos": [12,16,12], "aciertoSeccion": [0,0,0,0,0], "totalDesbloqueos": -3}], "totalGrupos": 7, "version": 9})"},
        StoredRecord{"huge_counts", nullptr, R"({"controlGrupos": [{"secciones": [[false,false,false,false]], "totalSecciones": 2000000000, "totalLogos": [2000000000, -5], "aciertoSeccion": [0,0,0], "totalDesbloqueos": 0}], "totalGrupos": 1, "version": 1})"},
        StoredRecord{"three_groups", nullptr, R"({"controlGrupos": [{"secciones": [[false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false]], "totalSecciones": 1, "totalLogos": [16], "aciertoSeccion": [3,0,0], "totalDesbloqueos": 0}, {"secciones": [], "totalSecciones": 0, "totalLogos": [], "aciertoSeccion": [0,0], "totalDesbloqueos": 0}, {"secciones": [[true]], "totalSecciones": 1, "totalLogos": [1], "aciertoSeccion": [1,0,0], "totalDesbloqueos": 1}], "totalGrupos": 3, "version": 1})"}),
    [](const ::testing::TestParamInfo<StoredRecord>& info) { return std::string(info.param.name); });

// The scaler's match with the menu and with the game, by window shape.
struct Aspecto {
  int w, h;
  // Whether this window shape makes the canvas switch its match between panels.
  bool cambia;
};
class AspectoTest : public ::testing::TestWithParam<Aspecto> {
protected:
  PlayFixture j;
};

// In a window that needs the switch, entering the game sets the match to 1 and returning to the
// menu sets it to 0. In the others neither step may touch it, which the odd value 0.25 reveals.
TEST_P(AspectoTest, MatchFollowsThePanelsOnlyOutsideTheNormalRange) {
  const Aspecto a = GetParam();
  j.Start({}, a.w, a.h);
  auto* scaler = j.Find("Canvas")->GetComponent<vx::CanvasScaler>();
  EXPECT_EQ(j.canvas().isCambioCv, a.cambia);
  scaler->matchWidthOrHeight = 0.25f;  // a value neither panel sets
  j.canvas().ButtonIniciarGame();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, a.cambia ? 1.0f : 0.25f);
  j.canvas().ButtonMainMenu();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, a.cambia ? 0.0f : 0.25f);
  EXPECT_TRUE(j.IsShown("Canvas/menu"));
  EXPECT_FALSE(j.IsShown("Canvas/game"));
}

INSTANTIATE_TEST_SUITE_P(Ventanas, AspectoTest,
                         ::testing::Values(Aspecto{640, 1280, false}, Aspecto{480, 1000, false},
                                           Aspecto{540, 1000, false}, Aspecto{460, 1000, true},
                                           Aspecto{720, 1280, true}));

// ControlResolution alone on a canvas, with and without a scaler.
struct Fila {
  // The window's size, then the scaler match and the camera's orthographic size expected for it.
  int w, h;
  float match, size;
};
class ResolucionTest : public ::testing::TestWithParam<Fila> {};

// Each row runs twice. Without a scaler the component must still set the camera, and there is no
// match to check.
TEST_P(ResolucionTest, TableRowByRoundedAspect) {
  const Fila f = GetParam();
  for (bool conScaler : {true, false}) {
    vx::HeadlessConfig config;
    config.width = f.w;
    config.height = f.h;
    vx::HeadlessDriver d(config);
    vx::SceneManager::Register(5, "resolucion", [conScaler](vx::Scene&) {
      vx::GameObject* o = vx::GameObject::Create("Canvas");
      o->AddComponent<vx::Canvas>();
      // No row expects 0.25, so an untouched match fails the check.
      if (conScaler) o->AddComponent<vx::CanvasScaler>()->matchWidthOrHeight = 0.25f;
      o->AddComponent<ControlResolution>();
    });
    vx::SceneManager::LoadScene(5);
    // Set before the frames run to a size that no row expects, so a passing check proves that the
    // component wrote it.
    vx::Camera::main().orthographicSize = 1.0f;
    d.Step(2);
    EXPECT_FLOAT_EQ(vx::Camera::main().orthographicSize, f.size) << f.w << "x" << f.h;
    if (conScaler) {
      EXPECT_FLOAT_EQ(vx::GameObject::Find("Canvas")->GetComponent<vx::CanvasScaler>()->matchWidthOrHeight, f.match);
    }
  }
}

// The shapes give aspects of 1.77, 1.85, 2.05, 1.57, 1.33, 1.70 and 0.56 after cutting to two
// decimals. Only 1.85 and 2.05 expect a match other than 0, and the portrait row expects the same
// values as the 1.77 one.
INSTANTIATE_TEST_SUITE_P(Filas, ResolucionTest,
                         ::testing::Values(Fila{1778, 1000, 0.0f, 5.0f}, Fila{1850, 1000, 1.0f, 5.0f},
                                           Fila{2050, 1000, 0.88f, 4.86f}, Fila{1570, 1000, 0.0f, 5.34f},
                                           Fila{1330, 1000, 0.0f, 6.77f}, Fila{1700, 1000, 0.0f, 5.21f},
                                           Fila{720, 1280, 0.0f, 5.0f}));

// Digits beyond the second are dropped, not rounded: 1.7778 gives 1.77, where rounding would give
// 1.78.
TEST(RoundedAspect, TruncatesToTwoDecimals) {
  EXPECT_FLOAT_EQ(ControlResolution::RoundedAspect(1.7778f), 1.77f);
  EXPECT_FLOAT_EQ(ControlResolution::RoundedAspect(0.5625f), 0.56f);
  EXPECT_EQ(ControlResolution::RoundedAspect(1.85f), 1.85f);
  // The float nearest to 2.05 lies slightly below it, about 2.04999995, so truncating its exact
  // value would give 2.04. The result must equal the literal itself, hence the exact comparison.
  EXPECT_EQ(ControlResolution::RoundedAspect(2.05f), 2.05f);
}

}  // namespace
}  // namespace vexmark::play_test
