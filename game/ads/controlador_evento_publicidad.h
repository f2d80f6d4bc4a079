#pragma once
// Listens to the hub's "ad was shown" event while enabled. The game takes no
// action on it; the component keeps the subscription so that the event has
// its listener in the scene.

#include "engine/core/component.h"

namespace vexmark {

class ControladorEventoPublicidad : public vx::Component {
public:
  void EventoPedirAnuncioResultado(bool s);

protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vexmark
