/*
 * Builds an index of sections and logo counts from the progress record, then keeps one group's
 * sprites in memory, fetching its files first when they are absent and a source is set.
 * IniciarCarga has to come first, since group ids are checked against gE. CargarImgGrupo either
 * loads from disk at once or notes the group in esperado_ and starts a request; Update polls the
 * requests, unpacks what arrives and calls CargarImgGrupo again for the awaited group. The list of
 * look-alike changes is read separately, on first use.
 */
#include "game/content/control_grupo_logos.h"

#include <fstream>
#include <sstream>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/media/sprite_pack.h"
#include "engine/platform/log.h"
#include "engine/platform/web_request.h"
#include "game/content/logo_bundle.h"
#include "game/progress/nivel_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"

namespace vexmark {

namespace {

// A stored record is played as stored, but its counts size the index and the
// sprite array: a count far beyond any content (a damaged or hostile file)
// must not turn into an allocation that ends the game.
constexpr int kMaxSecciones = 64;
// Together the two caps hold imgSeccion to 64 * 1024 * 4 = 262144 entries.
constexpr int kMaxLogosSeccion = 1024;
// A group's bundle is a few megabytes; far more is a broken or hostile peer.
constexpr std::size_t kMaxBundleBytes = 64u << 20;

// Clamps a stored count into 0..most and logs when it had to: with most 64, a stored 70 gives 64
// and -3 gives 0.
int Bounded(std::int32_t count, int most, const std::string& what) {
  if (count >= 0 && count <= most) return count;
  vx::Log::Error("logo catalogue: the progress record gives " + std::to_string(count) + " " + what +
                 "; the index takes " + std::to_string(count < 0 ? 0 : most));
  return count < 0 ? 0 : most;
}

}  // namespace

ControlGrupoLogos* ControlGrupoLogos::instance = nullptr;

void ControlGrupoLogos::Awake() {
  vx::SceneManager::DontDestroyOnLoad(gameObject());
  if (instance == nullptr) {
    instance = this;
  } else if (instance != this) {
    vx::GameObject::Destroy(gameObject());
  }
}

void ControlGrupoLogos::OnDestroy() {
  // A duplicate destroyed by Awake also gets here; without the test it would clear the pointer to
  // the live catalogue.
  if (instance == this) instance = nullptr;
}

void ControlGrupoLogos::IniciarCarga() { IniciarCarga(SaveLoad::nivelesGameControl); }

void ControlGrupoLogos::IniciarCarga(const NivelControl& record) {
  const int totalGrupos = StaticValues::totalGruposExamen;
  gE.assign(totalGrupos > 0 ? totalGrupos : 0, GrupoExamen{});
  for (int i = 0; i < int(gE.size()); ++i) {
    // A record without the group, or without its counts, gives an empty
    // entry: the record is played as stored, so the index takes what it can.
    if (!record.controlGrupos || i >= int(record.controlGrupos->size())) {
      vx::Log::Error("logo catalogue: the progress record has no group " + std::to_string(i));
      continue;
    }
    const Grupos& grupo = (*record.controlGrupos)[i];
    const int secciones = Bounded(grupo.totalSecciones, kMaxSecciones, "sections of group " + std::to_string(i));
    gE[i].totalSecciones = secciones;
    // The zeros stand for any section whose logo count the record lacks, so totalLogosSeccion
    // always has one entry per section.
    gE[i].totalLogosSeccion.assign(secciones, 0);
    for (int j = 0; j < secciones; ++j) {
      if (grupo.totalLogos && j < int(grupo.totalLogos->size())) {
        gE[i].totalLogosSeccion[j] = Bounded((*grupo.totalLogos)[j], kMaxLogosSeccion,
                                             "logos of group " + std::to_string(i) + " section " + std::to_string(j));
      } else {
        vx::Log::Error("logo catalogue: the progress record has no logo count for group " + std::to_string(i) +
                       " section " + std::to_string(j));
      }
    }
  }
  CargarImgGrupo(0);
}

const LogoChanges& ControlGrupoLogos::Changes() {
  if (!changesRead_) LoadChanges();
  return changes_;
}

void ControlGrupoLogos::LoadChanges(const std::string& path) {
  // Set before the file is opened, so a missing or unreadable list is not tried again on every
  // Changes call.
  changesRead_ = true;
  changes_.clear();
  std::ifstream in(vx::Resources::PathOf(path), std::ios::binary);
  if (!in) {
    // A pack without the list is a pack without explanations, not a fault.
    vx::Log::Info("logo catalogue: no change list at " + path + "; look-alikes are shown without it");
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  int skipped = 0;
  if (in.bad() || !changes_.Parse(text.str(), error, skipped)) {
    vx::Log::Error("logo catalogue: " + path + ": " + (in.bad() ? std::string("cannot be read") : error));
    return;
  }
  if (skipped > 0)
    vx::Log::Error("logo catalogue: " + path + ": " + std::to_string(skipped) +
                   " entries lack a field (a group, a sprite, a kind, the values before and after) or hold one of the wrong type; left out");
  if (changes_.repeated() > 0)
    vx::Log::Error("logo catalogue: " + path + ": " + std::to_string(changes_.repeated()) +
                   " entries repeat a sprite of their group; the first one stands");
}

const LogoChange* ControlGrupoLogos::ChangeOf(int index) {
  // The bounds test also covers the time before any group is loaded, when imgSeccion is empty.
  if (index < 0 || index >= int(imgSeccion.size()) || !imgSeccion[index]) return nullptr;
  return Changes().Find(idGrupoLoad, imgSeccion[index]->name());
}

std::string ControlGrupoLogos::RutaCarpeta(int g, int s) const {
  return rutaGrupo + std::to_string(g) + "/" + rutaSeccion + std::to_string(s);
}

std::string ControlGrupoLogos::RutaGrupo(int g) const {
  return rutaGrupo + std::to_string(g);
}

bool ControlGrupoLogos::GrupoListo(int g) const {
  // A group still in transit is never ready, even if its folder exists. After that only section
  // 0's folder is looked for; gaps in later sections show up when the group loads.
  if (enCamino_.count(g) != 0) return false;
  std::error_code ec;
  return std::filesystem::is_directory(vx::Resources::PathOf(RutaCarpeta(g, 0)), ec);
}

bool ControlGrupoLogos::GrupoEnCamino(int g) const { return enCamino_.count(g) != 0; }

void ControlGrupoLogos::PedirGrupo(int g) {
  // Before IniciarCarga gE is empty, so every id is refused here.
  if (g < 0 || g >= int(gE.size()) || GrupoEnCamino(g) || GrupoListo(g)) return;
  // Without a source a missing folder is a content error, told as the group loads.
  if (web == nullptr || urlGrupos.empty()) return;
  vx::WebRequest request;
  request.url = urlGrupos + "group" + std::to_string(g) + ".vxlogos";
  request.connect_timeout_seconds = 10;
  // A slow phone line takes its time over a few megabytes.
  request.total_timeout_seconds = 300;
  // A body over this limit is rejected in Update through the response's truncated flag.
  request.max_body_bytes = kMaxBundleBytes;
  vx::Log::Info("logo catalogue: fetching group " + std::to_string(g) + " from " + request.url);
  enCamino_[g] = web->SendAsync(std::move(request));
}

// Polls the pending requests once per call without waiting. Finished ones are unpacked and removed
// whether they succeeded or not, so a failed group can be requested again.
void ControlGrupoLogos::Update() {
  for (auto it = enCamino_.begin(); it != enCamino_.end();) {
    if (!it->second->Done()) {
      ++it;
      continue;
    }
    // The id is copied because the map entry is erased before it is last used.
    const int g = it->first;
    const vx::WebResponse& response = it->second->Response();
    std::string error;
    if (response.status != 200) {
      error = response.Answered() ? "status " + std::to_string(response.status) : response.error;
    } else if (response.truncated) {
      error = "more than " + std::to_string(kMaxBundleBytes) + " bytes";
    } else {
      // The error text decides the outcome: if it is still empty after unpacking, the group counts
      // as fetched.
      UnpackLogoBundle(response.body, vx::Resources::Root(), RutaGrupo(g), error);
    }
    // Taken before the erase, which may free the response.
    const std::size_t bytes = response.body.size();
    // Must come before CargarImgGrupo: while the entry is in the map GrupoListo is false, and the
    // group would be put on hold again instead of loaded.
    it = enCamino_.erase(it);
    if (!error.empty()) {
      vx::Log::Error("logo catalogue: group " + std::to_string(g) + " could not be fetched (" + error +
                     "); it is asked for again when next needed");
      continue;
    }
    vx::Log::Info("logo catalogue: group " + std::to_string(g) + " fetched (" + std::to_string(bytes) + " bytes)");
    // Other groups only have their files written. After a failure esperado_ is kept, so a later
    // successful fetch still loads the group. Should this call start a new request, inserting into
    // a std::map leaves the iterator valid.
    if (g == esperado_) CargarImgGrupo(g);
  }
}

void ControlGrupoLogos::CargarImgGrupo(int id) {
  if (id == idGrupoLoad) return;
  if (id < 0 || id >= int(gE.size())) {
    vx::Log::Error("logo catalogue: no group " + std::to_string(id) + " in the index (" + std::to_string(gE.size()) +
                   " groups); the loaded group stays " + std::to_string(idGrupoLoad));
    return;
  }
  // With no source set, a missing group falls through to the load below, where its absent folders
  // are logged and filled with placeholders.
  if (!GrupoListo(id) && (GrupoEnCamino(id) || (web != nullptr && !urlGrupos.empty()))) {
    esperado_ = id;
    PedirGrupo(id);
    return;
  }
  // Ends any earlier wait: a group that arrives after this load no longer replaces it.
  esperado_ = -1;
  const auto started = std::chrono::steady_clock::now();
  // The previous group goes first, so only one group's pixels are ever held.
  imgSeccion.clear();
  const GrupoExamen& grupo = gE[id];
  for (int s = 0; s < grupo.totalSecciones; ++s) {
    const std::string folder = RutaCarpeta(id, s);
    std::vector<vx::SpritePtr> sprites = vx::LoadFolderSprites(folder);
    const std::int32_t logos = s < int(grupo.totalLogosSeccion.size()) ? grupo.totalLogosSeccion[s] : 0;
    // Three logos need 12 sprites; a folder with 10 gets placeholders at positions 10 and 11, and
    // one with 14 loses its last two.
    const std::size_t expected = logos > 0 ? std::size_t(logos) * 4 : 0;
    if (sprites.size() != expected) {
      const bool shortFolder = sprites.size() < expected;
      vx::Log::Error("content error: sprite folder " + folder + " holds " + std::to_string(sprites.size()) +
                     " sprites, but its " + std::to_string(logos) + " logos need " + std::to_string(expected) +
                     (shortFolder ? "; the missing ones show a placeholder" : "; the extra ones are left out"));
      if (shortFolder) {
        // One placeholder serves every gap: it is never changed.
        const int w = sprites.empty() || sprites.front()->Empty() ? 256 : sprites.front()->Width();
        const int h = sprites.empty() || sprites.front()->Empty() ? 256 : sprites.front()->Height();
        vx::SpritePtr placeholder = vx::MakePlaceholderSprite(w, h);
        sprites.resize(expected, placeholder);
      } else {
        sprites.resize(expected);
      }
    }
    // Each section adds exactly four sprites per indexed logo, which keeps the 4k positions of the
    // following sections right.
    imgSeccion.insert(imgSeccion.end(), sprites.begin(), sprites.end());
  }
  // Set only once the array is complete; ChangeOf pairs this id with the sprite names in
  // imgSeccion, so the two must change together.
  idGrupoLoad = id;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  vx::Log::Info("logo catalogue: group " + std::to_string(id) + " loaded, " + std::to_string(imgSeccion.size()) +
                " sprites in " + std::to_string(ms.count()) + " ms");
}

}  // namespace vexmark
