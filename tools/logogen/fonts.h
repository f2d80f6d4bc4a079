#pragma once
// The typefaces a wordmark or a monogram may use: free families from the
// system's font packages (installed by scripts/setup), each with the weights
// it ships, loaded by file path so the output does not depend on the
// machine's font configuration. Near families are the pairs a typeface
// look-alike may swap: close enough to pass a glance, different in a few
// letters to a careful look.
#include <string>
#include <vector>

namespace logogen {

struct FontWeight {
  int value = 400;    // 100 thin .. 900 black
  std::string file;   // absolute path
};

// The broad class of a type design: a swap across classes is seen at a
// glance, a swap within one (or between near families) needs a careful look.
enum class TypeClass { Serif, Slab, Sans, Geometric, Rounded, Condensed, Techno };
const char* TypeClassName(TypeClass c);

struct Family {
  std::string name;                 // as written in the brand source
  TypeClass type = TypeClass::Sans;
  std::vector<FontWeight> weights;  // lightest first
  std::vector<std::string> near;    // families a typeface change may swap to
};

// Every family logogen knows, in a fixed order.
const std::vector<Family>& Families();
const Family* FindFamily(const std::string& name);
// The file of a family's weight, or "" when the family lacks that weight.
std::string FontFile(const std::string& family, int weight);
bool AreNearFamilies(const std::string& a, const std::string& b);
// Two known families of different classes that are not near families either.
bool AreFarFamilies(const std::string& a, const std::string& b);

// "thin", "light", "regular", "bold", ...: the weight's usual name, and back
// (0 for an unknown name).
const char* WeightName(int value);
int WeightValue(const std::string& name);

// The labels of the contact sheet: the game's own UI font.
constexpr const char* kLabelRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLabelBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace logogen
