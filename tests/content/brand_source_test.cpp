// Rules over the brand source: the fresh record's section sizes, one property
// per look-alike, three different properties per brand, every fairness rule,
// and fixtures that break one rule each to show the checks catch them.
#include <gtest/gtest.h>

#include <algorithm>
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
  if (!(a.emblem == b.emblem) || !(a.accent == b.accent)) d.insert(Property::Orientation);
  if (!(a.shapes == b.shapes)) d.insert(Property::Parts);
  if (a.weight != b.weight) d.insert(Property::Weight);
  if (a.textCase != b.textCase) d.insert(Property::Case);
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
  Renderer renderer(Fonts{});
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  int names = 0, accented = 0, spaced = 0;
  for (const Section& s : sections)
    for (const Brand& b : s.brands) {
      for (const std::string& e : CheckBrand(b, s.band, renderer)) ADD_FAILURE() << e;
      ++names;
      if (b.name.find(' ') != std::string::npos) ++spaced;
      for (char32_t c : b.genuine.name) if (c > 0x7F) { ++accented; break; }
    }
  EXPECT_EQ(names, 84);
  EXPECT_GE(spaced, 3) << "a few names have a space";
  EXPECT_GE(accented, 3) << "a few names have an accent";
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
  "case": "lower", "weight": "regular",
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
  Renderer renderer(Fonts{});
  return CheckBrand(s.brands.at(0), s.band, renderer);
}

TEST(BrandSource, RulesCatchUnfairLookalikes) {
  const std::string good = R"({"letter": {"at": 0, "to": "k"}}, {"orientation": {"op": "rotate180"}}, {"case": "upper"})";
  ASSERT_EQ(ErrorsOf(good), std::vector<std::string>{});

  struct Case { const char* what; std::string lookalikes; std::string band; std::string from, to; const char* message; };
  const Case cases[] = {
      {"two changes of one property", R"({"letter": {"at": 0, "to": "k"}}, {"letter": {"at": 2, "to": "r"}}, {"case": "upper"})",
       "high", "", "", "three different properties"},
      {"a look-alike with two changes", R"({"letter": {"at": 0, "to": "k"}, "case": "upper"}, {"orientation": {"op": "rotate180"}}, {"weight": "bold"})",
       "high", "", "", "exactly one property"},
      {"only two look-alikes", R"({"letter": {"at": 0, "to": "k"}}, {"case": "upper"})", "high", "", "", "exactly three"},
      {"a hue change at the same lightness", R"({"letter": {"at": 0, "to": "k"}}, {"case": "upper"}, {"colour": {"index": 0, "lightness": 34}})",
       "high", "", "", "colour change of"},
      {"a confusable letter", R"({"letter": {"at": 4, "to": "e"}}, {"orientation": {"op": "rotate180"}}, {"case": "upper"})",
       "high", "", "", "easily confused"},
      {"vowel for consonant", R"({"letter": {"at": 0, "to": "a"}}, {"orientation": {"op": "rotate180"}}, {"case": "upper"})",
       "high", "", "", "vowel for vowel"},
      {"a letter of a double", R"({"letter": {"at": 2, "to": "r"}}, {"orientation": {"op": "rotate180"}}, {"case": "upper"})",
       "high", "", "", "doubled letter"},
      {"a case change without capitals", R"({"letter": {"at": 0, "to": "k"}}, {"orientation": {"op": "rotate180"}}, {"case": "title"})",
       "high", "", "", "ALL CAPS"},
      {"colour before a memory change", R"({"letter": {"at": 0, "to": "k"}}, {"weight": "bold"}, {"case": "upper"})",
       "high", "", "", "come before colour and weight"},
      {"a change outside the section's band", R"({"letter": {"at": 7, "to": "t"}}, {"orientation": {"op": "rotate180"}}, {"case": "upper"})",
       "high", "", "", "salience low"},
      {"a part across an edge", R"({"letter": {"at": 0, "to": "k"}}, {"parts": {"add": {"shape": "circle", "at": [0.7, 0], "size": 0.36, "colour": 1}}}, {"case": "upper"})",
       "high", "", "", "across an edge"},
      {"a part too small", R"({"letter": {"at": 0, "to": "k"}}, {"parts": {"add": {"shape": "circle", "at": [-0.8, 0.8], "size": 0.1, "colour": 0}}}, {"case": "upper"})",
       "high", "", "", "0.2 of the emblem's radius"},
      {"a rotation the emblem is symmetric under", R"({"letter": {"at": 0, "to": "k"}}, {"orientation": {"op": "mirror", "of": "emblem"}}, {"case": "upper"})",
       "medium", "\"leaf\", \"at\": [0.6, -0.6]", "\"circle\", \"at\": [0, -0.6]", "nearly symmetric"},
      {"a pale wordmark", R"({"letter": {"at": 0, "to": "k"}}, {"orientation": {"op": "rotate180"}}, {"case": "upper"})",
       "high", "#24242c", "#b0b0b0", "wordmark L*"},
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
