#pragma once
// The logo pack on disk: one folder per section, "Logos/Grupo<g>/Seccion<s>"
// under the assets folder, four PNGs per brand named so that sorting the names
// byte by byte gives each brand's four sprites together, genuine first:
//   <letter of the brand's place in the section, a-z><display name><0-3>.png
// 0 is the genuine logo, 1-3 its look-alikes. The genuine sprite's name is
// thus one character, the display name and one character.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/logogen/brand.h"
#include "tools/logogen/render.h"

namespace logogen {

constexpr const char* kRutaGrupo = "Logos/Grupo";
constexpr const char* kRutaSeccion = "Seccion";

std::string SectionFolder(int group, int section);
std::string SpriteName(int indexInSection, const std::string& displayName, int variant);  // without ".png"

struct RenderedBrand {
  const Brand* brand = nullptr;
  Band band = Band::High;
  int group = 0, section = 0, index = 0;
  double fontSize = 0;
  std::vector<Surface> sprites;  // genuine first
  std::vector<double> salience;  // one a look-alike, as the rules measured it
  std::vector<double> steps;     // a spacing look-alike's step in px at 150 px, 0 for the other kinds
  std::vector<std::string> errors;  // broken rules, visibility included
};

// Renders and checks every brand on `jobs` threads.
std::vector<RenderedBrand> RenderAll(const std::vector<Section>& sections, int jobs, std::vector<std::string>& errors);

// Writes every sprite into its section folder under `outDir`, after emptying
// those folders of old PNGs.
bool WriteSprites(const std::vector<Section>& sections, const std::vector<RenderedBrand>& brands, const std::string& outDir,
                  int jobs, std::vector<std::string>& errors);

// The designer's review sheet: every brand's four sprites in a row at 150 px,
// labelled with the display name, the section's band and its salience range,
// and each look-alike's kind, change and salience.
bool WriteContactSheet(const std::vector<RenderedBrand>& brands, const std::string& file, int jobs, std::string& error);

// What every look-alike changes, for the game to tell the player:
// <outDir>/Logos/changes.json, one entry a look-alike sprite in pack order:
//   {"lookalikes": [{"group": 0, "section": 0, "sprite": "aMorvane1",
//     "logo": "Morvane", "kind": "letter", "before": "M", "after": "N",
//     "detail": "letter 1", "salience": 123.4}, ...]}
constexpr const char* kChangesFile = "Logos/changes.json";
bool WriteChanges(const std::vector<RenderedBrand>& brands, const std::string& outDir, std::string& error);

// Sheets for a blind try of the pack, as a newcomer sees it: turns of four
// cards at 150 px in a random order, 20 for each of the first, middle and last
// sections (the last once more in greyscale) and 20 of the mixed exam (a
// genuine logo among look-alikes of three other logos of its group), five
// turns a sheet (<set>-<n>.png). Which card is genuine goes to key.txt alone,
// to be read only after the answers are written down. Beside them, each
// group's genuine logos at 150 px with their names, as the game's gallery
// shows them (gallery-<group>.png), for a player to study before the exam.
bool WriteBlindTry(const std::vector<RenderedBrand>& brands, const std::string& dir, unsigned seed, std::string& error);

// The --report listing: one line a look-alike, then the count of every kind,
// the salience range measured in every band and, apart, the range of the
// spacing steps.
void PrintReport(const std::vector<RenderedBrand>& brands, std::FILE* out);

// A make-style dependency file: the stamp depends on every brand file and
// every font file logogen may read.
bool WriteDepfile(const std::string& file, const std::string& target, const std::vector<std::string>& sources, std::string& error);

}  // namespace logogen
