/*
 * Checks how a locale string becomes a language name and where that string comes from. The first
 * test feeds the conversion directly from a table. The second goes through MakeLocaleLanguage,
 * with LocaleEnv clearing and setting the process environment around it, so the variables must be
 * in place before each object is made.
 */
#include "engine/platform/system_language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vx {
namespace {

// Sets the locale variables for one test and puts the old ones back.
class LocaleEnv {
public:
  // Each value is copied into a std::string before unsetenv, because the pointer from getenv need
  // not stay valid once the environment changes.
  LocaleEnv() {
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kVars[i]);
      saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(kVars[i]);
    }
  }
  ~LocaleEnv() {
    for (int i = 0; i < 3; ++i) {
      if (saved_[i]) setenv(kVars[i], saved_[i]->c_str(), 1);
      else unsetenv(kVars[i]);
    }
  }
  // Null removes a variable, while an empty string leaves it set but empty; the cases need both.
  void Set(const char* all, const char* messages, const char* lang) {
    const char* values[] = {all, messages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) setenv(kVars[i], values[i], 1);
      else unsetenv(kVars[i]);
    }
  }

private:
  static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

TEST(SystemLanguage, LocaleNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"es_ES.UTF-8", "Spanish"}, {"es_MX", "Spanish"},     {"es", "Spanish"},
      {"ES_es.utf8", "Spanish"},  {"en_GB.UTF-8", "English"}, {"pt_BR.UTF-8", "Portuguese"},
      {"de_DE@euro", "German"},   {"nb_NO.UTF-8", "Norwegian"}, {"C", "English"},
      {"C.UTF-8", "English"},     {"POSIX", "English"},     {"", "English"},
      {"xx_YY", "Unknown"},       {"e", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageNameFromLocale(locale), name) << locale;
}

TEST(SystemLanguage, FirstNonEmptyVariableWinsAndTheFlagWinsOverAll) {
  LocaleEnv env;
  struct Case {
    const char *all, *messages, *lang, *expected;
  };
  // In the third row LC_ALL is unset and LC_MESSAGES is empty, so LANG's it_IT decides.
  const Case cases[] = {
      {"es_ES.UTF-8", "fr_FR", "de_DE", "Spanish"},
      {"", "fr_FR.UTF-8", "de_DE", "French"},
      {nullptr, "", "it_IT", "Italian"},
      {nullptr, nullptr, nullptr, "English"},
  };
  for (const auto& c : cases) {
    env.Set(c.all, c.messages, c.lang);
    EXPECT_EQ(MakeLocaleLanguage()->Name(), c.expected) << c.expected;
  }
  env.Set("de_DE", nullptr, nullptr);
  EXPECT_EQ(MakeLocaleLanguage("spanish")->Name(), "Spanish");
  EXPECT_EQ(MakeLocaleLanguage("es_AR")->Name(), "Spanish");
  EXPECT_EQ(MakeLocaleLanguage("Klingon")->Name(), "Klingon");
  // An empty flag counts as none, so LC_ALL, still de_DE, decides.
  EXPECT_EQ(MakeLocaleLanguage(std::string())->Name(), "German");
}

}  // namespace
}  // namespace vx
