/*
 * Turns JSON brand files into sections of brands, each a genuine logo design plus look-alikes that
 * change one property of it. LoadSections reads a folder and hands each file to ParseSection,
 * whose Reader checks every value and gathers errors instead of stopping at the first. A
 * look-alike is kept as a Change against the genuine design; Apply makes the altered design from
 * it, and Differences goes the other way and names what separates two designs. DescribeValues and
 * Describe put a change into words. Indexes in a Change refer to the genuine palette, name and
 * shapes, so those must be read before any look-alike.
 */
#include "tools/logogen/brand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/logogen/fonts.h"

namespace logogen {
namespace {

using nlohmann::json;

// Read in both directions: ReadShape looks up a kind by its name, and ShapeName searches for the
// name of a kind. Keep one name per kind, or ShapeName returns whichever sorts first.
const std::map<std::string, ShapeKind> kShapeNames = {
    {"circle", ShapeKind::Circle},     {"ring", ShapeKind::Ring},         {"square", ShapeKind::Square},
    {"diamond", ShapeKind::Diamond},   {"triangle", ShapeKind::Triangle}, {"hexagon", ShapeKind::Hexagon},
    {"star", ShapeKind::Star},         {"leaf", ShapeKind::Leaf},         {"drop", ShapeKind::Drop},
    {"crescent", ShapeKind::Crescent}, {"bar", ShapeKind::Bar},           {"arc", ShapeKind::Arc},
    {"chevron", ShapeKind::Chevron},   {"shield", ShapeKind::Shield},     {"wedge", ShapeKind::Wedge},
    {"rect", ShapeKind::Rect},         {"pill", ShapeKind::Pill},         {"stripes", ShapeKind::Stripes},
    {"rays", ShapeKind::Rays},         {"cross", ShapeKind::Cross},       {"glyph", ShapeKind::Glyph},
};

// Collects errors with the place they were found, so one bad brand does not
// hide the others.
struct Reader {
  // Refers to the caller's list, so messages from several files pile up in one place and the
  // Reader must not outlive that list.
  std::vector<std::string>& errors;
  // Put in front of each message; ParseSection changes it from the file to the brand once the
  // brand's name is known.
  std::string where;
  // Goes false at the first failure and is never set back, so it speaks for the whole file.
  bool ok = true;

  void Fail(const std::string& what) {
    errors.push_back(where + ": " + what);
    ok = false;
  }

  Rgb Colour(const json& j, const char* key) {
    Rgb c;
    // The key is tested first because operator[] on a const json must not be given a missing key.
    // Unlike Number and Text, an absent colour is an error here.
    if (!j.contains(key) || !j[key].is_string() || !ParseHex(j[key].get<std::string>(), c))
      Fail(std::string("'") + key + "' must be a colour \"#rrggbb\"");
    return c;
  }

  // An absent key quietly gives the fallback, while a value of the wrong type is reported and then
  // gives it too. Callers use this by passing an impossible fallback such as -1 for a required
  // index, so that their own range check reports the absence.
  double Number(const json& j, const char* key, double fallback) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    if (!j[key].is_number()) {
      Fail(std::string("'") + key + "' must be a number");
      return fallback;
    }
    return j[key].get<double>();
  }

  std::string Text(const json& j, const char* key, const std::string& fallback) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    if (!j[key].is_string()) {
      Fail(std::string("'") + key + "' must be a string");
      return fallback;
    }
    return j[key].get<std::string>();
  }

  bool Point(const json& j, std::pair<double, double>& p) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
      Fail("'at' must be [x, y]");
      return false;
    }
    p = {j[0].get<double>(), j[1].get<double>()};
    return true;
  }

  // WeightValue gives 0 for a name it doesn't know. The error is recorded and 400 stands in, so
  // reading can go on.
  int Weight(const std::string& v) {
    int w = WeightValue(v);
    if (!w) Fail("unknown weight '" + v + "' (thin, extralight, light, regular, medium, semibold, bold, extrabold, black)");
    return w ? w : 400;
  }

  // Reads one shape, letting absent numbers keep the defaults of Shape. A faulty shape is still
  // returned, and ParseSection still adds it to the emblem, so the shapes after it keep their
  // indexes and look-alikes that point at them raise no false errors.
  Shape ReadShape(const json& j, int paletteSize) {
    Shape s;
    if (!j.is_object()) {
      Fail("a shape must be an object");
      return s;
    }
    std::string kind = Text(j, "shape", "");
    auto it = kShapeNames.find(kind);
    if (it == kShapeNames.end()) Fail("unknown shape '" + kind + "'");
    else s.kind = it->second;
    if (j.contains("at")) {
      std::pair<double, double> p;
      if (Point(j["at"], p)) std::tie(s.x, s.y) = p;
    }
    s.size = Number(j, "size", s.size);
    s.width = Number(j, "width", s.width);
    s.turn = Number(j, "turn", s.turn);
    s.outline = Number(j, "outline", s.outline);
    s.aspect = Number(j, "aspect", s.aspect);
    // The cast drops any fraction, so 3.7 becomes 3.
    s.count = static_cast<int>(Number(j, "count", s.count));
    // A colour is either the word "white" or an index into the palette. Any other string goes to
    // Number, which reports it and gives 0.
    if (j.contains("colour") && j["colour"].is_string() && j["colour"] == "white") s.colour = kWhite;
    else s.colour = static_cast<int>(Number(j, "colour", 0));
    s.accent = j.value("accent", false);
    s.text = Text(j, "text", "");
    s.family = Text(j, "family", "");
    s.weight = Weight(Text(j, "weight", "bold"));
    // kWhite is a marker and not an index, so it is exempt from the range check.
    if (s.colour != kWhite && (s.colour < 0 || s.colour >= paletteSize))
      Fail("shape colour " + std::to_string(s.colour) + " is not in the palette");
    if (s.size <= 0 || s.size > 1.2) Fail("shape size must be in (0, 1.2]");
    if (s.outline < 0 || s.outline > 0.4) Fail("an outline is 0 to 0.4 thick");
    // ThicknessOf takes a positive outline before the width, so an outline on a line-drawn kind
    // would hide its real line width.
    if (s.outline > 0 && !IsClosed(s.kind)) Fail("only a closed shape is drawn as an outline");
    if (s.aspect <= 0.05 || s.aspect > 4) Fail("aspect must be in (0.05, 4]");
    if ((s.kind == ShapeKind::Stripes || s.kind == ShapeKind::Rays) && (s.count < 2 || s.count > 16)) Fail("count must be 2 to 16");
    if (s.kind == ShapeKind::Glyph) {
      if (s.text.empty()) Fail("a glyph needs its letters in 'text'");
      // The family may be left empty; only a name that is given has to be known.
      if (!s.family.empty() && !FindFamily(s.family)) Fail("unknown typeface '" + s.family + "'");
    }
    return s;
  }

  Case ReadCase(const std::string& v) {
    if (v == "title") return Case::Title;
    if (v == "upper") return Case::Upper;
    if (v == "lower") return Case::Lower;
    Fail("case must be title, upper or lower, not '" + v + "'");
    return Case::Title;
  }

  // Gives -1 after reporting a bad or absent index. Apply treats -1 as no shape and leaves the
  // design as it was.
  int ShapeIndex(const json& v, const char* key, const LogoSpec& genuine) {
    int i = static_cast<int>(Number(v, key, -1));
    if (i < 0 || i >= static_cast<int>(genuine.shapes.size())) {
      Fail(std::string("'") + key + "' names no shape of the emblem");
      return -1;
    }
    return i;
  }

  // Reads an object with a single key, which names the property, and a value whose form depends on
  // that key. After an error the change may be only partly filled, so it means something only
  // while ok holds.
  Change ReadChange(const json& j, const LogoSpec& genuine) {
    Change c;
    if (!j.is_object() || j.size() != 1) {
      Fail("a look-alike names exactly one property to change");
      return c;
    }
    const std::string key = j.begin().key();
    const json& v = j.begin().value();
    if (key == "colour") {
      c.property = Property::Colour;
      c.colourIndex = static_cast<int>(Number(v, "index", -1));
      c.lightness = Number(v, "lightness", -1);
      if (c.colourIndex < 0 || c.colourIndex >= static_cast<int>(genuine.palette.size())) Fail("colour change of a colour not in the palette");
    } else if (key == "letter") {
      c.property = Property::Letter;
      c.letterAt = static_cast<int>(Number(v, "at", -1));
      // Decoded to code points, as the name is, so positions and lengths count characters and not
      // bytes.
      c.letterTo = FromUtf8(Text(v, "to", ""));
      const int n = static_cast<int>(genuine.name.size());
      if (c.letterAt < 0 || c.letterAt >= n) {
        Fail("letter position outside the name");
        // Leaves before the substr calls below, which throw when the start lies past the end of
        // the name.
        return c;
      }
      std::u32string from = FromUtf8(Text(v, "from", ""));
      // Without 'from' a single letter is replaced. Giving it allows a longer run: in "Corner", at
      // 2, from "rn" to "m" makes "Comer".
      if (from.empty()) from = genuine.name.substr(static_cast<size_t>(c.letterAt), 1);
      // substr stops at the end of the name, so a 'from' that runs past it yields a shorter text
      // and fails the comparison below.
      std::u32string there = genuine.name.substr(static_cast<size_t>(c.letterAt), from.size());
      auto folded = [](std::u32string s) {
        for (char32_t& ch : s) ch = ToLower(ch);
        return s;
      };
      if (folded(there) != folded(from)) Fail("'from' is not what the name holds at 'at'");
      // Keeps the name's own spelling, not the one typed in 'from', which may differ in case.
      c.letterFrom = there;
      if (c.letterTo.empty() || c.letterTo.size() > 2) Fail("letter change needs one or two letters in 'to'");
      // Written in either case in the source; stored in the case of the letters it replaces.
      const bool upper = !there.empty() && ToUpper(there[0]) == there[0];
      // Only the first new letter can be a capital: "qu" put in place of "O" is stored as "Qu". A
      // digit also counts as upper case here, because ToUpper leaves it unchanged.
      for (size_t k = 0; k < c.letterTo.size(); ++k) c.letterTo[k] = upper && k == 0 ? ToUpper(c.letterTo[k]) : ToLower(c.letterTo[k]);
    } else if (key == "orientation") {
      c.property = Property::Orientation;
      std::string op = Text(v, "op", "");
      const std::string of = Text(v, "of", "emblem");
      // "accent in place" sets both flags, so code that tells the cases apart must test inPlace
      // before accentOnly.
      c.accentOnly = of == "accent" || of == "accent in place";
      c.inPlace = of == "accent in place";
      if (of != "emblem" && !c.accentOnly) Fail("orientation 'of' is emblem, accent or accent in place");
      // The turn is a mirror flag and a number of quarter turns, so 270 degrees is 3.
      if (op == "mirror") c.turn = {true, 0};
      else if (op == "rotate90") c.turn = {false, 1};
      else if (op == "rotate180") c.turn = {false, 2};
      else if (op == "rotate270") c.turn = {false, 3};
      else Fail("orientation op must be mirror, rotate90, rotate180 or rotate270");
    } else if (key == "parts") {
      c.property = Property::Parts;
      // The new shape passes the same checks as one in the emblem, against the genuine palette. If
      // both keys are present, 'add' wins.
      if (v.contains("add")) c.added = ReadShape(v["add"], static_cast<int>(genuine.palette.size()));
      else if (v.contains("remove")) c.removed = ShapeIndex(v, "remove", genuine);
      else Fail("parts change needs 'add' or 'remove'");
    } else if (key == "weight") {
      c.property = Property::Weight;
      c.weight = Weight(v.is_string() ? v.get<std::string>() : "");
    } else if (key == "case") {
      c.property = Property::Case;
      c.textCase = ReadCase(v.is_string() ? v.get<std::string>() : "");
    } else if (key == "spacing") {
      c.property = Property::Spacing;
      if (!v.is_number()) Fail("a spacing change gives the new spacing in em");
      else c.spacing = v.get<double>();
    } else if (key == "typeface") {
      c.property = Property::Typeface;
      c.family = v.is_string() ? v.get<std::string>() : "";
      if (!FindFamily(c.family)) Fail("unknown typeface '" + c.family + "'");
    } else if (key == "placement") {
      c.property = Property::Placement;
      c.part = ShapeIndex(v, "part", genuine);
      if (v.contains("size")) c.size = Number(v, "size", 0);
      if (v.contains("at")) {
        std::pair<double, double> p;
        if (Point(v["at"], p)) c.at = p;
      }
      // The two sides are equal when both values are given and also when neither is, so this one
      // test turns away both cases. An unreadable 'at' stays unset and can therefore bring a
      // second message.
      if (c.size.has_value() == c.at.has_value()) Fail("a placement change gives either a new 'size' or a new place 'at'");
    } else if (key == "stroke") {
      c.property = Property::Stroke;
      c.part = ShapeIndex(v, "part", genuine);
      // An absent width becomes 0 and is caught by the next check.
      c.thickness = Number(v, "width", 0);
      if (c.thickness <= 0) Fail("a stroke change gives the new line 'width'");
    } else {
      Fail("unknown property '" + key + "'");
    }
    return c;
  }
};

}  // namespace

// Fills one section from the text of one file. Text that is not JSON, or has no list of brands,
// ends the work at once; later errors are collected and reading goes on. The result is false if
// anything failed, and out may then hold incomplete brands.
bool ParseSection(const std::string& text, const std::string& file, Section& out, std::vector<std::string>& errors) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    errors.push_back(file + ": not valid JSON: " + e.what());
    return false;
  }
  Reader r{errors, file};
  if (!doc.is_object() || !doc.contains("brands") || !doc["brands"].is_array()) {
    r.Fail("needs an object with 'group', 'section', 'band' and 'brands'");
    return false;
  }
  out.file = file;
  // The fallback of -1 lets the check for negative numbers below catch an absent group or section
  // as well.
  out.group = static_cast<int>(r.Number(doc, "group", -1));
  out.section = static_cast<int>(r.Number(doc, "section", -1));
  std::string band = r.Text(doc, "band", "");
  if (band == "high") out.band = Band::High;
  else if (band == "medium") out.band = Band::Medium;
  else if (band == "low") out.band = Band::Low;
  else r.Fail("band must be high, medium or low");
  if (out.group < 0 || out.section < 0) r.Fail("group and section must be numbers from 0");

  for (const json& b : doc["brands"]) {
    Brand brand;
    brand.sourceFile = file;
    if (!b.is_object()) {
      r.Fail("a brand must be an object");
      continue;
    }
    brand.name = r.Text(b, "name", "");
    // From here on, messages name the brand as well as the file.
    r.where = file + ": " + (brand.name.empty() ? std::string("(unnamed brand)") : brand.name);
    if (brand.name.empty()) r.Fail("brand without a name");
    LogoSpec& g = brand.genuine;
    // Letter changes index this decoded name, so an accented letter counts as one position.
    g.name = FromUtf8(brand.name);
    std::string layout = r.Text(b, "layout", "above");
    if (layout == "above") g.layout = Layout::Above;
    else if (layout == "beside") g.layout = Layout::Beside;
    else if (layout == "inside") g.layout = Layout::Inside;
    else if (layout == "wordmark") g.layout = Layout::Wordmark;
    else r.Fail("layout must be above, beside, inside or wordmark");
    // The palette comes before the emblem because ReadShape needs its size to check colour
    // indexes.
    if (!b.contains("palette") || !b["palette"].is_array() || b["palette"].empty()) r.Fail("needs a palette");
    else
      for (const json& p : b["palette"]) {
        Rgb c;
        if (!p.is_string() || !ParseHex(p.get<std::string>(), c)) r.Fail("palette entries are \"#rrggbb\"");
        // An unreadable entry is added too, so the colours after it keep their indexes.
        g.palette.push_back(c);
      }
    g.ink = r.Colour(b, "ink");
    // A missing 'type' becomes an empty object, which lets the reads below take their fallbacks.
    const json type = b.contains("type") ? b["type"] : json::object();
    if (!type.is_object()) r.Fail("'type' must be an object");
    g.family = r.Text(type, "family", "");
    if (!FindFamily(g.family)) r.Fail("unknown typeface '" + g.family + "'");
    g.weight = r.Weight(r.Text(type, "weight", "regular"));
    g.textCase = r.ReadCase(r.Text(type, "case", "title"));
    g.spacing = r.Number(type, "spacing", 0);
    // The text of a wordmark defaults to height 0; the other layouts keep the default of LogoSpec.
    g.textY = r.Number(b, "textY", g.layout == Layout::Wordmark ? 0 : g.textY);
    if (b.contains("emblem")) {
      if (!b["emblem"].is_array()) r.Fail("'emblem' is a list of shapes");
      else
        for (const json& s : b["emblem"]) g.shapes.push_back(r.ReadShape(s, static_cast<int>(g.palette.size())));
    }
    if (g.shapes.empty() && g.layout != Layout::Wordmark) r.Fail("needs an emblem of shapes (only a wordmark stands alone)");
    // Look-alikes come last, since ReadChange checks them against the finished name, palette and
    // shapes.
    if (!b.contains("lookalikes") || !b["lookalikes"].is_array()) r.Fail("needs 'lookalikes'");
    else
      for (const json& l : b["lookalikes"]) brand.lookalikes.push_back(r.ReadChange(l, g));
    out.brands.push_back(std::move(brand));
  }
  return r.ok;
}

// Reads every .json file directly in the folder and leaves the sections ordered by group, then by
// section. Sections with errors are added too, so the caller must look at the result before using
// them.
bool LoadSections(const std::string& folder, std::vector<Section>& out, std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // If the folder can't be opened, the loop above has nothing to visit and the reason is left in
  // ec.
  if (ec) {
    errors.push_back(folder + ": cannot read the brand folder: " + ec.message());
    return false;
  }
  if (files.empty()) {
    errors.push_back(folder + ": no brand files (*.json)");
    return false;
  }
  // Directory order is unspecified; sorting by path keeps the order of the messages the same from
  // run to run.
  std::sort(files.begin(), files.end());
  bool ok = true;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Section s;
    // ParseSection stands on the left of && so that it still runs after an earlier file has
    // failed, and one run reports the errors of all files.
    ok = ParseSection(ss.str(), f.filename().string(), s, errors) && ok;
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const Section& a, const Section& b) {
    return a.group != b.group ? a.group < b.group : a.section < b.section;
  });
  // After the sort, equal group and section pairs are neighbours, so comparing each with the one
  // before it finds every repeat.
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i].group == out[i - 1].group && out[i].section == out[i - 1].section) {
      errors.push_back(out[i].file + ": group " + std::to_string(out[i].group) + " section " +
                       std::to_string(out[i].section) + " is also in " + out[i - 1].file);
      ok = false;
    }
  return ok;
}

// The kinds that give false are exactly those IsLineShape accepts. A new kind drawn as a line must
// be added to both, because the default here counts it as closed.
bool IsClosed(ShapeKind k) {
  switch (k) {
    case ShapeKind::Ring: case ShapeKind::Bar: case ShapeKind::Arc: case ShapeKind::Chevron: case ShapeKind::Stripes:
    case ShapeKind::Rays: case ShapeKind::Cross:
      return false;
    default:
      return true;
  }
}

bool IsLineShape(ShapeKind k) {
  return k == ShapeKind::Ring || k == ShapeKind::Arc || k == ShapeKind::Chevron || k == ShapeKind::Stripes ||
         k == ShapeKind::Rays || k == ShapeKind::Cross || k == ShapeKind::Bar;
}

// The one number that a stroke change acts on: the outline if there is one, else the width of a
// line-drawn kind, else 0 for a solid shape.
double ThicknessOf(const Shape& s) {
  if (s.outline > 0) return s.outline;
  return IsLineShape(s.kind) ? s.width : 0;
}

// Writes to the same field ThicknessOf reads. A solid shape has no such field and stays unchanged.
void SetThickness(Shape& s, double value) {
  if (s.outline > 0) s.outline = value;
  else if (IsLineShape(s.kind)) s.width = value;
}

// Works on a copy, so the genuine design is untouched. An index outside the palette, name or
// shapes changes nothing, and the result then equals the genuine design.
LogoSpec Apply(const LogoSpec& genuine, const Change& c) {
  LogoSpec s = genuine;
  // The pointer leads into s.shapes, so it must not be used after a shape is added or erased.
  auto shape = [&](int i) -> Shape* { return i >= 0 && i < static_cast<int>(s.shapes.size()) ? &s.shapes[static_cast<size_t>(i)] : nullptr; };
  switch (c.property) {
    case Property::Colour:
      if (c.colourIndex >= 0 && c.colourIndex < static_cast<int>(s.palette.size()))
        s.palette[static_cast<size_t>(c.colourIndex)] = WithLightness(s.palette[static_cast<size_t>(c.colourIndex)], c.lightness);
      break;
    case Property::Letter:
      // The new text may be shorter or longer than the old, so the name can change length.
      if (c.letterAt >= 0 && static_cast<size_t>(c.letterAt) + c.letterFrom.size() <= s.name.size())
        s.name.replace(static_cast<size_t>(c.letterAt), c.letterFrom.size(), c.letterTo);
      break;
    // Picks which of three turns to overwrite. inPlace is tested first because accentOnly is true
    // in that case as well.
    case Property::Orientation:
      (c.inPlace ? s.accentLocal : c.accentOnly ? s.accent : s.emblem) = c.turn;
      break;
    case Property::Parts:
      // An added shape goes at the end and leaves the other indexes alone; removing one moves
      // those after it down by one.
      if (c.added) s.shapes.push_back(*c.added);
      else if (shape(c.removed)) s.shapes.erase(s.shapes.begin() + c.removed);
      break;
    case Property::Weight:
      s.weight = c.weight;
      break;
    case Property::Case:
      s.textCase = c.textCase;
      break;
    case Property::Spacing:
      s.spacing = c.spacing;
      break;
    case Property::Typeface:
      s.family = c.family;
      break;
    case Property::Placement:
      if (Shape* p = shape(c.part)) {
        if (c.size) p->size = *c.size;
        if (c.at) std::tie(p->x, p->y) = *c.at;
      }
      break;
    case Property::Stroke:
      if (Shape* p = shape(c.part)) SetThickness(*p, c.thickness);
      break;
  }
  return s;
}

// Entry 0 is the genuine design and entry k + 1 is look-alike k. Each is made from the genuine
// design, so changes do not add up.
std::vector<LogoSpec> Resolve(const Brand& brand) {
  std::vector<LogoSpec> out{brand.genuine};
  for (const Change& c : brand.lookalikes) out.push_back(Apply(brand.genuine, c));
  return out;
}

// Compares two finished designs and lists each differing property once, in the order of the checks
// below.
std::vector<Property> Differences(const LogoSpec& a, const LogoSpec& b) {
  std::vector<Property> d;
  auto add = [&](Property p) {
    if (std::find(d.begin(), d.end(), p) == d.end()) d.push_back(p);
  };
  if (a.palette != b.palette || !(a.ink == b.ink)) add(Property::Colour);
  // Names are compared in lower case, so a difference in capitals alone is not a letter change.
  std::u32string la, lb;
  for (char32_t ch : a.name) la.push_back(ToLower(ch));
  for (char32_t ch : b.name) lb.push_back(ToLower(ch));
  if (la != lb) add(Property::Letter);
  if (!(a.emblem == b.emblem) || !(a.accent == b.accent) || !(a.accentLocal == b.accentLocal)) add(Property::Orientation);
  // With unequal counts the shapes no longer pair up by index, so only Parts is reported.
  if (a.shapes.size() != b.shapes.size()) {
    add(Property::Parts);
  } else {
    for (size_t i = 0; i < a.shapes.size(); ++i) {
      Shape sa = a.shapes[i], sb = b.shapes[i];
      if (sa.x != sb.x || sa.y != sb.y || sa.size != sb.size) add(Property::Placement);
      if (ThicknessOf(sa) != ThicknessOf(sb)) add(Property::Stroke);
      // Copies b's place, size and thickness into sa, so that whatever still differs belongs to
      // Parts. Two rings that differ only in width, 0.1 against 0.2, give Stroke alone.
      sa.x = sb.x;
      sa.y = sb.y;
      sa.size = sb.size;
      SetThickness(sa, ThicknessOf(sb));
      if (!(sa == sb)) add(Property::Parts);
    }
  }
  if (a.weight != b.weight) add(Property::Weight);
  if (a.textCase != b.textCase) add(Property::Case);
  if (a.spacing != b.spacing) add(Property::Spacing);
  if (a.family != b.family) add(Property::Typeface);
  // Apply never alters these two fields and no property stands for them, so a difference is filed
  // under Parts.
  if (a.layout != b.layout || a.textY != b.textY) add(Property::Parts);  // never a legal change
  return d;
}

// Covers ASCII and the accented Latin-1 letters, whose two cases lie 32 apart: 0xE9 becomes 0xC9.
// 0xF7 is the division sign, and 0xFF is left out because its capital lies outside Latin-1.
char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

// The reverse of ToUpper over the same letters; 0xD7 is the multiplication sign and has no lower
// case.
char32_t ToLower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

// Title case shows the name just as it is written. The number of characters stays the same in
// every case.
std::u32string ShownText(const LogoSpec& design) {
  std::u32string t = design.name;
  for (char32_t& c : t) {
    if (design.textCase == Case::Upper) c = ToUpper(c);
    else if (design.textCase == Case::Lower) c = ToLower(c);
  }
  return t;
}

// Decodes UTF-8 to code points. A byte that can't start a character, or a sequence cut off by the
// end of the text, becomes U+FFFD and moves on by one byte, so the loop always ends.
std::u32string FromUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte tell how many bytes follow: 0 to 3, or -1 when it can't be a
    // first byte.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the first byte. For C3 A9, C3 gives 3, and 3 shifted by 6
    // joined with 0x29 gives 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Each further byte carries six bits, so the limits 0x80, 0x800 and 0x10000 decide the length.
// U+20AC takes three bytes: E2 82 AC.
std::string ToUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The names are the same words ReadChange accepts as keys, so a change to one must be made in
// both.
const char* PropertyName(Property p) {
  switch (p) {
    case Property::Colour: return "colour";
    case Property::Letter: return "letter";
    case Property::Orientation: return "orientation";
    case Property::Parts: return "parts";
    case Property::Weight: return "weight";
    case Property::Case: return "case";
    case Property::Spacing: return "spacing";
    case Property::Typeface: return "typeface";
    case Property::Placement: return "placement";
    case Property::Stroke: return "stroke";
  }
  return "?";
}

// Uses the words ParseSection reads for 'band'.
const char* BandName(Band b) {
  switch (b) {
    case Band::High: return "high";
    case Band::Medium: return "medium";
    case Band::Low: return "low";
  }
  return "?";
}

// Uses the words ParseSection reads for 'layout'.
const char* LayoutName(Layout l) {
  switch (l) {
    case Layout::Above: return "above";
    case Layout::Beside: return "beside";
    case Layout::Inside: return "inside";
    case Layout::Wordmark: return "wordmark";
  }
  return "?";
}

const char* CaseName(Case c) { return c == Case::Title ? "title" : c == Case::Upper ? "upper" : "lower"; }

std::string ShapeName(ShapeKind k) {
  for (const auto& [name, kind] : kShapeNames)
    if (kind == k) return name;
  return "?";
}

namespace {

// The format must take exactly one double. Output beyond 63 characters is cut.
std::string Num(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

std::string PartName(const Shape& s) { return s.kind == ShapeKind::Glyph ? "letter " + s.text : ShapeName(s.kind); }

}  // namespace

// Gives the value before, the value after and a word for the kind of difference, all taken from
// the genuine design and the change without building the altered design. An index that points at
// nothing gives empty texts.
ChangeText DescribeValues(const Brand& brand, const Change& c) {
  const LogoSpec& g = brand.genuine;
  const Shape* part = c.part >= 0 && c.part < static_cast<int>(g.shapes.size()) ? &g.shapes[static_cast<size_t>(c.part)] : nullptr;
  switch (c.property) {
    case Property::Colour: {
      if (c.colourIndex < 0 || c.colourIndex >= static_cast<int>(g.palette.size())) return {};
      Rgb from = g.palette[static_cast<size_t>(c.colourIndex)];
      Rgb to = WithLightness(from, c.lightness);
      // Compares the lightness of the colour really obtained, not the number asked for. Equal
      // values read as "darker".
      return {ToHex(from), ToHex(to), Lightness(to) > Lightness(from) ? "lighter" : "darker"};
    }
    case Property::Letter:
      // Positions are stored from 0 and shown from 1, so letterAt 0 reads "letter 1".
      return {ToUtf8(c.letterFrom), ToUtf8(c.letterTo), "letter " + std::to_string(c.letterAt + 1)};
    case Property::Orientation: {
      std::string op = c.turn.mirror ? "mirrored" : "turned " + std::to_string(c.turn.quarterTurns * 90) + " degrees";
      return {"as drawn", op, c.inPlace ? "accent in place" : c.accentOnly ? "accent" : "emblem"};
    }
    case Property::Parts:
      if (c.added) return {"none", PartName(*c.added), "added"};
      if (c.removed >= 0 && c.removed < static_cast<int>(g.shapes.size())) return {PartName(g.shapes[static_cast<size_t>(c.removed)]), "none", "removed"};
      return {};
    case Property::Weight:
      return {WeightName(g.weight), WeightName(c.weight), c.weight > g.weight ? "bolder" : "lighter"};
    case Property::Case:
      return {CaseName(g.textCase), CaseName(c.textCase), "case"};
    case Property::Spacing:
      return {Num("%.3f em", g.spacing), Num("%.3f em", c.spacing), c.spacing > g.spacing ? "wider" : "tighter"};
    case Property::Typeface:
      return {g.family, c.family, "typeface"};
    case Property::Placement:
      if (!part) return {};
      if (c.size) return {Num("%.3f", part->size), Num("%.3f", *c.size), *c.size > part->size ? "larger" : "smaller"};
      if (c.at) {
        char a[64], b[64];
        std::snprintf(a, sizeof a, "%.3f, %.3f", part->x, part->y);
        std::snprintf(b, sizeof b, "%.3f, %.3f", c.at->first, c.at->second);
        return {a, b, "moved"};
      }
      return {};
    case Property::Stroke:
      if (!part) return {};
      // ThicknessOf picks outline or width, so the figure shown is the one SetThickness would
      // replace.
      return {Num("%.3f", ThicknessOf(*part)), Num("%.3f", c.thickness), c.thickness > ThicknessOf(*part) ? "thicker" : "thinner"};
  }
  return {};
}

// Builds a single line from the texts of DescribeValues, in a word order that suits each property,
// such as "mirrored emblem" or "star larger".
std::string Describe(const Brand& brand, const Change& c) {
  const LogoSpec& g = brand.genuine;
  ChangeText t = DescribeValues(brand, c);
  const Shape* part = c.part >= 0 && c.part < static_cast<int>(g.shapes.size()) ? &g.shapes[static_cast<size_t>(c.part)] : nullptr;
  switch (c.property) {
    case Property::Colour:
      // Shows rounded lightness values instead of hex colours, for example "colour 0 L*45->60".
      // The index is checked again here because this branch reads the palette itself.
      return "colour " + std::to_string(c.colourIndex) + " L*" + Num("%.0f", c.colourIndex >= 0 && c.colourIndex < static_cast<int>(g.palette.size()) ? Lightness(g.palette[static_cast<size_t>(c.colourIndex)]) : 0) +
             "->" + Num("%.0f", c.lightness);
    case Property::Letter: return "letter " + t.before + "->" + t.after;
    case Property::Orientation: return t.after + " " + t.detail;
    // The shape's name is in 'after' for an added part and in 'before' for a removed one; the
    // other side says "none".
    case Property::Parts: return (t.detail == "added" ? t.after : t.before) + " " + t.detail;
    case Property::Weight: return "weight " + t.before + "->" + t.after;
    case Property::Case: return "case " + t.before + "->" + t.after;
    case Property::Spacing: return "spacing " + Num("%.3f", g.spacing) + "->" + Num("%.3f", c.spacing);
    case Property::Typeface: return t.after;
    case Property::Placement: return (part ? PartName(*part) : std::string("part")) + " " + t.detail;
    case Property::Stroke: return (part ? PartName(*part) : std::string("part")) + " line " + t.detail;
  }
  return "?";
}

}  // namespace logogen
