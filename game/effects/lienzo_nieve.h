#pragma once
// The canvas of the falling logos behind the main menu.
//
// The flakes test their world position against the screen's rectangle in
// pixels, so on their canvas one unit is one window pixel (its scaler's
// reference is the window's own size) and its root sits at the window's
// centre: world positions under it are then
// window pixels from the lower-left corner, y up. It is sorted below the
// root canvas and carries the backdrop, so the flakes fall between the
// backdrop and the menu; they are shown only while the menu panel is.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vexmark {

class LienzoNieve : public vx::Component {
public:
  vx::GameObject* menu = nullptr;   // scene: the panel the flakes stay behind
  vx::GameObject* copos = nullptr;  // scene: the parent of every flake

protected:
  void Awake() override;
  void Update() override;

private:
  void Seguir();
};

struct NieveMenuOpciones {
  vx::GameObject* menu = nullptr;   // the root canvas's menu panel
  // The root canvas's backdrop; moved onto the snow canvas under the flakes.
  // Null: the snow canvas draws none (and a backdrop above it would hide it).
  vx::GameObject* fondo = nullptr;
  int copos = 16;                   // number of flakes
  int sortingOrder = -1;            // below the root canvas (0)
};

// Builds "CanvasNieve" as a root object of the scene being built.
vx::GameObject* BuildNieveMenu(const NieveMenuOpciones& opciones);

}  // namespace vexmark
