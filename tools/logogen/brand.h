#pragma once
// The brand source: one JSON file per section, each brand with its emblem,
// palette, wordmark type and the three look-alikes as single changes of the
// genuine logo. A Brand resolves into four LogoSpecs (genuine first) that the
// renderer draws; the ten properties of a LogoSpec partition what a
// look-alike may change.
#include <optional>
#include <string>
#include <vector>

#include "tools/logogen/colour.h"

namespace logogen {

// Emblem above the name, emblem left of the name, name inside the emblem's
// first shape, or the name alone (with optional shapes around it).
enum class Layout { Above, Beside, Inside, Wordmark };
enum class Case { Title, Upper, Lower };  // Title = the display name as written
enum class Band { High, Medium, Low };    // how noticeable a section's changes are
enum class Property { Colour, Letter, Orientation, Parts, Weight, Case, Spacing, Typeface, Placement, Stroke };
constexpr int kPropertyCount = 10;

enum class ShapeKind {
  Circle, Ring, Square, Diamond, Triangle, Hexagon, Star, Leaf, Drop, Crescent, Bar, Arc, Chevron, Shield, Wedge,
  Rect, Pill, Stripes, Rays, Cross, Glyph
};

constexpr int kWhite = -1;  // a shape colour: white, for knock-outs inside a darker shape

// Emblem units: 1.0 is the emblem's radius, (0, 0) its centre, y grows down.
struct Shape {
  ShapeKind kind = ShapeKind::Circle;
  double x = 0, y = 0;
  double size = 0.5;    // radius-like extent
  double width = 0.3;   // ring, bar, arc, chevron, stripe and ray thickness as a share of size
  double turn = 0;      // degrees, clockwise
  int colour = 0;       // palette index, or kWhite
  bool accent = false;  // the handedness cue that orientation changes may turn alone
  double outline = 0;   // > 0: a closed shape drawn as its outline, this thick (emblem units)
  double aspect = 1;    // rect and pill: height / width
  int count = 3;        // stripes and rays
  std::string text;     // glyph: the letters of a monogram (UTF-8)
  std::string family;   // glyph: typeface; "" follows the wordmark's
  int weight = 700;     // glyph: weight 100..900
  bool operator==(const Shape&) const = default;
};

// Mirror (x -> -x) and then a clockwise turn by quarter turns.
struct Transform {
  bool mirror = false;
  int quarterTurns = 0;
  bool operator==(const Transform&) const = default;
};

struct Change {
  Property property = Property::Colour;
  // Colour: palette entry and its new L*.
  int colourIndex = 0;
  double lightness = 0;
  // Letter: the letters at a position of the name (code points), replaced by others.
  int letterAt = 0;
  std::u32string letterFrom, letterTo;
  // Orientation: whole emblem or its accent shapes only.
  Transform turn;
  bool accentOnly = false;
  bool inPlace = false;  // the accent turned about its own centre, not the emblem's
  // Parts: a shape added, or the index of one removed (-1: none).
  std::optional<Shape> added;
  int removed = -1;
  // Weight, Case, Spacing, Typeface: the new value.
  int weight = 400;
  Case textCase = Case::Title;
  double spacing = 0;
  std::string family;
  // Placement and Stroke: the shape, and its new size, place or thickness.
  int part = -1;
  std::optional<double> size;
  std::optional<std::pair<double, double>> at;
  double thickness = 0;
};

// Everything needed to draw one sprite.
struct LogoSpec {
  Layout layout = Layout::Above;
  std::vector<Rgb> palette;
  Rgb ink;                // wordmark colour
  std::u32string name;    // the letters, before the case is applied
  Case textCase = Case::Title;
  std::string family = "Lato";
  int weight = 400;
  double spacing = 0;     // letter spacing, in em
  std::vector<Shape> shapes;  // drawing order; in the Inside layout shapes[0] holds the name
  Transform emblem;
  Transform accent;       // accent shapes, about the emblem's centre
  Transform accentLocal;  // accent shapes, each about its own centre
  double textY = 0.1;     // Inside and Wordmark layouts: the name's centre line, emblem units
};

struct Brand {
  std::string name;  // display name, UTF-8
  std::string sourceFile;
  LogoSpec genuine;
  std::vector<Change> lookalikes;  // three in a valid source
};

struct Section {
  int group = 0;
  int section = 0;
  Band band = Band::High;
  std::string file;
  std::vector<Brand> brands;
};

// Reads every *.json in the folder; sections come back ordered by group and
// section. Errors name the file and the brand.
bool LoadSections(const std::string& folder, std::vector<Section>& out, std::vector<std::string>& errors);
bool ParseSection(const std::string& json, const std::string& file, Section& out, std::vector<std::string>& errors);

LogoSpec Apply(const LogoSpec& genuine, const Change& change);
// Genuine first, then the look-alikes in source order.
std::vector<LogoSpec> Resolve(const Brand& brand);

// The properties of a logo, compared one by one: the set of properties in
// which two logos differ. A difference no property names (the layout) is
// reported as Parts, which a legal change never causes that way.
std::vector<Property> Differences(const LogoSpec& a, const LogoSpec& b);

std::u32string ShownText(const LogoSpec& design);  // the name with its case applied
std::u32string FromUtf8(const std::string& s);
std::string ToUtf8(const std::u32string& s);
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

const char* PropertyName(Property p);
const char* BandName(Band b);
const char* LayoutName(Layout l);
const char* CaseName(Case c);
std::string ShapeName(ShapeKind k);
bool IsClosed(ShapeKind k);      // has an inside that can be filled or outlined
bool IsLineShape(ShapeKind k);   // drawn as strokes whose `width` is their thickness
// The line thickness that a stroke change moves: an outline's thickness, or a
// line shape's `width`; 0 for a filled shape, which has none.
double ThicknessOf(const Shape& s);
void SetThickness(Shape& s, double value);

// What a look-alike changes, in words, for the contact sheet and for the
// game: its before and after values and a one-word direction.
struct ChangeText {
  std::string before, after, detail;
};
ChangeText DescribeValues(const Brand& brand, const Change& change);
// One short line, e.g. "letter K->Z".
std::string Describe(const Brand& brand, const Change& change);

}  // namespace logogen
