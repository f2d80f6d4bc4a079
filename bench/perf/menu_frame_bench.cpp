// Frame time of the main menu with its falling logos, against a bare canvas
// of four static sprites, in one run: p50 and p99 per frame (goal: the
// menu's p99 at most 1.5 x the static canvas's). One iteration is one whole
// frame: the engine's step and the drawing by the software renderer at
// 720 x 1280. The game panel's effects are measured by bench/play.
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
#include "engine/render/internal/renderer.h"
#include "engine/ui/internal/ui_draw.h"
#include "engine/ui/ui_system.h"
#include "game/content/control_grupo_logos.h"
#include "game/progress/save_load.h"
#include "game/scenes/scenes.h"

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
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexmark-menu-bench";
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
    driver->Step(2);
  }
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

// The idle main menu, two seconds after it opened, with logos falling.
void BM_MenuWithSnow(benchmark::State& state) {
  Mundo m;
  m.Main();
  for (int i = 0; i < 120; ++i) m.Frame();
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(m.Frame());
  Report(state, ms);
}
BENCHMARK(BM_MenuWithSnow)->Iterations(600)->Unit(benchmark::kMillisecond);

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
