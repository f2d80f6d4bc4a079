/*
 * Fits the canvas and the main camera to the screen shape once at start. The camera's aspect is
 * cut to two decimals and looked up in a table, and the matching row, or a default, sets the
 * scaler's match and the orthographic size.
 */
#include "game/shell/control_resolution.h"

#include <cmath>
#include <initializer_list>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"

namespace vexmark {

namespace {

struct Row {
  std::initializer_list<float> aspects;
  float match;
  float size;
};

// Tried in order; the comparisons are exact single-precision equalities of
// the rounded aspect, as the values print.
const Row kRows[] = {
    {{1.57f, 1.65f, 1.66f}, 0.0f, 5.34f},
    {{2.06f, 2.04f, 2.05f}, 0.88f, 4.86f},
    {{1.69f, 1.70f, 1.71f}, 0.0f, 5.21f},
    {{1.34f, 1.33f, 1.32f}, 0.0f, 6.77f},
    {{1.85f}, 1.0f, 5.0f},
};

}  // namespace

float ControlResolution::RoundedAspect(float aspect) {
  float scaled = aspect * 100.0f;
  // Dividing last gives the same float as the table's literal: 133 / 100.0f equals 1.33f, which
  // the equality test in UpdateResolution needs.
  return static_cast<float>(static_cast<int>(std::trunc(scaled))) / 100.0f;
}

void ControlResolution::Start() {
  // Fetched first, since Addratios skips the match while cv is null.
  cv = gameObject()->GetComponent<vx::CanvasScaler>();
  UpdateResolution();
}

void ControlResolution::UpdateResolution() {
  float a = RoundedAspect(vx::Camera::main().aspect());
  std::ostringstream line;
  line << "Rounded = " << a;
  vx::Log::Info(line.str());
  for (const Row& row : kRows) {
    for (float v : row.aspects) {
      if (a == v) {
        Addratios(row.match, row.size);
        return;
      }
    }
  }
  // No row matched: 16:9 becomes 1.77 and gets these defaults.
  Addratios(0.0f, 5.0f);
}

void ControlResolution::Addratios(float m, float sz) {
  if (cv != nullptr) cv->matchWidthOrHeight = m;
  vx::Camera::main().orthographicSize = sz;
}

}  // namespace vexmark
