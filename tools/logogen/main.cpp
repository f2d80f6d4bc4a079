// logogen: renders the logo pack from the brand source and checks its rules.
//   logogen [--source DIR] [--out ASSETS_DIR] [--contact-sheet FILE] [--stamp FILE]
//           [--depfile FILE] [--report] [--jobs N] [--blind-try DIR [--seed N]]
// --report prints one line a look-alike (section, band, brand, kind, change,
// salience), then the kind counts and each band's salience range.
// --blind-try writes sheets of random turns at 150 px and their key apart
// (pack.h), for a try of the pack by someone who has not seen it.
// Run from the repository root, the source defaults to content/logos/brands.
// Exit status: 0 when every rule holds, 1 when some rule is broken (the pack is
// then not written, the contact sheet still is), 2 on bad arguments or files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tools/logogen/fonts.h"
#include "tools/logogen/pack.h"
#include "tools/logogen/rules.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: logogen [--source DIR] [--out ASSETS_DIR] [--contact-sheet FILE] [--stamp FILE] [--depfile FILE]\n"
               "               [--report] [--jobs N] [--blind-try DIR [--seed N]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source = "content/logos/brands", out, sheet, stamp, depfile, blind;
  unsigned seed = 1;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string n;
    if (a == "--source") { if (!value(source)) return Usage(); }
    else if (a == "--out") { if (!value(out)) return Usage(); }
    else if (a == "--contact-sheet") { if (!value(sheet)) return Usage(); }
    else if (a == "--stamp") { if (!value(stamp)) return Usage(); }
    else if (a == "--depfile") { if (!value(depfile)) return Usage(); }
    else if (a == "--report") report = true;
    else if (a == "--blind-try") { if (!value(blind)) return Usage(); }
    else if (a == "--seed") {
      if (!value(n)) return Usage();
      seed = static_cast<unsigned>(std::strtoul(n.c_str(), nullptr, 10));
    }
    else if (a == "--jobs") {
      if (!value(n)) return Usage();
      jobs = std::atoi(n.c_str());
      if (jobs < 1) return Usage();
    } else return Usage();
  }

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> errors;
  std::vector<logogen::Section> sections;
  if (!logogen::LoadSections(source, sections, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "logogen: %s\n", e.c_str());
    return 2;
  }
  errors = logogen::CheckSections(sections);
  for (const std::string& e : logogen::CheckPack(sections)) errors.push_back(e);
  // A broken source writes no sprites: a half-valid pack must not reach the game.
  std::vector<logogen::RenderedBrand> brands = logogen::RenderAll(sections, jobs, errors);
  if (errors.empty() && !out.empty()) {
    std::string error;
    if (logogen::WriteSprites(sections, brands, out, jobs, errors) && !logogen::WriteChanges(brands, out, error)) errors.push_back(error);
  }
  const bool ok = errors.empty();
  if (report) logogen::PrintReport(brands, stdout);
  for (const std::string& e : errors) std::fprintf(stderr, "logogen: %s\n", e.c_str());

  if (!sheet.empty()) {
    std::string error;
    if (!logogen::WriteContactSheet(brands, sheet, jobs, error)) {
      std::fprintf(stderr, "logogen: %s\n", error.c_str());
      return 2;
    }
  }
  if (!blind.empty()) {
    std::string error;
    if (!logogen::WriteBlindTry(brands, blind, seed, error)) {
      std::fprintf(stderr, "logogen: %s\n", error.c_str());
      return 2;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("logogen: %zu brands in %zu sections, %zu sprites, %.2f s on %d threads%s\n", brands.size(), sections.size(),
              brands.size() * 4, seconds, jobs, ok ? "" : " - RULES BROKEN, pack not written");
  if (!ok) return 1;
  if (!depfile.empty()) {
    std::vector<std::string> inputs;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(source, ec))
      if (e.path().extension() == ".json") inputs.push_back(std::filesystem::absolute(e.path()).string());
    std::sort(inputs.begin(), inputs.end());
    for (const logogen::Family& f : logogen::Families())
      for (const logogen::FontWeight& w : f.weights) inputs.push_back(w.file);
    inputs.push_back(logogen::kLabelRegular);
    inputs.push_back(logogen::kLabelBold);
    std::string error;
    if (!logogen::WriteDepfile(depfile, stamp.empty() ? "logos.stamp" : stamp, inputs, error)) {
      std::fprintf(stderr, "logogen: %s\n", error.c_str());
      return 2;
    }
  }
  if (!stamp.empty()) {
    std::ofstream s(stamp, std::ios::trunc);
    s << "logo pack written\n";
    if (!s) {
      std::fprintf(stderr, "logogen: %s: cannot write the stamp\n", stamp.c_str());
      return 2;
    }
  }
  return 0;
}
