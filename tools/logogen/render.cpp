#include "tools/logogen/render.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace logogen {
namespace {

constexpr double kPi = std::numbers::pi;

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void Polygon(cairo_t* cr, int n, double r, double startDeg) {
  for (int i = 0; i < n; ++i) {
    double a = (startDeg + 360.0 * i / n) * kPi / 180.0;
    if (i == 0) cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
    else cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
  }
  cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double rad) {
  rad = std::min({rad, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - rad, y + rad, rad, -kPi / 2, 0);
  cairo_arc(cr, x + w - rad, y + h - rad, rad, 0, kPi / 2);
  cairo_arc(cr, x + rad, y + h - rad, rad, kPi / 2, kPi);
  cairo_arc(cr, x + rad, y + rad, rad, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Fills one shape in its own unit frame (already translated and turned).
void FillShape(cairo_t* cr, const Shape& s) {
  const double r = s.size;
  cairo_new_path(cr);
  switch (s.kind) {
    case ShapeKind::Circle:
      cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case ShapeKind::Ring:
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, r * (1 - s.width), 0, 2 * kPi);
      cairo_fill(cr);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    case ShapeKind::Square:
      RoundedRect(cr, -r, -r, 2 * r, 2 * r, r * 0.22);
      cairo_fill(cr);
      break;
    case ShapeKind::Diamond:
      cairo_move_to(cr, 0, -r);
      cairo_line_to(cr, r * 0.78, 0);
      cairo_line_to(cr, 0, r);
      cairo_line_to(cr, -r * 0.78, 0);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case ShapeKind::Triangle:
      Polygon(cr, 3, r, -90);
      cairo_fill(cr);
      break;
    case ShapeKind::Hexagon:
      Polygon(cr, 6, r, 0);
      cairo_fill(cr);
      break;
    case ShapeKind::Star:
      for (int i = 0; i < 10; ++i) {
        double a = (-90 + 36.0 * i) * kPi / 180.0;
        double rr = i % 2 ? r * 0.45 : r;
        if (i == 0) cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
      }
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case ShapeKind::Leaf:
      // Fuller on its right side, so that a mirror shows.
      cairo_move_to(cr, 0, -r);
      cairo_curve_to(cr, r * 1.05, -r * 0.55, r * 0.75, r * 0.75, 0, r);
      cairo_curve_to(cr, -r * 0.35, r * 0.45, -r * 0.45, -r * 0.45, 0, -r);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case ShapeKind::Drop: {
      double cy = 0.35 * r, rr = 0.62 * r, d = r + cy;
      double t = std::acos(rr / d);
      cairo_move_to(cr, 0, -r);
      cairo_arc(cr, 0, cy, rr, -kPi / 2 + t, 3 * kPi / 2 - t);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case ShapeKind::Crescent:
      cairo_push_group(cr);
      cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_arc(cr, r * 0.42, -r * 0.12, r * 0.82, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
      break;
    case ShapeKind::Bar: {
      double h = std::max(r * s.width, 0.02);
      RoundedRect(cr, -r, -h, 2 * r, 2 * h, h);
      cairo_fill(cr);
      break;
    }
    case ShapeKind::Arc:
      cairo_set_line_width(cr, r * s.width);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_arc(cr, 0, 0, r * (1 - s.width / 2), kPi, 2 * kPi);
      cairo_stroke(cr);
      break;
    case ShapeKind::Chevron:
      cairo_set_line_width(cr, r * s.width);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_move_to(cr, -r, -r * 0.45);
      cairo_line_to(cr, 0, r * 0.45);
      cairo_line_to(cr, r, -r * 0.45);
      cairo_stroke(cr);
      break;
    case ShapeKind::Shield:
      cairo_move_to(cr, -r, -r);
      cairo_line_to(cr, r, -r);
      cairo_line_to(cr, r, r * 0.1);
      cairo_curve_to(cr, r, r * 0.62, r * 0.45, r * 0.88, 0, r * 1.05);
      cairo_curve_to(cr, -r * 0.45, r * 0.88, -r, r * 0.62, -r, r * 0.1);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case ShapeKind::Wedge:
      cairo_move_to(cr, 0, 0);
      cairo_arc(cr, 0, 0, r, -kPi / 2, 0);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
  }
}

void ApplyTransform(cairo_t* cr, const Transform& t) {
  if (t.quarterTurns) cairo_rotate(cr, t.quarterTurns * kPi / 2);
  if (t.mirror) cairo_scale(cr, -1, 1);
}

Surface NewSprite() {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSpriteSize, kSpriteSize));
}

}  // namespace

EmblemFrame FrameOf(Layout layout) {
  return layout == Layout::Inside ? EmblemFrame{128, 126, 112} : EmblemFrame{128, 94, 76};
}

struct Renderer::Impl {
  cairo_font_face_t* cairoFaces[2] = {nullptr, nullptr};
  cairo_font_options_t* options = nullptr;
};

namespace {

// cairo keeps scaled fonts of a face cached after the face is released, so the
// faces are opened once per font file and stay until the process ends; cairo
// locks a face while a thread draws with it.
struct OpenFace {
  FT_Face face = nullptr;
  cairo_font_face_t* cairo = nullptr;
};

cairo_font_face_t* FaceFor(const std::string& path, std::string& error) {
  static std::mutex mutex;
  static FT_Library library = nullptr;
  static std::map<std::string, OpenFace>* faces = new std::map<std::string, OpenFace>();
  std::lock_guard lock(mutex);
  if (!library && FT_Init_FreeType(&library)) {
    error = "FreeType did not start";
    library = nullptr;
    return nullptr;
  }
  auto it = faces->find(path);
  if (it != faces->end()) return it->second.cairo;
  OpenFace f;
  if (FT_New_Face(library, path.c_str(), 0, &f.face)) {
    error = "cannot open the font " + path;
    return nullptr;
  }
  f.cairo = cairo_ft_font_face_create_for_ft_face(f.face, 0);
  (*faces)[path] = f;
  return f.cairo;
}

}  // namespace

Renderer::Renderer(const Fonts& fonts) : impl_(std::make_unique<Impl>()) {
  impl_->cairoFaces[0] = FaceFor(fonts.regular, error_);
  impl_->cairoFaces[1] = FaceFor(fonts.bold, error_);
  // No hinting: glyph shapes and advances scale exactly, whatever the size.
  impl_->options = cairo_font_options_create();
  cairo_font_options_set_hint_style(impl_->options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(impl_->options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(impl_->options, CAIRO_ANTIALIAS_GRAY);
  ok_ = impl_->cairoFaces[0] && impl_->cairoFaces[1];
}

Renderer::~Renderer() { cairo_font_options_destroy(impl_->options); }

void Renderer::SetFont(cairo_t* cr, Weight weight, double size) {
  cairo_set_font_face(cr, impl_->cairoFaces[weight == Weight::Bold ? 1 : 0]);
  cairo_set_font_size(cr, size);
  cairo_set_font_options(cr, impl_->options);
}

double Renderer::Advance(const std::u32string& text, Weight weight, double fontSize) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  cairo_t* cr = cairo_create(s.get());
  SetFont(cr, weight, fontSize);
  cairo_text_extents_t e;
  cairo_text_extents(cr, ToUtf8(text).c_str(), &e);
  cairo_destroy(cr);
  return e.x_advance;
}

double Renderer::FitFontSize(const std::vector<LogoSpec>& variants) {
  if (variants.empty()) return 40;
  const bool inside = variants[0].layout == Layout::Inside;
  const EmblemFrame f = FrameOf(variants[0].layout);
  const double maxWidth = inside ? f.radius * 1.62 : 236.0;
  const double maxSize = inside ? 44.0 : 50.0;
  double widest = 0;
  for (const LogoSpec& v : variants) widest = std::max(widest, Advance(ShownText(v), v.weight, 100.0) / 100.0);
  return std::min(maxSize, std::floor(maxWidth / std::max(widest, 1e-6)));
}

void Renderer::DrawEmblem(cairo_t* cr, const LogoSpec& design) {
  const EmblemFrame f = FrameOf(design.layout);
  cairo_save(cr);
  cairo_translate(cr, f.cx, f.cy);
  cairo_scale(cr, f.radius, f.radius);
  ApplyTransform(cr, design.emblem);
  for (const Shape& s : design.shapes) {
    cairo_save(cr);
    if (s.accent) ApplyTransform(cr, design.accent);
    cairo_translate(cr, s.x, s.y);
    cairo_rotate(cr, s.turn * kPi / 180.0);
    SetColour(cr, design.palette[static_cast<size_t>(std::clamp<int>(s.colour, 0, static_cast<int>(design.palette.size()) - 1))]);
    FillShape(cr, s);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void Renderer::DrawWordmark(cairo_t* cr, const LogoSpec& design, double fontSize) {
  const std::string text = ToUtf8(ShownText(design));
  SetFont(cr, design.weight, fontSize);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  double baseline;
  if (design.layout == Layout::Inside) {
    const EmblemFrame f = FrameOf(design.layout);
    // Centred on the cap height, so that a case change keeps the line still.
    baseline = f.cy + design.textY * f.radius + fontSize * 0.729 / 2;
  } else {
    baseline = 226;
  }
  cairo_move_to(cr, 128 - e.x_advance / 2, baseline);
  SetColour(cr, design.ink);
  cairo_show_text(cr, text.c_str());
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

Surface Renderer::RenderWordmark(const LogoSpec& design, double fontSize) {
  Surface s = NewSprite();
  cairo_t* cr = cairo_create(s.get());
  DrawWordmark(cr, design, fontSize);
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

void Renderer::Label(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold) {
  SetFont(cr, bold ? Weight::Bold : Weight::Regular, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);
}

}  // namespace logogen
