#pragma once
// What a player sees on a phone: a sprite on the light answer card at 150 px,
// reduced to its L* lightness so that a rule that passes here passes in
// greyscale and for red-green colour blindness too. Each kind of change has its
// own rule; one pixel-difference threshold would rank them wrongly (a letter
// change touches 2 % of the pixels and is obvious, a mirror can touch 70 % and
// be invisible).
#include <cairo.h>

#include <string>
#include <vector>

#include "tools/logogen/brand.h"

namespace logogen {

constexpr int kPhoneSize = 150;

struct PhoneView {
  int size = 0;
  std::vector<float> lightness;  // L*, row by row
  std::vector<float> red, green, blue;  // sRGB 0..1 on the card
};

// Composites an ARGB sprite on the card and scales it to `size` by area averaging.
PhoneView ViewAtPhoneSize(cairo_surface_t* sprite, int size = kPhoneSize);

struct Visibility {
  bool visible = false;
  std::string measure;  // the figures behind the verdict, for messages
};

Visibility CheckVisible(Property property, const PhoneView& genuine, const PhoneView& lookalike);

}  // namespace logogen
