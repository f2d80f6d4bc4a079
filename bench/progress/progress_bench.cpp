// Serialising and parsing the fresh record, and a whole save with and without
// the flush to disk. Goal: serialise and parse each under 2 µs.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/save_load.h"

namespace {

using vexmark::NivelControl;

// Two groups of three sections, with 16, 12, 16 and 12, 16, 12 logos: 44 and 40, 84 in all. Every
// benchmark here starts from this record, so their figures describe the same data.
NivelControl Fresh() {
  NivelControl r(1, 2);
  const int logos[2][3] = {{16, 12, 16}, {12, 16, 12}};
  for (int g = 0; g < 2; ++g) {
    r.IniciarSecciones(g, 3);
    for (int s = 0; s < 3; ++s) r.IniciarLogosEnSeccion(g, s, logos[g][s]);
  }
  return r;
}

void BM_Serialise(benchmark::State& state) {
  const NivelControl record = Fresh();
  for (auto _ : state) {
    // The record is built before the loop, so only serialising is timed; making and releasing the
    // buffer falls inside each pass and counts too.
    auto bytes = vexmark::WriteNivelControlStream(record);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_Serialise);

void BM_Parse(benchmark::State& state) {
  const auto bytes = vexmark::WriteNivelControlStream(Fresh());
  for (auto _ : state) {
    auto record = vexmark::ReadNivelControlStream(bytes);
    if (!record) state.SkipWithError("fresh record not read");
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Parse);

void BM_Save(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "vexmark-bench-XXXXXX").string();
  // mkdtemp writes the real name over the six X's in place, so the template must be a writable
  // string.
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  // Save() takes no arguments, so path, flush switch and record are set as static state before the
  // timed loop. Argument 0 runs without the flush, 1 with it.
  vexmark::SaveLoad::SetPersistentDataPath(folder);
  vexmark::SaveLoad::SetFlushToDisk(state.range(0) != 0);
  vexmark::SaveLoad::nivelesGameControl = Fresh();
  for (auto _ : state) {
    if (!vexmark::SaveLoad::Save()) state.SkipWithError("save failed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Save)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
