/*
 * Compares the game's live state and its progress record with rules that must hold together, and
 * returns an empty string or a description of the first broken one. The frame check watches
 * panels, turn token and hit count, and remembers the last values to notice what changed, so it
 * has to run after each frame. The event check repeats it and goes on to the record, the deck, the
 * exam pool and the static values. The record check keeps no state, so it also serves for a record
 * read back from the file.
 */
#include "game/soak/soak_checks.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/content/control_grupo_logos.h"
#include "game/play/game_control.h"
#include "game/play/turn_lock.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/scenes/main_scene.h"

namespace vexmark {

namespace {

std::string Str(long long v) { return std::to_string(v); }

// Formats the numbers for a failure line: 0, 4 and 8 become "[0,4,8]".
std::string List(const std::vector<int>& v) {
  std::string s = "[";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + Str(v[i]);
  return s + "]";
}

// Pointers into the loaded scene, looked up afresh for each check because a scene change can
// invalidate them. They stay null while the scene is not loaded.
struct MainScene {
  vx::GameObject* menu = nullptr;
  vx::GameObject* game = nullptr;
  GameControl* control = nullptr;
};

// The root canvas of the main scene while it is loaded.
MainScene FindMainScene() {
  MainScene m;
  for (int i = 0; i < vx::SceneManager::sceneCount(); ++i) {
    vx::Scene* scene = vx::SceneManager::GetSceneAt(i);
    if (scene == nullptr || scene->buildIndex() != kMainSceneIndex) continue;
    vx::GameObject* canvas = scene->FindRoot("Canvas");
    if (canvas == nullptr) continue;
    m.menu = canvas->FindChild("menu");
    m.game = canvas->FindChild("game");
    if (m.game != nullptr) m.control = m.game->GetComponent<GameControl>();
  }
  return m;
}

// Asks for the object's own switch and not its parents', so a panel counts as shown even under a
// hidden parent. Null counts as hidden.
bool Shown(const vx::GameObject* o) { return o != nullptr && o->activeSelf(); }

// Checks the logos still to be asked. An entry is the index of a logo's first sprite, so it is a
// multiple of the sprites per logo: with totalImgBt 4, entries 0, 4 and 8 pass and 6 fails.
std::string CheckDeck(const GameControl& gc) {
  const std::vector<int>& deck = gc.cajaLogos;
  int step = gc.totalImgBt;
  for (std::size_t i = 0; i < deck.size(); ++i) {
    // The test for a step of 0 or less comes first, which keeps the remainder from dividing by
    // zero.
    if (step <= 0 || deck[i] < 0 || deck[i] % step != 0)
      return "deck entry " + Str(deck[i]) + " is not a logo base index: " + List(deck);
    if (i > 0 && deck[i] <= deck[i - 1]) return "deck not ascending or with a repeat: " + List(deck);
  }
  // Comparable only while the catalogue holds this game's group. The deck is ascending by now, so
  // its last entry is enough: 36 with a step of 4 needs 40 sprites.
  ControlGrupoLogos* catalogue = ControlGrupoLogos::instance;
  if (catalogue != nullptr && catalogue->idGrupoLoad == gc.idGrupo && !deck.empty() &&
      deck.back() + step > static_cast<int>(catalogue->imgSeccion.size()))
    return "deck entry " + Str(deck.back()) + " lies past the loaded group's " +
           Str(static_cast<long long>(catalogue->imgSeccion.size())) + " sprites";
  // A hit takes its logo out of the deck: 10 logos with 3 hits must leave 7. A total of 0 means
  // there is no game to compare with.
  if (gc.totalLogos() > 0 && static_cast<int>(deck.size()) + gc.aciertos() != gc.totalLogos())
    return "deck of " + Str(static_cast<long long>(deck.size())) + " with " + Str(gc.aciertos()) +
           " hits in a game of " + Str(gc.totalLogos()) + " logos";
  return {};
}

// Checks the exam pool on a sorted copy, because the pool's order may change while its set may
// not. poolGroup and poolSet carry the last accepted state from one call to the next.
std::string CheckPool(const GameControl& gc, int& poolGroup, std::vector<int>& poolSet) {
  std::vector<int> sorted = gc.cajaExamenLogos;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (gc.totalImgBt <= 0 || sorted[i] < 0 || sorted[i] % gc.totalImgBt != 0)
      return "pool entry " + Str(sorted[i]) + " is not a logo base index";
    // Sorting has put equal entries side by side, so comparing neighbours finds a repeat.
    if (i > 0 && sorted[i] == sorted[i - 1]) return "pool holds " + Str(sorted[i]) + " twice";
  }
  // Between turns the pool keeps its set; it is only built (when empty) or
  // rebuilt for the other group.
  if (!sorted.empty() && !poolSet.empty() && gc.grupoCajaExamenLogos == poolGroup && sorted != poolSet)
    return "pool set changed between turns: " + List(poolSet) + " became " + List(sorted);
  // Stored after the comparison, or the pool would be compared with itself. An empty pool is
  // stored too, so the next build is accepted as new.
  poolGroup = gc.grupoCajaExamenLogos;
  poolSet = std::move(sorted);
  return {};
}

// The highest best for one slot over the groups: 3 in one and 7 in the other give 7. A group in
// which the slot has no index is skipped, and a record without groups gives 0.
int MaxBest(const NivelControl& record, int s) {
  int best = 0;
  if (!record.controlGrupos) return 0;
  for (const Grupos& g : *record.controlGrupos) {
    int i = IndiceAciertoSeccion(g, s);
    if (i >= 0 && g.aciertoSeccion) best = std::max(best, (*g.aciertoSeccion)[static_cast<std::size_t>(i)]);
  }
  return best;
}

// Checks the values that outlive a scene. gc may be null, in which case the index rules are left
// out and the others still apply.
std::string CheckStatics(const GameControl* gc, bool mainSceneUp, bool saveFileAtLaunch, bool writesFailed) {
  if (StaticValues::totalGruposExamen != 2) return "StaticValues.totalGruposExamen is " + Str(StaticValues::totalGruposExamen);
  if (StaticValues::totalSecciones != 2) return "StaticValues.totalSecciones is " + Str(StaticValues::totalSecciones);
  if (gc != nullptr && gc->totalMt() > 0) {
    if (StaticValues::mtIndex < 0 || StaticValues::mtIndex >= gc->totalMt())
      return "StaticValues.mtIndex " + Str(StaticValues::mtIndex) + " outside 0.." + Str(gc->totalMt() - 1);
    // The published index outlives a main scene; a new one's controller
    // publishes its own at its first turn.
    if (gc->totalLogos() > 0 && StaticValues::mtIndex != gc->mtIndex())
      return "StaticValues.mtIndex " + Str(StaticValues::mtIndex) + " differs from the turn's " + Str(gc->mtIndex());
  }
  const NivelControl& record = SaveLoad::nivelesGameControl;
  // The slot is what MaxBest looks up: 0 and 1 are sections, -1 and -2 the two exams.
  struct Counter {
    const char* name;
    int value;
    int slot;
  } counters[] = {
      {"totalAciertosSeccion_0", StaticValues::totalAciertosSeccion_0, 0},
      {"totalAciertosSeccion_1", StaticValues::totalAciertosSeccion_1, 1},
      {"totalAciertosExamen_0", StaticValues::totalAciertosExamen_0, -1},
      {"totalAciertosExamen_1", StaticValues::totalAciertosExamen_1, -2},
  };
  for (const Counter& c : counters) {
    if (c.value < 0) return std::string("StaticValues.") + c.name + " is " + Str(c.value);
    // A best since launch was reached in a game, and every game's best goes
    // into the record.
    if (!writesFailed && c.value > MaxBest(record, c.slot))
      return std::string("StaticValues.") + c.name + " " + Str(c.value) + " above the record's best " +
             Str(MaxBest(record, c.slot));
  }
  // A save file at launch means the game has been played before, so the first-game flag must be
  // clear once the main scene is up.
  if (mainSceneUp && saveFileAtLaunch && StaticValues::isPrimeraPartida)
    return "StaticValues.isPrimeraPartida is set although a save file was there at launch";
  return {};
}

}  // namespace

// Tests the shape before the content: arrays must exist before they are read and their sizes must
// agree before they are indexed, so a damaged record gives a message and not a crash. fresh adds
// the rule on unlock totals.
std::string CheckRecord(const NivelControl& r, bool fresh) {
  if (!r.controlGrupos) return "record has no group array";
  const auto& groups = *r.controlGrupos;
  if (r.totalGrupos != static_cast<int>(groups.size()))
    return "totalGrupos " + Str(r.totalGrupos) + " but " + Str(static_cast<long long>(groups.size())) + " groups";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const Grupos& gr = groups[g];
    std::string at = "group " + Str(static_cast<long long>(g)) + ": ";
    if (!gr.secciones || !gr.totalLogos || !gr.aciertoSeccion) return at + "an array is missing";
    int n = gr.totalSecciones;
    if (n != static_cast<int>(gr.secciones->size()) || n != static_cast<int>(gr.totalLogos->size()))
      return at + "totalSecciones " + Str(n) + ", " + Str(static_cast<long long>(gr.secciones->size())) +
             " flag arrays, " + Str(static_cast<long long>(gr.totalLogos->size())) + " logo counts";
    // Two exam bests follow the section bests: with 2 sections there are 4 entries, 0 and 1 for
    // the sections, 2 and 3 for the exams.
    if (static_cast<int>(gr.aciertoSeccion->size()) != n + 2)
      return at + Str(static_cast<long long>(gr.aciertoSeccion->size())) + " best-hit entries for " + Str(n) +
             " sections";
    int flags = 0, logos = 0;
    for (int s = 0; s < n; ++s) {
      const auto& sec = (*gr.secciones)[static_cast<std::size_t>(s)];
      int count = (*gr.totalLogos)[static_cast<std::size_t>(s)];
      if (!sec) return at + "section " + Str(s) + " has no flag array";
      if (count != static_cast<int>(sec->size()))
        return at + "section " + Str(s) + " counts " + Str(count) + " logos but has " +
               Str(static_cast<long long>(sec->size())) + " flags";
      if (count < 1) return at + "section " + Str(s) + " holds no logo";
      int best = (*gr.aciertoSeccion)[static_cast<std::size_t>(s)];
      if (best < 0 || best > count) return at + "section " + Str(s) + " best " + Str(best) + " of " + Str(count);
      flags += static_cast<int>(std::count(sec->begin(), sec->end(), true));
      logos += count;
    }
    // An exam draws on the whole group, so its limit is the sum of the sections: 10 and 12 logos
    // allow a best of up to 22.
    for (int e = n; e < n + 2; ++e) {
      int best = (*gr.aciertoSeccion)[static_cast<std::size_t>(e)];
      if (best < 0 || best > logos) return at + "exam best " + Str(best) + " of " + Str(logos) + " logos";
    }
    // Compared only when the run began with an empty folder; a record brought in from elsewhere
    // may hold a total that differs from its flags.
    if (fresh && gr.totalDesbloqueos != flags)
      return at + "totalDesbloqueos " + Str(gr.totalDesbloqueos) + " but " + Str(flags) + " flags set";
  }
  return {};
}

// Looks for changes since the last call and counts them as judged answers, of which a turn may
// have one at most.
std::string SoakChecks::Observe() {
  MainScene m = FindMainScene();
  if (m.control == nullptr) {
    // Forgetting the token makes the first turn of the next main scene count as a new one.
    token_ = 0;
    return {};
  }
  if (Shown(m.menu) == Shown(m.game))
    return std::string("root canvas shows ") + (Shown(m.menu) ? "both panels" : "neither panel");
  const GameControl& gc = *m.control;
  std::uint32_t live = TurnLock::Current();
  // A new token opens a new turn with no answers. While the current token is 0 the old one stays,
  // so a judgement seen then still counts for the turn before.
  if (live != 0 && live != token_) {
    token_ = live;
    judgedThisTurn_ = 0;
    ++turns_;
  }
  bool lose = Shown(gc.panelLose), win = Shown(gc.panelWin);
  int judgedNow = 0;
  // Only a rise counts: from 3 to 4 hits adds one answer, while the fall to 0 for a new game adds
  // none.
  if (gc.aciertos() > lastHits_) judgedNow += gc.aciertos() - lastHits_;
  // Counts the moment the loss panel appears and not the frames for which it stays up.
  if (lose && !loseShown_) ++judgedNow;
  lastHits_ = gc.aciertos();
  loseShown_ = lose;
  // The win panel follows the last hit, which was counted already.
  winShown_ = win;
  judgedThisTurn_ += judgedNow;
  judged_ += judgedNow;
  if (judgedThisTurn_ > 1) return "turn " + Str(token_) + " judged " + Str(judgedThisTurn_) + " answers";
  if (Shown(m.game) && (lose || win) && !StaticValues::isPulsado)
    return std::string("the ") + (lose ? "loss" : "win") + " panel is shown with the answer buttons unlocked";
  if (gc.isExamen && gc.timeCurrent > gc.totalTimer)
    return "exam clock at " + std::to_string(gc.timeCurrent) + " s above its ceiling";
  return {};
}

std::string SoakChecks::AfterEvent() {
  // Repeating the check in the same frame counts nothing twice, since hits and panel have not
  // changed since the last call.
  if (std::string p = Observe(); !p.empty()) return p;
  MainScene m = FindMainScene();
  if (m.control != nullptr) {
    if (std::string p = CheckRecord(SaveLoad::nivelesGameControl, freshRecord_); !p.empty()) return "record: " + p;
    if (std::string p = CheckDeck(*m.control); !p.empty()) return p;
    if (std::string p = CheckPool(*m.control, poolGroup_, poolSet_); !p.empty()) return p;
  }
  // Runs without a main scene as well, because the static values exist during the splash too.
  return CheckStatics(m.control, m.control != nullptr, saveFileAtLaunch_, writesFailed_);
}

}  // namespace vexmark
