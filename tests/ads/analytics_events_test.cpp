/*
 * Pins down what each analytics operation sends, first against an in-memory recorder and then
 * through the file-backed service. The operations are static and go to whichever service was last
 * given to SetService, so each test installs one, calls, and inspects the result. The recorder
 * shows names and typed values directly, while the file test reads the written lines back as JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/headless_backend.h"
#include "engine/platform/analytics.h"
#include "game/analytics/manager_zenta_analytics.h"

namespace vexmark {
namespace {

using vx::AnalyticsParams;
using vx::AnalyticsValue;

// SetService takes a plain pointer and the manager's state is static, so TearDown clears it before
// the recorder, a member of the fixture, is destroyed.
class AnalyticsEventsTest : public ::testing::Test {
protected:
  void SetUp() override { ManagerZentaAnalytics::SetService(&recording); }
  void TearDown() override { ManagerZentaAnalytics::SetService(nullptr); }
  vx::RecordingAnalytics recording;
};

// Building from std::int32_t fixes the stored alternative, so comparing parameters checks the
// value's type as well as its number.
AnalyticsValue I(std::int32_t v) { return AnalyticsValue(v); }
AnalyticsValue T(std::string v) { return AnalyticsValue(std::move(v)); }

// The operation is held as a callable so that it runs inside the loop, after the recorder is
// cleared. withParams is kept apart from params because an event sent without parameters differs
// from one sent with an empty list.
struct Case {
  const char* what;
  std::function<void()> call;
  std::string name;
  bool withParams;
  AnalyticsParams params;
};

// Every operation: its event name, which service call it uses, and its keys,
// value types and order.
TEST_F(AnalyticsEventsTest, Catalogue) {
  // For a win the group becomes part of the event name and the section travels as the value:
  // GameSuperado(1, 2) gives "grupo1_seccion" with valor 2. Negative numbers keep their sign in
  // both places.
  const std::vector<Case> cases = {
      {"first exam of group 0", [] { ManagerZentaAnalytics::InicioGame(0, -1); }, "NuevoGame", true,
       {{"grupo", I(0)}, {"seccion", I(-1)}}},
      {"wrong answer in section 3", [] { ManagerZentaAnalytics::FinGameFallo("Café Olé", 3); }, "GameOver", true,
       {{"logoFallo", T("Café Olé")}, {"seccion", I(3)}}},
      {"win section 2 of group 1", [] { ManagerZentaAnalytics::GameSuperado(1, 2); }, "grupo1_seccion", true,
       {{"valor", I(2)}}},
      {"win with a negative group", [] { ManagerZentaAnalytics::GameSuperado(-3, -2); }, "grupo-3_seccion", true,
       {{"valor", I(-2)}}},
      {"continue", [] { ManagerZentaAnalytics::ContinuarGame(1, -2, 17); }, "Continuar", true,
       {{"grupo", I(1)}, {"seccion", I(-2)}, {"aciertos", I(17)}}},
      {"50 % help", [] { ManagerZentaAnalytics::Pedir50PorCierto("Ñandú  Express "); }, "50PorCiento", true,
       {{"logoReducido", T("Ñandú  Express ")}}},
      {"rating postponed", [] { ManagerZentaAnalytics::RateGame(-1); }, "estrellas", true, {{"star", I(-1)}}},
      {"five stars", [] { ManagerZentaAnalytics::RateGame(5); }, "estrellas", true, {{"star", I(5)}}},
      {"share", [] { ManagerZentaAnalytics::Share(); }, "Share", false, {}},
      {"ad closed", [] { ManagerZentaAnalytics::SolicitudAnuncio(); }, "AnuncioCorrecto", false, {}},
      {"ask answered true", [] { ManagerZentaAnalytics::PedirAnuncioAnalisis(true); }, "PedirAnuncio_CORRECTO",
       false, {}},
      {"ask answered false", [] { ManagerZentaAnalytics::PedirAnuncioAnalisis(false); }, "PedirAnuncio_FALLO",
       false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recording.Clear();
    c.call();
    const auto events = recording.Events();
    // Fatal, because events[0] is read next; a failure here also ends the remaining cases.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, c.name);
    EXPECT_EQ(events[0].with_params, c.withParams);
    EXPECT_EQ(events[0].params, c.params);
  }
}

// "Timer" is the game time of the current frame, sent as a 32-bit float.
TEST_F(AnalyticsEventsTest, TimerEventsCarryGameTimeAsAFloat) {
  vx::HeadlessDriver driver(vx::HeadlessConfig{.frameSeconds = 0.0625});
  // Eight frames of 0.0625 seconds make 0.5, a value a float holds exactly.
  driver.Step(8);
  ManagerZentaAnalytics::AnalyticNuevoJuego();
  ManagerZentaAnalytics::AnalyticContinuarNivel();
  const auto events = recording.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "NuevoJuego");
  EXPECT_EQ(events[1].name, "ContinuarNivel");
  for (const auto& e : events) {
    ASSERT_EQ(e.params.size(), 1u);
    EXPECT_EQ(e.params[0].first, "Timer");
    ASSERT_TRUE(std::holds_alternative<float>(e.params[0].second));
    EXPECT_FLOAT_EQ(std::get<float>(e.params[0].second), 0.5f);
  }
}

// Through the real file sink: the types survive into the log line, and a log
// that cannot be written does not disturb the caller.
TEST(AnalyticsFileTest, TypesReachTheLogAndAnUnwritableLogIsHarmless) {
  const auto dir = std::filesystem::temp_directory_path() / "vexmark-ads-analytics";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    // The inner block destroys the service before the log is read back, and SetService(nullptr)
    // comes first so the manager never points at a dead service. The fixed clock keeps the run
    // independent of real time.
    auto service = vx::MakeFileAnalytics({.file = dir / "analytics.jsonl", .clock = [] { return 2.0; }, .upload = {}});
    ManagerZentaAnalytics::SetService(service.get());
    ManagerZentaAnalytics::FinGameFallo("Café Olé", -2);
    ManagerZentaAnalytics::Share();
    ManagerZentaAnalytics::SetService(nullptr);
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::string first, second;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  const auto a = nlohmann::json::parse(first);
  EXPECT_EQ(a["name"], "GameOver");
  EXPECT_EQ(a["params"]["logoFallo"], "Café Olé");
  // Needed beside the value check below, since the JSON library treats -2 and -2.0 as equal and
  // would let a float through.
  EXPECT_TRUE(a["params"]["seccion"].is_number_integer());
  EXPECT_EQ(a["params"]["seccion"], -2);
  EXPECT_EQ(nlohmann::json::parse(second)["name"], "Share");

  // The "file" is a folder: nothing can be written there.
  auto broken = vx::MakeFileAnalytics({.file = dir, .clock = {}, .upload = {}});
  ManagerZentaAnalytics::SetService(broken.get());
  EXPECT_NO_THROW({
    ManagerZentaAnalytics::InicioGame(0, 1);
    ManagerZentaAnalytics::PedirAnuncioAnalisis(true);
  });
  ManagerZentaAnalytics::SetService(nullptr);
  // No service at all: dropped with a log line, still no disturbance.
  EXPECT_NO_THROW(ManagerZentaAnalytics::Share());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vexmark
