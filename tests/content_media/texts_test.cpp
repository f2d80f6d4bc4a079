// The staged text resources against their line format: a header, one data line
// per entry (number; kind; Spanish; English; key), a final line feed, UTF-8.
// The game's boxes are bound by list position, so a broken line shifts every
// text after it; these checks catch that before a player sees it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kTextsDir = std::string(VEXMARK_TEST_ASSETS_DIR) + "/texts/";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + sep.size()) {
    out.push_back(s.substr(from, at - from));
  }
  out.push_back(s.substr(from));
  return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Returns the byte offset of the first bad sequence, or npos.
std::size_t FirstInvalidUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned c = p[i];
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
    else return i;
    if (i + len > n) return i;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    const std::uint32_t min_cp[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min_cp[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += len;
  }
  return std::string::npos;
}

// The multi-line form the language component shows: cut at "<<" and "...",
// empty pieces dropped.
std::vector<std::string> MultiLinePieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (const std::string& a : Split(text, "<<")) {
    for (const std::string& b : Split(a, "...")) {
      if (!b.empty()) pieces.push_back(b);
    }
  }
  return pieces;
}

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\n") == std::string::npos; }

struct Entry {
  int line;
  std::string kind;
  std::string spanish;
  std::string english;
  std::string key;
};

// Checks everything that holds for both resources and returns the entries.
std::vector<Entry> LoadChecked(const std::string& name) {
  const std::string text = ReadAll(kTextsDir + name + ".txt");
  std::vector<Entry> entries;
  EXPECT_EQ(FirstInvalidUtf8(text), std::string::npos) << name << ": invalid UTF-8";
  EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u) << name << ": a byte-order mark would become part of the header";
  EXPECT_EQ(text.find('\r'), std::string::npos) << name << ": a carriage return would stay in the English text";
  EXPECT_TRUE(!text.empty() && text.back() == '\n') << name << ": without a final line feed the last entry is lost";
  const std::vector<std::string> lines = Split(text, "\n");
  std::set<std::string> keys;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE(name + " line " + std::to_string(i) + ": " + line.substr(0, 60));
    const std::vector<std::string> f = Split(line, ";");
    // Five fields exactly: a stray ";" inside a text would cut it short.
    if (f.size() != 5) {
      ADD_FAILURE() << "expected 5 fields, got " << f.size();
      continue;
    }
    EXPECT_EQ(f[0], std::to_string(i - 1)) << "entry number must match the list position";
    EXPECT_TRUE(f[1] == "0" || f[1] == "1" || f[1] == "2") << "kind " << f[1];
    EXPECT_FALSE(Blank(f[2])) << "empty Spanish text";
    EXPECT_FALSE(Blank(f[3])) << "empty English text";
    EXPECT_FALSE(f[4].empty()) << "missing key";
    EXPECT_TRUE(keys.insert(f[4]).second) << "duplicate key " << f[4];
    for (const std::string& t : {f[2], f[3]}) {
      EXPECT_EQ(t.find("..."), std::string::npos) << "\"...\" is a line-break marker in multi-line texts";
      if (f[1] == "1") {
        for (const std::string& piece : MultiLinePieces(t)) EXPECT_FALSE(Blank(piece)) << "blank line in " << t;
      } else {
        EXPECT_EQ(t.find("<<"), std::string::npos) << "\"<<\" shows as is outside multi-line texts";
      }
    }
    if (f[1] == "1") {
      EXPECT_EQ(MultiLinePieces(f[2]).size(), MultiLinePieces(f[3]).size())
          << "both languages should have the same lines";
    }
    entries.push_back({static_cast<int>(i), f[1], f[2], f[3], f[4]});
  }
  return entries;
}

TEST(TextTables, IdiomaHoldsBothLanguagesLineForLine) {
  const std::vector<Entry> entries = LoadChecked("Idioma");
  ASSERT_GE(entries.size(), 40u) << "every panel of the menus and the game needs its texts";
  int hit_labels = 0;
  for (const Entry& e : entries) {
    if (e.kind != "2") continue;
    ++hit_labels;
    // The game takes the label from the text before the first ":"; a label of
    // colons alone would leave the percentage line without a label.
    for (const std::string& t : {e.spanish, e.english}) {
      EXPECT_NE(t.find_first_not_of(": "), std::string::npos) << "hit label " << t;
    }
  }
  EXPECT_EQ(hit_labels, 1) << "exactly one hit-label entry, or the later one silently wins";
}

TEST(TextTables, IdiomaHelpExplainsHowToFindTheGenuineLogo) {
  const std::vector<Entry> entries = LoadChecked("Idioma");
  std::set<std::string> keys;
  for (const Entry& e : entries) {
    keys.insert(e.key);
    if (e.key.rfind("help.", 0) == 0 && e.key != "help.title" && e.key != "help.close") {
      EXPECT_EQ(e.kind, "1") << e.key << " is a multi-line help text";
    }
  }
  for (const char* key : {"help.turn", "help.genuine", "help.sections", "help.exams", "help.clock"}) {
    EXPECT_TRUE(keys.count(key)) << "help topic " << key << " missing";
  }
}

TEST(TextTables, Idioma2HasAnEntryToShow) {
  const std::vector<Entry> entries = LoadChecked("Idioma2");
  ASSERT_GE(entries.size(), 1u);
  for (const Entry& e : entries) EXPECT_NE(e.kind, "2") << "kind 2 means nothing in Idioma2";
}

}  // namespace
