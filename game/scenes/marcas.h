#pragma once
// The result marks of the answer cards, drawn in code so that they are crisp
// at any size: a tick in a green circle for the genuine logo, a cross in a red
// circle for a look-alike. They differ in shape, not only in colour.
#include "engine/media/sprite.h"

namespace vexmark {

// A square mark of `size` pixels with a white rim and a soft outer shadow.
vx::SpritePtr MakeMarkSprite(bool correcto, int size = 128);

}  // namespace vexmark
