// Goal: the p99 of an entrance frame and of a dissolve frame at most 1.5 x
// the p99 of the static turn, measured in the same run.
//
// One benchmark iteration is one whole frame: the engine's step (layout,
// sequences) and the drawing of every canvas by the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/ads/test_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/dissolve.h"
#include "engine/render/internal/renderer.h"
#include "engine/ui/internal/ui_draw.h"
#include "engine/ui/ui_system.h"
#include "game/content/control_grupo_logos.h"
#include "game/play/efecto_transicion_imagenes.h"
#include "game/play/game_control.h"
#include "game/play/game_panel.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/scenes/scenes.h"
#include "game/shell/canvas_control.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 720, kH = 1280;

struct Mundo {
  std::unique_ptr<vx::KeyValueStore> store = vx::MakeMemoryStore();
  vx::SettableReachability reachability{false};
  vx::Settings settings;
  vx::TestAdsService ads;
  std::unique_ptr<vx::HeadlessDriver> driver;
  std::unique_ptr<vx::UiSystem> ui;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  // Kept from frame to frame, as a window's renderer is, so its texture
  // caches work as they do in the game.
  std::unique_ptr<vx::Renderer> renderer;

  Mundo() {
    vx::Log::SetLevel(vx::LogLevel::Error);
    vx::Resources::SetRoot(VEXMARK_BENCH_ASSETS_DIR);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexmark-play-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / "vorbGGG.ggg");
    vexmark::SaveLoad::SetPersistentDataPath(dir.string());
    vexmark::SaveLoad::SetFlushToDisk(false);
    vx::HeadlessConfig config;
    config.width = kW;
    config.height = kH;
    driver = std::make_unique<vx::HeadlessDriver>(config);
    ui = std::make_unique<vx::UiSystem>(driver->engine());
    // The window's own format, so opaque copies are copies, as in the game.
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<vx::Renderer>(sdl, surface);
  }
  ~Mundo() {
    renderer.reset();
    ui.reset();
    driver.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void Main() {
    vexmark::SceneServices s;
    s.store = store.get();
    s.reachability = &reachability;
    s.settings = &settings;
    vexmark::RegisterScenes(s, {});
    vx::SceneManager::LoadScene(vexmark::kMainSceneIndex);
    // The game reaches this scene through the splash, which builds the
    // dissolve patterns in its idle frames.
    for (const vx::MaterialPtr& material : vexmark::MakeDissolveMaterials()) vx::PrepareDissolve(*material);
    driver->Step(2);
  }
  vexmark::GameControl& gc() { return *vx::GameObject::Find("Canvas/game")->GetComponent<vexmark::GameControl>(); }
  // `redraw`: drawn even when nothing moved, as the baseline's frames are.
  double Frame(bool redraw = false) {
    if (redraw) renderer->Invalidate();
    auto t0 = Clock::now();
    driver->Step(1);
    // As the game's window draws: a frame like the last one is not drawn.
    renderer->BeginFingerprint(ui->clearColor);
    vx::DrawUi(*renderer, kW, kH);
    if (renderer->EndFingerprint()) renderer->DrawRecorded(ui->clearColor);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};

void Report(benchmark::State& state, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Every frame of the answer buttons' entrance, one benchmark a style (0 to
// 2 the slides, 3 the dissolve-in): each turn's style is drawn at random, so
// the frames are sorted by the style that drew them.
void BM_Entrance(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  Mundo m;
  m.Main();
  vexmark::GameControl& gc = m.gc();
  auto* effect = gc.panelGame->GetComponent<vexmark::EfectoTransicionImagenes>();
  std::vector<double> ms;
  bool started = false;
  for (auto _ : state) {
    state.PauseTiming();
    // Turn after turn until one enters in this style.
    while (!started || !vexmark::StaticValues::isPulsado || effect->stilo != style) {
      if (!started) {
        vx::GameObject::Find("Canvas")->GetComponent<vexmark::CanvasControl>()->ButtonIniciarGame();
        gc.Button_IniciarGame(0, 0, false);
        started = true;
      } else {
        // As in the game, a turn is looked at before the next one is dealt:
        // its cards stand still for a while (the window draws nothing then).
        for (int k = 0; k < 18; ++k) m.Frame();
        gc.panelGame->SetActive(false);
        gc.ComerzarTurno();
      }
      m.driver->Step(1);
    }
    state.ResumeTiming();
    ms.push_back(m.Frame());
  }
  Report(state, ms);
}
BENCHMARK(BM_Entrance)->ArgName("style")->DenseRange(0, 3)->Iterations(300)->Unit(benchmark::kMillisecond);

// Every frame of an answer's dissolve and move to the centre.
void BM_Dissolve(benchmark::State& state) {
  Mundo m;
  m.Main();
  vexmark::GameControl& gc = m.gc();
  vx::GameObject::Find("Canvas")->GetComponent<vexmark::CanvasControl>()->ButtonIniciarGame();
  gc.Button_IniciarGame(0, 0, false);
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    // Back to a fresh turn that can be answered, then the tap.
    if (gc.runningCoroutineCount() == 0) {
      gc.panelGame->SetActive(false);
      gc.panelLose->SetActive(false);
      gc.ComerzarTurno();
      // The turn's cards are on the window before anyone can tap them, so
      // their first drawing is not part of the dissolve.
      while (vexmark::StaticValues::isPulsado) m.Frame();
      // Nor does anyone tap within a fifth of a second of their settling.
      for (int k = 0; k < 12; ++k) m.Frame();
      gc.ButtonSelectImg(0);
    }
    state.ResumeTiming();
    ms.push_back(m.Frame());
  }
  Report(state, ms);
}
BENCHMARK(BM_Dissolve)->Iterations(600)->Unit(benchmark::kMillisecond);

// The same game panel while the turn waits for a tap: the four cards stand still.
void BM_StaticTurn(benchmark::State& state) {
  Mundo m;
  m.Main();
  vexmark::GameControl& gc = m.gc();
  vx::GameObject::Find("Canvas")->GetComponent<vexmark::CanvasControl>()->ButtonIniciarGame();
  gc.Button_IniciarGame(0, 0, false);
  while (vexmark::StaticValues::isPulsado) m.driver->Step(1);
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(m.Frame());
  Report(state, ms);
}
BENCHMARK(BM_StaticTurn)->Iterations(600)->Unit(benchmark::kMillisecond);

// A bare canvas: the backdrop and four logo sprites that do not move.
void BM_StaticSprites(benchmark::State& state) {
  Mundo m;
  vx::SceneManager::Register(9, "static", [](vx::Scene&) {
    auto* cat = vx::GameObject::Create("ControlGrupoLogos")->AddComponent<vexmark::ControlGrupoLogos>();
    cat->rutaGrupo = "Logos/Grupo";
    cat->rutaSeccion = "Seccion";
    vx::GameObject* root = vx::GameObject::Create("Canvas");
    root->AddComponent<vx::Canvas>();
    root->AddComponent<vx::CanvasScaler>();
    auto* fondo = vx::GameObject::Create("fondo", root);
    fondo->AddComponent<vx::RectTransform>()->Stretch();
    auto* img = fondo->AddComponent<vx::Image>();
    img->color = vx::Color::Hex(0x141a3d);
    img->gradientBottom = vx::Color::Hex(0x2c1f5e);
    std::vector<vx::SpritePtr> sprites = vx::Resources::LoadAllSprites("Logos/Grupo0/Seccion0");
    for (int k = 0; k < 4; ++k) {
      auto* o = vx::GameObject::Create("logo" + std::to_string(k), root);
      o->AddComponent<vx::RectTransform>()->Place({0.5f, 0.5f}, {k % 2 ? 165.0f : -165.0f, k < 2 ? 175.0f : -155.0f},
                                                  {300.0f, 300.0f});
      auto* s = o->AddComponent<vx::Image>();
      if (static_cast<std::size_t>(k) < sprites.size()) s->sprite = sprites[static_cast<std::size_t>(k)];
    }
  });
  vx::SceneManager::LoadScene(9);
  m.driver->Step(2);
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(m.Frame(true));
  Report(state, ms);
}
BENCHMARK(BM_StaticSprites)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
