/*
 * Switches the gallery between its group list and one open page, and fills that page from the
 * player's progress and the logo catalogue. A button press goes to ButtonAbrirSeccion_grupo, which
 * opens the page at once or notes the group in esperandoGrupo_ while its logos are fetched; Update
 * watches that note and calls the same method again. OnEnable goes back to the list and drops the
 * note. The list's active state tells ButtonVolver and Update whether a page is open.
 */
#include "game/content/logos_menu_control.h"

#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/control_grupo_logos.h"
#include "game/progress/save_load.h"
#include "game/sound/music_manager.h"

namespace vexmark {

namespace {

void Show(vx::GameObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

}  // namespace

std::string LogosMenuControl::NombreLogo(const std::string& spriteName) {
  // Names shorter than two characters would make size() - 2 wrap around. "aKelpira0" gives
  // "Kelpira".
  if (spriteName.size() < 2) return {};
  return spriteName.substr(1, spriteName.size() - 2);
}

void LogosMenuControl::OnEnable() {
  esperandoGrupo_ = -1;
  for (int i = 0; i < totalGrupos && i < int(secciones.size()); ++i) Show(secciones[i], false);
  Show(bt_Grupos, true);
  Show(titulo, false);
}

void LogosMenuControl::Start() {
  if (!secciones.empty()) Show(secciones[0], false);
}

void LogosMenuControl::Update() {
  if (esperandoGrupo_ < 0) return;
  ControlGrupoLogos* catalogo = ControlGrupoLogos::instance;
  if (catalogo == nullptr || catalogo->GrupoEnCamino(esperandoGrupo_)) return;
  const int i = esperandoGrupo_;
  // Cleared before the call, since opening may set it again, and a failed fetch must not be
  // retried on every update.
  esperandoGrupo_ = -1;
  // A fetch that failed has been logged; the group buttons stay.
  if (catalogo->GrupoListo(i) && bt_Grupos != nullptr && bt_Grupos->activeSelf()) ButtonAbrirSeccion_grupo(i);
}

void LogosMenuControl::ButtonAsignarTitulo(vx::Text* txtN) {
  if (txtTitulo != nullptr && txtN != nullptr) txtTitulo->text = txtN->text;
}

bool LogosMenuControl::ButtonVolver() {
  // While a group is still being fetched the list is showing, so this counts as no page open.
  if (bt_Grupos == nullptr || bt_Grupos->activeSelf()) return true;
  Show(titulo, false);
  if (indexGrupo >= 0 && indexGrupo < int(secciones.size())) Show(secciones[indexGrupo], false);
  Show(bt_Grupos, true);
  return false;
}

void LogosMenuControl::ButtonAbrirSeccion_grupo(int i) {
  if (MusicManager::instance != nullptr) MusicManager::instance->SonidoClick();
  ControlGrupoLogos* catalogo = ControlGrupoLogos::instance;
  const auto& registro = SaveLoad::nivelesGameControl.controlGrupos;
  if (i < 0 || i >= int(secciones.size()) || secciones[i] == nullptr || catalogo == nullptr || !registro ||
      i >= int(registro->size()) || !(*registro)[i].secciones) {
    vx::Log::Error("gallery: no page, catalogue or progress for group " + std::to_string(i));
    return;
  }
  if (!catalogo->GrupoListo(i)) {
    catalogo->PedirGrupo(i);
    if (catalogo->GrupoEnCamino(i)) {
      // Holds one group only: asking for another replaces it, and opening a page clears it, so a
      // late arrival cannot open a page the player has moved on from.
      esperandoGrupo_ = i;
      return;
    }
  }
  esperandoGrupo_ = -1;
  indexGrupo = i;
  // The catalogue's imgSeccion is read below for this group, so it is loaded unless it already
  // holds group i.
  if (catalogo->idGrupoLoad != i) catalogo->CargarImgGrupo(i);

  vx::GameObject* tactil = secciones[i]->FindChild("Tactil");
  if (tactil == nullptr) {
    vx::Log::Error("gallery: page " + std::to_string(i) + " has no \"Tactil\" grid");
    return;
  }
  imgGrupo = tactil->GetComponentsInChildren<vx::Image>(true);
  txtGrupo = tactil->GetComponentsInChildren<vx::Text>(true);
  totalImg = int(imgGrupo.size());
  // Names are emptied first, as only slots with a logo answered correctly get one below.
  for (vx::Text* t : txtGrupo) t->text.clear();

  Show(bt_Grupos, false);
  Show(titulo, true);

  const auto& secc = *(*registro)[i].secciones;
  const std::vector<vx::SpritePtr>& sprites = catalogo->imgSeccion;
  int s = 0;
  int j = 0;
  // Image 0 is Tactil's own, so there are totalImg - 1 slots. s and j follow k as section and
  // place within it: with sections of 3 and 2 logos, slot 3 is section 1, place 0.
  for (int k = 0; k + 1 < totalImg; ++k) {
    auto flags = [&](int sec) -> int { return secc[sec] ? int(secc[sec]->size()) : 0; };
    // A loop and not a single step, so that sections without flags, null or empty, are passed
    // over.
    while (s < int(secc.size()) && j >= flags(s)) {
      ++s;
      j = 0;
    }
    if (s >= int(secc.size())) {
      vx::Log::Error("gallery: page " + std::to_string(i) + " has more slots than the group has logos");
      break;
    }
    if ((*secc[s])[j]) {
      // Slot k takes the sprite at 4k, the first of each run of four: slot 3 reads index 12.
      const std::size_t idx = 4 * std::size_t(k);
      if (idx < sprites.size() && sprites[idx] != nullptr) {
        imgGrupo[k + 1]->sprite = sprites[idx];
        if (k < int(txtGrupo.size())) txtGrupo[k]->text = NombreLogo(sprites[idx]->name());
      } else {
        vx::Log::Error("gallery: the catalogue has no sprite " + std::to_string(idx) + " for group " + std::to_string(i));
      }
    }
    ++j;
  }
  Show(secciones[i], true);
}

}  // namespace vexmark
