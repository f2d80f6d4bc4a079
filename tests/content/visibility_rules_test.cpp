// The salience figure on fixture logos: it must rank changes the way players
// see them at 150 px, which one pixel-difference count cannot (a letter
// change touches few pixels and is seen; a hue swap, a mirror of a symmetric
// emblem or a name moved by a pixel can touch many and be invisible).
#include <gtest/gtest.h>

#include "tools/logogen/brand.h"
#include "tools/logogen/render.h"
#include "tools/logogen/rules.h"
#include "tools/logogen/visibility.h"

namespace logogen {
namespace {

LogoSpec Fixture() {
  LogoSpec s;
  Rgb blue, gold, ink;
  ParseHex("#2b5fa8", blue);
  ParseHex("#d9a441", gold);
  ParseHex("#26262e", ink);
  s.palette = {blue, gold};
  s.ink = ink;
  s.name = U"Sorvanel";
  s.family = "Lato";
  s.weight = 400;
  Shape ring;
  ring.kind = ShapeKind::Ring;
  ring.size = 0.82;
  ring.width = 0.34;
  Shape leaf;
  leaf.kind = ShapeKind::Leaf;
  leaf.x = 0.6;
  leaf.y = -0.6;
  leaf.size = 0.36;
  leaf.turn = 35;
  leaf.colour = 1;
  leaf.accent = true;
  s.shapes = {ring, leaf};
  return s;
}

struct Views {
  Renderer renderer;
  double Salience(const LogoSpec& a, const LogoSpec& b, double size = 44) {
    Surface sa = renderer.Render(a, size), sb = renderer.Render(b, size);
    return MeasureSalience(sa.get(), sb.get()).figure;
  }
};

TEST(Salience, NothingChangedCountsNothing) {
  Views v;
  EXPECT_EQ(v.Salience(Fixture(), Fixture()), 0);
}

TEST(Salience, ALetterSwapIsSeenAndLookAlikeLettersCountLess) {
  Views v;
  LogoSpec g = Fixture(), far = g, near = g;
  far.name[3] = U'k';   // Sorkanel
  near.name[6] = U'c';  // Sorvancl
  LogoSpec alike = g;
  alike.name[7] = U'I';  // SorvaneI: in this typeface l and I differ by a sliver of height
  const double sf = v.Salience(g, far), sn = v.Salience(g, near);
  EXPECT_GE(sf, RangeOf(Band::Medium).min);
  EXPECT_GE(sn, RangeOf(Band::Low).min) << "a careful look still sees e become c";
  EXPECT_LT(sn, sf);
  EXPECT_LT(v.Salience(g, alike), RangeOf(Band::Low).min) << "a swap no careful look sees stays under the floor";
}

TEST(Salience, AHueSwapAtTheSameLightnessCountsNextToNothing) {
  Views v;
  LogoSpec g = Fixture(), hue = g, light = g;
  Lab lab = ToLab(g.palette[0]);
  hue.palette[0] = FromLab({lab.l, -lab.a * 0.6, -lab.b * 0.6});  // another hue, same L*
  light.palette[0] = WithLightness(g.palette[0], lab.l + 26);
  EXPECT_LT(v.Salience(g, hue), RangeOf(Band::Low).min);
  EXPECT_GE(v.Salience(g, light), RangeOf(Band::High).min);
}

TEST(Salience, BiggerStepsOfOneKindCountMore) {
  Views v;
  LogoSpec g = Fixture();
  double last = 0;
  for (double step : {10.0, 16.0, 24.0}) {
    LogoSpec l = g;
    l.palette[0] = WithLightness(g.palette[0], Lightness(g.palette[0]) + step);
    const double s = v.Salience(g, l);
    EXPECT_GT(s, last) << "lightness step " << step;
    last = s;
  }
  last = 0;
  for (double spacing : {0.02, 0.05, 0.12}) {
    LogoSpec l = g;
    l.spacing = spacing;
    const double s = v.Salience(g, l, 40);
    EXPECT_GT(s, last) << "spacing " << spacing;
    last = s;
  }
}

TEST(Salience, AMirrorNeedsAHandednessCue) {
  Views v;
  LogoSpec g = Fixture(), mirrored = g;
  mirrored.emblem.mirror = true;
  EXPECT_GE(v.Salience(g, mirrored), RangeOf(Band::High).min);
  LogoSpec plain = Fixture();
  plain.shapes = {plain.shapes[0]};  // the ring alone is symmetric
  LogoSpec plainMirrored = plain;
  plainMirrored.emblem.mirror = true;
  EXPECT_LT(v.Salience(plain, plainMirrored), RangeOf(Band::Low).min);
}

// Cards are seen side by side: the same logo drawn a little elsewhere on its
// card has not changed, while a weight step from regular to bold is seen at a
// glance.
TEST(Salience, ALogoDrawnElsewhereOnItsCardCountsNothingAndBoldIsSeenAtAGlance) {
  Views v;
  LogoSpec g = Fixture(), bolder = g;
  bolder.weight = 700;
  Surface a = v.renderer.Render(g, 44);
  struct Move { int dx, dy; };
  for (const Move m : {Move{1, 0}, Move{2, 0}, Move{1, 1}, Move{-3, 2}, Move{0, -5}}) {
    Surface b(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSpriteSize, kSpriteSize));
    cairo_t* cr = cairo_create(b.get());
    cairo_set_source_surface(cr, a.get(), m.dx, m.dy);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_LT(MeasureSalience(a.get(), b.get()).figure, 1.0) << "moved by " << m.dx << ", " << m.dy << " sprite pixels";
  }
  EXPECT_GE(v.Salience(g, bolder), RangeOf(Band::High).min) << "regular to bold";
}

}  // namespace
}  // namespace logogen
