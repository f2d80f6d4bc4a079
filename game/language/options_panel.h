#pragma once
// The options panel: language and sound toggles, and the ad privacy button
// when `onAdPrivacy` is given. Its toggles are the language component's
// (IdiomaScript), which also gets the flag and sound icons to show.
#include <functional>

#include "engine/core/game_object.h"

namespace vexmark {

class IdiomaScript;
namespace ui {
class TextBinding;
}

vx::GameObject* BuildOptionsPanel(vx::GameObject* panel, IdiomaScript& language, ui::TextBinding& texts,
                                  std::function<void()> onAdPrivacy);

}  // namespace vexmark
