// Rules over the brand source: the fresh record's section sizes, one property
// per look-alike, three different properties per brand, every fairness rule,
// and fixtures that break one rule each to show the checks catch them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tools/logogen/brand.h"
#include "tools/logogen/rules.h"

namespace logogen {
namespace {

std::vector<Section> LoadSource() {
  std::vector<Section> sections;
  std::vector<std::string> errors;
  EXPECT_TRUE(LoadSections(VEXMARK_BRAND_DIR, sections, errors));
  for (const std::string& e : errors) ADD_FAILURE() << e;
  return sections;
}

// The properties in which two logos differ, read field by field here rather
// than through the library, so a fault in either shows.
std::set<Property> ChangedProperties(const LogoSpec& a, const LogoSpec& b) {
  std::set<Property> d;
  if (!(a.palette == b.palette) || !(a.ink == b.ink)) d.insert(Property::Colour);
  std::u32string fa = a.name, fb = b.name;
  for (char32_t& c : fa) c = ToLower(c);
  for (char32_t& c : fb) c = ToLower(c);
  if (fa != fb) d.insert(Property::Letter);
  if (!(a.emblem == b.emblem) || !(a.accent == b.accent) || !(a.accentLocal == b.accentLocal)) d.insert(Property::Orientation);
  if (a.shapes.size() != b.shapes.size()) {
    d.insert(Property::Parts);
  } else {
    for (size_t i = 0; i < a.shapes.size(); ++i) {
      Shape sa = a.shapes[i], sb = b.shapes[i];
      if (sa.x != sb.x || sa.y != sb.y || sa.size != sb.size) d.insert(Property::Placement);
      if (sa.outline != sb.outline || sa.width != sb.width) d.insert(Property::Stroke);
      sa.x = sb.x, sa.y = sb.y, sa.size = sb.size, sa.outline = sb.outline, sa.width = sb.width;
      if (!(sa == sb)) d.insert(Property::Parts);
    }
  }
  if (a.weight != b.weight) d.insert(Property::Weight);
  if (a.textCase != b.textCase) d.insert(Property::Case);
  if (a.spacing != b.spacing) d.insert(Property::Spacing);
  if (a.family != b.family) d.insert(Property::Typeface);
  if (a.layout != b.layout || a.textY != b.textY) d.insert(Property::Parts);
  return d;
}

TEST(BrandSource, HoldsTheSectionsOfAFreshRecordWithBandsFromEasyToSubtle) {
  std::vector<Section> s = LoadSource();
  struct Expected { int group, section; size_t brands; Band band; };
  const Expected expected[] = {{0, 0, 16, Band::High}, {0, 1, 12, Band::Medium}, {0, 2, 16, Band::Low},
                               {1, 0, 12, Band::High}, {1, 1, 16, Band::Medium}, {1, 2, 12, Band::Low}};
  ASSERT_EQ(s.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(s[i].group, expected[i].group) << s[i].file;
    EXPECT_EQ(s[i].section, expected[i].section) << s[i].file;
    EXPECT_EQ(s[i].brands.size(), expected[i].brands) << s[i].file;
    EXPECT_EQ(s[i].band, expected[i].band) << s[i].file;
  }
}

TEST(BrandSource, EachLookalikeChangesExactlyOnePropertyAndABrandsThreeDiffer) {
  for (const Section& s : LoadSource())
    for (const Brand& b : s.brands) {
      ASSERT_EQ(b.lookalikes.size(), 3u) << b.name;
      std::vector<LogoSpec> v = Resolve(b);
      std::set<Property> used;
      for (size_t k = 0; k < 3; ++k) {
        std::set<Property> changed = ChangedProperties(v[0], v[k + 1]);
        EXPECT_EQ(changed, std::set<Property>{b.lookalikes[k].property})
            << b.name << " look-alike " << k + 1 << " (" << PropertyName(b.lookalikes[k].property) << ")";
        used.insert(b.lookalikes[k].property);
      }
      EXPECT_EQ(used.size(), 3u) << b.name;
    }
}

TEST(BrandSource, EveryBrandKeepsEveryFairnessRule) {
  std::vector<Section> sections = LoadSource();
  for (const std::string& e : CheckSections(sections)) ADD_FAILURE() << e;
  for (const std::string& e : CheckPack(sections)) ADD_FAILURE() << e;
  Renderer renderer;
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  int names = 0, accented = 0, spaced = 0;
  std::set<std::string> families, designs, layouts;
  std::set<size_t> partCounts;
  for (const Section& s : sections)
    for (const Brand& b : s.brands) {
      for (const std::string& e : CheckBrand(b, s.band, renderer)) ADD_FAILURE() << e;
      ++names;
      if (b.name.find(' ') != std::string::npos) ++spaced;
      for (char32_t c : b.genuine.name) if (c > 0x7F) { ++accented; break; }
      families.insert(b.genuine.family);
      designs.insert(DesignSignature(b.genuine));
      layouts.insert(LayoutName(b.genuine.layout));
      partCounts.insert(std::min<size_t>(b.genuine.shapes.size(), 3));
    }
  EXPECT_EQ(names, 84);
  EXPECT_GE(spaced, 3) << "a few names have a space";
  EXPECT_GE(accented, 3) << "a few names have an accent";
  EXPECT_GE(families.size(), 8u);
  EXPECT_GE(designs.size(), 40u);
  EXPECT_EQ(layouts.size(), 4u) << "above, beside, inside and the name alone";
  EXPECT_EQ(partCounts, (std::set<size_t>{0, 1, 2, 3})) << "genuine logos of none, one, two and three or more parts";
}

TEST(BrandSource, AColourChangeMovesLightnessOnlyAndKeepsTheHue) {
  Rgb teal;
  ASSERT_TRUE(ParseHex("#1f7a8c", teal));
  for (double target : {25.0, 60.0, 80.0}) {
    Rgb c = WithLightness(teal, target);
    EXPECT_NEAR(Lightness(c), target, 0.6);
    EXPECT_NEAR(HueDegrees(c), HueDegrees(teal), 3.0) << "at L* " << target;
  }
}

// One brand that keeps every rule; each case below breaks exactly one.
const char* kGoodBrand = R"({
  "name": "Pellomar", "layout": "above", "palette": ["#1e4f8a", "#e0a040"], "ink": "#24242c",
  "type": {"family": "Lato", "weight": "regular", "case": "lower"},
  "emblem": [
    {"shape": "ring", "at": [0, 0], "size": 0.82, "width": 0.34, "colour": 0},
    {"shape": "leaf", "at": [0.6, -0.6], "size": 0.36, "turn": 35, "colour": 1, "accent": true}],
  "lookalikes": [LOOKALIKES]
})";

// `from` -> `to` edits the good brand's text before the look-alikes go in.
std::vector<std::string> ErrorsOf(const std::string& lookalikes, const std::string& band = "high",
                                  const std::string& from = "", const std::string& to = "") {
  std::string brand = kGoodBrand;
  if (!from.empty()) brand.replace(brand.find(from), from.size(), to);
  brand.replace(brand.find("LOOKALIKES"), 10, lookalikes);
  std::string doc = R"({"group": 0, "section": 0, "band": ")" + band + R"(", "brands": [)" + brand + "]}";
  Section s;
  std::vector<std::string> errors;
  if (!ParseSection(doc, "fixture.json", s, errors)) return errors;
  Renderer renderer;
  return CheckBrand(s.brands.at(0), s.band, renderer);
}

bool Has(const std::vector<std::string>& errors, const std::string& what) {
  return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(what) != std::string::npos; });
}

TEST(BrandSource, RulesCatchUnfairLookalikes) {
  const std::string good = R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"typeface": "Roboto Slab"})";
  ASSERT_EQ(ErrorsOf(good), std::vector<std::string>{});
  const std::string rest = R"(, {"case": "upper"}, {"typeface": "Roboto Slab"})";

  struct Case { const char* what; std::string lookalikes; std::string band; std::string from, to; const char* message; };
  const Case cases[] = {
      {"two changes of one property", R"({"letter": {"at": 0, "to": "k"}}, {"letter": {"at": 2, "to": "r"}}, {"case": "upper"})",
       "high", "", "", "three different properties"},
      {"a look-alike with two changes", R"({"letter": {"at": 0, "to": "k"}, "case": "upper"}, {"orientation": {"op": "rotate180"}}, {"weight": "bold"})",
       "high", "", "", "exactly one property"},
      {"only two look-alikes", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"})", "high", "", "", "exactly three"},
      {"a hue change at the same lightness", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"colour": {"index": 0, "lightness": 34}})",
       "high", "", "", "lightness step"},
      {"vowel for consonant", R"({"letter": {"at": 0, "to": "a"}})" + rest, "high", "", "", "vowel for vowel"},
      {"a letter of a double", R"({"letter": {"at": 2, "to": "r"}})" + rest, "high", "", "", "doubled letter"},
      {"a case change without capitals", R"({"orientation": {"op": "rotate180"}}, {"case": "title"}, {"typeface": "Roboto Slab"})",
       "high", "", "", "ALL CAPS"},
      {"nothing memory keeps in the mixed exam's two", R"({"weight": "bold"}, {"spacing": 0.2}, {"case": "upper"})",
       "high", "", "", "look-alike 1 or 2 changes what memory keeps"},
      // After a group's first section, the two the mixed exam shows are what
      // a studied player remembers: a move and a spacing step both pass for
      // the remembered logo, and a middle section's move is a large one.
      {"nothing a studied player remembers among the mixed exam's two in a middle section",
       R"({"placement": {"part": 1, "size": 0.2}}, {"spacing": 0.06}, {"letter": {"at": 4, "from": "o", "to": "a"}})", "medium", "", "",
       "look-alike 1 or 2 changes what a player who studied the gallery remembers"},
      {"nothing a studied player remembers among the mixed exam's two in a last section",
       R"({"placement": {"part": 1, "size": 0.33}}, {"weight": "bold"}, {"letter": {"at": 4, "from": "o", "to": "a"}})", "low", "", "",
       "look-alike 1 or 2 changes what a player who studied the gallery remembers"},
      // A leaf's tilt in place turns nothing a studied player remembers.
      {"a leaf's tilt and a move as the mixed exam's two in a middle section",
       R"({"orientation": {"op": "mirror", "of": "accent in place"}}, {"placement": {"part": 1, "size": 0.2}}, {"letter": {"at": 4, "from": "o", "to": "a"}})",
       "medium", "", "", "look-alike 1 or 2 changes what a player who studied the gallery remembers"},
      // A first section's exam look-alikes of the kinds memory does not keep
      // take a step a glance remembers, or become look-alike 3.
      {"a weight step of one notch in a first section's exam two", R"({"case": "upper"}, {"weight": "semibold"}, {"typeface": "Roboto Slab"})",
       "high", "", "", "weights 200 apart pass for the remembered logo"},
      {"a spacing step under a fifth of the name in a first section's exam two", R"({"case": "upper"}, {"spacing": 0.05}, {"typeface": "Roboto Slab"})",
       "high", "", "", "memory keeps 20% or more"},
      {"a move within the part's side in a first section's exam two", R"({"placement": {"part": 1, "at": [0.45, -0.6]}}, {"case": "upper"}, {"typeface": "Roboto Slab"})",
       "high", "", "", "moved within its side passes for the remembered logo"},
      {"a line under twice as thick in a first section's exam two", R"({"case": "upper"}, {"stroke": {"part": 0, "width": 0.5}}, {"typeface": "Roboto Slab"})",
       "high", "", "", "memory keeps twice or half"},
      {"a small lightness step in a first section's exam two", R"({"case": "upper"}, {"colour": {"index": 0, "lightness": 45}}, {"typeface": "Roboto Slab"})",
       "high", "", "", "passes for the remembered logo; memory keeps 20 or more"},
      {"a change outside the section's band", good, "low", "", "", "outside the band's range"},
      {"a change too faint to see", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"colour": {"index": 1, "lightness": 62}})",
       "high", "", "", "not visible at 150 px"},
      {"a part across an edge", R"({"parts": {"add": {"shape": "circle", "at": [0.7, 0], "size": 0.36, "colour": 1}}})" + rest,
       "high", "", "", "across an edge"},
      {"a part too small", R"({"parts": {"add": {"shape": "circle", "at": [-0.8, 0.8], "size": 0.1, "colour": 0}}})" + rest,
       "high", "", "", "0.16 of the emblem's radius"},
      {"a turn the emblem is symmetric under", R"({"orientation": {"op": "mirror", "of": "emblem"}})" + rest,
       "medium", "\"leaf\", \"at\": [0.6, -0.6]", "\"circle\", \"at\": [0, -0.6]", "nearly symmetric"},
      {"a mirror that pushes the accent into the body", R"({"orientation": {"op": "mirror", "of": "accent"}})" + rest,
       "high", "\"accent\": true}]", "\"accent\": true}, {\"shape\": \"circle\", \"at\": [-0.62, -0.62], \"size\": 0.3, \"colour\": 1}]",
       "a change moves no part into another"},
      {"a move into another part", R"({"placement": {"part": 1, "at": [-0.62, -0.62]}})" + rest,
       "high", "\"accent\": true}]", "\"accent\": true}, {\"shape\": \"circle\", \"at\": [-0.62, -0.62], \"size\": 0.3, \"colour\": 1}]",
       "a change moves no part into another"},
      {"a pixel change its property does not explain", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"typeface": "Roboto Slab"})",
       "high", "\"accent\": true}]", "\"accent\": true}, {\"shape\": \"glyph\", \"text\": \"P\", \"at\": [0, 0], \"size\": 0.3, \"colour\": 1}]",
       "not explained by its one property"},
      // The first section swaps to another class of type; later ones to a near family.
      {"a near typeface in a group's first section", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"typeface": "Open Sans"})",
       "high", "", "", "another class of type than Lato (sans), never a near family"},
      {"a typeface of the same class in a group's first section", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"typeface": "Liberation Sans"})",
       "high", "", "", "another class of type than Lato (sans)"},
      {"a far typeface in a later section", good, "medium", "", "", "not a near family of Lato"},
      {"a weight the family lacks", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"weight": "semibold"})",
       "high", "\"Lato\"", "\"Play\"", "has no semibold weight"},
      {"a thicker line on a filled shape", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"stroke": {"part": 1, "width": 0.1}})",
       "high", "", "", "no line to thicken"},
      {"a pale wordmark", good, "high", "#24242c", "#b0b0b0", "wordmark L*"},
      // Spacing is judged by how far the name runs wider: 0.01 em moves the
      // ends of "pellomar" under 2 px, though its figure (about 24) sits in
      // the last band; 0.1 em is seen at a glance.
      // Families drawn to each other's widths differ only under a pixel.
      {"a metric twin as the near typeface", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"typeface": "Liberation Sans"})",
       "medium", "\"Lato\"", "\"TeX Gyre Heros\"", "Liberation Sans is a metric twin of TeX Gyre Heros"},
      {"a spacing step too small for a careful look", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"spacing": 0.01})",
       "low", "", "", "spacing step is 4.5 to 7 px"},
      {"a spacing step a glance finds in the middle section", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"spacing": 0.1})",
       "medium", "", "", "spacing step is 7 to 14 px"},
      // A part is judged by how far it moves or grows: the leaf a hundredth
      // smaller shifts its outline under a pixel, though its figure sits
      // near the last band's floor.
      // Regular to medium thickens the strokes of "pellomar" by about a third
      // of a pixel: its figure passes the last band's floor, but no look
      // finds a bolder name.
      {"a weight step too thin for a careful look", R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"weight": "medium"})",
       "low", "", "", "a careful look needs 0.4"},
      {"a placement step too small for a careful look", R"({"placement": {"part": 1, "size": 0.35}})" + rest,
       "low", "", "", "placement step is 3 to 5 px"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors = ErrorsOf(c.lookalikes, c.band, c.from, c.to);
    bool found = false;
    for (const std::string& e : errors) found = found || e.find(c.message) != std::string::npos;
    std::string all;
    for (const std::string& e : errors) all += "\n  " + e;
    EXPECT_TRUE(found) << c.what << ": expected \"" << c.message << "\" among:" << all;
  }
}

TEST(BrandSource, AFirstSectionsExamLookalikeMayChangeWhatMemoryDoesNotKeepByAStepItKeeps) {
  // Regular to bold, a part carried to another side or a fifth smaller, a
  // line twice as thick: none passes for the remembered logo.
  for (const char* step : {R"({"weight": "bold"})", R"({"placement": {"part": 1, "at": [-0.6, -0.6]}})", R"({"placement": {"part": 1, "size": 0.28}})",
                           R"({"stroke": {"part": 0, "width": 0.17}})"})
    EXPECT_FALSE(Has(ErrorsOf(std::string(R"({"case": "upper"}, )") + step + R"(, {"typeface": "Roboto Slab"})"), "for the remembered logo"))
        << step;
  // A small step is refused among the exam's two and allowed as look-alike 3.
  EXPECT_TRUE(Has(ErrorsOf(R"({"case": "upper"}, {"weight": "semibold"}, {"typeface": "Roboto Slab"})"), "for the remembered logo"));
  EXPECT_FALSE(Has(ErrorsOf(R"({"case": "upper"}, {"typeface": "Roboto Slab"}, {"weight": "semibold"})"), "for the remembered logo"));
}

TEST(BrandSource, MemoryKeepsAPointedPartTurnedAndAPlainPartButNotATiltOrACount) {
  auto shape = [](ShapeKind k, double x, double size, bool accent = false) {
    Shape s;
    s.kind = k, s.x = x, s.y = -0.5, s.size = size, s.accent = accent;
    return s;
  };
  LogoSpec leafy, pointed, dots;
  leafy.shapes = {shape(ShapeKind::Ring, 0, 0.8), shape(ShapeKind::Leaf, 0.6, 0.34, true)};
  pointed.shapes = {shape(ShapeKind::Ring, 0, 0.8), shape(ShapeKind::Triangle, 0.6, 0.34, true)};
  // Three dots of one size beside a big ring of the same kind.
  dots.shapes = {shape(ShapeKind::Circle, 0, 0.8), shape(ShapeKind::Circle, -0.6, 0.2), shape(ShapeKind::Circle, 0, 0.2),
                 shape(ShapeKind::Circle, 0.6, 0.2)};
  Change inPlace, aboutCentre, emblem, add, addStar, remove, removeBig, spacing;
  inPlace.property = aboutCentre.property = emblem.property = Property::Orientation;
  inPlace.turn.mirror = aboutCentre.turn.mirror = emblem.turn.mirror = true;
  inPlace.accentOnly = inPlace.inPlace = aboutCentre.accentOnly = true;
  add.property = addStar.property = remove.property = removeBig.property = Property::Parts;
  add.added = shape(ShapeKind::Circle, 0.6, 0.18);
  addStar.added = shape(ShapeKind::Star, 0.6, 0.18);
  remove.removed = 2;
  removeBig.removed = 0;
  spacing.property = Property::Spacing;
  struct Row { const char* what; const LogoSpec& genuine; const Change& change; bool kept; };
  const Row rows[] = {
      {"a leaf tilted in place", leafy, inPlace, false},
      {"a triangle turned in place", pointed, inPlace, true},
      {"a leaf carried to the other side", leafy, aboutCentre, true},
      {"the emblem mirrored", leafy, emblem, true},
      {"a fourth dot among three", dots, add, false},
      {"a dot added beside a ring and a leaf", leafy, add, true},
      {"a star added among dots", dots, addStar, true},
      {"one of three dots removed", dots, remove, false},
      {"the big circle removed", dots, removeBig, true},
      {"a spacing step", leafy, spacing, false},
  };
  for (const Row& r : rows) EXPECT_EQ(KeptByMemory(r.genuine, r.change), r.kept) << r.what;
}

TEST(BrandSource, ALastSectionsExamLookalikeMayAddOrTurnAPartUpToTheMiddleBand) {
  // No part of the smallest size allowed is added, removed or turned within
  // the last band, so the two the mixed exam shows go up to the middle band's
  // top; the third keeps to the last band, and a glance's worth stays out.
  const std::string dot = R"({"parts": {"add": {"shape": "circle", "at": [-0.78, 0.78], "size": 0.2, "colour": 1}}})";  // about 74
  const std::string letter = R"({"letter": {"at": 4, "from": "o", "to": "a"}})", weight = R"({"weight": "bold"})";
  auto salienceErrors = [](const std::vector<std::string>& errors) {
    std::vector<std::string> found;
    for (const std::string& e : errors)
      if (e.find("outside the band's range") != std::string::npos) found.push_back(e);
    return found;
  };
  EXPECT_EQ(salienceErrors(ErrorsOf(dot + ", " + letter + ", " + weight, "low")), std::vector<std::string>{});
  EXPECT_TRUE(Has(salienceErrors(ErrorsOf(letter + ", " + weight + ", " + dot, "low")), "look-alike 3 (parts)"));
  EXPECT_TRUE(Has(salienceErrors(ErrorsOf(R"({"parts": {"remove": 1}}, )" + letter + ", " + weight, "low")), "low: 18 to 110"))
      << "the leaf removed (about 151) is seen at a glance";
}

TEST(BrandSource, ASpacingLookalikeIsJudgedByItsStepNotByTheSalienceFigure) {
  // 0.03 em widens "pellomar" by about 5.5 px, findable side by side; the
  // figure counts the moved letters all at once (near 190, a glance's worth).
  for (const std::string& e : ErrorsOf(R"({"orientation": {"op": "rotate180"}}, {"case": "upper"}, {"spacing": 0.03})", "low"))
    EXPECT_EQ(e.find("look-alike 3"), std::string::npos) << e;
}

// A small pack of brands made from the good one: names and emblems varied
// by the caller, look-alikes of the kinds given, all in one group.
std::vector<Section> SmallPack(const std::vector<std::vector<std::string>>& kinds, bool sameDesign = false, const std::string& band = "high") {
  const std::map<std::string, std::string> change = {
      {"letter", R"({"letter": {"at": 0, "to": "k"}})"}, {"orientation", R"({"orientation": {"op": "rotate180"}})"},
      {"parts", R"({"parts": {"remove": 1}})"}, {"case", R"({"case": "upper"})"}, {"placement", R"({"placement": {"part": 1, "size": 0.3}})"},
      {"colour", R"({"colour": {"index": 0, "lightness": 60}})"}, {"weight", R"({"weight": "bold"})"}, {"spacing", R"({"spacing": 0.1})"},
      {"typeface", R"({"typeface": "Open Sans"})"}, {"stroke", R"({"stroke": {"part": 0, "width": 0.2}})"}};
  const char* shapes[] = {"ring", "circle", "square", "hexagon", "star", "shield", "diamond", "triangle", "drop", "crescent"};
  std::string brands;
  for (size_t i = 0; i < kinds.size(); ++i) {
    std::string b = kGoodBrand;
    b.replace(b.find("Pellomar"), 8, "Pellomar" + std::string(1, static_cast<char>('a' + i)));
    if (!sameDesign) b.replace(b.find("\"leaf\""), 6, std::string("\"") + shapes[i % 10] + "\"");
    std::string l;
    for (const std::string& k : kinds[i]) l += (l.empty() ? "" : ", ") + change.at(k);
    b.replace(b.find("LOOKALIKES"), 10, l);
    brands += (i ? ", " : "") + b;
  }
  Section s;
  std::vector<std::string> errors;
  EXPECT_TRUE(ParseSection(R"({"group": 0, "section": 0, "band": ")" + band + R"(", "brands": [)" + brands + "]}", "pack.json", s, errors));
  return {s};
}

TEST(BrandSource, PackRulesCatchAnUnbalancedOrUniformPack) {
  // Ten brands, each kind three times: balanced, memory kinds the majority.
  const std::vector<std::string> all = {"letter", "orientation", "parts", "case", "placement", "colour", "weight", "spacing", "typeface", "stroke"};
  std::vector<std::vector<std::string>> balanced;
  for (size_t i = 0; i < 10; ++i) balanced.push_back({all[i], all[(i + 1) % 10], all[(i + 3) % 10]});
  const std::vector<std::string> fine = CheckPack(SmallPack(balanced));
  EXPECT_FALSE(Has(fine, "changes are")) << "every kind 10 %";
  EXPECT_FALSE(Has(fine, "the same emblem design"));
  // Small packs have too few families and designs: those rules speak.
  EXPECT_TRUE(Has(fine, "typeface families; at least 8"));
  EXPECT_TRUE(Has(fine, "distinct emblem designs; at least 40"));

  std::vector<std::vector<std::string>> lettersEverywhere(10, {"letter", "orientation", "case"});
  EXPECT_TRUE(Has(CheckPack(SmallPack(lettersEverywhere)), "letter changes are 33.3% of the look-alikes"));
  EXPECT_TRUE(Has(CheckPack(SmallPack(balanced, true)), "the same emblem design and layout as Pellomara"));
  std::vector<std::vector<std::string>> appearance(10, {"colour", "weight", "spacing"});
  EXPECT_TRUE(Has(CheckPack(SmallPack(appearance)), "changes that memory keeps are 0 of 30"));
  // After a group's first section, a spacing step shown by the mixed exam
  // passes for the remembered logo: one brand in ten showing one is fine
  // (one in twenty of the shown look-alikes), three are too many.
  std::vector<std::vector<std::string>> later(10, {"letter", "orientation", "colour"});
  EXPECT_FALSE(Has(CheckPack(SmallPack(later, false, "medium")), "does not remember"));
  later[0] = {"letter", "spacing", "colour"};
  EXPECT_FALSE(Has(CheckPack(SmallPack(later, false, "medium")), "does not remember"));
  later[1] = later[2] = later[0];
  EXPECT_TRUE(Has(CheckPack(SmallPack(later, false, "medium")), "group 0: 3 of the 20 look-alikes the mixed exam shows"));
  EXPECT_FALSE(Has(CheckPack(SmallPack(later, false, "high")), "does not remember")) << "a first section's changes are seen at a glance";
  // A move counts as well in a middle section, whatever its size.
  std::vector<std::vector<std::string>> moves(10, {"letter", "orientation", "colour"});
  moves[0] = moves[1] = moves[2] = {"letter", "placement", "colour"};
  EXPECT_TRUE(Has(CheckPack(SmallPack(moves, false, "medium")), "group 0: 3 of the 20 look-alikes the mixed exam shows"));
  // Two in sixteen (one in eight) are more than the pack's share allows.
  std::vector<std::vector<std::string>> eight(8, {"letter", "orientation", "colour"});
  eight[0] = eight[1] = {"letter", "spacing", "colour"};
  EXPECT_TRUE(Has(CheckPack(SmallPack(eight, false, "medium")), "group 0: 2 of the 16 look-alikes the mixed exam shows"));
  eight[1] = eight[2];
  EXPECT_FALSE(Has(CheckPack(SmallPack(eight, false, "medium")), "does not remember"));
  // Every genuine logo has two parts, and the exam's look-alikes lose one:
  // a single part gives a fake away without any memory.
  std::vector<std::vector<std::string>> removals(10, {"parts", "letter", "case"});
  EXPECT_TRUE(Has(CheckPack(SmallPack(removals)), "a structural tell: parts 1"));
  // The exam shows "kellomara" among brands named "pellomar...": no genuine
  // name of the group holds a k.
  EXPECT_TRUE(Has(CheckPack(SmallPack(balanced)), "Pellomara: look-alike 1 shows the letter k, which no genuine name of group 0 holds"));
}

TEST(BrandSource, NamesMustBeUniqueAndSafeAsFileNames) {
  Section s;
  s.file = "fixture.json";
  for (const char* n : {"Dorvel", "dorvel", "Ka/Lu", " Trim"}) {
    Brand b;
    b.name = n;
    b.genuine.name = FromUtf8(n);
    s.brands.push_back(b);
  }
  std::vector<std::string> errors = CheckSections({s});
  auto has = [&](const std::string& what) {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(has("dorvel: the display name is used twice"));
  EXPECT_TRUE(has("Ka/Lu: the name holds a character that a file name cannot"));
  EXPECT_TRUE(has("neither starts nor ends with a space"));
}

}  // namespace
}  // namespace logogen
