#pragma once
// A simple loader that concatenates the sprites of the numbered folders
// ruta + "0", ruta + "1", ... (StaticValues::totalSecciones of them) into an
// array of its own, at creation. Nothing else reads the array.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/sprite.h"

namespace vexmark {

class CargaLogosImgs : public vx::Component {
public:
  std::vector<vx::SpritePtr> imgSeccion;
  // Scene value: the folder path before the folder number (assets-relative).
  std::string ruta = "Logos/Grupo0/Seccion";

  void JuntorArray();

protected:
  void Awake() override;
};

}  // namespace vexmark
