#pragma once
// Colours in sRGB (0..1 per channel) and their CIE L*a*b* form (D65). Every
// fairness rule is stated in L*, so that it holds in greyscale and for
// colour-blind players.
#include <string>

namespace logogen {

struct Rgb {
  double r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Lab {
  double l = 0, a = 0, b = 0;
};

Lab ToLab(Rgb c);
Rgb FromLab(Lab c);  // clamped into the sRGB cube
double Lightness(Rgb c);
double HueDegrees(Rgb c);
double Chroma(Rgb c);

// The same hue and as much of the chroma as the sRGB gamut allows, at the
// lightness given; the result is rounded to 8 bits per channel like a PNG.
Rgb WithLightness(Rgb c, double lightness);

// "#rrggbb"; false on anything else.
bool ParseHex(const std::string& text, Rgb& out);
std::string ToHex(Rgb c);

}  // namespace logogen
