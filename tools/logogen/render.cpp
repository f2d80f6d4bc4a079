/*
 * Turns a LogoSpec into cairo sprites: the emblem's shapes first, then the name in a face that
 * FreeType opens from a font file. The Render functions make a blank sprite, run DrawEmblem,
 * DrawWordmark or both on it, and flush it before they hand it over. DrawEmblem maps the shapes'
 * unit frame to sprite pixels with FrameOf, and DrawShape paints each shape around the origin.
 * FitFontSize measures through the same PlaceGlyphs that places the drawn name, so both agree on
 * widths. The opened faces are shared by the whole process behind a mutex, while the font options
 * belong to one Renderer.
 */
#include "tools/logogen/render.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <numbers>

#include "tools/logogen/fonts.h"

namespace logogen {
namespace {

constexpr double kPi = std::numbers::pi;

// The kWhite test comes before the clamp, which would turn it into a palette entry. Other indexes
// are held inside the palette: with three colours, index 5 takes entry 2.
Rgb ColourOf(const LogoSpec& d, int index) {
  if (index == kWhite || d.palette.empty()) return {1, 1, 1};
  return d.palette[static_cast<size_t>(std::clamp<int>(index, 0, static_cast<int>(d.palette.size()) - 1))];
}

// cairo's y axis points down, so angles grow clockwise on the sprite and -90 puts the first corner
// on top: a triangle's corners fall at -90, 30 and 150 degrees.
void Polygon(cairo_t* cr, int n, double r, double startDeg) {
  for (int i = 0; i < n; ++i) {
    double a = (startDeg + 360.0 * i / n) * kPi / 180.0;
    if (i == 0) cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
    else cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
  }
  cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double rad) {
  rad = std::clamp(rad, 0.0, std::min(w / 2, h / 2));
  // Stripes adds several bars to one path; without a fresh sub-path a line would join each bar's
  // first arc to the bar before it.
  cairo_new_sub_path(cr);
  if (rad <= 1e-9) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  cairo_arc(cr, x + w - rad, y + rad, rad, -kPi / 2, 0);
  cairo_arc(cr, x + w - rad, y + h - rad, rad, 0, kPi / 2);
  cairo_arc(cr, x + rad, y + h - rad, rad, kPi / 2, kPi);
  cairo_arc(cr, x + rad, y + rad, rad, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// The crescent: the disc less a disc shifted up and right, as one path (so it
// can be filled or outlined like any closed shape).
void CrescentPath(cairo_t* cr, double r) {
  const double ox = 0.42 * r, oy = -0.12 * r, orad = 0.82 * r;
  const double d = std::hypot(ox, oy);
  // Distance from the disc's centre, towards the bite's centre, to the chord through the points
  // where the two circles cross. For r = 1, d is about 0.437, a about 0.593 and the half chord h
  // about 0.805.
  const double a = (r * r - orad * orad + d * d) / (2 * d);
  const double h = std::sqrt(std::max(0.0, r * r - a * a));
  const double mx = ox * a / d, my = oy * a / d;
  const double p1x = mx + h * oy / d, p1y = my - h * ox / d;
  const double p2x = mx - h * oy / d, p2y = my + h * ox / d;
  const double t1 = std::atan2(p1y, p1x), t2 = std::atan2(p2y, p2x);
  const double u1 = std::atan2(p1y - oy, p1x - ox), u2 = std::atan2(p2y - oy, p2x - ox);
  // The outer arc away from the bite, then back along the bite's rim.
  cairo_new_sub_path(cr);
  // t2 is the lower crossing (about 38 degrees) and t1 the upper one (about -70). The angle has to
  // rise from one to the other, so a full turn is added: 38 to 290 passes the left side.
  cairo_arc(cr, 0, 0, r, t2, t1 < t2 ? t1 + 2 * kPi : t1);
  // Falling angles follow the bite's left rim, which lies within the disc; rising ones would
  // follow its right rim, which lies partly outside.
  cairo_arc_negative(cr, ox, oy, orad, u1, u2);
  cairo_close_path(cr);
}

// The outline of a closed shape in its own unit frame (already placed and turned).
void ClosedPath(cairo_t* cr, const Shape& s) {
  const double r = s.size;
  switch (s.kind) {
    case ShapeKind::Circle:
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
      cairo_close_path(cr);
      break;
    case ShapeKind::Square:
      RoundedRect(cr, -r, -r, 2 * r, 2 * r, r * 0.22);
      break;
    case ShapeKind::Rect: {
      const double h = r * s.aspect;
      // Here `width` is the corner rounding as a share of the shorter half side: 0 gives sharp
      // corners, 1 the same outline as a pill.
      RoundedRect(cr, -r, -h, 2 * r, 2 * h, s.width * std::min(r, h));
      break;
    }
    case ShapeKind::Pill: {
      const double h = r * s.aspect;
      RoundedRect(cr, -r, -h, 2 * r, 2 * h, std::min(r, h));
      break;
    }
    case ShapeKind::Diamond:
      cairo_move_to(cr, 0, -r);
      cairo_line_to(cr, r * 0.78, 0);
      cairo_line_to(cr, 0, r);
      cairo_line_to(cr, -r * 0.78, 0);
      cairo_close_path(cr);
      break;
    case ShapeKind::Triangle:
      Polygon(cr, 3, r, -90);
      break;
    case ShapeKind::Hexagon:
      Polygon(cr, 6, r, 0);
      break;
    case ShapeKind::Star:
      for (int i = 0; i < 10; ++i) {
        double a = (-90 + 36.0 * i) * kPi / 180.0;
        double rr = i % 2 ? r * 0.45 : r;
        if (i == 0) cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
      }
      cairo_close_path(cr);
      break;
    case ShapeKind::Leaf:
      // Fuller on its right side, so that a mirror shows.
      cairo_move_to(cr, 0, -r);
      cairo_curve_to(cr, r * 1.05, -r * 0.55, r * 0.75, r * 0.75, 0, r);
      cairo_curve_to(cr, -r * 0.35, r * 0.45, -r * 0.45, -r * 0.45, 0, -r);
      cairo_close_path(cr);
      break;
    case ShapeKind::Drop: {
      double cy = 0.35 * r, rr = 0.62 * r, d = r + cy;
      // The straight sides are tangents from the tip to the round end, touching it `t` to either
      // side of straight up. For r = 1, d is 1.35 and t about 63 degrees, so the arc runs from -27
      // to 207 degrees; the line into the arc and the closing line make the two sides.
      double t = std::acos(rr / d);
      cairo_move_to(cr, 0, -r);
      cairo_arc(cr, 0, cy, rr, -kPi / 2 + t, 3 * kPi / 2 - t);
      cairo_close_path(cr);
      break;
    }
    case ShapeKind::Crescent:
      CrescentPath(cr, r);
      break;
    case ShapeKind::Shield:
      cairo_move_to(cr, -r, -r);
      cairo_line_to(cr, r, -r);
      cairo_line_to(cr, r, r * 0.1);
      cairo_curve_to(cr, r, r * 0.62, r * 0.45, r * 0.88, 0, r * 1.05);
      cairo_curve_to(cr, -r * 0.45, r * 0.88, -r, r * 0.62, -r, r * 0.1);
      cairo_close_path(cr);
      break;
    case ShapeKind::Wedge:
      cairo_move_to(cr, 0, 0);
      cairo_arc(cr, 0, 0, r, -kPi / 2, 0);
      cairo_close_path(cr);
      break;
    default:
      break;
  }
}

// cairo applies the transform added last to the points first, so a shape is mirrored and then
// turned. With both set, swapping the two lines would turn it the other way.
void ApplyTransform(cairo_t* cr, const Transform& t) {
  if (t.quarterTurns) cairo_rotate(cr, t.quarterTurns * kPi / 2);
  if (t.mirror) cairo_scale(cr, -1, 1);
}

Surface NewSprite() { return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSpriteSize, kSpriteSize)); }

// cairo keeps scaled fonts of a face cached after the face is released, so the
// faces are opened once per font file and stay until the process ends; cairo
// locks a face while a thread draws with it.
cairo_font_face_t* FaceFor(const std::string& path, std::string& error) {
  static std::mutex mutex;
  static FT_Library library = nullptr;
  static auto* faces = new std::map<std::string, cairo_font_face_t*>();
  // The lock covers the search, the opening and the insert, so two threads that want the same file
  // cannot both open it.
  std::lock_guard lock(mutex);
  if (!library && FT_Init_FreeType(&library)) {
    error = "FreeType did not start";
    library = nullptr;
    return nullptr;
  }
  auto it = faces->find(path);
  if (it != faces->end()) return it->second;
  FT_Face face = nullptr;
  if (path.empty() || FT_New_Face(library, path.c_str(), 0, &face)) {
    error = "cannot open the font " + path;
    return nullptr;
  }
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  (*faces)[path] = cf;
  return cf;
}

}  // namespace

std::string FontProblem(const std::string& family, int weight) {
  const Family* f = FindFamily(family);
  if (!f) return "unknown typeface '" + family + "'";
  std::string file = FontFile(family, weight);
  if (file.empty()) return family + " has no " + WeightName(weight) + " weight";
  // With an error code, exists() does not throw; a path that cannot be examined is reported as
  // missing.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return "font file " + file + " is missing (scripts/setup installs the font packages)";
  return "";
}

// A shape of size 1 reaches out to the radius. In the beside layout the emblem so spans x 6 to
// 114, and in the above layout y 18 to 166, clear of the name centred on 208.
EmblemFrame FrameOf(Layout layout) {
  switch (layout) {
    case Layout::Inside: return {128, 126, 112};
    case Layout::Beside: return {60, 128, 54};
    case Layout::Wordmark: return {128, 128, 116};
    case Layout::Above: break;
  }
  return {128, 92, 74};
}

Renderer::Renderer() {
  // No hinting: glyph shapes and advances scale exactly, whatever the size.
  options_ = cairo_font_options_create();
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
  // The test stops at the first face that fails, so error_ names that font.
  ok_ = FaceFor(kLabelRegular, error_) && FaceFor(kLabelBold, error_);
}

Renderer::~Renderer() { cairo_font_options_destroy(options_); }

// False only if neither the wanted face nor the regular label face opens; the context is then left
// as it was.
bool Renderer::SetFont(cairo_t* cr, const std::string& family, int weight, double size) {
  std::string error;
  cairo_font_face_t* face = FaceFor(FontFile(family, weight), error);
  if (!face) face = FaceFor(kLabelRegular, error);  // a broken source is reported by the rules; draw something
  if (!face) return false;
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_set_font_options(cr, options_);
  return true;
}

namespace {

// The glyphs of one line placed from x, with the letter spacing added after
// every glyph but the last; `width` is the line's advance.
std::vector<cairo_glyph_t> PlaceGlyphs(cairo_t* cr, const std::string& utf8, double x, double y, double spacing, double size,
                                       double& width) {
  std::vector<cairo_glyph_t> out;
  width = 0;
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int n = 0;
  // `glyphs` goes in as null, so cairo allocates the array and cairo_glyph_free returns it. If the
  // text cannot be converted, the line is empty and its width 0.
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.c_str(), -1, &glyphs, &n, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
    return out;
  double pen = 0;
  for (int i = 0; i < n; ++i) {
    cairo_glyph_t g = glyphs[i];
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(font, &glyphs[i], 1, &e);
    g.x = x + pen;
    g.y = y;
    out.push_back(g);
    pen += e.x_advance + (i + 1 < n ? spacing * size : 0);
  }
  cairo_glyph_free(glyphs);
  width = pen;
  return out;
}

double CapHeight(cairo_t* cr) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, "H", &e);
  return -e.y_bearing;
}

}  // namespace

// cairo needs a context to scale a font, hence the 1 x 1 surface; nothing is drawn on it. Without
// a usable font the width is 0.
double Renderer::Advance(const std::u32string& text, const std::string& family, int weight, double spacing, double fontSize) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  cairo_t* cr = cairo_create(s.get());
  double width = 0;
  if (SetFont(cr, family, weight, fontSize)) PlaceGlyphs(cr, ToUtf8(text), 0, 0, spacing, fontSize, width);
  cairo_destroy(cr);
  return width;
}

std::vector<std::u32string> Renderer::Lines(const LogoSpec& design) {
  std::u32string shown = ShownText(design);
  size_t space = shown.find(U' ');
  if (design.layout == Layout::Beside && space != std::u32string::npos)
    return {shown.substr(0, space), shown.substr(space + 1)};
  return {shown};
}

// Measures every line at size 100 and divides by 100, which holds for other sizes because hinting
// is off. `widest` is thus in ems: with 236 pixels to fill, 5.2 em gives 45, while 4 em gives 59
// and is held to 50. The first variant's layout is used for all of them.
double Renderer::FitFontSize(const std::vector<LogoSpec>& variants) {
  if (variants.empty()) return 40;
  const Layout layout = variants[0].layout;
  const EmblemFrame f = FrameOf(layout);
  double maxWidth = 236, maxSize = 50;
  // Inside the emblem a line may take 112 * 1.62, about 181 pixels. Beside it the name starts at
  // 124 and ends by 252, which leaves 128.
  if (layout == Layout::Inside) maxWidth = f.radius * 1.62, maxSize = 44;
  else if (layout == Layout::Beside) maxWidth = 252 - (f.cx + f.radius + 10), maxSize = 46;
  else if (layout == Layout::Wordmark) maxWidth = 232, maxSize = 70;
  double widest = 0;
  for (const LogoSpec& v : variants)
    for (const std::u32string& line : Lines(v)) widest = std::max(widest, Advance(line, v.family, v.weight, v.spacing, 100.0) / 100.0);
  return std::min(maxSize, std::floor(maxWidth / std::max(widest, 1e-6)));
}

// Works in emblem radii around the origin; DrawEmblem has already placed and turned the context.
// Letters and closed shapes only build a path and share the fill or outline at the end, while the
// line kinds paint themselves and return.
void Renderer::DrawShape(cairo_t* cr, const LogoSpec& design, const Shape& s) {
  const Rgb c = ColourOf(design, s.colour);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  const double r = s.size;
  cairo_new_path(cr);
  if (s.kind == ShapeKind::Glyph) {
    // A monogram: its letters' ink centred on the shape, two `size` high.
    const std::string family = s.family.empty() ? design.family : s.family;
    const int weight = s.family.empty() ? design.weight : s.weight;
    if (!SetFont(cr, family, weight, 1.0)) return;
    const double cap = CapHeight(cr);
    // `cap` was measured at size 1, so this size makes a capital 2 * r high: with r 0.5 and cap
    // 0.7 it is about 1.43.
    cairo_set_font_size(cr, 2 * r / std::max(cap, 1e-6));
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.text.c_str(), &e);
    cairo_move_to(cr, -e.x_bearing - e.width / 2, -e.y_bearing - e.height / 2);
    cairo_text_path(cr, s.text.c_str());
  } else if (IsClosed(s.kind)) {
    ClosedPath(cr, s);
  } else {
    switch (s.kind) {
      case ShapeKind::Ring:
        // Both circles run the same way round, so the winding rule would fill the hole as well.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, r * (1 - s.width), 0, 2 * kPi);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        return;
      case ShapeKind::Bar: {
        double h = std::max(r * s.width, 0.02);
        RoundedRect(cr, -r, -h, 2 * r, 2 * h, h);
        cairo_fill(cr);
        return;
      }
      case ShapeKind::Arc:
        cairo_set_line_width(cr, r * s.width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // The stroke straddles its path, so the path is drawn half a line inside r: for r = 1 and
        // width 0.2 it lies at 0.9 and the outer edge at 1. The angles pi to 2 pi are the upper
        // half.
        cairo_arc(cr, 0, 0, r * (1 - s.width / 2), kPi, 2 * kPi);
        cairo_stroke(cr);
        return;
      case ShapeKind::Chevron:
        cairo_set_line_width(cr, r * s.width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, -r, -r * 0.45);
        cairo_line_to(cr, 0, r * 0.45);
        cairo_line_to(cr, r, -r * 0.45);
        cairo_stroke(cr);
        return;
      case ShapeKind::Stripes: {
        // `count` bars filling a box 2 size wide and 2 size * aspect high;
        // `width` is the share of each bar's pitch that is ink.
        const double h = r * s.aspect, pitch = 2 * h / s.count, bar = pitch * std::clamp(s.width, 0.05, 1.0);
        // Each bar sits in the middle of its pitch. With h 0.6, three bars and width 0.5 the pitch
        // is 0.4, the bar 0.2 and the first one starts at -0.5.
        for (int i = 0; i < s.count; ++i) RoundedRect(cr, -r, -h + i * pitch + (pitch - bar) / 2, 2 * r, bar, bar * 0.5);
        cairo_fill(cr);
        return;
      }
      case ShapeKind::Rays: {
        // A sunburst of `count` rays between 0.38 and 1 of the size; `width`
        // is the share of each ray's sector that is ink.
        const double sector = 2 * kPi / s.count, half = sector * std::clamp(s.width, 0.05, 0.95) / 2;
        for (int i = 0; i < s.count; ++i) {
          const double a = -kPi / 2 + i * sector;
          cairo_new_sub_path(cr);
          cairo_arc(cr, 0, 0, r, a - half, a + half);
          cairo_arc_negative(cr, 0, 0, r * 0.38, a + half, a - half);
          cairo_close_path(cr);
        }
        cairo_fill(cr);
        return;
      }
      case ShapeKind::Cross: {
        const double t = r * std::clamp(s.width, 0.05, 1.0);
        cairo_rectangle(cr, -r, -t, 2 * r, 2 * t);
        cairo_rectangle(cr, -t, -r, 2 * t, 2 * r);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        return;
      }
      default:
        return;
    }
  }
  // Half of an outline lies outside the path: a circle of size 0.5 with outline 0.1 reaches 0.55.
  if (s.outline > 0) {
    cairo_set_line_width(cr, s.outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

// With `only` at 0 or more a single shape is drawn, under the same transforms as in the whole
// emblem, so its mask lines up with the full sprite.
void Renderer::DrawEmblem(cairo_t* cr, const LogoSpec& design, int only) {
  const EmblemFrame f = FrameOf(design.layout);
  cairo_save(cr);
  cairo_translate(cr, f.cx, f.cy);
  cairo_scale(cr, f.radius, f.radius);
  ApplyTransform(cr, design.emblem);
  for (size_t i = 0; i < design.shapes.size(); ++i) {
    if (only >= 0 && static_cast<int>(i) != only) continue;
    const Shape& s = design.shapes[i];
    cairo_save(cr);
    // `accent` comes before the move to (x, y) and so swings the shape round the emblem's centre;
    // `accentLocal` comes after it and turns the shape on the spot. One quarter turn carries a
    // shape at (0, -0.5) to (0.5, 0) in the first case and leaves it in place in the second.
    if (s.accent) ApplyTransform(cr, design.accent);
    cairo_translate(cr, s.x, s.y);
    if (s.accent) ApplyTransform(cr, design.accentLocal);
    cairo_rotate(cr, s.turn * kPi / 180.0);
    DrawShape(cr, design, s);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void Renderer::DrawWordmark(cairo_t* cr, const LogoSpec& design, double fontSize) {
  if (!SetFont(cr, design.family, design.weight, fontSize)) return;
  const std::vector<std::u32string> lines = Lines(design);
  const double cap = CapHeight(cr);
  const EmblemFrame f = FrameOf(design.layout);
  // Lines are placed on the cap height, so that a case change keeps them still.
  std::vector<double> baselines;
  switch (design.layout) {
    case Layout::Above:
      baselines = {208 + cap / 2};
      break;
    case Layout::Beside:
      if (lines.size() == 2) {
        // The block from the top of the first line's capitals to the second baseline is centred on
        // 128. At size 40 with cap 28 the gap is 44.8 and the baselines are 119.6 and 164.4.
        const double gap = 1.12 * fontSize;
        baselines = {128 + (cap - gap) / 2, 128 + (cap + gap) / 2};
      } else {
        baselines = {128 + cap / 2};
      }
      break;
    case Layout::Inside:
    case Layout::Wordmark:
      baselines = {f.cy + design.textY * f.radius + cap / 2};
      break;
  }
  const Rgb ink = design.ink;
  cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
  for (size_t i = 0; i < lines.size(); ++i) {
    double width = 0;
    // This first pass only finds the width, which the centred x below depends on.
    PlaceGlyphs(cr, ToUtf8(lines[i]), 0, 0, design.spacing, fontSize, width);
    // Beside the emblem the name starts at a fixed place; elsewhere it is centred.
    const double x = design.layout == Layout::Beside ? f.cx + f.radius + 10 : 128 - width / 2;
    std::vector<cairo_glyph_t> glyphs = PlaceGlyphs(cr, ToUtf8(lines[i]), x, baselines[i], design.spacing, fontSize, width);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }
  cairo_new_path(cr);
}

Surface Renderer::Render(const LogoSpec& design, double fontSize) {
  Surface s = NewSprite();
  cairo_t* cr = cairo_create(s.get());
  DrawEmblem(cr, design);
  DrawWordmark(cr, design, fontSize);
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

Surface Renderer::RenderEmblem(const LogoSpec& design) {
  Surface s = NewSprite();
  cairo_t* cr = cairo_create(s.get());
  DrawEmblem(cr, design);
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

Surface Renderer::RenderShape(const LogoSpec& design, size_t index) {
  Surface s = NewSprite();
  cairo_t* cr = cairo_create(s.get());
  DrawEmblem(cr, design, static_cast<int>(index));
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

Surface Renderer::RenderWordmark(const LogoSpec& design, double fontSize) {
  Surface s = NewSprite();
  cairo_t* cr = cairo_create(s.get());
  DrawWordmark(cr, design, fontSize);
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

void Renderer::Label(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, double maxWidth) {
  std::string error;
  cairo_font_face_t* face = FaceFor(bold ? kLabelBold : kLabelRegular, error);
  if (!face) return;
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_set_font_options(cr, options_);
  std::string shown = text;
  if (maxWidth > 0) {
    // Narrower type first, down to three quarters; then the end gives way.
    cairo_text_extents_t e;
    cairo_text_extents(cr, shown.c_str(), &e);
    if (e.x_advance > maxWidth) {
      // A text 120 wide in a space of 100 drops from size 12 to 10. One 200 wide stops at 9, three
      // quarters, and goes on to be cut.
      cairo_set_font_size(cr, std::max(0.75 * size, size * maxWidth / e.x_advance));
      cairo_text_extents(cr, shown.c_str(), &e);
    }
    while (e.x_advance > maxWidth && !shown.empty()) {
      // No character is left half cut: UTF-8 continuation bytes go until the last byte is ASCII or
      // a lead byte, and a lead byte goes too.
      do shown.pop_back();
      while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80);
      if (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0x80)) shown.pop_back();
      // The dots are measured with the text, so the finished label fits with them on.
      cairo_text_extents(cr, (shown + "...").c_str(), &e);
    }
    if (shown.size() < text.size()) shown += "...";
  }
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, shown.c_str());
  cairo_new_path(cr);
}

}  // namespace logogen
