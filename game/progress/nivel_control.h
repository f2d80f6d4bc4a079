#pragma once
// The progress record: everything the game remembers about play between launches.
// One record lives in SaveLoad::nivelesGameControl; game play changes it in place
// and saves it after every change.
//
// An absent array (std::nullopt) is a real state: an old file may hold one, and it
// is kept as stored. Records built by the operations below never have one after
// IniciarSecciones and IniciarLogosEnSeccion have run for every group and section.

#include <cstdint>
#include <optional>
#include <vector>

namespace vexmark {

// One group's progress.
struct Grupos {
  // secciones[s][j]: logo j of section s has been answered correctly in a game on
  // that section. A slot without a flag array is a section not set up yet.
  std::optional<std::vector<std::optional<std::vector<bool>>>> secciones;
  std::int32_t totalSecciones = 0;
  // Logos per section; totalLogos[s] equals the length of secciones[s].
  std::optional<std::vector<std::int32_t>> totalLogos;
  // Best hit count per section, then exam -2 at totalSecciones and exam -1 at
  // totalSecciones + 1 (see IndiceAciertoSeccion).
  std::optional<std::vector<std::int32_t>> aciertoSeccion;
  // Number of true flags, raised one by one as flags turn true; never recomputed.
  std::int32_t totalDesbloqueos = 0;

  bool operator==(const Grupos&) const = default;
};

// Index into aciertoSeccion for a game on section s (0..n-1) or exam s (-1, -2):
// s itself, or length + s for an exam. -1 when the group has no such entry.
int IndiceAciertoSeccion(const Grupos& grupo, int s);

// Where section s's logos lie in its group's run of logos: logos of the
// sections before it, then its own; `logosPerSection` is a group's count per
// section (the catalogue's or a record's totalLogos). Sections past the list
// count as empty.
struct SectionRange {
  int first = 0;  // logos before section s
  int count = 0;  // logos of section s
};
SectionRange RangeOfSection(const std::vector<std::int32_t>& logosPerSection, int s);

// What an operation that changes play progress did.
enum class ProgressChange {
  Changed,    // the record changed: save it
  Unchanged,  // it already said so
  Missing,    // the record has no such group, section, logo or slot
};

struct NivelControl {
  std::optional<std::vector<Grupos>> controlGrupos;
  std::int32_t totalGrupos = 0;
  // Content version the record was last saved under.
  std::int32_t version = 0;

  // No groups at all: the state before start-up loads or builds a record.
  NivelControl() = default;
  // totalG groups, each without arrays.
  NivelControl(int v, int totalG);

  // Gives group g totalS sections and clears its flags, logo counts and best hits;
  // totalDesbloqueos keeps its value.
  void IniciarSecciones(int g, int totalS);
  // Gives section s of group g totalL false flags and adds totalL to its logo count.
  void IniciarLogosEnSeccion(int g, int s, int totalL);
  // Lengthens section s of group g by totalL false flags at the end.
  void AddMasLogosEnSeccion(int g, int s, int totalL);
  // Appends a section of totalL logos to group g. The exam entries stay the last
  // two entries of aciertoSeccion and keep their best hits; the new section's
  // entry goes just before them with 0.
  void AddMasSeccionesEnGrupo(int g, int totalL);

  // Operations of play, with the record's rules: a logo once won stays won
  // and counts once; a best score only rises.
  // Marks logo n of section s of group g as won, raising totalDesbloqueos
  // the first time.
  ProgressChange UnlockLogo(int g, int s, int n);
  // Raises the best hit count of a game on section or exam s of group g.
  ProgressChange RaiseBestScore(int g, int s, std::int32_t hits);

  bool operator==(const NivelControl&) const = default;

 private:
  Grupos* Grupo(int g, const char* operation);
};

}  // namespace vexmark
