#pragma once
// The player's system language, as its English name ("Spanish", "English", …),
// which is how the first-launch choice of the text language asks for it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class SystemLanguage {
public:
  virtual ~SystemLanguage() = default;
  virtual std::string Name() const = 0;
};

// The English name of a POSIX locale ("es_ES.UTF-8", "pt_BR", "de", "C").
// "C", "POSIX" and an empty locale are "English" (their messages are English);
// a language code not in the table is "Unknown".
std::string LanguageNameFromLocale(std::string_view locale);

// What `--lang NAME` means: an English name in any case ("spanish") gives its
// canonical spelling, a locale ("es_ES") its language's name; anything else is
// taken as it stands.
std::string NormalizeLanguageName(std::string_view name);

// The first non-empty of LC_ALL, LC_MESSAGES and LANG, read when Name() is
// called; `override_name` (from --lang) wins.
std::unique_ptr<SystemLanguage> MakeLocaleLanguage(std::optional<std::string> override_name = std::nullopt);

// Always `name`, for tests.
std::unique_ptr<SystemLanguage> MakeFixedLanguage(std::string name);

}  // namespace vx
