#pragma once
// On-screen debug lines: values watched on a device without a log viewer.
// Each message becomes a text object on the scene's "Canvas", placed below
// the previous one; messages are never removed.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/media/color.h"

namespace vx {
class GameObject;
}

namespace vexmark {

class DebugScreen : public vx::Component {
public:
  static inline std::int32_t posW = -800;
  static inline float posH = 510.0f;

  // `text` null counts as the empty text. Without an object named "Canvas"
  // the message is logged as a warning and nothing is placed. Returns the
  // message's object, or null.
  static vx::GameObject* createMessage(const char* text, vx::Color color);
};

}  // namespace vexmark
