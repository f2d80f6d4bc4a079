/*
 * Joins the sprites of numbered section folders into one array, in folder order, when the
 * component awakes.
 */
#include "game/content/carga_logos_imgs.h"

#include "engine/media/sprite_pack.h"
#include "game/progress/static_values.h"

namespace vexmark {

void CargaLogosImgs::Awake() { JuntorArray(); }

void CargaLogosImgs::JuntorArray() {
  // Assigning here replaces earlier contents, so a repeated call does not duplicate sprites.
  imgSeccion = vx::LoadFolderSprites(ruta + "0");
  for (int a = 1; a < StaticValues::totalSecciones; ++a) {
    std::vector<vx::SpritePtr> sprites = vx::LoadFolderSprites(ruta + std::to_string(a));
    imgSeccion.insert(imgSeccion.end(), sprites.begin(), sprites.end());
  }
}

}  // namespace vexmark
