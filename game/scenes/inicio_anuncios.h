#pragma once
// Until the splash scene exists, the main scene starts the ad manager: once
// per process, after the manager's own start step, IniciarManagerAds.
#include "engine/core/component.h"

namespace vexmark {

class InicioAnuncios : public vx::Component {
public:
  static bool iniciado() { return iniciado_; }

protected:
  void Start() override;

private:
  static inline bool iniciado_ = false;
};

}  // namespace vexmark
