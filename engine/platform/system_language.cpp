/*
 * Turns a locale or a loosely typed language name into one English spelling, using a single table
 * of codes and names. LanguageNameFromLocale looks up the code at the front of a locale, while
 * NormalizeLanguageName tries the names first and the codes second. LocaleLanguage feeds them from
 * an override or the environment each time it is asked, and FixedLanguage returns its text
 * unchanged.
 */
#include "engine/platform/system_language.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace vx {
namespace {

// Codes are stored in lower case because NameOfCode lowers only its input. Several codes may share
// a name (nb, nn and no), so a name does not lead back to a single code.
struct LanguageCode {
  const char* code;  // ISO 639-1, or ISO 639-2 where a locale uses it
  const char* name;
};

// The languages a desktop locale commonly names; the names follow the usual
// English spelling of the engines' system-language lists.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},   {"ar", "Arabic"},     {"eu", "Basque"},      {"be", "Belarusian"},
    {"bg", "Bulgarian"},   {"ca", "Catalan"},    {"zh", "Chinese"},     {"cs", "Czech"},
    {"da", "Danish"},      {"nl", "Dutch"},      {"en", "English"},     {"et", "Estonian"},
    {"fo", "Faroese"},     {"fi", "Finnish"},    {"fr", "French"},      {"de", "German"},
    {"el", "Greek"},       {"he", "Hebrew"},     {"hu", "Hungarian"},   {"is", "Icelandic"},
    {"id", "Indonesian"},  {"it", "Italian"},    {"ja", "Japanese"},    {"ko", "Korean"},
    {"lv", "Latvian"},     {"lt", "Lithuanian"}, {"nb", "Norwegian"},   {"nn", "Norwegian"},
    {"no", "Norwegian"},   {"pl", "Polish"},     {"pt", "Portuguese"},  {"ro", "Romanian"},
    {"ru", "Russian"},     {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},   {"es", "Spanish"},    {"sv", "Swedish"},     {"th", "Thai"},
    {"tr", "Turkish"},     {"uk", "Ukrainian"},  {"vi", "Vietnamese"},  {"hi", "Hindi"},
    {"gl", "Galician"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which bytes outside ASCII have where char is signed;
  // hence the cast.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const char* NameOfCode(std::string_view code) {
  std::string lower = Lower(code);
  for (const auto& entry : kLanguages)
    if (lower == entry.code) return entry.name;
  // Null means the code is not in the table, and each caller chooses its own fallback.
  return nullptr;
}

// "es_ES.UTF-8@euro" → "es".
std::string_view CodeOf(std::string_view locale) {
  // Without a separator the result is npos and substr keeps the whole text, so "de" stays "de".
  // The hyphen lets "pt-BR" give "pt" as well.
  std::size_t end = locale.find_first_of("_.@-");
  return locale.substr(0, end);
}

class LocaleLanguage final : public SystemLanguage {
public:
  explicit LocaleLanguage(std::optional<std::string> override_name) : override_(std::move(override_name)) {}
  std::string Name() const override {
    // An empty override counts as none, and the environment decides.
    if (override_ && !override_->empty()) return NormalizeLanguageName(*override_);
    // This is the POSIX order of precedence. A variable that is set but empty is passed over like
    // an unset one.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* value = std::getenv(var); value && *value) return LanguageNameFromLocale(value);
    return LanguageNameFromLocale("");
  }

private:
  std::optional<std::string> override_;
};

class FixedLanguage final : public SystemLanguage {
public:
  explicit FixedLanguage(std::string name) : name_(std::move(name)) {}
  std::string Name() const override { return name_; }

private:
  std::string name_;
};

}  // namespace

std::string LanguageNameFromLocale(std::string_view locale) {
  // The "C." prefix catches forms such as "C.UTF-8", whose code "C" is not in the table and would
  // give "Unknown".
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
  if (const char* name = NameOfCode(CodeOf(locale))) return name;
  return "Unknown";
}

std::string NormalizeLanguageName(std::string_view name) {
  std::string lower = Lower(name);
  // Both sides are lowered, so "SPANISH" matches and returns "Spanish". "es_ES" matches no name
  // and is resolved by its code below.
  for (const auto& entry : kLanguages)
    if (lower == Lower(entry.name)) return entry.name;
  if (const char* from_locale = NameOfCode(CodeOf(name))) return from_locale;
  // Text that is neither a known name nor a known code goes back with its case untouched, not as
  // "Unknown".
  return std::string(name);
}

std::unique_ptr<SystemLanguage> MakeLocaleLanguage(std::optional<std::string> override_name) {
  return std::make_unique<LocaleLanguage>(std::move(override_name));
}

std::unique_ptr<SystemLanguage> MakeFixedLanguage(std::string name) {
  return std::make_unique<FixedLanguage>(std::move(name));
}

}  // namespace vx
