#pragma once
// Draws LogoSpecs with cairo: 256 x 256 ARGB sprites with a transparent
// background, antialiased, the wordmark in DejaVu Sans loaded from its files so
// the output does not depend on the font configuration of the machine.
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/logogen/brand.h"

namespace logogen {

constexpr int kSpriteSize = 256;

struct Fonts {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// One renderer per thread: it owns its FreeType faces.
class Renderer {
public:
  explicit Renderer(const Fonts& fonts);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // The largest font size at which every variant's name fits its layout; all
  // four sprites of a brand use it.
  double FitFontSize(const std::vector<LogoSpec>& variants);
  Surface Render(const LogoSpec& design, double fontSize);
  // Only the emblem, or only the wordmark: the rules measure their ink.
  Surface RenderEmblem(const LogoSpec& design);
  Surface RenderWordmark(const LogoSpec& design, double fontSize);

  double Advance(const std::u32string& text, Weight weight, double fontSize);
  // Draws UTF-8 text with its left end at (x, baseline); for labels.
  void Label(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold);

private:
  void SetFont(cairo_t* cr, Weight weight, double size);
  void DrawEmblem(cairo_t* cr, const LogoSpec& design);
  void DrawWordmark(cairo_t* cr, const LogoSpec& design, double fontSize);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool ok_ = false;
  std::string error_;
};

// Emblem placement in sprite pixels for each layout.
struct EmblemFrame {
  double cx, cy, radius;
};
EmblemFrame FrameOf(Layout layout);

}  // namespace logogen
