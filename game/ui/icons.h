#pragma once
// The game's pictures painted in code, crisp at any size and with no image
// files: menu icons, the answer cards' result marks, the answer card with its
// shadow, and the splash emblem. Each is painted the first time it is drawn,
// unless the assets hold a copy painted at build time (see
// PicturesPaintedAtBuild).
#include <string_view>
#include <vector>

#include "engine/media/color.h"
#include "engine/media/sprite.h"

namespace vexmark::ui {

vx::SpritePtr StarIcon(bool filled);
vx::SpritePtr PadlockIcon();
vx::SpritePtr SpainFlagIcon();
vx::SpritePtr UnitedKingdomFlagIcon();
vx::SpritePtr SoundIcon(bool on);
// `leave`: the power sign of the main menu, where back leaves the app;
// otherwise the arrow of every other panel.
vx::SpritePtr BackIcon(bool leave);
// A logo not won yet: a neutral card with a silhouette's question mark.
vx::SpritePtr UnknownLogoIcon();

// A square result mark of `size` pixels with a white rim and a soft outer
// shadow: a tick in a green circle for the genuine logo, a cross in a red
// circle for a look-alike. They differ in shape, not only in colour.
vx::SpritePtr MarkSprite(bool correct, int size = 128);

// An answer card with its soft shadow baked in, so that one image draws (and
// dissolves) both: a rounded `card` x `card` square of `color`, centred in a
// sprite larger by `margin` on every side, its shadow `drop` pixels below it.
vx::SpritePtr CardSprite(int card, int margin, float radius, float drop, vx::Color color);

// The splash picture: the game's four answer cards, the genuine one in amber
// with its tick, each with a soft shadow.
vx::SpritePtr EmblemSprite(int side);
// The side the splash shows its emblem at.
inline constexpr int kSplashSide = 420;

// Where the copies painted at build time live (under the assets root), one
// file per picture named after the sprite.
inline constexpr std::string_view kPicturesFolder = "pictures";
inline constexpr std::string_view kPictureExtension = ".vxpic";

// The pictures the splash and the main menu show, which the build paints
// once into the assets (tools/picturegen) so that start-up paints none.
std::vector<vx::SpritePtr> PicturesPaintedAtBuild();

}  // namespace vexmark::ui
