#pragma once
// The fairness rules over the brand source: each look-alike changes exactly
// one property, a brand's three changes differ and sit in its section's
// salience band, and every change keeps to the parameters that held up when
// logos were judged blind at phone size, in greyscale and for colour-blind eyes.
#include <string>
#include <vector>

#include "tools/logogen/brand.h"
#include "tools/logogen/render.h"

namespace logogen {

constexpr double kTileLightness = 96.0;  // the light answer card behind every logo

// Properties that memory keeps; they lead a brand's look-alikes.
bool IsMemoryProperty(Property p);

// Share of the genuine logo's ink drawn in palette colour `index` (0..1).
double CoverageOf(const LogoSpec& genuine, int index, double fontSize, Renderer& renderer);

// The band of one change, or false with a reason when the change breaks a rule
// of its kind.
bool SalienceOf(const Brand& brand, const Change& change, double fontSize, Renderer& renderer, Band& band,
                std::string& why);

// Every broken rule of one brand, as "brand: message".
std::vector<std::string> CheckBrand(const Brand& brand, Band band, Renderer& renderer);

// Rules across brands: names that are safe file names and unique, at most 26
// brands a section, sections numbered from 0 in each group.
std::vector<std::string> CheckSections(const std::vector<Section>& sections);

}  // namespace logogen
