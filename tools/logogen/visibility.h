#pragma once
// What a player sees on a phone: a sprite on the light answer card at 150 px,
// reduced to its L* lightness so that a figure measured here holds in
// greyscale and for red-green colour blindness too.
//
// The salience of a look-alike is one figure for every kind of change: how
// many pixels of the 150 px card change, each counted by how strongly its
// lightness moves (40 L* or more counts 1, less than 6 L* nothing, and faint
// changes little in between: the count grows with the square). Cards are seen
// side by side, so first the look-alike's whole logo is laid over the
// genuine one where it fits best (a logo drawn a few pixels elsewhere is the
// same logo). Then each pixel is read where the 5 x 5 patch around it fits
// best within a few pixels: a move of half a pixel is free, a longer one
// costs a little and never more than a careful look would see in it, so
// letters a little more spacing moves count less than a new letter, while a
// stroke made thicker, which no move of the patch matches, counts fully.
// Regular to bold counts over a hundred, a new first letter a hundred or so,
// an emblem turned upside down a few hundred.
#include <cairo.h>

#include <string>
#include <vector>

namespace logogen {

constexpr int kPhoneSize = 150;

struct PhoneView {
  int size = 0;
  std::vector<float> lightness;  // L*, row by row
  std::vector<float> red, green, blue;  // sRGB 0..1 on the card
};

// Composites an ARGB sprite on the card and scales it to `size` by area averaging.
PhoneView ViewAtPhoneSize(cairo_surface_t* sprite, int size = kPhoneSize);

struct Salience {
  double figure = 0;        // the salience, in fully changed pixels at 150 px
  int changed = 0;          // pixels whose colour changed at all
  double hueOnlyShare = 0;  // share of those whose lightness moved less than 6 L*
};

// Both sprites as rendered (256 px, ARGB); they are judged at 150 px.
Salience MeasureSalience(cairo_surface_t* genuine, cairo_surface_t* lookalike);

}  // namespace logogen
