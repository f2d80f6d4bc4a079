/*
 * Keeps a progress record's per-group arrays in step while logos are won, scores rise and content
 * grows. Play goes through UnlockLogo and RaiseBestScore, which report what happened without
 * logging. The set-up methods fetch their group through Grupo and check their arguments before
 * they write, so a refused call logs an error and changes nothing. Sections have to be created
 * before their logo flags. The best-hits list holds two entries more than there are sections, and
 * these must stay at its end.
 */
#include "game/progress/nivel_control.h"

#include <string>

#include "engine/platform/log.h"

namespace vexmark {

namespace {

void Refuse(const char* operation, const std::string& why) {
  vx::Log::Error(std::string("NivelControl::") + operation + ": " + why + "; record left unchanged");
}

}  // namespace

// Maps a section or exam to its slot in the best-hits list; negative numbers count from the end.
// With 3 sections the list has 5 entries: section 2 uses slot 2, exam -2 slot 3 and exam -1 slot
// 4. A missing list or an s without a slot gives -1.
int IndiceAciertoSeccion(const Grupos& grupo, int s) {
  if (!grupo.aciertoSeccion) return -1;
  const int length = static_cast<int>(grupo.aciertoSeccion->size());
  const int index = s >= 0 ? s : length + s;
  if (s < -2 || index < 0 || index >= length) return -1;
  return index;
}

// Finds where a section's logos lie when all sections are laid end to end. For sizes 10, 12 and 8,
// section 1 adds 10 to first and has a count of 12. An s outside the list leaves count at its
// default.
SectionRange RangeOfSection(const std::vector<std::int32_t>& logosPerSection, int s) {
  SectionRange r;
  for (int i = 0; i < s && static_cast<std::size_t>(i) < logosPerSection.size(); ++i)
    r.first += logosPerSection[static_cast<std::size_t>(i)];
  if (s >= 0 && static_cast<std::size_t>(s) < logosPerSection.size()) r.count = logosPerSection[static_cast<std::size_t>(s)];
  return r;
}

ProgressChange NivelControl::UnlockLogo(int g, int s, int n) {
  if (!controlGrupos || g < 0 || static_cast<std::size_t>(g) >= controlGrupos->size()) return ProgressChange::Missing;
  Grupos& grupo = (*controlGrupos)[static_cast<std::size_t>(g)];
  if (!grupo.secciones || s < 0 || static_cast<std::size_t>(s) >= grupo.secciones->size() ||
      !(*grupo.secciones)[static_cast<std::size_t>(s)] || n < 0 ||
      static_cast<std::size_t>(n) >= (*grupo.secciones)[static_cast<std::size_t>(s)]->size())
    return ProgressChange::Missing;
  std::vector<bool>& flags = *(*grupo.secciones)[static_cast<std::size_t>(s)];
  // A logo already won returns before the counter, so winning it again does not raise
  // totalDesbloqueos a second time.
  if (flags[static_cast<std::size_t>(n)]) return ProgressChange::Unchanged;
  flags[static_cast<std::size_t>(n)] = true;
  grupo.totalDesbloqueos += 1;
  return ProgressChange::Changed;
}

ProgressChange NivelControl::RaiseBestScore(int g, int s, std::int32_t hits) {
  if (!controlGrupos || g < 0 || static_cast<std::size_t>(g) >= controlGrupos->size()) return ProgressChange::Missing;
  Grupos& grupo = (*controlGrupos)[static_cast<std::size_t>(g)];
  const int slot = IndiceAciertoSeccion(grupo, s);
  if (slot < 0) return ProgressChange::Missing;
  std::int32_t& best = (*grupo.aciertoSeccion)[static_cast<std::size_t>(slot)];
  // An equal score counts as unchanged too; the stored best can rise here but not fall.
  if (best >= hits) return ProgressChange::Unchanged;
  best = hits;
  return ProgressChange::Changed;
}

NivelControl::NivelControl(int v, int totalG)
    : controlGrupos(std::vector<Grupos>(totalG > 0 ? static_cast<std::size_t>(totalG) : 0)),
      totalGrupos(totalG > 0 ? totalG : 0),
      version(v) {
  // A negative count was already turned into zero groups by the initialisers, so the object is
  // usable and the call is merely logged.
  if (totalG < 0) Refuse("NivelControl", "negative group count " + std::to_string(totalG));
}

// Shared check of the set-up methods: it logs under the caller's name and returns null, on which
// they return at once. The pointer leads into the vector and is good as long as that vector is not
// resized.
Grupos* NivelControl::Grupo(int g, const char* operation) {
  if (!controlGrupos || g < 0 || g >= static_cast<int>(controlGrupos->size())) {
    Refuse(operation, "no group " + std::to_string(g));
    return nullptr;
  }
  return &(*controlGrupos)[static_cast<std::size_t>(g)];
}

void NivelControl::IniciarSecciones(int g, int totalS) {
  Grupos* grupo = Grupo(g, "IniciarSecciones");
  if (!grupo) return;
  if (totalS < 0) return Refuse("IniciarSecciones", "negative section count");
  const auto n = static_cast<std::size_t>(totalS);
  // Replaces whatever the group held. Each section starts without flags, and play gets Missing for
  // it until IniciarLogosEnSeccion creates them. The best hits get their two extra exam slots
  // below.
  grupo->secciones.emplace(n);
  grupo->totalSecciones = totalS;
  grupo->totalLogos.emplace(n, 0);
  grupo->aciertoSeccion.emplace(n + 2, 0);
}

void NivelControl::IniciarLogosEnSeccion(int g, int s, int totalL) {
  Grupos* grupo = Grupo(g, "IniciarLogosEnSeccion");
  if (!grupo) return;
  if (totalL < 0) return Refuse("IniciarLogosEnSeccion", "negative logo count");
  if (!grupo->secciones || !grupo->totalLogos || s < 0 ||
      s >= static_cast<int>(grupo->secciones->size()) ||
      s >= static_cast<int>(grupo->totalLogos->size())) {
    return Refuse("IniciarLogosEnSeccion", "group " + std::to_string(g) + " has no section " + std::to_string(s));
  }
  // The flags are replaced but the total is added to, so the two agree when the total was 0
  // before, as IniciarSecciones and AddMasSeccionesEnGrupo leave it.
  const auto i = static_cast<std::size_t>(s);
  (*grupo->secciones)[i].emplace(static_cast<std::size_t>(totalL), false);
  (*grupo->totalLogos)[i] += totalL;
}

void NivelControl::AddMasLogosEnSeccion(int g, int s, int totalL) {
  Grupos* grupo = Grupo(g, "AddMasLogosEnSeccion");
  if (!grupo) return;
  if (totalL < 0) return Refuse("AddMasLogosEnSeccion", "negative logo count");
  if (!grupo->secciones || !grupo->totalLogos || s < 0 ||
      s >= static_cast<int>(grupo->secciones->size()) ||
      s >= static_cast<int>(grupo->totalLogos->size()) ||
      !(*grupo->secciones)[static_cast<std::size_t>(s)]) {
    return Refuse("AddMasLogosEnSeccion", "group " + std::to_string(g) + " has no flags for section " + std::to_string(s));
  }
  const auto i = static_cast<std::size_t>(s);
  auto& flags = *(*grupo->secciones)[i];
  // Growing at the end keeps the logos already won: 10 flags enlarged by 2 keep 0 to 9, and 10 and
  // 11 start locked.
  flags.resize(flags.size() + static_cast<std::size_t>(totalL), false);
  (*grupo->totalLogos)[i] += totalL;
}

void NivelControl::AddMasSeccionesEnGrupo(int g, int totalL) {
  Grupos* grupo = Grupo(g, "AddMasSeccionesEnGrupo");
  if (!grupo) return;
  // Every section holds at least one logo.
  if (totalL < 1) return Refuse("AddMasSeccionesEnGrupo", "a section needs at least one logo");
  // Growing a group whose arrays disagree would only move the disagreement.
  const int n = grupo->totalSecciones;
  // All three arrays are checked against totalSecciones before the first one grows, so a refusal
  // cannot leave the group half enlarged.
  if (!grupo->secciones || !grupo->totalLogos || !grupo->aciertoSeccion || n < 0 ||
      grupo->secciones->size() != static_cast<std::size_t>(n) ||
      grupo->totalLogos->size() != static_cast<std::size_t>(n) ||
      grupo->aciertoSeccion->size() != static_cast<std::size_t>(n) + 2) {
    return Refuse("AddMasSeccionesEnGrupo", "group " + std::to_string(g) + " does not hold one entry per section");
  }
  grupo->secciones->emplace_back();
  grupo->totalLogos->push_back(0);
  auto& aciertos = *grupo->aciertoSeccion;
  // The new slot goes in before the two exam slots, not at the end. With n = 3, best hits 5 7 2 9
  // 4 become 5 7 2 0 9 4, and exams -2 and -1 still find their 9 and 4. Appending would shift
  // both.
  aciertos.insert(aciertos.begin() + n, 0);
  // Must come after the arrays have grown, because it looks section n up in them. It tests their
  // sizes and not totalSecciones, which can therefore be raised last.
  IniciarLogosEnSeccion(g, n, totalL);
  grupo->totalSecciones = n + 1;
}

}  // namespace vexmark
