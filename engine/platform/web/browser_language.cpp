/*
 * Names the player's language from the browser's language tag, read again at each call unless an
 * override was given. The tag is rewritten as a POSIX locale and goes through the same lookup as
 * the desktop's.
 */
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

// Returned with malloc; the caller frees it.
EM_JS(char*, BrowserLanguageTag, (), {
  var tag = (typeof navigator !== 'undefined' && navigator.language) ? navigator.language : "";
  return stringToNewUTF8(tag);
});

class BrowserLanguage final : public SystemLanguage {
public:
  explicit BrowserLanguage(std::optional<std::string> override_name) : override_(std::move(override_name)) {}
  std::string Name() const override {
    if (override_) return NormalizeLanguageName(*override_);
    char* raw = BrowserLanguageTag();
    // The text is copied before the buffer is freed. A null pointer becomes an empty tag, which
    // LanguageNameFromLocale reports as "English".
    std::string tag = raw != nullptr ? raw : "";
    std::free(raw);
    // BCP 47 "pt-BR" reads as the POSIX "pt_BR".
    std::replace(tag.begin(), tag.end(), '-', '_');
    return LanguageNameFromLocale(tag);
  }

private:
  std::optional<std::string> override_;
};

}  // namespace

std::unique_ptr<SystemLanguage> MakeBrowserLanguage(std::optional<std::string> override_name) {
  return std::make_unique<BrowserLanguage>(std::move(override_name));
}

}  // namespace vx
