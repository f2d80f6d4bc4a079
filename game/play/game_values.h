#pragma once
// Values chosen for this build of the game panel, written down in one place
// for the notes and the tests.

namespace vexmark {

struct GamePanelValues {
  static constexpr float kTotalTimer = 15.0f;        // most seconds on the exam clock
  static constexpr float kBonoTimer = 5.0f;          // seconds added at every exam turn
  static constexpr float kTimerEffectShader = 0.45f; // dissolve and move to the centre, seconds
  static constexpr int kVersion = 1;                 // content version of this build
  static constexpr int kTotalImgBt = 4;
  static constexpr int kMaterials = 3;               // dissolve materials
  static constexpr float kCardSide = 300.0f;         // answer card side, canvas units
  static constexpr float kCardStep = 165.0f;         // card centre from the grid centre
};

}  // namespace vexmark
