#pragma once
// The result marks of the answer cards, drawn in code so that they are crisp
// at any size: a tick in a green circle for the genuine logo, a cross in a red
// circle for a look-alike. They differ in shape, not only in colour.
#include "engine/media/color.h"
#include "engine/media/sprite.h"

namespace vexmark {

// A square mark of `size` pixels with a white rim and a soft outer shadow.
vx::SpritePtr MakeMarkSprite(bool correcto, int size = 128);

// An answer card with its soft shadow baked in, so that one image draws (and
// dissolves) both: a rounded `card` x `card` square of `color`, centred in a
// sprite larger by `margin` on every side, its shadow `drop` pixels below it.
vx::SpritePtr MakeCardSprite(int card, int margin, float radius, float drop, vx::Color color);

}  // namespace vexmark
