/*
 * Integrates a body's motion: velocity takes on gravity first and the move then uses the new
 * velocity, leaving z as it was.
 */
#include "engine/core/rigidbody2d.h"

#include "engine/core/game_object.h"

namespace vx {

void Rigidbody2D::Step(float dt) {
  if (!simulated || dt <= 0.0f) return;
  velocity = velocity + gravity * (gravityScale * dt);
  GameObject* o = gameObject();
  Vec3 p = o->position();
  o->SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
  if (angularVelocity != 0.0f) o->SetRotationZ(o->rotationZ() + angularVelocity * dt);
}

}  // namespace vx
