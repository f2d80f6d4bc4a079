#pragma once
// The brand source: one JSON file per section, each brand with its emblem,
// palette, wordmark and the three look-alikes as single changes of the genuine
// logo. A Brand resolves into four LogoSpecs (genuine first) that the renderer
// draws; the six properties of a LogoSpec partition what a look-alike may change.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tools/logogen/colour.h"

namespace logogen {

enum class Layout { Above, Inside };  // emblem above the name, or name inside the emblem
enum class Case { Title, Upper, Lower };  // Title = the display name as written
enum class Weight { Regular, Bold };
enum class Band { High, Medium, Low };  // how noticeable a change is
enum class Property { Colour, Letter, Orientation, Parts, Weight, Case };
constexpr int kPropertyCount = 6;

enum class ShapeKind {
  Circle, Ring, Square, Diamond, Triangle, Hexagon, Star, Leaf, Drop, Crescent, Bar, Arc, Chevron, Shield, Wedge
};

// Emblem units: 1.0 is the emblem's radius, (0, 0) its centre, y grows down.
struct Shape {
  ShapeKind kind = ShapeKind::Circle;
  double x = 0, y = 0;
  double size = 0.5;    // radius-like extent
  double width = 0.3;   // ring, bar, arc and chevron thickness as a share of size
  double turn = 0;      // degrees, clockwise
  int colour = 0;       // palette index
  bool accent = false;  // the handedness cue that orientation changes may turn alone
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
  // Letter: position in the name (code points) and the new letter.
  int letterAt = 0;
  char32_t letterTo = 0;
  // Orientation: whole emblem or its accent shapes only.
  Transform turn;
  bool accentOnly = false;
  // Parts: a shape added, or the index of one removed (-1: none).
  std::optional<Shape> added;
  int removed = -1;
  // Weight and Case: the new value.
  Weight weight = Weight::Regular;
  Case textCase = Case::Title;
};

// Everything needed to draw one sprite.
struct LogoSpec {
  Layout layout = Layout::Above;
  std::vector<Rgb> palette;
  Rgb ink;  // wordmark colour
  std::u32string name;  // the letters, before the case is applied
  Case textCase = Case::Title;
  Weight weight = Weight::Regular;
  std::vector<Shape> shapes;  // drawing order; in the Inside layout shapes[0] holds the name
  Transform emblem;
  Transform accent;
  double textY = 0.1;  // Inside layout: the name's centre line, emblem units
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

// The six properties of a logo, compared one by one: the set of properties in
// which two logos differ.
std::vector<Property> Differences(const LogoSpec& a, const LogoSpec& b);

std::u32string ShownText(const LogoSpec& design);  // the name with its case applied
std::u32string FromUtf8(const std::string& s);
std::string ToUtf8(const std::u32string& s);
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

const char* PropertyName(Property p);
const char* BandName(Band b);
// A short description for the contact sheet, e.g. "letter T->M (1)".
std::string Describe(const Brand& brand, const Change& change);

}  // namespace logogen
