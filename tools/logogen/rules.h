#pragma once
// The fairness rules over the brand source: each look-alike changes exactly
// one property and nothing its property does not explain, a brand's three
// changes are of three kinds and their salience sits in the section's band,
// every change keeps to the parameters that held up when logos were judged
// blind at phone size, and across the pack the kinds are balanced, the brands
// are not palette swaps of each other and no single-card property gives a
// look-alike away.
#include <string>
#include <vector>

#include "tools/logogen/brand.h"
#include "tools/logogen/render.h"

namespace logogen {

constexpr double kTileLightness = 96.0;  // the light answer card behind every logo

// The salience range of a band (figures of visibility.h): the first section
// of a group is seen at a glance, the middle one needs a look, the last one a
// careful comparison. The low band's minimum is the floor below which a
// change is not seen at 150 px even by a careful look.
struct BandRange {
  double min, max;
};
BandRange RangeOf(Band band);

// A spacing look-alike is judged by its step instead: how far the ends of its
// name move at 150 px, in pixels (the widest change of a line's width). Side
// by side, tracking shows as a word that runs wider or narrower; the salience
// figure forgives letters moved by a few pixels and then counts them all at
// once, so it jumps across the bands within a thousandth of an em.
BandRange SpacingRangeOf(Band band);
double SpacingStep(const LogoSpec& genuine, const LogoSpec& lookalike, double fontSize, Renderer& renderer);

// A placement look-alike too: how far its part moves, or its outline grows or
// shrinks, at 150 px (the larger of the centre's shift and any edge's). Like
// tracking, a move forgiven up to a few pixels and then counted whole makes
// the figure jump between bands.
BandRange PlacementRangeOf(Band band);
double PlacementStep(const LogoSpec& genuine, const LogoSpec& lookalike, int part, Renderer& renderer);
// A weight look-alike's step: how much thicker or thinner the name's strokes
// run at 150 px (its mean stem, from ink area over outline length). Under
// 0.4 px, as from regular to medium in some families, the figure still
// counts the many edge pixels while a careful look sees no bolder name.
constexpr double kWeightStepFloor = 0.4;
double WeightStep(const LogoSpec& genuine, const LogoSpec& lookalike, double fontSize, Renderer& renderer);
// Spacing and placement in every band, and weight in the last one, where the
// figure jumps past the band at the first weight whose strokes a careful look
// sees thicker.
bool JudgedByStep(Property p, Band band);
BandRange StepRangeOf(Property p, Band band);
// The step of a look-alike of a kind that has one (spacing, placement,
// weight), 0 for the others.
double StepOf(const LogoSpec& genuine, const LogoSpec& lookalike, const Change& change, double fontSize, Renderer& renderer);

// Properties that memory keeps; a brand's first or second look-alike (those
// the mixed exam shows) changes one, and over the pack they are the majority.
bool IsMemoryProperty(Property p);

// The mixed exam shows look-alike 1 or 2 of other brands beside a genuine
// logo, where only the remembered logo tells them apart. What a player who
// studied the gallery still has in mind is the name's spelling and case, a
// part that turns a clear direction the other way (a triangle, a drop, a
// crescent, or a part carried to another side), and a plain part more or
// less (a dot, a star, a leaf); spacing, stroke, weight, lightness, a near
// typeface, a move of up to ten pixels, a leaf's or a star's tilt and one
// more stripe or circle among several of them pass for the remembered logo.
// After a group's first section one of a brand's two is of the kept kind,
// and over a group at most kExamForgettableShare of the look-alikes the exam
// shows are of the others: the pack's kind shares leave no room for fewer,
// and a name alone has no part to turn. The last section's band holds a
// letter swap but no part turned, added or removed (the smallest part
// allowed counts 45 or more), so those kept changes are held to the middle
// band's top there instead.
bool KeptByMemory(const LogoSpec& genuine, const Change& change);
// The salience range look-alike `k` (0, 1 or 2) of a kind judged by its
// figure is held to: its section's band, or for the exam's two of a last
// section that memory keeps, the last band's floor to the middle band's top.
BandRange LookalikeRangeOf(Band band, const LogoSpec& genuine, const Change& change, size_t k);
constexpr double kExamForgettableShare = 0.10;

// A group's first section is seen at a glance, so its exam look-alikes may
// change what memory does not keep only by a step a glance remembers: a
// weight kExamWeightStep or more apart, a name kExamWidthShare wider or
// narrower, a part kExamWidthShare larger or smaller or carried to another
// side, a line twice or half as thick, a colour kExamLightnessStep L* away.
// Empty when look-alike `k` keeps to that, else why not.
constexpr int kExamWeightStep = 300;
constexpr double kExamWidthShare = 0.2;
constexpr double kExamLightnessStep = 20;
std::string FirstSectionExamProblem(const LogoSpec& genuine, const Change& change, double fontSize, Renderer& renderer);

// Share of the genuine logo's ink drawn in palette colour `index` (0..1).
double CoverageOf(const LogoSpec& genuine, int index, double fontSize, Renderer& renderer);

// A brand's emblem design and layout, without its colours and measures: two
// brands of a group with the same signature are palette swaps of each other.
std::string DesignSignature(const LogoSpec& design);

// Every broken rule of one brand, as "file: brand: message". The salience of
// each look-alike goes into `salience` when given, and its step (StepOf)
// into `steps`.
std::vector<std::string> CheckBrand(const Brand& brand, Band band, Renderer& renderer, std::vector<double>* salience = nullptr,
                                    std::vector<double>* steps = nullptr);

// Rules across brands: names that are safe file names and unique, at most 26
// brands a section, sections numbered from 0 in each group.
std::vector<std::string> CheckSections(const std::vector<Section>& sections);

// Rules over the whole pack: every kind of change between 8 and 20 % of the
// look-alikes (colour at least 10 %), memory kinds the majority, at least 8
// typeface families and 40 emblem designs, no two brands of a group with one
// design and layout, and no structural property (number of parts, a
// container, a monogram, outlines, the layout, capitals) that look-alikes
// shown in the mixed exam carry much more often than genuine logos do, nor a
// letter on them that no genuine name of their group holds.
std::vector<std::string> CheckPack(const std::vector<Section>& sections);

}  // namespace logogen
