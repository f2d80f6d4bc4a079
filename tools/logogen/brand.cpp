#include "tools/logogen/brand.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace logogen {
namespace {

using nlohmann::json;

const std::map<std::string, ShapeKind> kShapeNames = {
    {"circle", ShapeKind::Circle},   {"ring", ShapeKind::Ring},       {"square", ShapeKind::Square},
    {"diamond", ShapeKind::Diamond}, {"triangle", ShapeKind::Triangle}, {"hexagon", ShapeKind::Hexagon},
    {"star", ShapeKind::Star},       {"leaf", ShapeKind::Leaf},       {"drop", ShapeKind::Drop},
    {"crescent", ShapeKind::Crescent}, {"bar", ShapeKind::Bar},       {"arc", ShapeKind::Arc},
    {"chevron", ShapeKind::Chevron}, {"shield", ShapeKind::Shield},   {"wedge", ShapeKind::Wedge},
};

std::string ShapeName(ShapeKind k) {
  for (const auto& [name, kind] : kShapeNames)
    if (kind == k) return name;
  return "?";
}

// Collects errors with the place they were found, so one bad brand does not
// hide the others.
struct Reader {
  std::vector<std::string>& errors;
  std::string where;
  bool ok = true;

  void Fail(const std::string& what) {
    errors.push_back(where + ": " + what);
    ok = false;
  }

  Rgb Colour(const json& j, const char* key) {
    Rgb c;
    if (!j.contains(key) || !j[key].is_string() || !ParseHex(j[key].get<std::string>(), c))
      Fail(std::string("'") + key + "' must be a colour \"#rrggbb\"");
    return c;
  }

  double Number(const json& j, const char* key, double fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) {
      Fail(std::string("'") + key + "' must be a number");
      return fallback;
    }
    return j[key].get<double>();
  }

  Shape ReadShape(const json& j, int paletteSize) {
    Shape s;
    if (!j.is_object()) {
      Fail("a shape must be an object");
      return s;
    }
    std::string kind = j.value("shape", "");
    auto it = kShapeNames.find(kind);
    if (it == kShapeNames.end()) Fail("unknown shape '" + kind + "'");
    else s.kind = it->second;
    if (j.contains("at")) {
      if (!j["at"].is_array() || j["at"].size() != 2 || !j["at"][0].is_number() || !j["at"][1].is_number())
        Fail("'at' must be [x, y]");
      else {
        s.x = j["at"][0].get<double>();
        s.y = j["at"][1].get<double>();
      }
    }
    s.size = Number(j, "size", s.size);
    s.width = Number(j, "width", s.width);
    s.turn = Number(j, "turn", s.turn);
    s.colour = static_cast<int>(Number(j, "colour", 0));
    s.accent = j.value("accent", false);
    if (s.colour < 0 || s.colour >= paletteSize) Fail("shape colour " + std::to_string(s.colour) + " is not in the palette");
    if (s.size <= 0 || s.size > 1.2) Fail("shape size must be in (0, 1.2]");
    return s;
  }

  Case ReadCase(const std::string& v) {
    if (v == "title") return Case::Title;
    if (v == "upper") return Case::Upper;
    if (v == "lower") return Case::Lower;
    Fail("case must be title, upper or lower, not '" + v + "'");
    return Case::Title;
  }

  Weight ReadWeight(const std::string& v) {
    if (v == "regular") return Weight::Regular;
    if (v == "bold") return Weight::Bold;
    Fail("weight must be regular or bold, not '" + v + "'");
    return Weight::Regular;
  }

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
      std::u32string to = FromUtf8(v.value("to", ""));
      if (to.size() != 1) Fail("letter change needs one letter in 'to'");
      else c.letterTo = to[0];
      if (c.letterAt < 0 || c.letterAt >= static_cast<int>(genuine.name.size())) Fail("letter position outside the name");
      else if (c.letterTo) {
        // Written in either case in the source; stored in the case of the letter it replaces.
        char32_t old = genuine.name[static_cast<size_t>(c.letterAt)];
        c.letterTo = ToUpper(old) == old ? ToUpper(c.letterTo) : ToLower(c.letterTo);
      }
    } else if (key == "orientation") {
      c.property = Property::Orientation;
      std::string op = v.value("op", "");
      c.accentOnly = v.value("of", "emblem") == "accent";
      if (op == "mirror") c.turn = {true, 0};
      else if (op == "rotate90") c.turn = {false, 1};
      else if (op == "rotate180") c.turn = {false, 2};
      else if (op == "rotate270") c.turn = {false, 3};
      else Fail("orientation op must be mirror, rotate90, rotate180 or rotate270");
    } else if (key == "parts") {
      c.property = Property::Parts;
      if (v.contains("add")) c.added = ReadShape(v["add"], static_cast<int>(genuine.palette.size()));
      else if (v.contains("remove")) {
        c.removed = static_cast<int>(Number(v, "remove", -1));
        if (c.removed < 0 || c.removed >= static_cast<int>(genuine.shapes.size())) Fail("removed part is not in the emblem");
      } else Fail("parts change needs 'add' or 'remove'");
    } else if (key == "weight") {
      c.property = Property::Weight;
      c.weight = ReadWeight(v.is_string() ? v.get<std::string>() : "");
    } else if (key == "case") {
      c.property = Property::Case;
      c.textCase = ReadCase(v.is_string() ? v.get<std::string>() : "");
    } else {
      Fail("unknown property '" + key + "'");
    }
    return c;
  }
};

}  // namespace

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
  out.group = static_cast<int>(r.Number(doc, "group", -1));
  out.section = static_cast<int>(r.Number(doc, "section", -1));
  std::string band = doc.value("band", "");
  if (band == "high") out.band = Band::High;
  else if (band == "medium") out.band = Band::Medium;
  else if (band == "low") out.band = Band::Low;
  else r.Fail("band must be high, medium or low");
  if (out.group < 0 || out.section < 0) r.Fail("group and section must be numbers from 0");

  for (const json& b : doc["brands"]) {
    Brand brand;
    brand.sourceFile = file;
    brand.name = b.value("name", "");
    r.where = file + ": " + (brand.name.empty() ? std::string("(unnamed brand)") : brand.name);
    if (brand.name.empty()) r.Fail("brand without a name");
    LogoSpec& g = brand.genuine;
    g.name = FromUtf8(brand.name);
    std::string layout = b.value("layout", "above");
    if (layout == "above") g.layout = Layout::Above;
    else if (layout == "inside") g.layout = Layout::Inside;
    else r.Fail("layout must be above or inside");
    if (!b.contains("palette") || !b["palette"].is_array() || b["palette"].empty()) r.Fail("needs a palette");
    else
      for (const json& p : b["palette"]) {
        Rgb c;
        if (!p.is_string() || !ParseHex(p.get<std::string>(), c)) r.Fail("palette entries are \"#rrggbb\"");
        g.palette.push_back(c);
      }
    g.ink = r.Colour(b, "ink");
    g.textCase = r.ReadCase(b.value("case", "title"));
    g.weight = r.ReadWeight(b.value("weight", "regular"));
    g.textY = r.Number(b, "textY", g.textY);
    if (!b.contains("emblem") || !b["emblem"].is_array() || b["emblem"].empty()) r.Fail("needs an emblem of shapes");
    else
      for (const json& s : b["emblem"]) g.shapes.push_back(r.ReadShape(s, static_cast<int>(g.palette.size())));
    if (!b.contains("lookalikes") || !b["lookalikes"].is_array()) r.Fail("needs 'lookalikes'");
    else
      for (const json& l : b["lookalikes"]) brand.lookalikes.push_back(r.ReadChange(l, g));
    out.brands.push_back(std::move(brand));
  }
  return r.ok;
}

bool LoadSections(const std::string& folder, std::vector<Section>& out, std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  if (ec) {
    errors.push_back(folder + ": cannot read the brand folder: " + ec.message());
    return false;
  }
  if (files.empty()) {
    errors.push_back(folder + ": no brand files (*.json)");
    return false;
  }
  std::sort(files.begin(), files.end());
  bool ok = true;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Section s;
    ok = ParseSection(ss.str(), f.filename().string(), s, errors) && ok;
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const Section& a, const Section& b) {
    return a.group != b.group ? a.group < b.group : a.section < b.section;
  });
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i].group == out[i - 1].group && out[i].section == out[i - 1].section) {
      errors.push_back(out[i].file + ": group " + std::to_string(out[i].group) + " section " +
                       std::to_string(out[i].section) + " is also in " + out[i - 1].file);
      ok = false;
    }
  return ok;
}

LogoSpec Apply(const LogoSpec& genuine, const Change& c) {
  LogoSpec s = genuine;
  switch (c.property) {
    case Property::Colour:
      if (c.colourIndex >= 0 && c.colourIndex < static_cast<int>(s.palette.size()))
        s.palette[static_cast<size_t>(c.colourIndex)] = WithLightness(s.palette[static_cast<size_t>(c.colourIndex)], c.lightness);
      break;
    case Property::Letter:
      if (c.letterAt >= 0 && c.letterAt < static_cast<int>(s.name.size())) s.name[static_cast<size_t>(c.letterAt)] = c.letterTo;
      break;
    case Property::Orientation:
      (c.accentOnly ? s.accent : s.emblem) = c.turn;
      break;
    case Property::Parts:
      if (c.added) s.shapes.push_back(*c.added);
      else if (c.removed >= 0 && c.removed < static_cast<int>(s.shapes.size())) s.shapes.erase(s.shapes.begin() + c.removed);
      break;
    case Property::Weight:
      s.weight = c.weight;
      break;
    case Property::Case:
      s.textCase = c.textCase;
      break;
  }
  return s;
}

std::vector<LogoSpec> Resolve(const Brand& brand) {
  std::vector<LogoSpec> out{brand.genuine};
  for (const Change& c : brand.lookalikes) out.push_back(Apply(brand.genuine, c));
  return out;
}

std::vector<Property> Differences(const LogoSpec& a, const LogoSpec& b) {
  std::vector<Property> d;
  if (a.palette != b.palette || !(a.ink == b.ink)) d.push_back(Property::Colour);
  std::u32string la, lb;
  for (char32_t ch : a.name) la.push_back(ToLower(ch));
  for (char32_t ch : b.name) lb.push_back(ToLower(ch));
  if (la != lb) d.push_back(Property::Letter);
  if (!(a.emblem == b.emblem) || !(a.accent == b.accent)) d.push_back(Property::Orientation);
  if (a.shapes != b.shapes) d.push_back(Property::Parts);
  if (a.weight != b.weight) d.push_back(Property::Weight);
  if (a.textCase != b.textCase) d.push_back(Property::Case);
  if (a.layout != b.layout || a.textY != b.textY) d.push_back(Property::Parts);  // never a legal change
  return d;
}

char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

char32_t ToLower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

std::u32string ShownText(const LogoSpec& design) {
  std::u32string t = design.name;
  for (char32_t& c : t) {
    if (design.textCase == Case::Upper) c = ToUpper(c);
    else if (design.textCase == Case::Lower) c = ToLower(c);
  }
  return t;
}

std::u32string FromUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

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

const char* PropertyName(Property p) {
  switch (p) {
    case Property::Colour: return "colour";
    case Property::Letter: return "letter";
    case Property::Orientation: return "orientation";
    case Property::Parts: return "parts";
    case Property::Weight: return "weight";
    case Property::Case: return "case";
  }
  return "?";
}

const char* BandName(Band b) {
  switch (b) {
    case Band::High: return "high";
    case Band::Medium: return "medium";
    case Band::Low: return "low";
  }
  return "?";
}

std::string Describe(const Brand& brand, const Change& c) {
  const LogoSpec& g = brand.genuine;
  auto caseName = [](Case k) { return k == Case::Title ? "title" : k == Case::Upper ? "upper" : "lower"; };
  char buf[96];
  switch (c.property) {
    case Property::Colour: {
      double from = c.colourIndex >= 0 && c.colourIndex < static_cast<int>(g.palette.size())
                        ? Lightness(g.palette[static_cast<size_t>(c.colourIndex)]) : 0;
      std::snprintf(buf, sizeof buf, "colour %d L*%.0f->%.0f", c.colourIndex, from, c.lightness);
      return buf;
    }
    case Property::Letter: {
      std::u32string from(1, c.letterAt < static_cast<int>(g.name.size()) ? g.name[static_cast<size_t>(c.letterAt)] : U'?');
      return "letter " + ToUtf8(from) + "->" + ToUtf8(std::u32string(1, c.letterTo)) + " (pos " + std::to_string(c.letterAt + 1) + ")";
    }
    case Property::Orientation: {
      std::string op = c.turn.mirror ? "mirror" : "rotate " + std::to_string(c.turn.quarterTurns * 90);
      return op + (c.accentOnly ? " accent" : " emblem");
    }
    case Property::Parts:
      if (c.added) return "parts: " + ShapeName(c.added->kind) + " added";
      if (c.removed >= 0 && c.removed < static_cast<int>(g.shapes.size()))
        return "parts: " + ShapeName(g.shapes[static_cast<size_t>(c.removed)].kind) + " removed";
      return "parts";
    case Property::Weight:
      return std::string("weight ") + (g.weight == Weight::Bold ? "bold" : "regular") + "->" + (c.weight == Weight::Bold ? "bold" : "regular");
    case Property::Case:
      return std::string("case ") + caseName(g.textCase) + "->" + caseName(c.textCase);
  }
  return "?";
}

}  // namespace logogen
