#pragma once
// Until the splash scene exists, the main scene starts the ad manager: once
// per process (the manager lives as long), after the manager's own start
// step, IniciarManagerAds. A later main scene finds it started.
#include "engine/core/component.h"

namespace vexmark {

class AdsStartup : public vx::Component {
public:
  // Tests that build a fresh engine, and with it a fresh manager, start over.
  static void ResetForTests() { iniciado_ = false; }

protected:
  void Start() override;

private:
  static inline bool iniciado_ = false;
};

}  // namespace vexmark
