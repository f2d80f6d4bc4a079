#pragma once
// The ad test screen's panel, on the developer scene's root canvas: the title,
// a card of watched values with the ad unit identifiers in use, and the
// probe, video, reset and back buttons, wired to a Canvas_ScreenExample.
#include "engine/core/game_object.h"

namespace vx {
class WebClient;
}

namespace vexmark {

class Canvas_ScreenExample;
struct ProbeSettings;

// `web` outlives the panel.
Canvas_ScreenExample* BuildAdTestPanel(vx::GameObject* root, vx::WebClient& web, const ProbeSettings& probe);

}  // namespace vexmark
