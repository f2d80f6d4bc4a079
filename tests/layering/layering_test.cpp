// Game code is written against the engine's public surface: no file of game/
// includes an SDL header or a header of an internal/ folder, and no engine
// header it reaches (through any chain of includes) does either or names an
// SDL type. Each failure names the chain of includes that breaks the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = VEXMARK_SOURCE_DIR;

struct Source {
  std::vector<std::string> quoted;  // "engine/ui/text.h": paths from the root
  std::vector<std::string> angled;  // <SDL.h>
  bool namesSdl = false;            // an SDL_ or TTF_ name outside comments
};

// The file without its comments, one line at a time.
std::vector<std::string> CodeLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  bool block = false;
  for (std::string line; std::getline(in, line);) {
    std::string code;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (block) {
        if (line.compare(i, 2, "*/") == 0) block = false, ++i;
      } else if (line.compare(i, 2, "/*") == 0) {
        block = true, ++i;
      } else if (line.compare(i, 2, "//") == 0) {
        break;
      } else {
        code.push_back(line[i]);
      }
    }
    lines.push_back(code);
  }
  return lines;
}

Source Read(const fs::path& file) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  static const std::regex sdlName(R"(\b(SDL|TTF|Mix|IMG)_[A-Za-z])");
  Source s;
  for (const std::string& line : CodeLines(file)) {
    std::smatch m;
    if (std::regex_search(line, m, include)) {
      (m[1] == "<" ? s.angled : s.quoted).push_back(m[2]);
    } else if (std::regex_search(line, sdlName)) {
      s.namesSdl = true;
    }
  }
  return s;
}

bool IsSdlHeader(const std::string& angled) { return angled.rfind("SDL", 0) == 0; }

// Every rule broken by `file` or what it reaches, as "a -> b -> c: why".
void Check(const std::string& file, std::vector<std::string>& chain, std::set<std::string>& seen,
           std::vector<std::string>& problems) {
  chain.push_back(file);
  auto join = [&] {
    std::string out;
    for (const std::string& c : chain) out += (out.empty() ? "" : " -> ") + c;
    return out;
  };
  const bool inGame = file.rfind("game/", 0) == 0;
  if (file.find("/internal/") != std::string::npos) problems.push_back(join() + ": an engine internal");
  const Source s = Read(kRoot / file);
  for (const std::string& a : s.angled)
    if (IsSdlHeader(a)) problems.push_back(join() + ": includes <" + a + ">");
  if (!inGame && s.namesSdl) problems.push_back(join() + ": names an SDL type");
  for (const std::string& q : s.quoted) {
    if (!fs::exists(kRoot / q)) continue;  // a file beside it, or generated
    if (q.rfind("engine/", 0) != 0 && q.rfind("game/", 0) != 0) continue;
    if (q.rfind("game/", 0) == 0 && q.size() > 2 && q.substr(q.size() - 2) != ".h") continue;
    if (!seen.insert(q).second) continue;
    Check(q, chain, seen, problems);
  }
  chain.pop_back();
}

TEST(Layering, GameCodeSeesNoSdlAndNoEngineInternal) {
  std::vector<std::string> problems;
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "game")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    ++files;
    std::vector<std::string> chain;
    std::set<std::string> seen;
    Check(fs::relative(entry.path(), kRoot).generic_string(), chain, seen, problems);
  }
  EXPECT_GT(files, 50u) << "the game's sources were not found under " << kRoot;
  std::set<std::string> unique(problems.begin(), problems.end());
  for (const std::string& p : unique) ADD_FAILURE() << p;
}

// The check itself: a game file that reaches SDL through an engine header,
// or an internal one, is caught with its chain.
TEST(Layering, TheCheckCatchesAChainToSdlOrAnInternal) {
  const fs::path dir = fs::temp_directory_path() / ("vexmark-layering-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "a.h") << "#include <SDL.h>\n";
  std::ofstream(dir / "b.h") << "// SDL_Renderer in a comment is fine\nstruct X;\n";
  std::ofstream(dir / "c.h") << "struct SDL_Surface;\n";
  const Source a = Read(dir / "a.h"), b = Read(dir / "b.h"), c = Read(dir / "c.h");
  ASSERT_EQ(a.angled.size(), 1u);
  EXPECT_TRUE(IsSdlHeader(a.angled[0]));
  EXPECT_FALSE(b.namesSdl);
  EXPECT_TRUE(c.namesSdl);
  fs::remove_all(dir);

  std::vector<std::string> chain, problems;
  std::set<std::string> seen;
  Check("engine/media/internal/sprite_surface.h", chain, seen, problems);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("an engine internal"), std::string::npos) << problems[0];
}

}  // namespace
