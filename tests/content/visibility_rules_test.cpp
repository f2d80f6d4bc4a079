// The per-kind visibility rules on fixture logos: they must rank the kinds the
// way players did, which one pixel-difference threshold cannot (a letter change
// touches few pixels and is obvious; a hue swap or a mirror of a symmetric
// emblem can touch many and be invisible).
#include <gtest/gtest.h>

#include <cmath>

#include "tools/logogen/brand.h"
#include "tools/logogen/render.h"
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
  Shape ring{ShapeKind::Ring, 0, 0, 0.82, 0.34, 0, 0, false};
  Shape leaf{ShapeKind::Leaf, 0.6, -0.6, 0.36, 0.3, 35, 1, true};
  s.shapes = {ring, leaf};
  return s;
}

struct Views {
  Renderer renderer{Fonts{}};
  Visibility Compare(Property p, const LogoSpec& a, const LogoSpec& b) {
    const double size = 44;
    Surface sa = renderer.Render(a, size), sb = renderer.Render(b, size);
    return CheckVisible(p, ViewAtPhoneSize(sa.get()), ViewAtPhoneSize(sb.get()));
  }
  // Share of the 150 px pixels that changed at all.
  double TouchedShare(const LogoSpec& a, const LogoSpec& b) {
    Surface sa = renderer.Render(a, 44), sb = renderer.Render(b, 44);
    PhoneView va = ViewAtPhoneSize(sa.get()), vb = ViewAtPhoneSize(sb.get());
    int n = 0;
    for (size_t i = 0; i < va.lightness.size(); ++i) n += std::fabs(va.lightness[i] - vb.lightness[i]) > 2;
    return static_cast<double>(n) / static_cast<double>(va.lightness.size());
  }
};

TEST(VisibilityRules, ALetterChangeIsSeenThoughItTouchesFewPixels) {
  Views v;
  LogoSpec g = Fixture(), l = g;
  l.name[3] = U'k';  // Sorkanel
  EXPECT_LT(v.TouchedShare(g, l), 0.03);
  Visibility r = v.Compare(Property::Letter, g, l);
  EXPECT_TRUE(r.visible) << r.measure;
}

TEST(VisibilityRules, AHueSwapAtTheSameLightnessIsNotAColourChange) {
  Views v;
  LogoSpec g = Fixture(), hue = g, light = g;
  Lab lab = ToLab(g.palette[0]);
  hue.palette[0] = FromLab({lab.l, -lab.a * 0.6, -lab.b * 0.6});  // another hue, same L*
  light.palette[0] = WithLightness(g.palette[0], lab.l + 26);
  Visibility rh = v.Compare(Property::Colour, g, hue), rl = v.Compare(Property::Colour, g, light);
  EXPECT_FALSE(rh.visible) << rh.measure;
  EXPECT_TRUE(rl.visible) << rl.measure;
}

TEST(VisibilityRules, AMirrorNeedsAHandednessCue) {
  Views v;
  LogoSpec g = Fixture(), mirrored = g;
  mirrored.emblem.mirror = true;
  Visibility cued = v.Compare(Property::Orientation, g, mirrored);
  EXPECT_TRUE(cued.visible) << cued.measure;

  LogoSpec plain = Fixture();
  plain.shapes = {plain.shapes[0]};  // the ring alone is symmetric
  LogoSpec plainMirrored = plain;
  plainMirrored.emblem.mirror = true;
  Visibility uncued = v.Compare(Property::Orientation, plain, plainMirrored);
  EXPECT_FALSE(uncued.visible) << uncued.measure;
}

TEST(VisibilityRules, AnAddedPartMustBeEightPixelsAtPhoneSize) {
  Views v;
  LogoSpec g = Fixture(), tiny = g, fair = g;
  tiny.shapes.push_back({ShapeKind::Circle, -0.8, 0.8, 0.06, 0.3, 0, 0, false});
  fair.shapes.push_back({ShapeKind::Circle, -0.8, 0.8, 0.22, 0.3, 0, 0, false});
  Visibility rt = v.Compare(Property::Parts, g, tiny), rf = v.Compare(Property::Parts, g, fair);
  EXPECT_FALSE(rt.visible) << rt.measure;
  EXPECT_TRUE(rf.visible) << rf.measure;
}

TEST(VisibilityRules, WeightAndCaseChangesReadAtPhoneSize) {
  Views v;
  LogoSpec g = Fixture(), bold = g, caps = g;
  bold.weight = Weight::Bold;
  caps.textCase = Case::Upper;
  Visibility rb = v.Compare(Property::Weight, g, bold), rc = v.Compare(Property::Case, g, caps);
  EXPECT_TRUE(rb.visible) << rb.measure;
  EXPECT_TRUE(rc.visible) << rc.measure;
  Visibility same = v.Compare(Property::Weight, g, g);
  EXPECT_FALSE(same.visible) << same.measure;
}

}  // namespace
}  // namespace logogen
