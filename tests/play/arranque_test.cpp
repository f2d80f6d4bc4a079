// Start-up of the main scene and the root canvas's panels and aspects.
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "game/content/control_grupo_logos.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/shell/canvas_control.h"
#include "game/shell/control_resolution.h"
#include "tests/play/juego_fixture.h"

namespace vexmark::pruebas {
namespace {

std::vector<std::uint8_t> Leer(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Escribir(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(JuegoTest, FirstLaunchBuildsSavesAndShowsTheMenu) {
  j.Arrancar();
  const NivelControl& r = SaveLoad::nivelesGameControl;
  ASSERT_TRUE(r.controlGrupos);
  ASSERT_EQ(r.controlGrupos->size(), 2u);
  EXPECT_EQ(*(*r.controlGrupos)[0].totalLogos, (std::vector<std::int32_t>{16, 12, 16}));
  EXPECT_EQ(*(*r.controlGrupos)[1].totalLogos, (std::vector<std::int32_t>{12, 16, 12}));
  EXPECT_EQ(r.version, ValoresEscena::kVersion);
  EXPECT_TRUE(std::filesystem::exists(j.dir / "vorbGGG.ggg"));
  EXPECT_TRUE(StaticValues::isPrimeraPartida);
  EXPECT_TRUE(j.Activo("Canvas/menu"));
  EXPECT_FALSE(j.Activo("Canvas/game"));
  // The catalogue indexed the record and holds group 0.
  ASSERT_NE(ControlGrupoLogos::instance, nullptr);
  EXPECT_EQ(ControlGrupoLogos::instance->idGrupoLoad, 0);
  EXPECT_EQ(ControlGrupoLogos::instance->imgSeccion.size(), 176u);
}

TEST_F(JuegoTest, AnotherVersionIsLoggedAndReplacedKeepingProgress) {
  NivelControl old = CanvasControl::RegistroNuevo(41);
  (*(*old.controlGrupos)[0].secciones)[1]->at(3) = true;
  (*old.controlGrupos)[0].totalDesbloqueos = 1;
  (*(*old.controlGrupos)[0].aciertoSeccion)[1] = 7;
  Escribir(j.dir / "vorbGGG.ggg", WriteNivelControlStream(old));
  vx::Log::StartCapture();
  j.Arrancar();
  vx::Log::StopCapture();
  EXPECT_TRUE(vx::Log::CapturedContains("EI ES DIFERENTE VERSION"));
  EXPECT_FALSE(StaticValues::isPrimeraPartida);
  NivelControl expected = old;
  expected.version = ValoresEscena::kVersion;
  EXPECT_EQ(SaveLoad::nivelesGameControl, expected);
  ASSERT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, expected);
}

TEST_F(JuegoTest, UnreadableFileIsLeftAloneAndPlayGoesOnWithAFreshRecord) {
  const std::vector<std::uint8_t> junk = {0x00, 0x01, 0x02, 0xff, 0x13};
  Escribir(j.dir / "vorbGGG.ggg", junk);
  j.Arrancar();
  EXPECT_EQ(Leer(j.dir / "vorbGGG.ggg"), junk);
  EXPECT_FALSE(StaticValues::isPrimeraPartida);
  EXPECT_EQ(SaveLoad::nivelesGameControl, CanvasControl::RegistroNuevo(ValoresEscena::kVersion));
  // A game can be played on it.
  j.Iniciar(0, 0);
  EXPECT_TRUE(j.HastaTocable());
}

TEST_F(JuegoTest, RecordThatDoesNotFitTheContentIsKeptAsideAndNotPlayed) {
  NivelControl odd(1, 2);
  odd.IniciarSecciones(0, 1);
  odd.IniciarLogosEnSeccion(0, 0, 3);
  const std::vector<std::uint8_t> bytes = WriteNivelControlStream(odd);
  Escribir(j.dir / "vorbGGG.ggg", bytes);
  vx::Log::StartCapture();
  j.Arrancar();
  vx::Log::StopCapture();
  EXPECT_TRUE(vx::Log::CapturedContains("cannot be played"));
  EXPECT_EQ(Leer(j.dir / "vorbGGG.ggg"), bytes) << "the start-up saved over it";
  EXPECT_EQ(SaveLoad::nivelesGameControl, CanvasControl::RegistroNuevo(ValoresEscena::kVersion));
  bool aside = false;
  for (const auto& e : std::filesystem::directory_iterator(j.dir))
    if (e.path().filename().string().starts_with("vorbGGG.ggg.unplayable-")) aside = Leer(e.path()) == bytes;
  EXPECT_TRUE(aside);
}

// The scaler's match with the menu and with the game, by window shape.
struct Aspecto {
  int w, h;
  bool cambia;
};
class AspectoTest : public ::testing::TestWithParam<Aspecto> {
protected:
  Juego j;
};

TEST_P(AspectoTest, MatchFollowsThePanelsOnlyOutsideTheNormalRange) {
  const Aspecto a = GetParam();
  j.Arrancar({}, a.w, a.h);
  auto* scaler = j.Find("Canvas")->GetComponent<vx::CanvasScaler>();
  EXPECT_EQ(j.canvas().isCambioCv, a.cambia);
  scaler->matchWidthOrHeight = 0.25f;  // a value neither panel sets
  j.canvas().ButtonIniciarGame();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, a.cambia ? 1.0f : 0.25f);
  j.canvas().ButtonMainMenu();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, a.cambia ? 0.0f : 0.25f);
  EXPECT_TRUE(j.Activo("Canvas/menu"));
  EXPECT_FALSE(j.Activo("Canvas/game"));
}

INSTANTIATE_TEST_SUITE_P(Ventanas, AspectoTest,
                         ::testing::Values(Aspecto{640, 1280, false}, Aspecto{480, 1000, false},
                                           Aspecto{540, 1000, false}, Aspecto{460, 1000, true},
                                           Aspecto{720, 1280, true}));

// ControlResolution alone on a canvas, with and without a scaler.
struct Fila {
  int w, h;
  float match, size;
};
class ResolucionTest : public ::testing::TestWithParam<Fila> {};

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
      if (conScaler) o->AddComponent<vx::CanvasScaler>()->matchWidthOrHeight = 0.25f;
      o->AddComponent<ControlResolution>();
    });
    vx::SceneManager::LoadScene(5);
    vx::Camera::main().orthographicSize = 1.0f;
    d.Step(2);
    EXPECT_FLOAT_EQ(vx::Camera::main().orthographicSize, f.size) << f.w << "x" << f.h;
    if (conScaler) {
      EXPECT_FLOAT_EQ(vx::GameObject::Find("Canvas")->GetComponent<vx::CanvasScaler>()->matchWidthOrHeight, f.match);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Filas, ResolucionTest,
                         ::testing::Values(Fila{1778, 1000, 0.0f, 5.0f}, Fila{1850, 1000, 1.0f, 5.0f},
                                           Fila{2050, 1000, 0.88f, 4.86f}, Fila{1570, 1000, 0.0f, 5.34f},
                                           Fila{1330, 1000, 0.0f, 6.77f}, Fila{1700, 1000, 0.0f, 5.21f},
                                           Fila{720, 1280, 0.0f, 5.0f}));

TEST(RoundedAspect, TruncatesToTwoDecimals) {
  EXPECT_FLOAT_EQ(ControlResolution::RoundedAspect(1.7778f), 1.77f);
  EXPECT_FLOAT_EQ(ControlResolution::RoundedAspect(0.5625f), 0.56f);
  EXPECT_EQ(ControlResolution::RoundedAspect(1.85f), 1.85f);
  EXPECT_EQ(ControlResolution::RoundedAspect(2.05f), 2.05f);
}

}  // namespace
}  // namespace vexmark::pruebas
