#pragma once
// One falling logo of the menu background. It waits until the logo catalogue
// has a group loaded, then shows a random sprite of it and falls with a
// random velocity while it spins; once it has been on screen and left it, it
// starts again at the height it started from, with a new sprite, position,
// velocity and spin.
//
// The on-screen test compares the flake's world position with the screen's
// rectangle in pixels, (0, 0) at the lower left: the flake must live on a
// canvas whose world units are screen pixels (see lienzo_nieve.h).
#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace vx {
class Image;
class Rigidbody2D;
}  // namespace vx

namespace vexmark {

class EfectoMenuSnow : public vx::Component {
public:
  // Scene values.
  vx::Image* img = nullptr;        // shows the logo; the object moved and spun
  vx::Rigidbody2D* rb = nullptr;   // moves the flake
  vx::Vec3 rotation;               // spin, degrees per second (z only)
  float dirX = 0.0f;               // x velocity drawn from -dirX to dirX
  float dirYMax = 0.0f;            // y velocity drawn from dirYMin to dirYMax
  float dirYMin = 0.0f;
  float yInit = 0.0f;              // restart height: the y at start-up
  float xInit = 0.0f;              // restarts spread this far either side of posInit.x
  float rotationMin = 0.0f;
  float rotationMax = 0.0f;
  vx::Vec2 direction;              // current velocity

  // (Re)starts the flake.
  void CrearEfecto();

  bool isActivoForTests() const { return isActivo; }
  bool isVisibleForTests() const { return isVisible; }
  bool loadForTests() const { return load; }
  vx::Vec3 posInitForTests() const { return posInit; }

protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

private:
  struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
  };

  vx::Vec3 posInit;
  bool isActivo = false;
  bool isVisible = false;
  bool load = false;
  bool isPrimeraVez = true;
  // Calmer motion holds the flake still at a place on the screen; it falls
  // again from the top once the option is off.
  bool still_ = false;
  void HoldStill();
  PixelRect screenRect;
};

}  // namespace vexmark
