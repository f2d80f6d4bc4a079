#pragma once
// The logo gallery's panel ("logoMenu"): the group list with its hint, the
// title bar of an open page, and one scrollable page per group with a slot
// for each of its logos (see LogosMenuControl for the layout it relies on).
#include "engine/core/game_object.h"

namespace vexmark {

class LogosMenuControl;
struct NivelControl;
namespace ui {
class TextBinding;
}

// `content`: sections and logo counts of this build's content.
vx::GameObject* BuildGalleryPanel(vx::GameObject* panel, const NivelControl& content, ui::TextBinding& texts,
                                  LogosMenuControl** out);

}  // namespace vexmark
