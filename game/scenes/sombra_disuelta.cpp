#include "game/scenes/sombra_disuelta.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace vexmark {

void SombraDisuelta::Awake() { image_ = gameObject()->GetComponent<vx::Image>(); }

void SombraDisuelta::Update() {
  if (image_ == nullptr) return;
  float p = image_->material ? image_->material->GetFloat(vx::Material::kProgress, 1.0f) : 1.0f;
  // The shadow goes faster than the card, so it is gone before the card's last pixels.
  float a = p * p;
  image_->shadowColor.a = alphaSombra * a;
}

}  // namespace vexmark
