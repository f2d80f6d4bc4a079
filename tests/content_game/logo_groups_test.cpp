// Logo groups fetched when first needed: the bundle a page fetches, its
// checks against a hostile or broken peer, and the catalogue fetching a group
// its assets lack from a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/platform/web_request.h"
#include "game/content/control_grupo_logos.h"
#include "game/content/logo_bundle.h"
#include "logo_fixture.h"
#include "tests/engine_platform/test_support.h"

using vexmark::ControlGrupoLogos;
using namespace vxtest;

namespace {

// Tests the logo bundle format and the catalogue's fetching of groups. The bundle tests pass
// written or hand-built bytes to UnpackLogoBundle and inspect the folder it leaves. For the
// fetching tests, the fixture turns chosen groups into bundle files, deletes them from the assets,
// and points a catalogue in a headless scene at a local server that answers from those files. Each
// test then asks for a group, steps frames until it is no longer on its way, and checks the loaded
// sprites and the number of requests the server saw.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Shifting writes the lowest byte first whatever the host's byte order: 258 becomes 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Builds the layout by hand: 8 bytes of magic, a file count, then path length, path, data length
// and data for each file. It checks nothing, so the tests can put in paths that a proper writer
// would not produce.
std::string Bundle(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string b = "VXLOGOS1";
  PutU32(b, std::uint32_t(files.size()));
  for (const auto& [path, data] : files) {
    PutU32(b, std::uint32_t(path.size()));
    b += path;
    PutU32(b, std::uint32_t(data.size()));
    b += data;
  }
  return b;
}

TEST(LogoBundle, WrittenAndUnpackedGivesTheSameFilesAndSprites) {
  LogoAssets assets;
  vx::test::TempDir out;
  std::string error;
  const fs::path bundle = out.path() / "group1.vxlogos";
  ASSERT_TRUE(vexmark::WriteLogoBundle(assets.root(), "Logos/Grupo1", bundle, error)) << error;
  // The finished bundle must stand alone, with no temporary file left beside it.
  EXPECT_FALSE(fs::exists(out.path() / "group1.vxlogos.tmp"));

  const fs::path other = out.path() / "assets";
  ASSERT_TRUE(vexmark::UnpackLogoBundle(ReadAll(bundle), other, "Logos/Grupo1", error)) << error;
  // The walk goes over the source folder, so the count below is what keeps an empty folder from
  // passing: the three sections must give 48, 64 and 48 files.
  for (int s = 0; s < 3; ++s) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(assets.Folder(1, s))) {
      const fs::path copy = other / "Logos/Grupo1" / ("Seccion" + std::to_string(s)) / e.path().filename();
      ASSERT_TRUE(fs::exists(copy)) << copy;
      EXPECT_EQ(ReadAll(copy), ReadAll(e.path()));
      ++files;
    }
    EXPECT_EQ(files, kFreshSections[1][s] * 4);
  }
  // The assets do hold group 0, so its absence here shows that the bundle was limited to the
  // folder asked for.
  EXPECT_FALSE(fs::exists(other / "Logos/Grupo0"));
}

// Whatever the peer sends, nothing is written outside the group's folder,
// and a refused bundle leaves no part of the group behind.
TEST(LogoBundle, HostileOrBrokenBundlesAreRefusedWithNothingLeft) {
  // 50 bytes: magic 8, count 4, path length 4, path 27, data length 4, data 3. The first four
  // cases each damage this one in a single way.
  const std::string good = Bundle({{"Logos/Grupo1/Seccion0/a.png", "png"}});
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Cutting at 10 leaves two of the four count bytes; dropping the last byte leaves two data bytes
  // where the length says three. The climbing path comes after a valid file, so a.png must be
  // absent as well. Grupo10 begins with the text "Logos/Grupo1", so comparing the prefix without
  // the following slash would let it in.
  const Case cases[] = {
      {"another magic", "VXLOGOS2" + good.substr(8)},
      {"cut in the header", good.substr(0, 10)},
      {"cut in a file", good.substr(0, good.size() - 1)},
      {"bytes after the last file", good + "x"},
      {"a path climbing out", Bundle({{"Logos/Grupo1/Seccion0/a.png", "ok"}, {"Logos/Grupo1/../../evil.png", "x"}})},
      {"an absolute path", Bundle({{"/tmp/evil.png", "x"}})},
      {"another group", Bundle({{"Logos/Grupo0/Seccion0/a.png", "x"}})},
      {"a prefix of the folder", Bundle({{"Logos/Grupo10/Seccion0/a.png", "x"}})},
      {"an empty part", Bundle({{"Logos/Grupo1//a.png", "x"}})},
      {"a backslash", Bundle({{"Logos/Grupo1/Seccion0/..\\..\\evil.png", "x"}})},
      {"the folder itself", Bundle({{"Logos/Grupo1", "x"}})},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that what one case leaves cannot affect the checks of the
    // next.
    vx::test::TempDir root;
    std::string error;
    EXPECT_FALSE(vexmark::UnpackLogoBundle(c.bytes, root.path() / "assets", "Logos/Grupo1", error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_FALSE(fs::exists(root.path() / "assets" / "Logos" / "Grupo1" / "Seccion0" / "a.png")) << c.what;
    EXPECT_FALSE(fs::exists(root.path() / "evil.png")) << c.what;
    EXPECT_FALSE(fs::exists(root.path() / "assets" / "Logos" / "Grupo0")) << c.what;
  }
}

// Member order matters: the server's handler reads served and refuse, so both are declared before
// the server and destroyed after it.
class FetchedGroups : public ::testing::Test {
protected:
  // Reads servedGroups here rather than in a constructor, so a derived fixture can change the list
  // first.
  void SetUp() override {
    for (int g : servedGroups) {
      const std::string folder = "Logos/Grupo" + std::to_string(g);
      std::string error;
      ASSERT_TRUE(vexmark::WriteLogoBundle(assets.root(), folder,
                                           served.path() / ("group" + std::to_string(g) + ".vxlogos"), error))
          << error;
      // The bundle has to be written before this, as it is made from the very files being removed.
      fs::remove_all(assets.root() / folder);
    }
    vx::SceneManager::Register(1, "main", [](vx::Scene&) {
      vx::GameObject::Create("catalogo")->AddComponent<ControlGrupoLogos>();
    });
    vx::SceneManager::LoadScene(1);
    // One frame brings the catalogue to life; its instance pointer is needed from here on.
    driver.Step(1);
    ASSERT_NE(ControlGrupoLogos::instance, nullptr);
    // The client and the address are set before IniciarCarga, because that call may already start
    // fetching group 0.
    catalogue().web = web.get();
    catalogue().urlGrupos = server.Url("/logos/");
    catalogue().IniciarCarga(FreshRecord());
  }
  // Runs even when an ASSERT ends a test early, so log capture does not carry over into the next
  // test.
  void TearDown() override { vx::Log::StopCapture(); }

  ControlGrupoLogos& catalogue() { return *ControlGrupoLogos::instance; }
  // Four sprites per logo: group 0 has 44 logos and 176 sprites, group 1 has 40 and 160.
  int SpritesOf(int g) const {
    int n = 0;
    for (int logos : kFreshSections[g]) n += logos * 4;
    return n;
  }
  // Frames until group g is no longer on its way (at most a few seconds).
  void StepWhileFetching(int g) {
    // 500 rounds with a 5 ms sleep give the transfer at least 2.5 seconds before the check below
    // fails.
    for (int i = 0; i < 500 && catalogue().GrupoEnCamino(g); ++i) {
      driver.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(catalogue().GrupoEnCamino(g));
  }

  // The groups the assets lack and the server holds.
  std::vector<int> servedGroups = {1};
  LogoAssets assets;
  vx::test::TempDir served;
  // Atomic, so a test can flip it while the handler reads it from whatever thread the server uses.
  std::atomic<bool> refuse{false};
  vx::test::LocalHttpServer server{[this](const vx::test::HttpRequest& r) {
    vx::test::HttpReply reply;
    // Just the last part of the target picks the file: /logos/group1.vxlogos becomes
    // group1.vxlogos in the served folder. The prefix is checked separately below.
    const fs::path file = served.path() / fs::path(r.target).filename();
    if (refuse || r.target.rfind("/logos/", 0) != 0 || !fs::exists(file)) {
      reply.status = 404;
    } else {
      reply.body = ReadAll(file);
    }
    return reply;
  }};
  std::unique_ptr<vx::WebClient> web = vx::MakeCurlWebClient();
  vx::HeadlessDriver driver;
};

TEST_F(FetchedGroups, AGroupTheAssetsLackIsFetchedOnceWhenAskedForThenLoads) {
  EXPECT_EQ(catalogue().idGrupoLoad, 0);
  EXPECT_TRUE(catalogue().GrupoListo(0));
  EXPECT_FALSE(catalogue().GrupoListo(1));
  EXPECT_TRUE(server.Requests().empty()) << "nothing is fetched before it is needed";

  // Asked for: the loaded group stays until the logos are there.
  catalogue().CargarImgGrupo(1);
  // A second request for a group already on its way; the request count of one below shows that it
  // starts no second transfer.
  catalogue().PedirGrupo(1);
  EXPECT_EQ(catalogue().idGrupoLoad, 0);
  EXPECT_TRUE(catalogue().GrupoEnCamino(1));
  StepWhileFetching(1);
  ASSERT_TRUE(catalogue().GrupoListo(1));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/logos/group1.vxlogos");

  // The same call that could only ask before now loads the group at once, with no frame stepped in
  // between.
  catalogue().CargarImgGrupo(1);
  ASSERT_EQ(catalogue().idGrupoLoad, 1);
  int expected = 0;
  for (int n : kFreshSections[1]) expected += n * 4;
  ASSERT_EQ(int(catalogue().imgSeccion.size()), expected);
  int k = 0;
  // k runs on through the whole group while i restarts in each section: sprite 48 is section 1,
  // index 0, after the 12 * 4 sprites of section 0.
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < kFreshSections[1][s] * 4; ++i, ++k)
      EXPECT_EQ(OriginOf(*catalogue().imgSeccion[k]), (Origin{1, s, i})) << "sprite " << k;

  // Back and forth: fetched once for the process.
  catalogue().CargarImgGrupo(0);
  catalogue().CargarImgGrupo(1);
  EXPECT_EQ(catalogue().idGrupoLoad, 1);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(FetchedGroups, AFailedFetchIsLoggedLeavesTheGroupOutAndIsAskedForAgain) {
  refuse = true;
  vx::Log::StartCapture();
  catalogue().PedirGrupo(1);
  StepWhileFetching(1);
  EXPECT_FALSE(catalogue().GrupoListo(1));
  EXPECT_EQ(catalogue().idGrupoLoad, 0);
  bool told = false;
  // The |= keeps an earlier match when later lines do not contain the text.
  for (const std::string& line : vx::Log::Captured()) told |= line.find("group 1 could not be fetched (status 404)") != std::string::npos;
  EXPECT_TRUE(told);

  refuse = false;
  // Loading a group that failed before sends a new request, so the server has seen two: the
  // refused one and this one.
  catalogue().CargarImgGrupo(1);
  StepWhileFetching(1);
  EXPECT_EQ(server.Requests().size(), 2u);
  catalogue().CargarImgGrupo(1);
  EXPECT_EQ(catalogue().idGrupoLoad, 1);
}

// A page that fetches group 0 as well starts with no group loaded; group 0
// becomes the loaded group when it arrives, unless the player has loaded
// another one meanwhile.
class FetchedFirstGroup : public FetchedGroups {
protected:
  // The base members are already built when this body runs, and SetUp comes later, so the new list
  // replaces {1} in time.
  FetchedFirstGroup() { servedGroups = {0}; }
};

TEST_F(FetchedFirstGroup, TheFirstGroupIsLoadedWhenItArrives) {
  EXPECT_EQ(catalogue().idGrupoLoad, -1);
  EXPECT_TRUE(catalogue().imgSeccion.empty());
  // The test has not asked for anything yet: IniciarCarga itself started this fetch.
  EXPECT_TRUE(catalogue().GrupoEnCamino(0));
  StepWhileFetching(0);
  ASSERT_EQ(catalogue().idGrupoLoad, 0);
  ASSERT_EQ(int(catalogue().imgSeccion.size()), SpritesOf(0));
  EXPECT_EQ(OriginOf(*catalogue().imgSeccion[0]), (Origin{0, 0, 0}));
}

TEST_F(FetchedFirstGroup, AGroupLoadedWhileTheFirstIsOnItsWayStays) {
  catalogue().CargarImgGrupo(1);
  ASSERT_EQ(catalogue().idGrupoLoad, 1);
  StepWhileFetching(0);
  EXPECT_TRUE(catalogue().GrupoListo(0));
  EXPECT_EQ(catalogue().idGrupoLoad, 1);
  // The groups differ in size, 160 sprites against 176, so the count also shows whose sprites are
  // held.
  EXPECT_EQ(int(catalogue().imgSeccion.size()), SpritesOf(1));
  catalogue().CargarImgGrupo(0);
  EXPECT_EQ(catalogue().idGrupoLoad, 0);
}

}  // namespace
