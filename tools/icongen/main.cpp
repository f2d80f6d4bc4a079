// icongen: the game's icon for the desktop, painted with cairo at one size.
//
//   icongen OUT.png SIZE
//
// The icon is the splash picture on a tile of its own: four answer cards on
// the game's navy-to-indigo ground, the genuine one amber with a white tick.
// Drawn as shapes, so every size is sharp rather than scaled.
#include <cairo.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

struct Rgb {
  double r, g, b;
};

constexpr Rgb Hex(unsigned v) { return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0}; }

constexpr Rgb kGroundTop = Hex(0x141a3d);
constexpr Rgb kGroundBottom = Hex(0x2c1f5e);
constexpr Rgb kCard = Hex(0xf6f3ec);
constexpr Rgb kAmber = Hex(0xf5a524);
constexpr Rgb kLookAlike = Hex(0xc9ccdc);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Paint(cairo_t* cr, double n) {
  // The tile leaves the margin icon themes expect (about 1/16 each side).
  const double m = n / 16.0, tile = n - 2 * m;
  cairo_pattern_t* ground = cairo_pattern_create_linear(0, m, 0, m + tile);
  cairo_pattern_add_color_stop_rgb(ground, 0, kGroundTop.r, kGroundTop.g, kGroundTop.b);
  cairo_pattern_add_color_stop_rgb(ground, 1, kGroundBottom.r, kGroundBottom.g, kGroundBottom.b);
  RoundedRect(cr, m, m, tile, tile, tile * 0.22);
  cairo_set_source(cr, ground);
  cairo_fill(cr);
  cairo_pattern_destroy(ground);

  const double half = tile * 0.19, radius = tile * 0.055, step = tile * 0.215, c = n / 2;
  const double centres[4][2] = {{c - step, c - step}, {c + step, c - step}, {c - step, c + step}, {c + step, c + step}};
  const int genuine = 1;
  for (int k = 0; k < 4; ++k) {
    const double cx = centres[k][0], cy = centres[k][1];
    // A soft shadow below each card: a few widening, fainter outlines.
    for (int s = 3; s >= 1; --s) {
      const double grow = s * tile * 0.008;
      RoundedRect(cr, cx - half - grow, cy - half - grow + tile * 0.014, 2 * (half + grow), 2 * (half + grow),
                  radius + grow);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.10);
      cairo_fill(cr);
    }
    const Rgb face = k == genuine ? kAmber : kCard;
    RoundedRect(cr, cx - half, cy - half, 2 * half, 2 * half, radius);
    cairo_set_source_rgb(cr, face.r, face.g, face.b);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (k == genuine) {
      cairo_move_to(cr, cx - half * 0.45, cy + half * 0.02);
      cairo_line_to(cr, cx - half * 0.1, cy + half * 0.38);
      cairo_line_to(cr, cx + half * 0.5, cy - half * 0.36);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, half * 0.2);
    } else {
      // A faint ring stands for a look-alike logo.
      cairo_arc(cr, cx, cy, half * 0.42, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, kLookAlike.r, kLookAlike.g, kLookAlike.b);
      cairo_set_line_width(cr, half * 0.16);
    }
    cairo_stroke(cr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  std::string_view text = argc == 3 ? argv[2] : "";
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (argc != 3 || ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 4096) {
    std::fprintf(stderr, "usage: icongen OUT.png SIZE   (SIZE in pixels, 16 to 4096)\n");
    return 64;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  Paint(cr, size);
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "icongen: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
