#pragma once
// The hidden switch to the developer scene: its button, pressed five times
// since the component was last enabled, opens build index 2.
#include <cstdint>

#include "engine/core/component.h"

namespace vexmark {

class DebugScene : public vx::Component {
public:
  static constexpr int kEscenaDesarrollo = 2;
  static constexpr int kPulsaciones = 5;

  void ButtonDEBUG();
  std::int32_t pulsaciones() const { return cont; }

protected:
  void OnEnable() override { cont = 0; }

private:
  std::int32_t cont = 0;
};

}  // namespace vexmark
