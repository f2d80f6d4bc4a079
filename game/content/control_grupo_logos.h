#pragma once
// The logo catalogue: the sprites of one group of logos at a time and the
// index of every group's sections and logo counts.
//
// Sprite layout: the folder of section s of group g is
//   rutaGrupo + g + "/" + rutaSeccion + s        (relative to the assets root)
// and holds four sprites per logo, genuine first, then its three look-alikes.
// imgSeccion is section 0's sprites, then section 1's, and so on, so logo k
// of the group (counting through the sections) has its genuine sprite at
// 4k and its look-alikes at 4k + 1 .. 4k + 3. A genuine sprite is named one
// character, the display name, one character.
//
// One catalogue lives for the whole process: it keeps its object across
// scene changes and is reached through `instance`; a second one, brought by
// a later scene, destroys its own object at creation.
//
// Loading is synchronous: CargarImgGrupo returns with every sprite's pixels
// in memory (ready to draw; the renderer makes a texture when a sprite is
// first drawn). Pixels come from the folder's sprite pack when it matches the
// PNGs (see sprite_pack.h), otherwise from the sprite files themselves.
//
// Groups on demand: where the assets lack a group's folders (a page ships
// group 0 and fetches the others), the group is fetched as a logo bundle
// (logo_bundle.h) from `urlGrupos` + "group<g>.vxlogos" when it is first
// asked for, and written into the assets. Until it is there, GrupoListo is
// false and CargarImgGrupo leaves the loaded group as it is; the callers
// wait frame by frame. The group CargarImgGrupo last asked for becomes the
// loaded group when it arrives, unless another group was loaded meanwhile:
// a page that fetches group 0 too starts with no group loaded, and the
// menu's falling logos begin once it is there. Where every folder is present (the desktop) nothing
// is fetched and every group is ready at once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "game/content/grupo_examen.h"
#include "game/content/logo_changes.h"

namespace vx {
class PendingWebResponse;
class WebClient;
}  // namespace vx

namespace vexmark {

struct NivelControl;

class ControlGrupoLogos : public vx::Component {
public:
  // The one live catalogue, or null before the first one is created.
  static ControlGrupoLogos* instance;

  // Every sprite of the loaded group (layout above).
  std::vector<vx::SpritePtr> imgSeccion;
  // Scene values: the two pieces of a section folder's path.
  std::string rutaGrupo = "Logos/Grupo";
  std::string rutaSeccion = "Seccion";
  // The index: entry g describes group g. Empty until IniciarCarga.
  std::vector<GrupoExamen> gE;
  // Group whose sprites are in imgSeccion; -1 while none is.
  std::int32_t idGrupoLoad = -1;
  // Where missing groups are fetched from (a folder address ending in '/');
  // empty, or no client: nothing is fetched. The client outlives the catalogue.
  std::string urlGrupos;
  vx::WebClient* web = nullptr;

  // What every look-alike of the pack changes (Logos/changes.json). Read
  // when first asked for, not at start-up: parsing it costs a start that
  // never shows a loss card (a game's start reads it ahead). The catalogue
  // is the only reader of that file (the loss card's reveal asks here). A
  // missing or unreadable list is logged and left empty: the game plays on
  // without it.
  static constexpr const char* kChangesPath = "Logos/changes.json";
  // The list, read from kChangesPath on the first call.
  const LogoChanges& Changes();
  // Whether the list has been read (or found missing) yet.
  bool ChangesRead() const { return changesRead_; }
  // Reads the list from `path` under the assets folder, replacing the one held.
  void LoadChanges(const std::string& path = kChangesPath);

  // The change that sprite `index` of the loaded group shows; null for a
  // genuine logo, an index outside imgSeccion or a sprite the list lacks.
  const LogoChange* ChangeOf(int index);

  // Builds the index from the progress record in SaveLoad and loads group 0.
  // Called once by start-up after the record exists.
  void IniciarCarga();
  // The same from a given record (the index is a copy of its counts).
  void IniciarCarga(const NivelControl& record);

  // Makes group `id` the loaded group; returns at once when it already is.
  // A group not yet fetched is asked for (PedirGrupo) and the loaded group
  // stays until it is there; then it is loaded (see above).
  // A section folder with fewer sprites than the index counts is a content
  // error: logged once per load, naming the folder and both counts, and the
  // missing sprites are a visible placeholder, so every index stays valid.
  // Extra sprites in a folder are logged the same way and left out, so later
  // sections keep their positions. An id outside the index is logged and
  // changes nothing.
  void CargarImgGrupo(int id);

  // Folder of section s of group g, relative to the assets root.
  std::string RutaCarpeta(int g, int s) const;

  // Whether group g's sprite files are in the assets (shipped or fetched).
  bool GrupoListo(int g) const;
  // Whether group g is being fetched.
  bool GrupoEnCamino(int g) const;
  // Starts fetching group g when its files are missing and it is not
  // already on its way; never blocks. A failed fetch is logged and can be
  // asked for again.
  void PedirGrupo(int g);

protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  // Group folder, relative to the assets root ("Logos/Grupo1").
  std::string RutaGrupo(int g) const;
  std::map<int, std::shared_ptr<const vx::PendingWebResponse>> enCamino_;
  LogoChanges changes_;
  bool changesRead_ = false;
  // The group CargarImgGrupo asked for while it was on its way; -1: none.
  int esperado_ = -1;
};

}  // namespace vexmark
