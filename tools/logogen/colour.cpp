/*
 * Converts sRGB colours to L*a*b* and back, measures their lightness, hue and chroma, and reads
 * and writes hex text. Going forward, ToLab sends each channel through ToLinear, a matrix to XYZ
 * and F; FromLab runs the inverse steps and clamps what falls outside 0..1. WithLightness uses
 * both directions to search for the largest chroma that still fits. The two lookup tables are
 * built on first use and never change afterwards.
 */
#include "tools/logogen/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace logogen {
namespace {

double ToLinearExact(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// The checks convert millions of pixels; a table with linear interpolation is
// within 1e-6 of the exact curve.
double ToLinear(double v) {
  constexpr int kSteps = 4096;
  static const std::vector<double> table = [] {
    // Two entries beyond kSteps, because v = 1 gives i = 4096 and the interpolation still reads
    // table[4097].
    std::vector<double> t(kSteps + 2);
    for (int i = 0; i <= kSteps + 1; ++i) t[static_cast<size_t>(i)] = ToLinearExact(static_cast<double>(i) / kSteps);
    return t;
  }();
  double x = std::clamp(v, 0.0, 1.0) * kSteps;
  size_t i = static_cast<size_t>(x);
  double f = x - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}
double FromLinear(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double FExact(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

// Tabled like ToLinear below; within 1e-4 L* of the exact curve.
double F(double t) {
  constexpr int kSteps = 16384;
  // The table ends just past 1.2, so other values take the exact curve instead of indexing outside
  // it. At t = 1.2, x is 19660.8 and entries 19660 and 19661 are read, the last two.
  if (t < 0 || t > 1.2) return FExact(t);
  static const std::vector<double> table = [] {
    std::vector<double> v(static_cast<size_t>(kSteps * 1.2) + 2);
    for (size_t i = 0; i < v.size(); ++i) v[i] = FExact(static_cast<double>(i) / kSteps);
    return v;
  }();
  double x = t * kSteps;
  size_t i = static_cast<size_t>(x);
  double f = x - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}
// Tests the cube against the same threshold as FExact, so both directions switch branch at the
// same point.
double FInv(double t) { return t * t * t > 216.0 / 24389.0 ? t * t * t : (116.0 * t - 16.0) / (24389.0 / 27.0); }

struct Linear {
  double r, g, b;
};

Linear LabToLinear(Lab c) {
  double fy = (c.l + 16.0) / 116.0;
  double fx = fy + c.a / 500.0;
  double fz = fy - c.b / 200.0;
  double x = kXn * FInv(fx), y = kYn * FInv(fy), z = kZn * FInv(fz);
  return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
          0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

bool InGamut(Linear v) {
  // The small tolerance keeps rounding error from rejecting a colour whose channel sits at 0 or 1.
  const double e = 1e-9;
  return v.r >= -e && v.r <= 1 + e && v.g >= -e && v.g <= 1 + e && v.b >= -e && v.b <= 1 + e;
}

double Quantise(double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255.0) / 255.0; }

}  // namespace

Lab ToLab(Rgb c) {
  double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  double fx = F(x / kXn), fy = F(y / kYn), fz = F(z / kZn);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Rgb FromLab(Lab c) {
  Linear v = LabToLinear(c);
  return {FromLinear(std::clamp(v.r, 0.0, 1.0)), FromLinear(std::clamp(v.g, 0.0, 1.0)),
          FromLinear(std::clamp(v.b, 0.0, 1.0))};
}

double Lightness(Rgb c) { return ToLab(c).l; }

double HueDegrees(Rgb c) {
  Lab l = ToLab(c);
  double h = std::atan2(l.b, l.a) * 180.0 / std::numbers::pi;
  // atan2 gives -180..180, so -90 becomes 270. For a grey, a and b are almost 0 and the angle
  // carries no meaning.
  return h < 0 ? h + 360.0 : h;
}

double Chroma(Rgb c) {
  Lab l = ToLab(c);
  return std::hypot(l.a, l.b);
}

Rgb WithLightness(Rgb c, double lightness) {
  Lab lab = ToLab(c);
  double chroma = std::hypot(lab.a, lab.b);
  double hue = std::atan2(lab.b, lab.a);
  // Reduce chroma until the colour fits the gamut: the hue never moves.
  double lo = 0.0, hi = chroma;
  auto at = [&](double ch) { return Lab{lightness, ch * std::cos(hue), ch * std::sin(hue)}; };
  // FromLab clamps each channel separately, which could shift the hue, so the chroma is bisected
  // first. lo moves only to a chroma that passed the test, and hi ends there; if none passes it
  // stays 0, a grey.
  if (!InGamut(LabToLinear(at(hi)))) {
    for (int i = 0; i < 40; ++i) {
      double mid = (lo + hi) / 2;
      if (InGamut(LabToLinear(at(mid)))) lo = mid; else hi = mid;
    }
    hi = lo;
  }
  Rgb out = FromLab(at(hi));
  return {Quantise(out.r), Quantise(out.g), Quantise(out.b)};
}

bool ParseHex(const std::string& text, Rgb& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = text[1 + 2 * i + k];
      int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (d < 0) return false;
      v[i] = v[i] * 16 + static_cast<unsigned>(d);
    }
  }
  // Written only after all six digits have parsed, so a failure leaves out untouched. "#80ff00"
  // gives 8 * 16 + 0 = 128 for red, stored as 128 / 255.
  out = {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0};
  return true;
}

std::string ToHex(Rgb c) {
  // Room for '#', six digits and the terminating null; the clamp in q holds each channel to two
  // digits.
  char buf[8];
  auto q = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", q(c.r), q(c.g), q(c.b));
  return buf;
}

}  // namespace logogen
