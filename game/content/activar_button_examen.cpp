/*
 * Compares the logos won in the progress record with a threshold and applies the result to the
 * buttons, padlocks and optional texts. It runs on enable only, so progress made while the panel
 * is showing appears the next time it is enabled.
 */
#include "game/content/activar_button_examen.h"

#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/save_load.h"

namespace vexmark {

bool ActivarButtonExamen::Bloqueado() const {
  const auto& registro = SaveLoad::nivelesGameControl.controlGrupos;
  if (!registro || grupo < 0 || grupo >= int(registro->size())) {
    vx::Log::Error("exam lock: no progress for group " + std::to_string(grupo) + "; exams stay locked");
    return true;
  }
  // Reaching the threshold is enough: with maxActivar 10, 9 wins lock and 10 open.
  return (*registro)[grupo].totalDesbloqueos < maxActivar;
}

void ActivarButtonExamen::OnEnable() {
  const bool cerrado = Bloqueado();
  for (vx::Image* img : imgCerrado)
    if (img != nullptr) img->SetEnabled(cerrado);
  for (vx::Button* bt : btExamem)
    if (bt != nullptr) bt->interactable = !cerrado;
  if (lockedHint != nullptr) lockedHint->SetEnabled(cerrado);
  if (unlockProgress != nullptr) {
    unlockProgress->SetEnabled(cerrado);
    const auto& registro = SaveLoad::nivelesGameControl.controlGrupos;
    // Bloqueado is also true for a missing group, so the bounds are tested again before indexing.
    const int won = registro && grupo >= 0 && grupo < int(registro->size()) ? (*registro)[grupo].totalDesbloqueos : 0;
    unlockProgress->text = std::to_string(won) + " / " + std::to_string(maxActivar);
  }
}

}  // namespace vexmark
