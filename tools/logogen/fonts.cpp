/*
 * Holds a fixed catalogue of typefaces and answers questions about it by family name. Build lists
 * the rows, Make turns each into a Family with full paths and sorted weights, and Families keeps
 * the result for the rest of the run. FindFamily searches that list, and FontFile, AreNearFamilies
 * and AreFarFamilies all go through it, so an unknown name gives an empty path or false. Only path
 * strings are handled here; no font file is opened. The last functions turn type classes and
 * weights into words, and weight words back into numbers.
 */
#include "tools/logogen/fonts.h"

#include <algorithm>
#include <map>

namespace logogen {
namespace {

// One weight as written in the table below: its value and the file name without the folder, which
// Make puts in front.
struct Weighted {
  int value;
  const char* file;
};

// The weights and near names are taken by value, so the braced lists in Build can be passed
// directly and near can be moved into the result.
Family Make(const char* name, TypeClass type, const char* folder, std::vector<Weighted> files, std::vector<std::string> near) {
  Family f;
  f.name = name;
  f.type = type;
  for (const Weighted& w : files) f.weights.push_back({w.value, std::string(folder) + "/" + w.file});
  // Family promises its weights lightest first; sorting here keeps that true whatever order a row
  // is written in.
  std::sort(f.weights.begin(), f.weights.end(), [](const FontWeight& a, const FontWeight& b) { return a.value < b.value; });
  f.near = std::move(near);
  return f;
}

// The names in a near list must match another row's name exactly, since they are compared as
// strings and a name without a row is never near anything. File names are spelled out for each
// weight because they follow no common pattern: weight 400 is "Lato-Regular.ttf" in one family and
// "Dosis-Book.otf" in another.
std::vector<Family> Build() {
  // The folder shared by all the TeX Gyre rows.
  const char* gyre = "/usr/share/texmf/fonts/opentype/public/tex-gyre";
  return {
      Make("Lato", TypeClass::Sans, "/usr/share/fonts/truetype/lato",
           {{100, "Lato-Thin.ttf"}, {300, "Lato-Light.ttf"}, {400, "Lato-Regular.ttf"}, {500, "Lato-Medium.ttf"},
            {600, "Lato-Semibold.ttf"}, {700, "Lato-Bold.ttf"}, {800, "Lato-Heavy.ttf"}, {900, "Lato-Black.ttf"}},
           {"Open Sans", "Cabin", "Karla"}),
      Make("Open Sans", TypeClass::Sans, "/usr/share/fonts/truetype/open-sans",
           {{300, "OpenSans-Light.ttf"}, {400, "OpenSans-Regular.ttf"}, {600, "OpenSans-Semibold.ttf"},
            {700, "OpenSans-Bold.ttf"}, {800, "OpenSans-ExtraBold.ttf"}},
           {"Lato", "Cantarell"}),
      Make("Roboto Slab", TypeClass::Slab, "/usr/share/fonts/opentype/roboto/slab",
           {{100, "RobotoSlab-Thin.otf"}, {300, "RobotoSlab-Light.otf"}, {400, "RobotoSlab-Regular.otf"}, {700, "RobotoSlab-Bold.otf"}},
           {"TeX Gyre Schola"}),
      Make("Comfortaa", TypeClass::Rounded, "/usr/share/fonts/truetype/comfortaa",
           {{300, "Comfortaa-Light.ttf"}, {400, "Comfortaa-Regular.ttf"}, {700, "Comfortaa-Bold.ttf"}}, {"Quicksand"}),
      Make("League Spartan", TypeClass::Geometric, "/usr/share/fonts/opentype/league-spartan",
           {{200, "LeagueSpartan-ExtraLight.otf"}, {300, "LeagueSpartan-Light.otf"}, {400, "LeagueSpartan-Regular.otf"},
            {500, "LeagueSpartan-Medium.otf"}, {600, "LeagueSpartan-SemiBold.otf"}, {700, "LeagueSpartan-Bold.otf"},
            {800, "LeagueSpartan-ExtraBold.otf"}, {900, "LeagueSpartan-Black.otf"}},
           {"TeX Gyre Adventor", "Manrope"}),
      Make("Quicksand", TypeClass::Rounded, "/usr/share/fonts/truetype/quicksand",
           {{300, "Quicksand-Light.ttf"}, {400, "Quicksand-Regular.ttf"}, {500, "Quicksand-Medium.ttf"}, {700, "Quicksand-Bold.ttf"}},
           {"Comfortaa", "Dosis", "Manrope"}),
      Make("Dosis", TypeClass::Condensed, "/usr/share/fonts/opentype/dosis",
           {{200, "Dosis-ExtraLight.otf"}, {300, "Dosis-Light.otf"}, {400, "Dosis-Book.otf"}, {500, "Dosis-Medium.otf"},
            {600, "Dosis-SemiBold.otf"}, {700, "Dosis-Bold.otf"}, {800, "Dosis-ExtraBold.otf"}},
           {"Quicksand", "Yanone Kaffeesatz"}),
      Make("Manrope", TypeClass::Geometric, "/usr/share/fonts/truetype/manrope",
           {{200, "Manrope-ExtraLight.ttf"}, {300, "Manrope-Light.ttf"}, {400, "Manrope-Regular.ttf"}, {500, "Manrope-Medium.ttf"},
            {600, "Manrope-SemiBold.ttf"}, {700, "Manrope-Bold.ttf"}, {800, "Manrope-ExtraBold.ttf"}},
           {"League Spartan", "Karla"}),
      Make("Cantarell", TypeClass::Sans, "/usr/share/fonts/opentype/cantarell",
           {{100, "Cantarell-Thin.otf"}, {300, "Cantarell-Light.otf"}, {400, "Cantarell-Regular.otf"}, {700, "Cantarell-Bold.otf"},
            {800, "Cantarell-ExtraBold.otf"}},
           {"Open Sans", "Cabin", "Liberation Sans"}),
      Make("Cabin", TypeClass::Sans, "/usr/share/fonts/opentype/cabin",
           {{400, "Cabin-Regular.otf"}, {500, "Cabin-Medium.otf"}, {600, "Cabin-SemiBold.otf"}, {700, "Cabin-Bold.otf"}},
           {"Lato", "Cantarell"}),
      Make("Karla", TypeClass::Sans, "/usr/share/fonts/truetype/karla",
           {{200, "Karla-ExtraLight.otf"}, {300, "Karla-Light.otf"}, {400, "Karla-Regular.otf"}, {500, "Karla-Medium.otf"},
            {700, "Karla-Bold.otf"}, {800, "Karla-ExtraBold.otf"}},
           {"Manrope", "Lato"}),
      Make("Yanone Kaffeesatz", TypeClass::Condensed, "/usr/share/fonts/opentype/yanone-kaffeesatz",
           {{200, "YanoneKaffeesatz-ExtraLight.otf"}, {300, "YanoneKaffeesatz-Light.otf"}, {400, "YanoneKaffeesatz-Regular.otf"},
            {500, "YanoneKaffeesatz-Medium.otf"}, {600, "YanoneKaffeesatz-SemiBold.otf"}, {700, "YanoneKaffeesatz-Bold.otf"}},
           {"Dosis"}),
      Make("Play", TypeClass::Techno, "/usr/share/fonts/truetype/play", {{400, "Play-Regular.ttf"}, {700, "Play-Bold.ttf"}}, {"Jura", "Cantarell"}),
      Make("Jura", TypeClass::Techno, "/usr/share/fonts/opentype/jura",
           {{300, "Jura-Light.otf"}, {400, "Jura-Regular.otf"}, {500, "Jura-Medium.otf"}, {600, "Jura-SemiBold.otf"}, {700, "Jura-Bold.otf"}},
           {"Play"}),
      Make("TeX Gyre Adventor", TypeClass::Geometric, gyre, {{400, "texgyreadventor-regular.otf"}, {700, "texgyreadventor-bold.otf"}}, {"League Spartan"}),
      Make("TeX Gyre Heros", TypeClass::Sans, gyre, {{400, "texgyreheros-regular.otf"}, {700, "texgyreheros-bold.otf"}}, {"Manrope", "Lato"}),
      Make("TeX Gyre Termes", TypeClass::Serif, gyre, {{400, "texgyretermes-regular.otf"}, {700, "texgyretermes-bold.otf"}},
           {"TeX Gyre Pagella"}),
      Make("TeX Gyre Pagella", TypeClass::Serif, gyre, {{400, "texgyrepagella-regular.otf"}, {700, "texgyrepagella-bold.otf"}}, {"TeX Gyre Termes"}),
      Make("TeX Gyre Schola", TypeClass::Serif, gyre, {{400, "texgyreschola-regular.otf"}, {700, "texgyreschola-bold.otf"}},
           {"Roboto Slab", "TeX Gyre Bonum"}),
      Make("TeX Gyre Bonum", TypeClass::Serif, gyre, {{400, "texgyrebonum-regular.otf"}, {700, "texgyrebonum-bold.otf"}}, {"TeX Gyre Schola"}),
      Make("Liberation Sans", TypeClass::Sans, "/usr/share/fonts/truetype/liberation",
           {{400, "LiberationSans-Regular.ttf"}, {700, "LiberationSans-Bold.ttf"}}, {"Lato", "Cantarell"}),
      Make("Liberation Serif", TypeClass::Serif, "/usr/share/fonts/truetype/liberation",
           {{400, "LiberationSerif-Regular.ttf"}, {700, "LiberationSerif-Bold.ttf"}}, {"TeX Gyre Pagella"}),
  };
}

}  // namespace

const std::vector<Family>& Families() {
  // Built on the first call and constant from then on, so references and pointers into the list
  // stay valid while the program runs normally.
  static const std::vector<Family> families = Build();
  return families;
}

// A linear search with an exact, case-sensitive match. The pointer refers to the entry inside the
// shared list, so the caller must not free it; an unknown name gives nullptr.
const Family* FindFamily(const std::string& name) {
  for (const Family& f : Families())
    if (f.name == name) return &f;
  return nullptr;
}

// Only an exact weight counts and no neighbour is substituted: Lato at 200 gives "", because its
// row goes from 100 to 300. An unknown family gives the same "", so the result alone does not tell
// the two cases apart.
std::string FontFile(const std::string& family, int weight) {
  const Family* f = FindFamily(family);
  if (!f) return "";
  for (const FontWeight& w : f->weights)
    if (w.value == weight) return w.file;
  return "";
}

bool AreNearFamilies(const std::string& a, const std::string& b) {
  const Family* fa = FindFamily(a);
  const Family* fb = FindFamily(b);
  // A family is not near itself, so swapping a typeface for the same one does not count as a near
  // change.
  if (!fa || !fb || a == b) return false;
  // Either list may name the other, so a pair needs writing only once. TeX Gyre Heros lists
  // Manrope but Manrope does not list it, and the two are near in both argument orders.
  return std::find(fa->near.begin(), fa->near.end(), b) != fa->near.end() ||
         std::find(fb->near.begin(), fb->near.end(), a) != fb->near.end();
}

bool AreFarFamilies(const std::string& a, const std::string& b) {
  const Family* fa = FindFamily(a);
  const Family* fb = FindFamily(b);
  // Not simply the opposite of near. Quicksand and Dosis differ in class but are near, so they are
  // not far; Open Sans and Karla share a class without being listed together, so they are neither.
  // A family compared with itself fails the class test.
  return fa && fb && fa->type != fb->type && !AreNearFamilies(a, b);
}

const char* TypeClassName(TypeClass c) {
  // There is no default case, so a compiler that checks enum switches can point out a class added
  // without a name.
  switch (c) {
    case TypeClass::Serif: return "serif";
    case TypeClass::Slab: return "slab";
    case TypeClass::Sans: return "sans";
    case TypeClass::Geometric: return "geometric";
    case TypeClass::Rounded: return "rounded";
    case TypeClass::Condensed: return "condensed";
    case TypeClass::Techno: return "techno";
  }
  return "?";
}

// Names only the nine exact hundreds; a value between them, such as 450, gives "?".
const char* WeightName(int value) {
  switch (value) {
    case 100: return "thin";
    case 200: return "extralight";
    case 300: return "light";
    case 400: return "regular";
    case 500: return "medium";
    case 600: return "semibold";
    case 700: return "bold";
    case 800: return "extrabold";
    case 900: return "black";
  }
  return "?";
}

int WeightValue(const std::string& name) {
  // Inverts WeightName by trying its nine values, so the words are written in one place only.
  // "bold" matches at v = 700; "Bold" and "?" match nothing and give 0, which is not a weight in
  // the table.
  for (int v = 100; v <= 900; v += 100)
    if (name == WeightName(v)) return v;
  return 0;
}

}  // namespace logogen
