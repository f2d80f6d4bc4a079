#include "game/content/activar_button_examen.h"

#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/progress/save_load.h"

namespace vexmark {

bool ActivarButtonExamen::Bloqueado() const {
  const auto& registro = SaveLoad::nivelesGameControl.controlGrupos;
  if (!registro || grupo < 0 || grupo >= int(registro->size())) {
    vx::Log::Error("exam lock: no progress for group " + std::to_string(grupo) + "; exams stay locked");
    return true;
  }
  return (*registro)[grupo].totalDesbloqueos < maxActivar;
}

void ActivarButtonExamen::OnEnable() {
  const bool cerrado = Bloqueado();
  for (vx::Image* img : imgCerrado)
    if (img != nullptr) img->SetEnabled(cerrado);
  for (vx::Button* bt : btExamem)
    if (bt != nullptr) bt->interactable = !cerrado;
}

}  // namespace vexmark
