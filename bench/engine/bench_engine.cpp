// The cost of one headless frame: a scene of 1,000 objects with per-frame
// steps and falling bodies, and the scheduler with 1,000 running sequences.
#include <benchmark/benchmark.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/rigidbody2d.h"
#include "engine/core/time.h"

namespace {

class Spinner : public vx::Component {
protected:
  void Update() override {
    vx::GameObject* o = gameObject();
    o->SetLocalRotationZ(o->localRotationZ() + 90.0f * vx::Time::deltaTime());
  }
};

class Host : public vx::Component {};

// Appended rather than "bt" + std::to_string(i), on which g++ 12 warns falsely at -O3.
std::string Name(const char* prefix, int i) {
  std::string out = prefix;
  out += std::to_string(i);
  return out;
}

// 10 panels of 100 objects; every object spins, every tenth also falls.
void BM_FrameOf1000Objects(benchmark::State& state) {
  vx::HeadlessDriver driver;
  for (int p = 0; p < 10; ++p) {
    vx::GameObject* panel = vx::GameObject::Create(Name("panel", p));
    for (int i = 0; i < 99; ++i) {
      vx::GameObject* o = vx::GameObject::Create(Name("bt", i), panel);
      o->AddComponent<Spinner>();
      if (i % 10 == 0) o->AddComponent<vx::Rigidbody2D>()->gravityScale = 0.1f;
    }
  }
  driver.Step(1);
  for (auto _ : state) driver.Step(1);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Objects);

vx::Sequence Loop() {
  for (;;) co_await vx::NextFrame();
}
vx::Sequence Timed(float seconds) {
  for (;;) co_await vx::WaitSeconds(seconds);
}

// 1,000 sequences on 100 objects: half resume every frame, half wait on the clock.
void BM_SchedulerWith1000Sequences(benchmark::State& state) {
  vx::HeadlessDriver driver;
  for (int h = 0; h < 100; ++h) {
    Host* host = vx::GameObject::Create(Name("host", h))->AddComponent<Host>();
    for (int i = 0; i < 10; ++i) host->StartCoroutine(i % 2 ? Loop() : Timed(0.05f * (i + 1)));
  }
  for (auto _ : state) driver.Step(1);
  state.counters["running"] = static_cast<double>(driver.engine().runningSequenceCount());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SchedulerWith1000Sequences);

// Showing and hiding a panel of 100 objects, each with three sequences that
// hiding ends and a fresh Start on showing never repeats.
class Starter : public vx::Component {
protected:
  void OnEnable() override {
    for (int i = 0; i < 3; ++i) StartCoroutine(Loop());
  }
};
void BM_ToggleSubtreeOf100(benchmark::State& state) {
  vx::HeadlessDriver driver;
  vx::GameObject* panel = vx::GameObject::Create("panel");
  for (int i = 0; i < 100; ++i) vx::GameObject::Create(Name("o", i), panel)->AddComponent<Starter>();
  for (auto _ : state) {
    panel->SetActive(false);
    panel->SetActive(true);
  }
}
BENCHMARK(BM_ToggleSubtreeOf100);

}  // namespace

BENCHMARK_MAIN();
