#pragma once
// The developer scene (build index 2), reached by the hidden switch of the
// main menu: the ad test screen with the ad manager's retry flag, the
// consent in force, the last video-finished event, the connectivity probe
// and the frame counter, and buttons to probe, to ask for the video ad, to
// reset the event line and to go back to the main scene.
//
//   Canvas                         Canvas, CanvasScaler, Canvas_ScreenExample
//     fondo  txtTitulo
//     card/filas/<name>/valor      txtInterVIdeo txtEvent txtInternet txtGDPR txtShow txtCont
//     card/txtUnidades             the ad unit identifiers in use
//     buttonCheck buttonVideo buttonReset buttonVolver
#include "game/scenes/scene_services.h"

namespace vexmark {

inline constexpr int kDeveloperSceneIndex = 2;

// Uses the bundle's web client (the probe) and settings (the probe page,
// marker and time-out); registered by RegisterScenes (scenes.h).
void BuildDeveloperScene(const SceneServices& services);

}  // namespace vexmark
