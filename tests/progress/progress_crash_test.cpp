// A child process saves in a loop and is killed with SIGKILL at random moments;
// after every kill the file loads and holds the last record the child finished
// or the one it was writing, never a mix.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "game/progress/save_load.h"
#include "tests/progress/progress_test_support.h"

namespace {

using namespace progress_test;
using vexmark::NivelControl;
using vexmark::SaveLoad;

// A record whose whole content follows from its version, with sizes that change
// from one version to the next, so a torn or mixed file cannot pass for one.
NivelControl RecordFor(int version) {
  NivelControl r(version, 1 + version % 3);
  for (int g = 0; g < r.totalGrupos; ++g) {
    const int sections = 1 + (version + g) % 4;
    r.IniciarSecciones(g, sections);
    for (int s = 0; s < sections; ++s) {
      r.IniciarLogosEnSeccion(g, s, 1 + (version * 7 + s) % 29);
      auto& flags = *(*(*r.controlGrupos)[g].secciones)[s];
      for (std::size_t j = 0; j < flags.size(); ++j) flags[j] = (version + j) % 3 == 0;
    }
    auto& bests = *(*r.controlGrupos)[g].aciertoSeccion;
    for (std::size_t k = 0; k < bests.size(); ++k) bests[k] = version * 10 + static_cast<int>(k);
    (*r.controlGrupos)[g].totalDesbloqueos = version;
  }
  return r;
}

[[noreturn]] void SaveForever(int firstVersion, int announce) {
  for (int v = firstVersion;; ++v) {
    // Announced before the save starts: the parent then knows the file holds v or v - 1.
    if (::write(announce, &v, sizeof v) != sizeof v) ::_exit(3);
    SaveLoad::nivelesGameControl = RecordFor(v);
    if (!SaveLoad::Save()) ::_exit(4);
  }
}

TEST(ProgressCrash, FileSurvivesKillsAtRandomMoments) {
  TempDir dir;
  SaveLoad::SetPersistentDataPath(dir.path().string());
  SaveLoad::SetFlushToDisk(true);
  SaveLoad::nivelesGameControl = RecordFor(0);
  ASSERT_TRUE(SaveLoad::Save());

  std::mt19937 random(7);
  int finished = 0;  // the version the file is known to hold
  int killedMidSave = 0;
  for (int kill = 0; kill < 300; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveForever(finished + 1, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int first = 0;
    ASSERT_EQ(::read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;
    int last = first, v;
    while (::read(pipeFds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) last = v;
    ::close(pipeFds[0]);

    SaveLoad::nivelesGameControl = NivelControl();
    ASSERT_EQ(SaveLoad::Load(), 1) << "after kill " << kill;
    const NivelControl& loaded = SaveLoad::nivelesGameControl;
    ASSERT_TRUE(loaded.version == last || loaded.version == last - 1)
        << "kill " << kill << ": file holds " << loaded.version << ", the child was writing " << last;
    ASSERT_EQ(loaded, RecordFor(loaded.version)) << "kill " << kill;
    if (loaded.version != last) ++killedMidSave;
    finished = loaded.version;
  }
  // Most kills land inside a save, which is what this test is about.
  EXPECT_GT(killedMidSave, 30);
  std::printf("kills inside a save: %d of 300, last version %d\n", killedMidSave, finished);
}

}  // namespace
