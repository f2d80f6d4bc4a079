/*
 * Checks the brands of a logo pack by rendering them and measuring the sprites, and returns one
 * line of text for each broken rule. CheckBrand takes one brand: first the fonts, palette and
 * layout of the genuine logo, then whether each look-alike changes only its own property and by an
 * amount that suits the section's band. CheckSections looks at numbering and names, CheckPack at
 * counts over the whole pack. Geometry is compared through masks, grids of 0 and 1 as large as the
 * sprite, which are matched by index and so must be of equal size. Steps measured in sprite pixels
 * are scaled to kPhoneSize before they meet a range.
 */
#include "tools/logogen/rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "tools/logogen/fonts.h"
#include "tools/logogen/visibility.h"

namespace logogen {
namespace {

// A view into a surface's own memory: the surface must outlive it and hold four bytes a pixel.
struct Pixels {
  int w, h, stride;
  const unsigned char* data;
  explicit Pixels(cairo_surface_t* s)
      : w(cairo_image_surface_get_width(s)), h(cairo_image_surface_get_height(s)),
        stride(cairo_image_surface_get_stride(s)), data(cairo_image_surface_get_data(s)) {}
  // Joins the bytes lowest first, which on a little-endian machine gives 0xAARRGGBB for cairo's
  // ARGB32. The coordinates are not checked.
  uint32_t At(int x, int y) const {
    const unsigned char* p = data + y * stride + x * 4;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
  }
};

double Alpha(uint32_t argb) { return (argb >> 24) / 255.0; }

// Colour of an opaque-enough premultiplied pixel.
Rgb Unpremultiply(uint32_t argb) {
  // cairo stores each channel already multiplied by alpha, so dividing restores it: red 64 at
  // alpha 128 is a red of 0.5. A fully transparent pixel has no colour to restore and would divide
  // by zero.
  double a = Alpha(argb);
  if (a <= 0) return {};
  return {((argb >> 16) & 255) / 255.0 / a, ((argb >> 8) & 255) / 255.0 / a, (argb & 255) / 255.0 / a};
}

// A sprite-sized set of pixels.
using Mask = std::vector<char>;

// The comparison is strict: a minAlpha of 0 takes in the faintest edge pixel, and 0.5 takes alpha
// bytes from 128 up.
Mask InkOf(cairo_surface_t* s, double minAlpha) {
  Pixels p(s);
  Mask m(static_cast<size_t>(p.w * p.h), 0);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) m[static_cast<size_t>(y * p.w + x)] = Alpha(p.At(x, y)) > minAlpha;
  return m;
}

// Grows the mask by a square, so diagonal neighbours count too: with radius 2 a single pixel
// becomes a block of 5 x 5, cut off at the sprite's border. The mask must be of sprite size.
Mask Dilate(const Mask& m, int radius) {
  const int n = kSpriteSize;
  Mask out(m.size(), 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (!m[static_cast<size_t>(y * n + x)]) continue;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u >= 0 && v >= 0 && u < n && v < n) out[static_cast<size_t>(v * n + u)] = 1;
        }
    }
  return out;
}

void Unite(Mask& into, const Mask& other) {
  for (size_t i = 0; i < into.size(); ++i) into[i] = into[i] || other[i];
}

// Counts entries equal to 1, so a mask may hold nothing but 0 and 1; InkOf, Dilate and Unite keep
// to that.
int Count(const Mask& m) { return static_cast<int>(std::count(m.begin(), m.end(), 1)); }

int CountBoth(const Mask& a, const Mask& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] && b[i];
  return n;
}

bool IsVowel(char32_t c) {
  c = ToLower(c);
  return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u';
}

bool IsPlainLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Letters that read alike at a glance: the swaps a careful look is needed for.
bool LookAlikeLetters(const std::u32string& a, const std::u32string& b) {
  // Pairs are matched as shown, case included: O and Q are alike, o and q are not. Each pair is
  // stored once and looked up in both orders, so m to rn counts as well as rn to m.
  static const std::set<std::pair<std::u32string, std::u32string>> pairs = {
      {U"rn", U"m"}, {U"l", U"I"}, {U"e", U"c"}, {U"c", U"o"}, {U"e", U"o"}, {U"n", U"h"}, {U"u", U"v"}, {U"cl", U"d"},
      {U"vv", U"w"}, {U"i", U"l"}, {U"i", U"j"}, {U"O", U"Q"}, {U"C", U"G"}, {U"E", U"F"}, {U"P", U"R"}, {U"b", U"d"},
      {U"p", U"q"}, {U"a", U"o"}, {U"n", U"r"}, {U"f", U"t"}, {U"U", U"V"}, {U"M", U"N"}, {U"B", U"R"}, {U"O", U"D"}};
  return pairs.count({a, b}) || pairs.count({b, a});
}

bool IsContainer(ShapeKind k) {
  return k == ShapeKind::Circle || k == ShapeKind::Square || k == ShapeKind::Hexagon || k == ShapeKind::Shield ||
         k == ShapeKind::Diamond || k == ShapeKind::Rect || k == ShapeKind::Pill;
}

// Three doubles are passed whatever the format, so it may use up to three floating-point
// conversions and no integer or string ones. Text past 199 characters is cut.
std::string Fmt(const char* f, double a, double b = 0, double c = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

// Share of the emblem's ink that an orientation change moves (0..1) at sprite size.
double MovedShare(const LogoSpec& a, const LogoSpec& b, Renderer& r) {
  Surface sa = r.RenderEmblem(a), sb = r.RenderEmblem(b);
  Pixels pa(sa.get()), pb(sb.get());
  double ink = 0, moved = 0;
  for (int y = 0; y < pa.h; ++y)
    for (int x = 0; x < pa.w; ++x) {
      uint32_t u = pa.At(x, y), v = pb.At(x, y);
      ink += Alpha(u);
      if (u == v) continue;
      // Both pixels are laid on white (L* 100) by their alpha, so that bare card and ink can be
      // compared. A difference of 25 L* or more counts as a whole moved pixel and one of 10 as
      // 0.4.
      double la = 100 * (1 - Alpha(u)) + Alpha(u) * Lightness(Unpremultiply(u));
      double lb = 100 * (1 - Alpha(v)) + Alpha(v) * Lightness(Unpremultiply(v));
      moved += std::min(1.0, std::fabs(la - lb) / 25.0);
    }
  // Only the first logo's ink is the measure. A part that jumps clear of its old place counts both
  // where it was and where it lands, so the result can pass 1. An emblem without ink gives 0.
  return ink > 0 ? moved / ink : 0;
}

// Where palette colour `index` shows in a render.
Mask ColourMask(const LogoSpec& design, int index, double fontSize, Renderer& renderer) {
  LogoSpec marked = design;
  // A colour no brand uses: the pixels that change are the ones in that colour.
  const Rgb c = design.palette[static_cast<size_t>(index)];
  // Either choice moves the green channel by at least half its range, so the colour's pixels
  // differ clearly between the two renders. The caller must pass a valid palette index.
  marked.palette[static_cast<size_t>(index)] = c.g > 0.5 ? Rgb{1, 0, 1} : Rgb{0, 1, 0};
  Surface a = renderer.Render(design, fontSize), b = renderer.Render(marked, fontSize);
  Pixels pa(a.get()), pb(b.get());
  Mask m(static_cast<size_t>(pa.w * pa.h), 0);
  for (int y = 0; y < pa.h; ++y)
    for (int x = 0; x < pa.w; ++x) m[static_cast<size_t>(y * pa.w + x)] = pa.At(x, y) != pb.At(x, y);
  return m;
}

// How two parts of a logo lie to each other.
enum class Relation { Apart, Touching, Overlapping, FirstInside, SecondInside };

const char* RelationName(Relation r) {
  switch (r) {
    case Relation::Apart: return "apart";
    case Relation::Touching: return "touching";
    case Relation::Overlapping: return "overlapping";
    case Relation::FirstInside: return "the first inside the second";
    case Relation::SecondInside: return "the second inside the first";
  }
  return "?";
}

Relation RelationOf(const Mask& a, const Mask& b) {
  const int both = CountBoth(a, b);
  // Parts that share no pixel still touch when growing the first by 2 pixels makes it reach the
  // second.
  if (both == 0) return CountBoth(Dilate(a, 2), b) ? Relation::Touching : Relation::Apart;
  // The 98% leaves room for edge pixels that round differently: 985 of 1000 pixels within the
  // other part count as inside. The first part is tested first, so two nearly equal masks read as
  // the first inside the second.
  if (both >= 0.98 * Count(a)) return Relation::FirstInside;
  if (both >= 0.98 * Count(b)) return Relation::SecondInside;
  return Relation::Overlapping;
}

// The parts of a logo as masks: each shape, then the wordmark.
std::vector<Mask> PartMasks(const LogoSpec& design, double fontSize, Renderer& renderer) {
  // A shape's mask has the shape's own index and the wordmark comes last. Callers rely on this
  // when they take parts.back() for the name, and so does PartLabel, which calls an index past the
  // shapes "the name".
  std::vector<Mask> out;
  for (size_t i = 0; i < design.shapes.size(); ++i) {
    Surface s = renderer.RenderShape(design, i);
    out.push_back(InkOf(s.get(), 0.5));
  }
  Surface w = renderer.RenderWordmark(design, fontSize);
  out.push_back(InkOf(w.get(), 0.5));
  return out;
}

std::string PartLabel(const LogoSpec& d, size_t i) {
  return i < d.shapes.size() ? "part " + std::to_string(i) + " (" + ShapeName(d.shapes[i].kind) + ")" : std::string("the name");
}

// Whether every letter of `text` is as wide in one family as in the other,
// within a hundredth: the mark of a family drawn to another's metrics.
bool MetricTwins(const std::u32string& text, const std::string& a, const std::string& b, int weight, Renderer& renderer) {
  bool any = false;
  for (char32_t ch : text) {
    if (ch == U' ') continue;
    const std::u32string one(1, ch);
    const double wa = renderer.Advance(one, a, weight, 0, 100), wb = renderer.Advance(one, b, weight, 0, 100);
    // At size 100, widths of 60 and 60.5 match while 60 and 61 do not. One mismatch settles it,
    // and a text of spaces alone gives false, since nothing was compared.
    if (wa <= 0 || std::fabs(wa - wb) > 0.01 * wa) return false;
    any = true;
  }
  return any;
}

// Changes that show in the name, so CheckBrand explains their pixels by the two wordmark renders.
bool WordmarkKind(Property p) {
  return p == Property::Letter || p == Property::Case || p == Property::Weight || p == Property::Spacing || p == Property::Typeface;
}

}  // namespace

// Salience limits, which callers read with the minimum included and the maximum left out, so 40
// belongs to Medium and no value falls between two bands. 1e9 stands for no upper limit: messages
// print a maximum only below 1e8.
BandRange RangeOf(Band band) {
  switch (band) {
    case Band::High: return {110, 1e9};
    case Band::Medium: return {40, 110};
    case Band::Low: return {18, 40};
  }
  return {0, 0};
}

// The same bands for a change in the name's width, in pixels at kPhoneSize instead of salience.
BandRange SpacingRangeOf(Band band) {
  switch (band) {
    case Band::High: return {14, 1e9};
    case Band::Medium: return {7, 14};
    case Band::Low: return {4.5, 7};
  }
  return {0, 0};
}

double SpacingStep(const LogoSpec& genuine, const LogoSpec& lookalike, double fontSize, Renderer& renderer) {
  const std::vector<std::u32string> before = renderer.Lines(genuine), after = renderer.Lines(lookalike);
  double step = 0;
  // Lines are compared in pairs and the largest change wins: 60 to 66 on one line and 50 to 52 on
  // the other give 6 before scaling. A line that only one of the logos has is left out.
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    const double a = renderer.Advance(before[i], genuine.family, genuine.weight, genuine.spacing, fontSize);
    const double b = renderer.Advance(after[i], lookalike.family, lookalike.weight, lookalike.spacing, fontSize);
    step = std::max(step, std::fabs(b - a));
  }
  return step * kPhoneSize / kSpriteSize;
}

// Names the changes whose band is tested on a pixel step in place of the salience figure. Weight
// is among them in the Low band only; in the other bands its salience decides, though CheckBrand
// applies the floor on its step in all of them.
bool JudgedByStep(Property p, Band band) {
  return p == Property::Spacing || p == Property::Placement || (p == Property::Weight && band == Band::Low);
}

// Meant for pairs that JudgedByStep accepts. Weight has a single range because it gets here only
// for Low, and a property that is neither weight nor placement receives the spacing range.
BandRange StepRangeOf(Property p, Band band) {
  if (p == Property::Weight) return {kWeightStepFloor, 0.8};
  return p == Property::Placement ? PlacementRangeOf(band) : SpacingRangeOf(band);
}

BandRange PlacementRangeOf(Band band) {
  switch (band) {
    case Band::High: return {10, 1e9};
    case Band::Medium: return {5, 10};
    case Band::Low: return {3, 5};
  }
  return {0, 0};
}

namespace {

// Starts inside out, so the first pixel sets all four edges and Empty() holds until then. The
// edges are inclusive: a single pixel has x0 equal to x1.
struct Box {
  int x0 = kSpriteSize, y0 = kSpriteSize, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < x0; }
};

Box BoxOf(const Mask& m) {
  Box b;
  for (int y = 0; y < kSpriteSize; ++y)
    for (int x = 0; x < kSpriteSize; ++x)
      if (m[static_cast<size_t>(y * kSpriteSize + x)]) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

}  // namespace

double PlacementStep(const LogoSpec& genuine, const LogoSpec& lookalike, int part, Renderer& renderer) {
  // A part that either logo lacks, including the index -1, has no step.
  if (part < 0 || static_cast<size_t>(part) >= genuine.shapes.size() || static_cast<size_t>(part) >= lookalike.shapes.size()) return 0;
  Surface a = renderer.RenderShape(genuine, static_cast<size_t>(part)), b = renderer.RenderShape(lookalike, static_cast<size_t>(part));
  const Box before = BoxOf(InkOf(a.get(), 0.5)), after = BoxOf(InkOf(b.get(), 0.5));
  if (before.Empty() || after.Empty()) return 0;
  // A part that moves shifts its centre; one that grows or shrinks pushes its
  // edges out or in. Either way the eye compares where its outline sits.
  const double cx = (after.x0 + after.x1 - before.x0 - before.x1) / 2.0;
  const double cy = (after.y0 + after.y1 - before.y0 - before.y1) / 2.0;
  // Both measures are needed. A part that grows by 6 pixels on every side keeps its centre but has
  // a step of 6 from its edges; one that moves by (3, 4) has edges off by at most 4 but a centre
  // off by 5.
  double step = std::hypot(cx, cy);
  for (int d : {after.x0 - before.x0, after.x1 - before.x1, after.y0 - before.y0, after.y1 - before.y1})
    step = std::max(step, static_cast<double>(std::abs(d)));
  return step * kPhoneSize / kSpriteSize;
}

namespace {

// The mean stem of a drawing's ink, in pixels: twice its area (in coverage,
// so that a stem a fraction of a pixel thicker counts) over its outline's
// length, for strokes much longer than they are thick.
double MeanStem(cairo_surface_t* s) {
  const int n = kSpriteSize;
  const Mask m = InkOf(s, 0.5);
  const Pixels p(s);
  double area = 0, edges = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) area += Alpha(p.At(x, y));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (!m[static_cast<size_t>(y * n + x)]) continue;
      // Each side of an ink pixel that faces bare card or the sprite's border adds one to the
      // outline. An upright stem of 4 x 50 has 108 such sides and an area of 200, which gives
      // about 4.7: close enough to compare two drawings, not an exact width.
      if (x + 1 >= n || !m[static_cast<size_t>(y * n + x + 1)]) ++edges;
      if (x == 0 || !m[static_cast<size_t>(y * n + x - 1)]) ++edges;
      if (y + 1 >= n || !m[static_cast<size_t>((y + 1) * n + x)]) ++edges;
      if (y == 0 || !m[static_cast<size_t>((y - 1) * n + x)]) ++edges;
    }
  // Pixel edges overstate a slanted outline's length by about 4/pi.
  return edges > 0 ? 2 * area / (edges * 3.14159265 / 4) : 0;
}

}  // namespace

double WeightStep(const LogoSpec& genuine, const LogoSpec& lookalike, double fontSize, Renderer& renderer) {
  Surface a = renderer.RenderWordmark(genuine, fontSize), b = renderer.RenderWordmark(lookalike, fontSize);
  return std::fabs(MeanStem(b.get()) - MeanStem(a.get())) * kPhoneSize / kSpriteSize;
}

// A property without a step of its own gives 0. CheckBrand records that as well, so its list of
// steps keeps one entry for each look-alike it measures.
double StepOf(const LogoSpec& genuine, const LogoSpec& lookalike, const Change& change, double fontSize, Renderer& renderer) {
  switch (change.property) {
    case Property::Spacing: return SpacingStep(genuine, lookalike, fontSize, renderer);
    case Property::Placement: return PlacementStep(genuine, lookalike, change.part, renderer);
    case Property::Weight: return WeightStep(genuine, lookalike, fontSize, renderer);
    default: return 0;
  }
}

// Goes by the kind of change alone. KeptByMemory is the finer test: it looks at the change itself
// and can refuse a turn or a part, and it never accepts a placement, which counts here.
bool IsMemoryProperty(Property p) {
  return p == Property::Letter || p == Property::Orientation || p == Property::Parts || p == Property::Case ||
         p == Property::Placement;
}

namespace {

// Shapes that point one way, so that a turn in place reverses what the eye
// remembers; a leaf's or a star's tilt turns nothing a memory holds.
bool PointsOneWay(ShapeKind k) {
  return k == ShapeKind::Triangle || k == ShapeKind::Drop || k == ShapeKind::Crescent || k == ShapeKind::Chevron ||
         k == ShapeKind::Wedge || k == ShapeKind::Arc || k == ShapeKind::Shield || k == ShapeKind::Glyph;
}

// Other parts of the genuine logo like `part` (its kind, its size within a
// half), `skip` aside: among them one more or fewer reads as a count.
int AlikeParts(const LogoSpec& genuine, const Shape& part, int skip) {
  int n = 0;
  for (size_t i = 0; i < genuine.shapes.size(); ++i) {
    const Shape& s = genuine.shapes[i];
    // Larger over smaller, so the order does not matter: sizes 0.3 and 0.4 give 1.33 and are
    // alike, 0.2 and 0.4 give 2 and are not. The 1e-9 keeps a size of zero from dividing by zero.
    const double ratio = std::max(s.size, part.size) / std::max(1e-9, std::min(s.size, part.size));
    n += static_cast<int>(i) != skip && s.kind == part.kind && ratio < 1.5;
  }
  return n;
}

}  // namespace

bool KeptByMemory(const LogoSpec& genuine, const Change& c) {
  switch (c.property) {
    case Property::Letter:
    case Property::Case: return true;
    case Property::Orientation:
      // A turn of the emblem or of an accent about its centre carries parts
      // to another side; a turn in place only counts for a part with a point.
      if (!c.inPlace) return true;
      for (const Shape& s : genuine.shapes)
        if (s.accent && PointsOneWay(s.kind)) return true;
      return false;
    case Property::Parts:
      // One more or one fewer among two or more alike (a fourth stripe among
      // three) is a count, which memory does not keep.
      if (c.added) return AlikeParts(genuine, *c.added, -1) < 2;
      // The removed part does not count as its own match. Taking one of two equal parts leaves one
      // alike and is remembered; taking one of three leaves two and reads as a mere count.
      if (c.removed >= 0 && static_cast<size_t>(c.removed) < genuine.shapes.size())
        return AlikeParts(genuine, genuine.shapes[static_cast<size_t>(c.removed)], c.removed) < 2;
      return false;
    default: return false;
  }
}

// In a Low section the first two look-alikes may be as strong as Medium when memory keeps the
// change: 18 to 110 instead of 18 to 40. `k` counts from 0, so the third keeps the plain band.
BandRange LookalikeRangeOf(Band band, const LogoSpec& genuine, const Change& change, size_t k) {
  if (k < 2 && band == Band::Low && KeptByMemory(genuine, change)) return {RangeOf(Band::Low).min, RangeOf(Band::Medium).max};
  return RangeOf(band);
}

// Returns "" when a player can tell the change from memory, otherwise a clause that CheckBrand
// fits into its own sentence, so the wording must read on after "where". A part or colour index
// out of range also gives "". CheckBrand asks this only of the first two look-alikes in a High
// section.
std::string FirstSectionExamProblem(const LogoSpec& g, const Change& c, double fontSize, Renderer& renderer) {
  switch (c.property) {
    case Property::Letter:
    case Property::Case:
    case Property::Typeface: return "";  // the first section's typeface is of another class already
    case Property::Orientation:
    case Property::Parts:
      return KeptByMemory(g, c) ? "" : "a tilt of a part without a point, or one more or fewer among alike parts, passes for the remembered logo";
    case Property::Weight:
      return std::abs(c.weight - g.weight) >= kExamWeightStep
                 ? ""
                 : Fmt("weights %.0f apart pass for the remembered logo; %.0f or more (regular to bold)", std::abs(c.weight - g.weight),
                       kExamWeightStep);
    case Property::Spacing: {
      const LogoSpec v = Apply(g, c);
      const std::vector<std::u32string> before = renderer.Lines(g), after = renderer.Lines(v);
      double share = 0;
      for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        const double a = renderer.Advance(before[i], g.family, g.weight, g.spacing, fontSize);
        const double b = renderer.Advance(after[i], v.family, v.weight, v.spacing, fontSize);
        // The share is taken of the genuine line's width, and the most changed line decides: a
        // line that goes from 100 to 112 gives 0.12. A line without width is skipped rather than
        // divided by.
        if (a > 0) share = std::max(share, std::fabs(b - a) / a);
      }
      return share >= kExamWidthShare ? ""
                                      : Fmt("the name runs %.0f%% wider or narrower; memory keeps %.0f%% or more", share * 100, kExamWidthShare * 100);
    }
    case Property::Placement: {
      if (c.part < 0 || static_cast<size_t>(c.part) >= g.shapes.size()) return "";
      const Shape& s = g.shapes[static_cast<size_t>(c.part)];
      // The size step counts in both directions: from 0.5, a new size of 0.6 or of 0.4 is a step
      // of 20%. A large enough step settles the matter before any move is looked at.
      if (c.size && s.size > 0 && std::fabs(*c.size / s.size - 1) >= kExamWidthShare) return "";
      // Another side: the part's centre crosses the emblem's middle line.
      auto crosses = [](double from, double to) { return from * to < 0 && std::max(std::fabs(from), std::fabs(to)) >= 0.2; };
      // Opposite signs alone are not enough; one end must also lie 0.2 or more from the middle
      // line. A move from -0.1 to 0.25 crosses, one from -0.1 to 0.1 does not, nor does one that
      // starts exactly on the line, where the product is 0.
      if (c.at && (crosses(s.x, c.at->first) || crosses(s.y, c.at->second))) return "";
      return Fmt("a part %.0f%% larger or smaller or moved within its side passes for the remembered logo; memory keeps a size step of "
                 "%.0f%% or a move to another side",
                 c.size && s.size > 0 ? std::fabs(*c.size / s.size - 1) * 100 : 0.0, kExamWidthShare * 100);
    }
    case Property::Stroke: {
      if (c.part < 0 || static_cast<size_t>(c.part) >= g.shapes.size()) return "";
      const double before = ThicknessOf(g.shapes[static_cast<size_t>(c.part)]), after = c.thickness;
      // Thicker and thinner give the same figure: 0.1 to 0.2 and 0.2 to 0.1 are both 2. A
      // thickness of zero or less on either side gives 0, which fails the test below.
      const double ratio = std::min(before, after) > 0 ? std::max(before, after) / std::min(before, after) : 0;
      return ratio >= 2 ? "" : Fmt("a line %.2f times as thick passes for the remembered logo; memory keeps twice or half", ratio);
    }
    case Property::Colour: {
      if (c.colourIndex < 0 || static_cast<size_t>(c.colourIndex) >= g.palette.size()) return "";
      const double step = std::fabs(c.lightness - Lightness(g.palette[static_cast<size_t>(c.colourIndex)]));
      return step >= kExamLightnessStep ? ""
                                        : Fmt("a lightness step of %.0f L* passes for the remembered logo; memory keeps %.0f or more", step,
                                              kExamLightnessStep);
    }
  }
  return "";
}

double CoverageOf(const LogoSpec& genuine, int index, double fontSize, Renderer& renderer) {
  if (index < 0 || index >= static_cast<int>(genuine.palette.size())) return 0;
  Surface a = renderer.Render(genuine, fontSize);
  const Mask mine = ColourMask(genuine, index, fontSize, renderer);
  Pixels pa(a.get());
  double ink = 0, share = 0;
  for (int y = 0; y < pa.h; ++y)
    for (int x = 0; x < pa.w; ++x) {
      double al = Alpha(pa.At(x, y));
      ink += al;
      // Pixels are weighed by their coverage, so a soft edge adds only its part. The total covers
      // emblem and name together, and the result is the share of that ink drawn in the colour.
      if (mine[static_cast<size_t>(y * pa.w + x)]) share += al;
    }
  return ink > 0 ? share / ink : 0;
}

// Leaves out sizes, places and palette values on purpose of comparison: two emblems with the same
// kinds in the same order, equally outlined and white, get one signature, and CheckPack refuses
// that within a group. A monogram adds the number of bytes in its text, not the letters
// themselves.
std::string DesignSignature(const LogoSpec& d) {
  std::string s = LayoutName(d.layout);
  for (const Shape& p : d.shapes) {
    s += " " + ShapeName(p.kind);
    if (p.outline > 0) s += "/outline";
    if (p.colour == kWhite) s += "/white";
    if (p.kind == ShapeKind::Glyph) s += "/" + std::to_string(p.text.size());
  }
  // A name alone is told apart by its type.
  if (d.shapes.empty()) s += " " + d.family + " " + CaseName(d.textCase);
  return s;
}

// Problems are collected so that one run shows them all; only a wrong number of look-alikes or a
// font problem ends the check early. `salience` and `steps` may be null; otherwise each receives
// one figure for each look-alike, in order.
std::vector<std::string> CheckBrand(const Brand& brand, Band sectionBand, Renderer& renderer, std::vector<double>* salience,
                                    std::vector<double>* steps) {
  std::vector<std::string> errors;
  auto fail = [&](const std::string& m) { errors.push_back(brand.sourceFile + ": " + brand.name + ": " + m); };
  const LogoSpec& g = brand.genuine;

  // The code below reads look-alikes 0 and 1 without a further test, so it depends on this return.
  if (brand.lookalikes.size() != 3) {
    fail("needs exactly three look-alikes, has " + std::to_string(brand.lookalikes.size()));
    return errors;
  }
  // Entry 0 is the genuine logo and entry k + 1 is look-alike k; the loops below index by this.
  std::vector<LogoSpec> variants = Resolve(brand);
  for (size_t k = 0; k < variants.size(); ++k) {
    std::string problem = FontProblem(variants[k].family, variants[k].weight);
    if (!problem.empty()) fail((k == 0 ? std::string("wordmark: ") : "look-alike " + std::to_string(k) + ": ") + problem);
    for (const Shape& s : variants[k].shapes)
      if (s.kind == ShapeKind::Glyph && !s.family.empty()) {
        problem = FontProblem(s.family, s.weight);
        if (!problem.empty()) fail("monogram: " + problem);
      }
  }
  // Without its font a name would be drawn in the label face, and the sizes and pixels measured
  // below would describe the wrong type.
  if (!errors.empty()) return errors;

  // One size serves all four logos, so a wider look-alike also shrinks the genuine name. Fitting
  // each on its own would change the size of the name along with the property.
  const double fontSize = renderer.FitFontSize(variants);
  const double minSize = g.layout == Layout::Inside ? 28 : g.layout == Layout::Beside ? 26 : 24;  // 14 to 16 px on a phone
  if (fontSize < minSize) fail(Fmt("the name only fits at %.0f px; shorten it or change the layout", fontSize));

  // Palette: apart in lightness so the emblem survives greyscale.
  for (size_t i = 0; i < g.palette.size(); ++i) {
    double li = Lightness(g.palette[i]);
    if (li > 82 || li < 15) fail(Fmt("palette colour %.0f has L* %.0f; keep 15-82 on the light card", static_cast<double>(i), li));
    for (size_t j = i + 1; j < g.palette.size(); ++j)
      if (std::fabs(li - Lightness(g.palette[j])) < 20)
        fail(Fmt("palette colours %.0f and %.0f are less than 20 L* apart", static_cast<double>(i), static_cast<double>(j)));
  }
  if (g.layout != Layout::Inside && Lightness(g.ink) > 50) fail(Fmt("wordmark L* %.0f on the light card; needs 50 or less", Lightness(g.ink)));
  if (g.layout == Layout::Inside && (!IsContainer(g.shapes[0].kind) || g.shapes[0].size < 0.8 || g.shapes[0].outline > 0))
    fail("the first shape must be a filled container (circle, square, rect, pill, hexagon, shield or diamond) of size 0.8 or more");

  // Rendered once for the genuine logo and reused by the relation tests of every look-alike below.
  const std::vector<Mask> parts = PartMasks(g, fontSize, renderer);
  for (size_t i = 0; i < g.shapes.size(); ++i) {
    if (!Count(parts[i])) fail(PartLabel(g, i) + " is not on the sprite");
    if (g.shapes[i].colour == kWhite) {
      bool inside = false;
      // Only shapes of a lower index are tried, because a later one is painted over the white part
      // instead of under it. Another white shape does not count as ground.
      for (size_t j = 0; j < i; ++j) inside = inside || (g.shapes[j].colour != kWhite && RelationOf(parts[i], parts[j]) == Relation::FirstInside);
      if (!inside) fail(PartLabel(g, i) + " is white, so it lies wholly inside a darker shape drawn before it");
    }
    // The name and the emblem never run into each other.
    if (g.layout != Layout::Inside && CountBoth(parts[i], parts.back())) fail(PartLabel(g, i) + " runs into the name");
  }

  // The mixed exam shows the first and second look-alikes: one of them changes
  // what memory keeps.
  if (!IsMemoryProperty(brand.lookalikes[0].property) && !IsMemoryProperty(brand.lookalikes[1].property))
    fail("look-alike 1 or 2 changes what memory keeps: a letter, the orientation, a part, the case or a placement");
  else if (sectionBand != Band::High && !KeptByMemory(g, brand.lookalikes[0]) && !KeptByMemory(g, brand.lookalikes[1]))
    fail("after a group's first section look-alike 1 or 2 changes what a player who studied the gallery remembers: "
         "a letter or the case of the name, a part with a point turned or a part carried to another side, a plain part added or removed");

  const Surface genuineSprite = renderer.Render(g, fontSize);
  std::set<Property> seen;
  for (size_t k = 0; k < brand.lookalikes.size(); ++k) {
    const Change& c = brand.lookalikes[k];
    const LogoSpec& v = variants[k + 1];
    const std::string tag = "look-alike " + std::to_string(k + 1) + " (" + PropertyName(c.property) + "): ";
    if (!seen.insert(c.property).second) fail(tag + "a brand's three look-alikes change three different properties");

    // Compares the two specs, whereas the pixel test further down compares the renders. A second
    // change that happens to show no pixel can only be caught here.
    std::vector<Property> diff = Differences(g, v);
    if (diff.size() != 1 || diff[0] != c.property) {
      std::string d;
      for (Property p : diff) d += std::string(d.empty() ? "" : ", ") + PropertyName(p);
      fail(tag + "must change exactly its own property, changes: " + (d.empty() ? "nothing" : d));
    }

    // Text inside the emblem stays readable in every variant.
    if (g.layout == Layout::Inside && !v.shapes.empty()) {
      const int container = v.shapes[0].colour;
      const double lc = container == kWhite ? 100 : Lightness(v.palette[static_cast<size_t>(container)]);
      if (std::fabs(lc - Lightness(v.ink)) < 40) fail(tag + Fmt("name only %.0f L* from its container; needs 40", std::fabs(lc - Lightness(v.ink))));
    }

    // Every changed pixel is explained by the one property: it lies where the
    // changed part (or the changed colour, or the name) is drawn in either logo.
    const Surface lookSprite = renderer.Render(v, fontSize);
    {
      // Collects the pixels that the property is allowed to change. Where a part may move, it is
      // drawn from both logos, because it leaves marks at its old place and at its new one.
      Mask region(static_cast<size_t>(kSpriteSize * kSpriteSize), 0);
      auto addPart = [&](const LogoSpec& d, int i) {
        Surface s = renderer.RenderShape(d, static_cast<size_t>(i));
        // A threshold of 0 takes in the faint antialiased edge, which would otherwise show up as
        // unexplained.
        Unite(region, InkOf(s.get(), 0));
      };
      if (WordmarkKind(c.property)) {
        Surface a = renderer.RenderWordmark(g, fontSize), b = renderer.RenderWordmark(v, fontSize);
        Unite(region, InkOf(a.get(), 0));
        Unite(region, InkOf(b.get(), 0));
      } else if (c.property == Property::Colour) {
        // A colour change moves nothing, so the pixels that hold the colour in the genuine logo
        // are enough.
        region = ColourMask(g, c.colourIndex, fontSize, renderer);
      } else if (c.property == Property::Orientation) {
        for (size_t i = 0; i < g.shapes.size(); ++i)
          if (!c.accentOnly || g.shapes[i].accent) {
            addPart(g, static_cast<int>(i));
            addPart(v, static_cast<int>(i));
          }
      } else if (c.property == Property::Parts) {
        // An added part is read as the last shape of the look-alike and has no counterpart in the
        // genuine logo; a removed part exists only there.
        if (c.added) addPart(v, static_cast<int>(v.shapes.size()) - 1);
        else if (c.removed >= 0) addPart(g, c.removed);
      } else if (c.part >= 0) {
        addPart(g, c.part);
        addPart(v, c.part);
      }
      // One pixel of margin for edges that round differently in the two renders.
      region = Dilate(region, 1);
      Pixels pa(genuineSprite.get()), pb(lookSprite.get());
      int unexplained = 0;
      for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
          const uint32_t a = pa.At(x, y), b = pb.At(x, y);
          int most = 0;
          // Takes the largest difference among alpha and the three colour channels. A difference
          // of 1 or 2 out of 255 passes as rounding.
          for (int sh = 0; sh < 32; sh += 8) most = std::max(most, std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)));
          if (most > 2 && !region[static_cast<size_t>(y * kSpriteSize + x)]) ++unexplained;
        }
      if (unexplained > 0)
        fail(tag + std::to_string(unexplained) + " changed pixels are not explained by its one property (something else moved or changed)");
    }

    // A turn, a move or a thicker line must not push one part into another:
    // that reads as a second change.
    if ((c.property == Property::Orientation || c.property == Property::Placement || c.property == Property::Stroke) &&
        v.shapes.size() == g.shapes.size()) {
      // With equal shape counts, index i means the same part before and after. The wordmark is the
      // last entry of both lists, so a part that runs into the name is found as well.
      const std::vector<Mask> after = PartMasks(v, fontSize, renderer);
      for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
          const Relation before = RelationOf(parts[i], parts[j]), now = RelationOf(after[i], after[j]);
          if (before != now)
            fail(tag + PartLabel(g, i) + " and " + PartLabel(g, j) + " were " + RelationName(before) + " and become " + RelationName(now) +
                 "; a change moves no part into another");
        }
      // The bound leaves out the wordmark at the end. Ink on the outermost rows and columns is
      // taken as a sign that the part goes on beyond them; corner pixels are added twice, which
      // does no harm because only zero or more matters.
      for (size_t i = 0; i + 1 < after.size(); ++i) {
        int n = Count(after[i]), edge = 0;
        for (int t = 0; t < kSpriteSize; ++t)
          edge += after[i][static_cast<size_t>(t)] + after[i][static_cast<size_t>((kSpriteSize - 1) * kSpriteSize + t)] +
                  after[i][static_cast<size_t>(t * kSpriteSize)] + after[i][static_cast<size_t>(t * kSpriteSize + kSpriteSize - 1)];
        if (n > 0 && edge > 0) fail(tag + PartLabel(v, i) + " leaves the sprite");
      }
    }

    switch (c.property) {
      case Property::Colour: {
        Rgb from = g.palette[static_cast<size_t>(c.colourIndex)];
        Rgb to = v.palette[static_cast<size_t>(c.colourIndex)];
        double lt = Lightness(to);
        if (lt < 20 || lt > 88) fail(tag + Fmt("new L* %.0f outside 20-88", lt));
        if (std::fabs(lt - Lightness(from)) < 8) fail(tag + Fmt("a lightness step of %.0f L*; 8 or more", std::fabs(lt - Lightness(from))));
        for (size_t j = 0; j < g.palette.size(); ++j)
          if (static_cast<int>(j) != c.colourIndex && std::fabs(lt - Lightness(g.palette[j])) < 12)
            fail(tag + Fmt("new L* %.0f within 12 of palette colour %.0f", lt, static_cast<double>(j)));
        if (std::fabs(lt - Lightness(g.ink)) < 12) fail(tag + Fmt("new L* %.0f within 12 of the wordmark", lt));
        // Hue means little in a colour that is almost grey, so it is compared only when both
        // colours have enough chroma.
        if (Chroma(from) > 12 && Chroma(to) > 6) {
          double dh = std::fabs(HueDegrees(from) - HueDegrees(to));
          // Hue is a circle, so the shorter way round counts: 355 and 5 degrees differ by 10, not
          // by 350.
          if (std::min(dh, 360 - dh) > 10) fail(tag + Fmt("hue moved by %.0f degrees; change lightness only", std::min(dh, 360 - dh)));
        }
        break;
      }
      case Property::Letter: {
        const std::u32string& from = c.letterFrom;
        const std::u32string& to = c.letterTo;
        bool plain = !from.empty() && !to.empty();
        for (char32_t ch : from + to) plain = plain && IsPlainLetter(ch);
        if (!plain) {
          fail(tag + "only plain letters change, never an accented letter or the space");
          // This leaves only the switch; the pixel figures below are still measured for the
          // look-alike.
          break;
        }
        std::u32string lf = from, lt = to;
        for (char32_t& ch : lf) ch = ToLower(ch);
        for (char32_t& ch : lt) ch = ToLower(ch);
        // Both sides are in lower case here, because a letter that merely changes its case belongs
        // to the Case property.
        if (lf == lt) fail(tag + "the new letter is the old one");
        // letterAt indexes the name and the shown text alike, which needs the case setting to keep
        // the number of characters. The shown form is used because likeness and width depend on
        // the case.
        std::u32string shownOld = ShownText(g).substr(static_cast<size_t>(c.letterAt), from.size());
        std::u32string shownNew = ShownText(v).substr(static_cast<size_t>(c.letterAt), to.size());
        const bool alike = LookAlikeLetters(shownOld, shownNew);
        if (!alike && (from.size() != 1 || to.size() != 1)) fail(tag + "two letters become one (or one two) only as look-alike letters such as rn/m");
        // y passes for neither vowel nor consonant: a swap from or to it is refused unless the two
        // letters look alike.
        if (!alike && from.size() == 1 && to.size() == 1 &&
            (IsVowel(from[0]) != IsVowel(to[0]) || lf[0] == U'y' || lt[0] == U'y'))
          fail(tag + "vowel for vowel, consonant for consonant (or look-alike letters)");
        const size_t at = static_cast<size_t>(c.letterAt);
        // Looks at the neighbours on both sides of the changed letters. In "anna", index 2 is
        // doubled because index 1 holds the same letter. The test runs on both names, so a change
        // can neither break up a pair nor make one.
        auto doubled = [&](const std::u32string& s, size_t len) {
          return (at > 0 && ToLower(s[at - 1]) == ToLower(s[at])) ||
                 (at + len < s.size() && ToLower(s[at + len]) == ToLower(s[at + len - 1]));
        };
        if (doubled(g.name, from.size()) || doubled(v.name, to.size())) fail(tag + "no change in or into a doubled letter");
        double wa = renderer.Advance(shownOld, g.family, g.weight, 0, 100);
        double wb = renderer.Advance(shownNew, g.family, g.weight, 0, 100);
        // Measured at size 100 in the genuine family without spacing: a letter 50 wide may give
        // way to one of 55 but not of 57. A larger difference would shift the rest of the name
        // visibly.
        if (std::fabs(wb - wa) > 0.12 * wa) fail(tag + Fmt("advance width differs by %.0f%%; keep within 12%%", 100 * std::fabs(wb - wa) / wa));
        break;
      }
      case Property::Orientation: {
        if (g.layout == Layout::Inside && !c.accentOnly) fail(tag + "a container that holds the name is never turned; turn its accent");
        if (!c.accentOnly && std::any_of(g.shapes.begin(), g.shapes.end(), [](const Shape& s) { return s.kind == ShapeKind::Glyph; }))
          fail(tag + "an emblem with letters is never turned or mirrored whole: a letter the wrong way round gives the fake away");
        if (c.accentOnly && std::none_of(g.shapes.begin(), g.shapes.end(), [](const Shape& s) { return s.accent; }))
          fail(tag + "the emblem has no accent to turn");
        // An accent turned alone must move: it sits off the centre.
        bool cue = !c.accentOnly || c.inPlace;
        // A mirror swaps left and right, so only the distance in x helps it; for a turn either
        // axis will do. An accent at (0, -0.5) is enough for a turn but not for a mirror. Turns of
        // the whole emblem and turns in place start with `cue` set and need no such part.
        for (const Shape& s : g.shapes)
          if (s.accent && s.size >= 0.12 && std::max(std::fabs(s.x), c.turn.mirror ? 0.0 : std::fabs(s.y)) >= 0.25) cue = true;
        if (!cue) fail(tag + "needs an off-centre accent (size 0.12 or more, 0.25 or more from the centre)");
        double moved = MovedShare(g, v, renderer);
        if (moved < 0.02) fail(tag + Fmt("moves only %.0f%% of the emblem's ink; the emblem is nearly symmetric under it", moved * 100));
        break;
      }
      case Property::Parts: {
        if (c.added) {
          const Shape& part = *c.added;
          if (part.size < 0.16) fail(tag + "an added part is 0.16 of the emblem's radius or more");
          if (part.accent) fail(tag + "an added part is not an accent");
          // What lies under the new part must be one thing: empty card or one shape.
          Surface base = renderer.RenderEmblem(g);
          // The part is rendered from the look-alike, so it carries the emblem's transform and its
          // pixels match those of the genuine emblem under it.
          Surface mask = renderer.RenderShape(v, v.shapes.size() - 1);
          Pixels pb(base.get()), pm(mask.get());
          int under = 0, empty = 0;
          std::vector<double> ls;
          for (int y = 0; y < pm.h; ++y)
            for (int x = 0; x < pm.w; ++x) {
              // Only pixels that the new part covers almost fully are judged, so its own soft edge
              // does not count.
              if (Alpha(pm.At(x, y)) < 0.99) continue;
              ++under;
              uint32_t b = pb.At(x, y);
              // Pixels below the part fall into three groups: bare card, solid shape, and the half
              // covered ones of a shape's edge, which enter neither count. Too many of the last
              // kind keep both shares under 97%, and the part is then reported as lying across an
              // edge.
              if (Alpha(b) < 0.02) ++empty;
              else if (Alpha(b) > 0.98) ls.push_back(Lightness(Unpremultiply(b)));
            }
          if (under == 0) {
            fail(tag + "the added part is not on the sprite");
            break;
          }
          double partL = part.colour == kWhite ? 100 : Lightness(g.palette[static_cast<size_t>(part.colour)]);
          if (empty >= 0.97 * under) {
            if (std::fabs(partL - kTileLightness) < 25) fail(tag + Fmt("added part only %.0f L* from the card", std::fabs(partL - kTileLightness)));
            // Growing the part by 2 pixels first keeps a small gap between it and the name.
            if (CountBoth(Dilate(InkOf(mask.get(), 0.5), 2), parts.back())) fail(tag + "the added part runs into the name");
          } else if (ls.size() >= 0.97 * under) {
            std::sort(ls.begin(), ls.end());
            // After sorting, the ends of the list give the spread of lightness. Over 3 L* means
            // that more than one colour lies under the part, even though every pixel there is
            // solid.
            if (ls.back() - ls.front() > 3) fail(tag + "the added part lies across an edge; place it in empty space or inside one shape");
            double lsum = 0;
            for (double l : ls) lsum += l;
            double lu = lsum / static_cast<double>(ls.size());
            if (std::fabs(partL - lu) < 25) fail(tag + Fmt("added part only %.0f L* from the shape under it", std::fabs(partL - lu)));
          } else {
            fail(tag + "the added part lies across an edge; place it in empty space or inside one shape");
          }
        } else if (c.removed >= 0) {
          const Shape& s = g.shapes[static_cast<size_t>(c.removed)];
          if (s.size < 0.16) fail(tag + "a removed part is 0.16 of the emblem's radius or more");
          if (g.layout == Layout::Inside && c.removed == 0) fail(tag + "the container that holds the name stays");
          // Only in the wordmark layout may the last shape go, since the name is the logo there
          // and still stands without it.
          if (g.shapes.size() < 2 && g.layout != Layout::Wordmark) fail(tag + "an emblem of one shape keeps it");
          // A part lying on the removed one would float in the air.
          for (size_t j = 0; j < g.shapes.size(); ++j)
            if (j != static_cast<size_t>(c.removed) && RelationOf(parts[j], parts[static_cast<size_t>(c.removed)]) == Relation::FirstInside &&
                g.shapes[j].colour == kWhite)
              fail(tag + "a white part lies on the removed one");
        }
        break;
      }
      case Property::Weight:
        if (c.weight == g.weight) fail(tag + "the weight is the same");
        if (std::min(c.weight, g.weight) <= 200 && fontSize < 38) fail(tag + "a thin weight needs a font size of 38 or more (1 px stems at 150 px)");
        break;
      case Property::Case:
        if (g.textCase != Case::Upper && c.textCase != Case::Upper) fail(tag + "one side of a case change is ALL CAPS");
        // Needed besides the test above: a name whose characters have no capitals looks the same
        // in either setting.
        if (ShownText(g) == ShownText(v)) fail(tag + "the case change shows nothing");
        break;
      case Property::Spacing:
        if (c.spacing == g.spacing) fail(tag + "the spacing is the same");
        if (c.spacing < -0.06 || c.spacing > 0.5) fail(tag + "letter spacing stays within -0.06 to 0.5 em");
        break;
      case Property::Typeface:
        // A near family passes a glance even beside an emblem, so the first
        // section of a group swaps to another class of type; the later ones
        // keep to near families, which need a look.
        if (sectionBand == Band::High) {
          if (!AreFarFamilies(g.family, c.family)) {
            const Family* from = FindFamily(g.family);
            fail(tag + "the first section of a group changes to another class of type than " + g.family + " (" +
                 (from ? TypeClassName(from->type) : "?") + "), never a near family");
          }
        } else if (!AreNearFamilies(g.family, c.family)) {
          fail(tag + "the new typeface is not a near family of " + g.family);
        }
        // Families drawn to one another's widths (metric twins) put every
        // letter of the name in the same place and differ only in details
        // finer than a pixel at 150 px: no look finds the swap.
        if (MetricTwins(ShownText(g), g.family, c.family, g.weight, renderer))
          fail(tag + c.family + " is a metric twin of " + g.family + ": every letter as wide, only details under a pixel at 150 px differ");
        break;
      case Property::Placement: {
        if (c.part < 0) break;
        if (g.layout == Layout::Inside && c.part == 0) fail(tag + "the container that holds the name stays where it is");
        // `size` is optional: a placement that only moves the part leaves it unset and skips this
        // test.
        if (c.size && (*c.size <= 0 || *c.size > 1.2)) fail(tag + "the new size must be in (0, 1.2]");
        break;
      }
      case Property::Stroke: {
        if (c.part < 0) break;
        const Shape& s = g.shapes[static_cast<size_t>(c.part)];
        if (ThicknessOf(s) <= 0) fail(tag + "the part has no line to thicken; outline it or pick a ring, arc, bar, chevron, stripes, rays or cross");
        if (c.thickness == ThicknessOf(s)) fail(tag + "the line width is the same");
        // An outline is limited to 0.4 and any other line to 0.95; a ring's hole, for one, has a
        // radius of 1 - width and would close at 1.
        if (s.outline > 0 ? c.thickness > 0.4 : c.thickness > 0.95) fail(tag + "the new line width is too thick for its shape");
        break;
      }
    }

    // The salience at 150 px, in lightness: inside the band of the section,
    // and never under the floor of what a careful look sees.
    const Salience sal = MeasureSalience(genuineSprite.get(), lookSprite.get());
    if (salience) salience->push_back(sal.figure);
    const double step = StepOf(g, v, c, fontSize, renderer);
    if (steps) steps->push_back(step);
    // These two are the look-alikes that the mixed exam shows; the third is spared this test,
    // which is why the message offers that place as a way out.
    if (k < 2 && sectionBand == Band::High) {
      const std::string problem = FirstSectionExamProblem(g, c, fontSize, renderer);
      if (!problem.empty()) fail(tag + "the mixed exam shows it beside genuine logos, where " + problem + "; or make it look-alike 3");
    }
    // Holds in every band. In High and Medium the band itself is tested on salience, so a step too
    // fine to see would otherwise pass unnoticed.
    if (c.property == Property::Weight && step < kWeightStepFloor)
      fail(tag + Fmt("the strokes grow or thin by %.2f px at 150 px; a careful look needs %.1f", step, kWeightStepFloor));
    const BandRange low = RangeOf(Band::Low);
    const BandRange range = LookalikeRangeOf(sectionBand, g, c, k);
    // A placement is banded by its step, so its salience would go untested below; here it must at
    // least reach the minimum of the Low band.
    if (c.property == Property::Placement && sal.figure < low.min)
      fail(tag + Fmt("salience %.0f: not visible at 150 px (needs %.0f)", sal.figure, low.min));
    if (JudgedByStep(c.property, sectionBand)) {
      const BandRange want = StepRangeOf(c.property, sectionBand);
      // The three texts share one argument order, the measured step and then the band's minimum,
      // because a single Fmt call below fills in whichever was chosen.
      const std::string what = c.property == Property::Spacing ? "the name runs %.1f px wider or narrower at 150 px; the band's spacing step is %g"
                               : c.property == Property::Weight ? "the strokes grow or thin by %.2f px at 150 px; the band's weight step is %g"
                                                                : "the part moves or grows %.1f px at 150 px; the band's placement step is %g";
      // The minimum belongs to the band and the maximum does not: for a Medium placement a step of
      // 5 passes and one of 10 fails.
      if (step < want.min || step >= want.max)
        fail(tag + Fmt(what.c_str(), step, want.min) + (want.max < 1e8 ? Fmt(" to %g px", want.max) : std::string(" px or more")));
    } else if (sal.figure < low.min) fail(tag + Fmt("salience %.0f: not visible at 150 px (needs %.0f)", sal.figure, low.min));
    else if (sal.figure < range.min || sal.figure >= range.max)
      fail(tag + Fmt("salience %.0f outside the band's range", sal.figure) + " (" + BandName(sectionBand) + ": " +
           Fmt("%.0f", range.min) + (range.max < 1e8 ? Fmt(" to %.0f", range.max) : std::string(" or more")) + ")");
    if (c.property == Property::Colour && sal.hueOnlyShare > 0.25)
      fail(tag + Fmt("%.0f%% of the changed pixels move in hue only; change the lightness", sal.hueOnlyShare * 100));
  }
  return errors;
}

// Expects the sections in order of group and section, since each is compared with the one before
// it.
std::vector<std::string> CheckSections(const std::vector<Section>& sections) {
  std::vector<std::string> errors;
  std::set<std::u32string> names;
  int lastGroup = -1, nextSection = 0;
  for (const Section& s : sections) {
    if (s.group != lastGroup) {
      // lastGroup starts at -1, so the first group must be 0. It then takes the number that was
      // found, so a single gap gives a single run of messages: with groups 0, 2 and 3 only the
      // start of group 2 is reported.
      if (s.group != lastGroup + 1) errors.push_back(s.file + ": groups are numbered from 0 without gaps");
      lastGroup = s.group;
      nextSection = 0;
    }
    if (s.section != nextSection) errors.push_back(s.file + ": sections of a group are numbered from 0 without gaps");
    // Goes on from the number found instead of the one expected, so one missing section does not
    // make all later ones wrong too.
    nextSection = s.section + 1;
    if (s.brands.size() > 26) errors.push_back(s.file + ": at most 26 brands a section (one leading letter each)");
    if (s.brands.empty()) errors.push_back(s.file + ": a section without brands");
    for (const Brand& b : s.brands) {
      std::u32string folded;
      for (char32_t c : b.genuine.name) {
        // The name becomes part of a file name.
        if (c < 0x20 || c == 0x7F || c == U'/' || c == U'\\' || c == U':' || c == U'*' || c == U'?' || c == U'"' || c == U'<' ||
            c == U'>' || c == U'|' || c == 0xFFFD) {
          errors.push_back(s.file + ": " + b.name + ": the name holds a character that a file name cannot");
          break;
        }
        folded.push_back(ToLower(c));
      }
      // The test for an empty name comes first, because front() and back() may not be called on an
      // empty string.
      if (b.genuine.name.empty() || b.genuine.name.front() == U' ' || b.genuine.name.back() == U' ' || b.genuine.name.front() == U'.')
        errors.push_back(s.file + ": " + b.name + ": a name neither starts nor ends with a space or a dot");
      // The set spans all sections and holds lower-case names, so two names that differ only in
      // capitals clash even in different groups.
      if (!names.insert(folded).second) errors.push_back(s.file + ": " + b.name + ": the display name is used twice");
    }
  }
  return errors;
}

namespace {

// The single-card properties a player could read a fake from without memory.
std::vector<std::pair<std::string, std::string>> CardFeatures(const LogoSpec& d) {
  std::vector<std::pair<std::string, std::string>> f;
  const size_t n = d.shapes.size();
  // Larger counts share one value, so that rare part numbers do not each form a tiny class in
  // CheckPack's comparison. Values are kept as text so that it can count every feature in the same
  // way.
  f.push_back({"parts", n >= 4 ? "4 or more" : std::to_string(n)});
  bool container = false, monogram = false, outline = false;
  for (const Shape& s : d.shapes) {
    container = container || (IsContainer(s.kind) && s.size >= 0.8);
    monogram = monogram || s.kind == ShapeKind::Glyph;
    outline = outline || s.outline > 0;
  }
  f.push_back({"container", container ? "yes" : "no"});
  f.push_back({"monogram", monogram ? "yes" : "no"});
  f.push_back({"outline", outline ? "yes" : "no"});
  f.push_back({"layout", LayoutName(d.layout)});
  f.push_back({"capitals", d.textCase == Case::Upper ? "yes" : "no"});
  return f;
}

}  // namespace

// Looks at what no single brand can show: whether kinds of change, designs, letters and card
// features are spread so that a fake cannot be guessed without knowing the genuine logos. It
// gathers all counts in one pass over the brands and judges them afterwards.
std::vector<std::string> CheckPack(const std::vector<Section>& sections) {
  std::vector<std::string> errors;
  std::map<Property, int> kinds;
  int total = 0, memory = 0;
  std::set<std::string> families, designs;
  std::map<int, std::map<std::string, std::string>> groupDesigns;  // group -> signature -> brand
  // group -> feature -> value -> {genuine, shown look-alikes}
  std::map<int, std::map<std::string, std::map<std::string, std::pair<int, int>>>> features;
  std::map<int, std::pair<int, int>> cards;  // group -> {genuine, shown look-alikes}
  std::map<int, std::set<char32_t>> groupLetters;  // group -> letters of its genuine names, lower case
  std::map<int, int> forgettable;  // group -> shown look-alikes of later sections that memory does not keep
  // Needs a pass of its own, finished before any look-alike is judged: the letter that a swap
  // brings in may occur only in a brand or section that comes later.
  for (const Section& s : sections)
    for (const Brand& b : s.brands)
      for (char32_t c : b.genuine.name) groupLetters[s.group].insert(ToLower(c));
  for (const Section& s : sections)
    for (const Brand& b : s.brands) {
      families.insert(b.genuine.family);
      const std::string sig = DesignSignature(b.genuine);
      designs.insert(sig);
      // insert() keeps the entry that is already there, so `it` names the first brand with this
      // signature, and that is the one the message quotes.
      auto [it, fresh] = groupDesigns[s.group].insert({sig, b.name});
      if (!fresh)
        errors.push_back(s.file + ": " + b.name + ": the same emblem design and layout as " + it->second +
                         " in group " + std::to_string(s.group) + " (" + sig + "); give it a design of its own");
      for (const Change& c : b.lookalikes) {
        ++kinds[c.property];
        ++total;
        memory += IsMemoryProperty(c.property);
      }
      for (const auto& [name, value] : CardFeatures(b.genuine)) ++features[s.group][name][value].first;
      ++cards[s.group].first;
      // The mixed exam shows other brands' first and second look-alikes.
      for (size_t k = 0; k < 2 && k < b.lookalikes.size(); ++k) {
        // High sections are left out of this count because CheckBrand already holds their first
        // two look-alikes to FirstSectionExamProblem.
        if (s.band != Band::High && !KeptByMemory(b.genuine, b.lookalikes[k])) ++forgettable[s.group];
        const LogoSpec v = Apply(b.genuine, b.lookalikes[k]);
        for (const auto& [name, value] : CardFeatures(v)) ++features[s.group][name][value].second;
        ++cards[s.group].second;
        // A letter that no genuine name of the group holds marks the card as
        // a fake to someone who never saw the group.
        if (b.lookalikes[k].property == Property::Letter)
          for (char32_t c : b.lookalikes[k].letterTo)
            if (!groupLetters[s.group].count(ToLower(c)))
              errors.push_back(s.file + ": " + b.name + ": look-alike " + std::to_string(k + 1) + " shows the letter " +
                               ToUtf8(std::u32string(1, ToLower(c))) + ", which no genuine name of group " + std::to_string(s.group) +
                               " holds: the mixed exam gives it away");
      }
    }
  // Everything below compares shares or pack-wide minimums, and without look-alikes the division
  // would be by zero.
  if (total == 0) return errors;
  for (int p = 0; p < kPropertyCount; ++p) {
    const Property prop = static_cast<Property>(p);
    // With 120 look-alikes each kind needs 10 to 24 of them, and colour at least 12. A kind that
    // never occurs reads as 0 and is reported. The 1e-9 keeps a share that lies exactly on a limit
    // from failing through rounding.
    const double share = static_cast<double>(kinds[prop]) / total;
    const double low = prop == Property::Colour ? 0.10 : 0.08;
    if (share < low - 1e-9 || share > 0.20 + 1e-9)
      errors.push_back(std::string("pack: ") + PropertyName(prop) + " changes are " + Fmt("%.1f%% of the look-alikes (%.0f of %.0f)", share * 100, kinds[prop], total) +
                       Fmt("; each kind makes up %.0f to 20%%", low * 100));
  }
  // A strict majority: 60 of 120 is refused and 61 passes.
  if (2 * memory <= total)
    errors.push_back(Fmt("pack: changes that memory keeps are %.0f of %.0f look-alikes; they are the majority", memory, total));
  if (families.size() < 8)
    errors.push_back(Fmt("pack: the wordmarks use %.0f typeface families; at least 8", static_cast<double>(families.size())));
  if (designs.size() < 40)
    errors.push_back(Fmt("pack: %.0f distinct emblem designs; at least 40", static_cast<double>(designs.size())));
  for (const auto& [group, count] : forgettable)
    if (count > kExamForgettableShare * cards[group].second + 1e-9)
      errors.push_back("group " + std::to_string(group) + Fmt(": %.0f of the %.0f look-alikes the mixed exam shows", count, cards[group].second) +
                       " change what a player who studied the gallery does not remember (spacing, stroke, weight, lightness, typeface, a move, a tilt, a count); " +
                       Fmt("at most %.1f%%", kExamForgettableShare * 100));
  for (const auto& [group, byFeature] : features) {
    const auto [genuine, shown] = cards[group];
    // Either count divides below, so a group without genuine logos or without shown look-alikes
    // has nothing to compare.
    if (genuine == 0 || shown == 0) continue;
    for (const auto& [name, values] : byFeature)
      for (const auto& [value, counts] : values) {
        const double shareGenuine = static_cast<double>(counts.first) / genuine;
        const double shareShown = static_cast<double>(counts.second) / shown;
        // A feature gives fakes away when it is less than half as common among genuine logos: on 6
        // of 20 shown look-alikes (30%) but 1 of 10 genuine ones (10%) it is reported, on 2 of 10
        // it is not. Fewer than 4 cards are ignored as chance, and a feature that leans towards
        // genuine logos is reported only through its opposite value.
        if (counts.second >= 4 && shareGenuine < 0.5 * shareShown)
          errors.push_back("group " + std::to_string(group) + ": a structural tell: " + name + " " + value + " on " +
                           Fmt("%.0f%% of the look-alikes the mixed exam shows but %.0f%% of the genuine logos", shareShown * 100, shareGenuine * 100));
      }
  }
  return errors;
}

}  // namespace logogen
