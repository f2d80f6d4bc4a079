#pragma once
// Draws LogoSpecs with cairo: 256 x 256 ARGB sprites with a transparent
// background, antialiased, the type loaded from the font files of fonts.h.
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/logogen/brand.h"

namespace logogen {

constexpr int kSpriteSize = 256;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Emblem placement in sprite pixels for each layout.
struct EmblemFrame {
  double cx, cy, radius;
};
EmblemFrame FrameOf(Layout layout);

// Why a family and weight cannot be drawn ("" when they can).
std::string FontProblem(const std::string& family, int weight);

// One renderer per thread. Font faces are opened once per file for the
// whole process and shared.
class Renderer {
public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the label fonts (the game's UI font) are missing.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // The largest font size at which every variant's name fits its layout; all
  // four sprites of a brand use it.
  double FitFontSize(const std::vector<LogoSpec>& variants);
  Surface Render(const LogoSpec& design, double fontSize);
  // Only the emblem, only the wordmark, or one shape of the emblem with the
  // transforms it is drawn with: the rules measure their ink.
  Surface RenderEmblem(const LogoSpec& design);
  Surface RenderWordmark(const LogoSpec& design, double fontSize);
  Surface RenderShape(const LogoSpec& design, size_t index);

  // Width of a line of the wordmark, spacing included, at a font size.
  double Advance(const std::u32string& text, const std::string& family, int weight, double spacing, double fontSize);
  // The wordmark's lines: two in the beside layout when the name has a space.
  std::vector<std::u32string> Lines(const LogoSpec& design);
  // Draws UTF-8 text in the label font with its left end at (x, baseline);
  // with a maxWidth, narrower or cut short so that it never runs past it.
  void Label(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, double maxWidth = 0);

private:
  bool SetFont(cairo_t* cr, const std::string& family, int weight, double size);
  void DrawShape(cairo_t* cr, const LogoSpec& design, const Shape& s);
  void DrawEmblem(cairo_t* cr, const LogoSpec& design, int only = -1);
  void DrawWordmark(cairo_t* cr, const LogoSpec& design, double fontSize);
  cairo_font_options_t* options_ = nullptr;
  bool ok_ = false;
  std::string error_;
};

}  // namespace logogen
