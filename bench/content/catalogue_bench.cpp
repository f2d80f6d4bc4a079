// CargarImgGrupo(0) (176 sprites) against the straightforward path, measured
// in the same run over the same copy of the logo pack:
//   straightforward: list the folders, decode each PNG one after another on
//                    the main thread and create its texture;
//   catalogue:       read each folder's sprite pack into the sprites' pixels;
//                    textures are made when a sprite is first drawn.
// The goal is a ratio of at most 0.2. Also reported: the pixel memory of a
// loaded group and the process's resident memory around one load, and the
// cost of first drawing one turn's four sprites.
//
// content_bench [--goal-only] [benchmark flags]; exits 1 when the goal fails.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "engine/render/internal/renderer.h"
#include "game/content/control_grupo_logos.h"
#include "engine/media/sprite_pack.h"
#include "game/progress/nivel_control.h"

namespace fs = std::filesystem;

namespace {

const std::vector<int> kGroup0 = {16, 12, 16};
fs::path g_root;  // the temporary assets folder of this run

std::string Section(int s) { return "Logos/Grupo0/Seccion" + std::to_string(s); }

vexmark::NivelControl FreshRecord() {
  vexmark::NivelControl record(1, 2);
  const std::vector<std::vector<int>> sizes = {{16, 12, 16}, {12, 16, 12}};
  for (int g = 0; g < 2; ++g) {
    record.IniciarSecciones(g, 3);
    for (int s = 0; s < 3; ++s) record.IniciarLogosEnSeccion(g, s, sizes[g][s]);
  }
  return record;
}

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// A software renderer: what the headless backend draws with.
struct SoftwareTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void BM_Straightforward(benchmark::State& state) {
  SoftwareTarget target;
  std::vector<SDL_Texture*> textures;
  for (auto _ : state) {
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);  // the previous group goes
    textures.clear();
    for (int s = 0; s < int(kGroup0.size()); ++s) {
      std::vector<fs::path> pngs;
      for (const auto& e : fs::directory_iterator(g_root / Section(s)))
        if (e.path().extension() == ".png") pngs.push_back(e.path());
      std::sort(pngs.begin(), pngs.end());
      for (const fs::path& png : pngs) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        textures.push_back(SDL_CreateTextureFromSurface(target.renderer, rgba));
        SDL_FreeSurface(rgba);
      }
    }
    if (textures.size() != 176) state.SkipWithError("group 0 does not hold 176 sprites");
  }
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
}

struct CatalogueScene {
  vx::HeadlessDriver driver;
  CatalogueScene() {
    vx::SceneManager::Register(1, "main", [](vx::Scene&) {
      vx::GameObject::Create("catalogo")->AddComponent<vexmark::ControlGrupoLogos>();
    });
    vx::SceneManager::LoadScene(1);
    driver.Step(1);
  }
  vexmark::ControlGrupoLogos& catalogue() { return *vexmark::ControlGrupoLogos::instance; }
};

void BM_CargarImgGrupo(benchmark::State& state) {
  CatalogueScene scene;
  vexmark::ControlGrupoLogos& c = scene.catalogue();
  c.IniciarCarga(FreshRecord());
  for (auto _ : state) {
    c.idGrupoLoad = -1;  // as if another group were loaded: reload group 0
    c.CargarImgGrupo(0);
    benchmark::DoNotOptimize(c.imgSeccion.data());
    if (c.imgSeccion.size() != 176) state.SkipWithError("group 0 does not hold 176 sprites");
  }
  double bytes = 0;
  for (const vx::SpritePtr& s : c.imgSeccion) bytes += double(s->Width()) * s->Height() * 4;
  state.counters["pixel_MiB"] = bytes / (1024.0 * 1024.0);
}

// One turn's first draw: four sprites of a freshly loaded group.
void BM_FirstDrawOfATurn(benchmark::State& state) {
  CatalogueScene scene;
  vexmark::ControlGrupoLogos& c = scene.catalogue();
  c.IniciarCarga(FreshRecord());
  SoftwareTarget target;
  int base = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto renderer = std::make_unique<vx::Renderer>(target.renderer);  // empty texture cache
    state.ResumeTiming();
    for (int i = 0; i < 4; ++i)
      renderer->DrawSprite(*c.imgSeccion[(base + i) % 176], vx::RectF{float(i) * 180, 0, 150, 150}, vx::Color::White());
    base = (base + 4) % 176;
    state.PauseTiming();
    renderer.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Straightforward)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CargarImgGrupo)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstDrawOfATurn)->Unit(benchmark::kMillisecond);

class Capture : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> realNs;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        realNs[r.benchmark_name()] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
    ConsoleReporter::ReportRuns(runs);
  }
};

bool PrepareAssets() {
  const fs::path source = fs::path(VEXMARK_BENCH_ASSETS_DIR) / "Logos";
  if (!fs::is_directory(source / "Grupo0")) {
    std::fprintf(stderr, "content_bench: no logo pack in %s (build the vexmark_logos target)\n", source.c_str());
    return false;
  }
  g_root = fs::temp_directory_path() / ("vexmark-content-bench-" + std::to_string(::getpid()));
  fs::remove_all(g_root);
  fs::create_directories(g_root);
  fs::copy(source, g_root / "Logos", fs::copy_options::recursive);
  for (int s = 0; s < int(kGroup0.size()); ++s) {
    fs::remove(g_root / Section(s) / vx::kSpritePackFileName);
    std::string error;
    if (!vx::WriteSpritePack(g_root / Section(s), error)) {
      std::fprintf(stderr, "content_bench: %s\n", error.c_str());
      return false;
    }
  }
  vx::Resources::SetRoot(g_root.string());
  return true;
}

// Resident memory around one load of group 0, in a fresh catalogue.
void ReportMemory() {
  CatalogueScene scene;
  const long before = StatusKb("VmRSS:");
  scene.catalogue().IniciarCarga(FreshRecord());
  const long after = StatusKb("VmRSS:");
  std::printf("memory: resident %.1f MiB before the load, %.1f MiB after (+%.1f MiB); peak resident %.1f MiB\n",
              before / 1024.0, after / 1024.0, (after - before) / 1024.0, StatusKb("VmHWM:") / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  vx::Log::SetLevel(vx::LogLevel::Warning);
  if (!PrepareAssets()) return 1;
  ReportMemory();
  benchmark::Initialize(&argc, argv);
  Capture reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(g_root, ec);
  auto a = reporter.realNs.find("BM_Straightforward/min_time:2.000");
  auto b = reporter.realNs.find("BM_CargarImgGrupo/min_time:2.000");
  if (a == reporter.realNs.end() || b == reporter.realNs.end()) return 0;  // filtered out
  const double ratio = b->second / a->second;
  std::printf("CargarImgGrupo(0) / straightforward = %.3f (goal <= 0.200): %s\n", ratio, ratio <= 0.2 ? "met" : "MISSED");
  return ratio <= 0.2 ? 0 : 1;
}
