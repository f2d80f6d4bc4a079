#pragma once
// A simple 2D rigid body: while simulated, gravity accelerates it and its
// velocity moves the object's world position, once per frame before the
// per-frame steps, by that frame's game time. No collisions.
#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace vx {

class Rigidbody2D : public Component {
public:
  bool simulated = true;
  Vec2 velocity;                    // world units per second
  float angularVelocity = 0.0f;     // degrees per second, counter-clockwise
  float gravityScale = 1.0f;        // multiplies gravity
  Vec2 gravity{0.0f, -9.81f};       // world units per second squared

  // One integration step of `dt` game seconds (the engine calls it).
  void Step(float dt);
};

}  // namespace vx
