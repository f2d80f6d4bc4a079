#include "tools/logogen/rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace logogen {
namespace {

struct Pixels {
  int w, h, stride;
  const unsigned char* data;
  explicit Pixels(cairo_surface_t* s)
      : w(cairo_image_surface_get_width(s)), h(cairo_image_surface_get_height(s)),
        stride(cairo_image_surface_get_stride(s)), data(cairo_image_surface_get_data(s)) {}
  uint32_t At(int x, int y) const {
    const unsigned char* p = data + y * stride + x * 4;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
  }
};

double Alpha(uint32_t argb) { return (argb >> 24) / 255.0; }

// Colour of an opaque-enough premultiplied pixel.
Rgb Unpremultiply(uint32_t argb) {
  double a = Alpha(argb);
  if (a <= 0) return {};
  return {((argb >> 16) & 255) / 255.0 / a, ((argb >> 8) & 255) / 255.0 / a, (argb & 255) / 255.0 / a};
}

bool IsVowel(char32_t c) {
  c = ToLower(c);
  return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u';
}

bool IsPlainLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Glyph pairs that read as the same letter at a glance, in the case shown.
bool Confusable(char32_t a, char32_t b) {
  static const std::set<std::pair<char32_t, char32_t>> pairs = {
      {U'i', U'l'}, {U'I', U'l'}, {U'i', U'I'}, {U'i', U'j'}, {U'O', U'Q'}, {U'O', U'D'}, {U'c', U'e'}, {U'c', U'o'},
      {U'e', U'o'}, {U'n', U'h'}, {U'u', U'v'}, {U'U', U'V'}, {U'C', U'G'}, {U'E', U'F'}, {U'P', U'R'}, {U'b', U'd'},
      {U'p', U'q'}, {U'a', U'o'}, {U'B', U'R'}, {U'M', U'N'}, {U'n', U'r'}, {U'I', U'J'}, {U'f', U't'}, {U'V', U'Y'}};
  return pairs.count({a, b}) || pairs.count({b, a});
}

// Letters whose capital is the same shape, only bigger: a case change on them
// is hardly seen.
bool SameShapeInBothCases(char32_t c) {
  c = ToLower(c);
  return c == U'c' || c == U'o' || c == U's' || c == U'v' || c == U'w' || c == U'x' || c == U'z';
}

bool IsContainer(ShapeKind k) {
  return k == ShapeKind::Circle || k == ShapeKind::Square || k == ShapeKind::Hexagon || k == ShapeKind::Shield ||
         k == ShapeKind::Diamond;
}

std::string Fmt(const char* f, double a, double b = 0, double c = 0) {
  char buf[160];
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
      double la = 100 * (1 - Alpha(u)) + Alpha(u) * Lightness(Unpremultiply(u));
      double lb = 100 * (1 - Alpha(v)) + Alpha(v) * Lightness(Unpremultiply(v));
      moved += std::min(1.0, std::fabs(la - lb) / 25.0);
    }
  return ink > 0 ? moved / ink : 0;
}

}  // namespace

bool IsMemoryProperty(Property p) { return p != Property::Colour && p != Property::Weight; }

double CoverageOf(const LogoSpec& genuine, int index, double fontSize, Renderer& renderer) {
  if (index < 0 || index >= static_cast<int>(genuine.palette.size())) return 0;
  LogoSpec marked = genuine;
  // A colour no brand uses: the pixels that change are the ones in that colour.
  marked.palette[static_cast<size_t>(index)] = genuine.palette[static_cast<size_t>(index)].g > 0.5 ? Rgb{1, 0, 1} : Rgb{0, 1, 0};
  Surface a = renderer.Render(genuine, fontSize), b = renderer.Render(marked, fontSize);
  Pixels pa(a.get()), pb(b.get());
  double ink = 0, mine = 0;
  for (int y = 0; y < pa.h; ++y)
    for (int x = 0; x < pa.w; ++x) {
      uint32_t u = pa.At(x, y), v = pb.At(x, y);
      ink += Alpha(u);
      if (u != v) mine += Alpha(u);
    }
  return ink > 0 ? mine / ink : 0;
}

bool SalienceOf(const Brand& brand, const Change& c, double fontSize, Renderer& renderer, Band& band, std::string& why) {
  const LogoSpec& g = brand.genuine;
  switch (c.property) {
    case Property::Colour: {
      double from = Lightness(g.palette[static_cast<size_t>(c.colourIndex)]);
      double to = Lightness(WithLightness(g.palette[static_cast<size_t>(c.colourIndex)], c.lightness));
      double dl = std::fabs(to - from);
      double share = CoverageOf(g, c.colourIndex, fontSize, renderer);
      double needed = share >= 0.25 ? 20 : 28;
      if (dl < 15 || dl < needed - 0.5) {
        why = Fmt("colour change of %.1f L* on %.0f%% of the ink; needs %.0f", dl, share * 100, needed);
        return false;
      }
      double effective = share >= 0.25 ? dl : dl - 8;
      band = effective >= 35 ? Band::High : effective >= 25 ? Band::Medium : Band::Low;
      return true;
    }
    case Property::Letter: {
      bool wordStart = c.letterAt == 0 || g.name[static_cast<size_t>(c.letterAt) - 1] == U' ';
      int n = static_cast<int>(g.name.size());
      band = wordStart ? Band::High : c.letterAt <= (n - 1) / 2 ? Band::Medium : Band::Low;
      return true;
    }
    case Property::Orientation:
      band = c.accentOnly ? Band::Low : c.turn.quarterTurns == 2 ? Band::High : Band::Medium;
      return true;
    case Property::Parts: {
      if (c.added) {
        band = c.added->size >= 0.35 ? Band::High : Band::Low;
      } else {
        band = g.shapes[static_cast<size_t>(c.removed)].size >= 0.3 ? Band::Medium : Band::Low;
      }
      return true;
    }
    case Property::Weight:
      band = Band::High;
      return true;
    case Property::Case: {
      LogoSpec to = Apply(g, c);
      std::u32string a = ShownText(g), b = ShownText(to);
      int letters = 0, changed = 0;
      for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == U' ') continue;
        ++letters;
        if (a[i] != b[i] && !SameShapeInBothCases(a[i])) ++changed;
      }
      double f = letters ? static_cast<double>(changed) / letters : 0;
      if (f < 0.2) {
        why = Fmt("case change alters the shape of only %.0f%% of the letters", f * 100);
        return false;
      }
      band = f >= 0.7 ? Band::High : f >= 0.4 ? Band::Medium : Band::Low;
      return true;
    }
  }
  return false;
}

std::vector<std::string> CheckBrand(const Brand& brand, Band sectionBand, Renderer& renderer) {
  std::vector<std::string> errors;
  auto fail = [&](const std::string& m) { errors.push_back(brand.sourceFile + ": " + brand.name + ": " + m); };
  const LogoSpec& g = brand.genuine;

  if (brand.lookalikes.size() != 3) {
    fail("needs exactly three look-alikes, has " + std::to_string(brand.lookalikes.size()));
    return errors;
  }
  std::vector<LogoSpec> variants = Resolve(brand);
  const double fontSize = renderer.FitFontSize(variants);
  const double minSize = g.layout == Layout::Inside ? 28 : 24;  // 16 and 14 px on a phone
  if (fontSize < minSize) fail(Fmt("the name only fits at %.0f px; shorten it or change the layout", fontSize));

  // Palette: apart in lightness so the emblem survives greyscale.
  for (size_t i = 0; i < g.palette.size(); ++i) {
    double li = Lightness(g.palette[i]);
    if (li > 82 || li < 15) fail(Fmt("palette colour %.0f has L* %.0f; keep 15-82 on the light card", static_cast<double>(i), li));
    for (size_t j = i + 1; j < g.palette.size(); ++j)
      if (std::fabs(li - Lightness(g.palette[j])) < 20)
        fail(Fmt("palette colours %.0f and %.0f are less than 20 L* apart", static_cast<double>(i), static_cast<double>(j)));
  }
  if (g.layout == Layout::Above && Lightness(g.ink) > 50) fail(Fmt("wordmark L* %.0f on the light card; needs 50 or less", Lightness(g.ink)));
  if (g.layout == Layout::Inside) {
    if (!IsContainer(g.shapes[0].kind) || g.shapes[0].size < 0.8)
      fail("the first shape must be a container (circle, square, hexagon, shield or diamond) of size 0.8 or more");
    bool hasAccent = std::any_of(g.shapes.begin(), g.shapes.end(), [](const Shape& s) { return s.accent; });
    if (!hasAccent) fail("a name inside its emblem needs an accent shape");
  }

  std::set<Property> seen;
  bool memoryOver = false;
  for (size_t k = 0; k < brand.lookalikes.size(); ++k) {
    const Change& c = brand.lookalikes[k];
    const LogoSpec& v = variants[k + 1];
    const std::string tag = "look-alike " + std::to_string(k + 1) + " (" + PropertyName(c.property) + "): ";
    if (!seen.insert(c.property).second) fail(tag + "a brand's three look-alikes change three different properties");
    if (IsMemoryProperty(c.property) && memoryOver) fail(tag + "letter, orientation, parts and case changes come before colour and weight");
    if (!IsMemoryProperty(c.property)) memoryOver = true;

    std::vector<Property> diff = Differences(g, v);
    if (diff.size() != 1 || diff[0] != c.property) {
      std::string d;
      for (Property p : diff) d += std::string(d.empty() ? "" : ", ") + PropertyName(p);
      fail(tag + "must change exactly its own property, changes: " + (d.empty() ? "nothing" : d));
    }

    // Text inside the emblem stays readable in every variant.
    if (g.layout == Layout::Inside) {
      double container = Lightness(v.palette[static_cast<size_t>(v.shapes.empty() ? 0 : v.shapes[0].colour)]);
      if (std::fabs(container - Lightness(v.ink)) < 40) fail(tag + Fmt("name only %.0f L* from its container; needs 40", std::fabs(container - Lightness(v.ink))));
    }

    switch (c.property) {
      case Property::Colour: {
        Rgb from = g.palette[static_cast<size_t>(c.colourIndex)];
        Rgb to = v.palette[static_cast<size_t>(c.colourIndex)];
        double lt = Lightness(to);
        if (lt < 20 || lt > 88) fail(tag + Fmt("new L* %.0f outside 20-88", lt));
        for (size_t j = 0; j < g.palette.size(); ++j)
          if (static_cast<int>(j) != c.colourIndex && std::fabs(lt - Lightness(g.palette[j])) < 12)
            fail(tag + Fmt("new L* %.0f within 12 of palette colour %.0f", lt, static_cast<double>(j)));
        if (std::fabs(lt - Lightness(g.ink)) < 12) fail(tag + Fmt("new L* %.0f within 12 of the wordmark", lt));
        if (Chroma(from) > 12 && Chroma(to) > 6) {
          double dh = std::fabs(HueDegrees(from) - HueDegrees(to));
          if (std::min(dh, 360 - dh) > 10) fail(tag + Fmt("hue moved by %.0f degrees; change lightness only", std::min(dh, 360 - dh)));
        }
        break;
      }
      case Property::Letter: {
        char32_t old = g.name[static_cast<size_t>(c.letterAt)];
        if (!IsPlainLetter(old) || !IsPlainLetter(c.letterTo)) {
          fail(tag + "only a plain letter changes, never an accented letter or the space");
          break;
        }
        if (ToLower(old) == ToLower(c.letterTo)) fail(tag + "the new letter is the old one");
        if (IsVowel(old) != IsVowel(c.letterTo) || ToLower(old) == U'y' || ToLower(c.letterTo) == U'y')
          fail(tag + "vowel for vowel, consonant for consonant");
        std::u32string shownOld = ShownText(g), shownNew = ShownText(v);
        size_t at = static_cast<size_t>(c.letterAt);
        if (Confusable(shownOld[at], shownNew[at])) fail(tag + "the two letters are easily confused");
        auto doubled = [&](const std::u32string& s) {
          return (at > 0 && ToLower(s[at - 1]) == ToLower(s[at])) || (at + 1 < s.size() && ToLower(s[at + 1]) == ToLower(s[at]));
        };
        if (doubled(shownOld) || doubled(shownNew)) fail(tag + "no change in or into a doubled letter");
        double wa = renderer.Advance(std::u32string(1, shownOld[at]), g.weight, 100);
        double wb = renderer.Advance(std::u32string(1, shownNew[at]), g.weight, 100);
        if (std::fabs(wb - wa) > 0.1 * wa) fail(tag + Fmt("advance width differs by %.0f%%; keep within 10%%", 100 * std::fabs(wb - wa) / wa));
        break;
      }
      case Property::Orientation: {
        if (g.layout == Layout::Inside && !c.accentOnly) fail(tag + "a container that holds the name is never turned; turn its accent");
        bool cue = false;
        for (const Shape& s : g.shapes)
          if (s.accent && s.size >= 0.15 && std::max(std::fabs(s.x), c.turn.mirror ? 0.0 : std::fabs(s.y)) >= 0.25) cue = true;
        if (!cue) fail(tag + "needs an off-centre accent (size 0.15 or more, 0.25 or more from the centre)");
        double moved = MovedShare(g, v, renderer);
        if (moved < 0.12) fail(tag + Fmt("moves only %.0f%% of the emblem's ink; the emblem is nearly symmetric under it", moved * 100));
        break;
      }
      case Property::Parts: {
        if (c.added) {
          const Shape& part = *c.added;
          if (part.size < 0.2) fail(tag + "an added part is 0.2 of the emblem's radius or more");
          if (part.accent) fail(tag + "an added part is not an accent");
          // What lies under the new part must be one thing: empty card or one shape.
          LogoSpec only = g;
          only.shapes = {part};
          Surface base = renderer.RenderEmblem(g), mask = renderer.RenderEmblem(only);
          Pixels pb(base.get()), pm(mask.get());
          int under = 0, empty = 0;
          double lsum = 0;
          std::vector<double> ls;
          for (int y = 0; y < pm.h; ++y)
            for (int x = 0; x < pm.w; ++x) {
              if (Alpha(pm.At(x, y)) < 0.99) continue;
              ++under;
              uint32_t b = pb.At(x, y);
              if (Alpha(b) < 0.02) ++empty;
              else if (Alpha(b) > 0.98) ls.push_back(Lightness(Unpremultiply(b)));
            }
          if (under == 0) {
            fail(tag + "the added part is not on the sprite");
            break;
          }
          double partL = Lightness(g.palette[static_cast<size_t>(part.colour)]);
          if (empty >= 0.97 * under) {
            if (std::fabs(partL - kTileLightness) < 25) fail(tag + Fmt("added part only %.0f L* from the card", std::fabs(partL - kTileLightness)));
          } else if (ls.size() >= 0.97 * under) {
            std::sort(ls.begin(), ls.end());
            if (ls.back() - ls.front() > 3) fail(tag + "the added part lies across an edge; place it in empty space or inside one shape");
            for (double l : ls) lsum += l;
            double lu = lsum / static_cast<double>(ls.size());
            if (std::fabs(partL - lu) < 25) fail(tag + Fmt("added part only %.0f L* from the shape under it", std::fabs(partL - lu)));
          } else {
            fail(tag + "the added part lies across an edge; place it in empty space or inside one shape");
          }
        } else {
          const Shape& s = g.shapes[static_cast<size_t>(c.removed)];
          if (s.size < 0.2) fail(tag + "a removed part is 0.2 of the emblem's radius or more");
          if (g.layout == Layout::Inside && c.removed == 0) fail(tag + "the container that holds the name stays");
          if (g.shapes.size() < 2) fail(tag + "an emblem of one shape keeps it");
        }
        break;
      }
      case Property::Weight:
        if (c.weight == g.weight) fail(tag + "the weight is the same");
        break;
      case Property::Case:
        if (g.textCase != Case::Upper && c.textCase != Case::Upper) fail(tag + "one side of a case change is ALL CAPS");
        if (ShownText(g) == ShownText(v)) fail(tag + "the case change shows nothing");
        break;
    }

    Band band;
    std::string why;
    if (!SalienceOf(brand, c, fontSize, renderer, band, why)) fail(tag + why);
    else if (band != sectionBand)
      fail(tag + "salience " + BandName(band) + ", but the section's band is " + BandName(sectionBand));
  }
  return errors;
}

std::vector<std::string> CheckSections(const std::vector<Section>& sections) {
  std::vector<std::string> errors;
  std::set<std::u32string> names;
  int lastGroup = -1, nextSection = 0;
  for (const Section& s : sections) {
    if (s.group != lastGroup) {
      if (s.group != lastGroup + 1) errors.push_back(s.file + ": groups are numbered from 0 without gaps");
      lastGroup = s.group;
      nextSection = 0;
    }
    if (s.section != nextSection) errors.push_back(s.file + ": sections of a group are numbered from 0 without gaps");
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
      if (b.genuine.name.empty() || b.genuine.name.front() == U' ' || b.genuine.name.back() == U' ' || b.genuine.name.front() == U'.')
        errors.push_back(s.file + ": " + b.name + ": a name neither starts nor ends with a space or a dot");
      if (!names.insert(folded).second) errors.push_back(s.file + ": " + b.name + ": the display name is used twice");
    }
  }
  return errors;
}

}  // namespace logogen
