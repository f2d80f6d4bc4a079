/*
 * Builds the portrait canvas of the developer scene, gathers the probe's page, marker and time-out
 * from the settings, and hands them with the web client to the ad test panel.
 */
#include "game/scenes/developer_scene.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas.h"
#include "game/ads/ad_test_panel.h"
#include "game/ads/ad_test_screen.h"
#include "game/ui/builders.h"

namespace vexmark {

void BuildDeveloperScene(const SceneServices& services) {
  vx::GameObject* root = ui::PortraitCanvas(0.5f);

  ProbeSettings probe;
  // Without settings the probe keeps the defaults of ProbeSettings; with them, an unset time-out
  // becomes 5 seconds.
  if (services.settings != nullptr) {
    probe.url = services.settings->GetString(vx::setting::kProbeUrl);
    probe.marker = services.settings->GetString(vx::setting::kProbeMarker);
    probe.timeoutSeconds = services.settings->GetDouble(vx::setting::kProbeTimeoutSeconds, 5.0);
  }
  // The panel takes the client by reference, so it cannot be built without one. The canvas above
  // already exists and stays, without the panel.
  if (services.web == nullptr) {
    vx::Log::Error("developer scene: no web client; the ad test screen is left out");
    return;
  }
  BuildAdTestPanel(root, *services.web, probe);
}

}  // namespace vexmark
