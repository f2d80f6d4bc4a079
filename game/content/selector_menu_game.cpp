/*
 * Turns the stored best hits and the logo catalogue into progress figures, and opens and closes
 * one group panel at a time. Enabling loads the figures and returns to the closed state;
 * Button_AbrirGrupo then hands a group's figures to its values panel and keeps the pointer to the
 * flags it gets back. Button_IniciarGame reads those flags, so the group has to be opened before
 * an exam is started. idGrupoSelect decides whether a press opens or closes, and which name the
 * heading shows.
 */
#include "game/content/selector_menu_game.h"

#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/content/control_grupo_logos.h"
#include "game/content/valores_seccion_grupo.h"
#include "game/play/game_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/sound/music_manager.h"

namespace vexmark {

namespace {

void Show(vx::GameObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

}  // namespace

void SelectorMenuGame::OnEnable() {
  CargarDatosGrupo0();
  CargarDatosGrupo1();
  // Cleared before ShowHeading, which reads it to choose between a group name and the list
  // wording.
  idGrupoSelect = -1;
  for (int g = 0; g < StaticValues::totalGruposExamen && g < int(grupos.size()); ++g) Show(grupos[g], false);
  MostrarBotonesGrupo();
  // The closed state draws the list: a game started from an open group left
  // it undrawn and unscrollable.
  if (panelSelector != nullptr) panelSelector->SetEnabled(true);
  if (scrollGrupos != nullptr) scrollGrupos->SetEnabled(true);
  ShowHeading();
}

void SelectorMenuGame::ShowHeading() {
  if (txtTitulo == nullptr) return;
  vx::GameObject* button =
      idGrupoSelect >= 0 && idGrupoSelect < int(butonGrupos.size()) ? butonGrupos[idGrupoSelect] : nullptr;
  vx::GameObject* label = button != nullptr ? button->FindChild("label") : nullptr;
  const vx::Text* name = label != nullptr ? label->GetComponent<vx::Text>() : nullptr;
  if (name != nullptr) {
    // Saved only while the heading holds no group name; going straight from one group to another
    // would otherwise store the first group's name as the list heading.
    if (writtenName_.empty()) listHeading_ = txtTitulo->text;
    txtTitulo->text = writtenName_ = name->text;
    return;
  }
  // Put back only over our own wording: the language may have written the
  // heading anew since.
  if (!writtenName_.empty() && txtTitulo->text == writtenName_) txtTitulo->text = listHeading_;
  writtenName_.clear();
}

void SelectorMenuGame::MostrarBotonesGrupo() {
  for (vx::GameObject* b : butonGrupos) Show(b, true);
}

void SelectorMenuGame::CargarDatosGrupo0() { CargarDatosGrupo(0, valorGrupo0, maxGrupo0, sldGrupo0, imgSld0); }
void SelectorMenuGame::CargarDatosGrupo1() { CargarDatosGrupo(1, valorGrupo1, maxGrupo1, sldGrupo1, imgSld1); }

void SelectorMenuGame::CargarDatosGrupo(int g, std::vector<int>& valor, std::vector<int>& max, vx::Slider* sld,
                                        vx::Image* img) {
  const auto& registro = SaveLoad::nivelesGameControl.controlGrupos;
  if (!registro || g >= int(registro->size()) || !(*registro)[g].aciertoSeccion || ControlGrupoLogos::instance == nullptr ||
      g >= int(ControlGrupoLogos::instance->gE.size())) {
    vx::Log::Error("selector: no progress or catalogue entry for group " + std::to_string(g));
    return;
  }
  const std::vector<std::int32_t>& acierto = *(*registro)[g].aciertoSeccion;
  const GrupoExamen& ge = ControlGrupoLogos::instance->gE[g];
  const int L = int(acierto.size());
  // The record keeps one entry per section plus two for the exams, so four sections need L = 6. A
  // shape that disagrees leaves valor and max as they were.
  if (L < 2 || ge.totalSecciones != L - 2 || int(ge.totalLogosSeccion.size()) < ge.totalSecciones) {
    vx::Log::Error("selector: group " + std::to_string(g) + " has " + std::to_string(L) +
                   " best hits for " + std::to_string(ge.totalSecciones) + " sections");
    return;
  }
  valor.assign(L, 0);
  max.assign(L, 0);
  int sum = 0;
  int n = 0;
  for (int i = 0; i < ge.totalSecciones; ++i, ++n) {
    valor[i] = acierto[i];
    max[i] = ge.totalLogosSeccion[i];
    sum += max[i];
  }
  max[L - 1] = sum;
  max[L - 2] = sum;
  // Returns before the divisions by the logo count, with the exam entries of valor still zero.
  if (sum <= 0) {
    vx::Log::Error("selector: group " + std::to_string(g) + " has no logos");
    return;
  }
  // Integer division rounds down, so 43 hits of 44 give 97, and 100 takes all of them. The record
  // holds exam -1 last and exam -2 before it, while valor takes exam -1 first, at n = L - 2.
  const int pctA = acierto[L - 1] * 100 / max[L - 1];
  valor[n] = pctA;
  const int pctB = acierto[L - 2] * 100 / max[L - 2];
  valor[n + 1] = pctB;
  if (sld == nullptr) return;
  sld->SetMaxValue(float(sum + 2));
  int progreso = 0;
  // Sums the section entries only, as the last two are percentages. With 44 logos all hit and one
  // exam at 100, progreso is 45 of 46 and the fill is not turned green.
  for (int i = 0; i <= L - 3; ++i) progreso += valor[i];
  if (pctA == 100) ++progreso;
  if (pctB == 100) ++progreso;
  sld->SetValue(float(progreso));
  if (progreso == sum + 2 && img != nullptr) img->color = vx::Color{0.0f, 1.0f, 0.0f, 1.0f};
}

void SelectorMenuGame::Button_AbrirGrupo(int g) {
  if (MusicManager::instance != nullptr) MusicManager::instance->SonidoClick();
  if (g == idGrupoSelect) {
    if (panelSelector != nullptr) panelSelector->SetEnabled(true);
    if (scrollGrupos != nullptr) scrollGrupos->SetEnabled(true);
    if (idGrupoSelect >= 0 && idGrupoSelect < int(grupos.size())) Show(grupos[idGrupoSelect], false);
    idGrupoSelect = -1;
    MostrarBotonesGrupo();
    ShowHeading();
    return;
  }
  if (panelSelector != nullptr) panelSelector->SetEnabled(false);
  if (scrollGrupos != nullptr) scrollGrupos->SetEnabled(false);
  if (idGrupoSelect >= 0 && idGrupoSelect < int(grupos.size())) Show(grupos[idGrupoSelect], false);
  idGrupoSelect = g;
  // A group's logos are fetched while the player picks a section.
  if (ControlGrupoLogos::instance != nullptr) ControlGrupoLogos::instance->PedirGrupo(g);
  // Shown before it is filled: the values panel's first enabling sets its flags to false and would
  // wipe a fill made earlier.
  if (g >= 0 && g < int(grupos.size())) Show(grupos[g], true);
  if (g == 1 && scriptGrupo.size() > 1 && scriptGrupo[1] != nullptr) {
    hayIntentosE = scriptGrupo[1]->CargarValoresGrupo(valorGrupo1, maxGrupo1, 1);
  } else if (g == 0 && !scriptGrupo.empty() && scriptGrupo[0] != nullptr) {
    hayIntentosE = scriptGrupo[0]->CargarValoresGrupo(valorGrupo0, maxGrupo0, 0);
  }
  // Leaves just the open group's button, the one that closes it again.
  for (int b = 0; b < int(butonGrupos.size()); ++b) Show(butonGrupos[b], b == g);
  ShowHeading();
}

bool SelectorMenuGame::ButtonVolver() {
  if (idGrupoSelect == -1) return true;
  // Passing the open group's own number takes the closing branch.
  Button_AbrirGrupo(idGrupoSelect);
  return false;
}

void SelectorMenuGame::Button_IniciarGame(int s) {
  bool hayIntento = false;
  // Sections, with s >= 0, start with false; exam -1 reads [0] and exam -2 reads [1].
  if (hayIntentosE != nullptr && hayIntentosE->size() >= 2) {
    if (s == -2) hayIntento = (*hayIntentosE)[1];
    if (s == -1) hayIntento = (*hayIntentosE)[0];
  }
  if (scriptGame == nullptr) {
    vx::Log::Error("selector: no game controller to start section " + std::to_string(s));
    return;
  }
  scriptGame->Button_IniciarGame(idGrupoSelect, s, hayIntento);
}

}  // namespace vexmark
