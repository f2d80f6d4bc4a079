// The notice of a game whose data folder another game holds: its language,
// and that it quits with its own exit code by itself or at a tap or the
// back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/system_language.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/folder_in_use_notice.h"

namespace vexmark {
namespace {

namespace fs = std::filesystem;

// A missing object or component gives "(none)", so a wrong path shows up as a text mismatch
// instead of a null dereference.
std::string TextAt(vx::HeadlessDriver& driver, const char* path) {
  vx::GameObject* o = driver.Find(path);
  return o != nullptr && o->GetComponent<vx::Text>() != nullptr ? o->GetComponent<vx::Text>()->text : "(none)";
}

TEST(FolderInUse, LanguageIsTheStoredChoiceElseTheSystemsRule) {
  const fs::path dir = fs::temp_directory_path() / "vexmark-folder-in-use-language";
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto spanish = vx::MakeFixedLanguage("Spanish");
  auto english = vx::MakeFixedLanguage("English");
  // With no stored choice the system language decides: Spanish gives false, English gives true.
  EXPECT_FALSE(FolderInUseInEnglish(dir, spanish.get()));
  EXPECT_TRUE(FolderInUseInEnglish(dir, english.get()));
  EXPECT_TRUE(fs::is_empty(dir));  // looking made no file
  {
    auto store = vx::OpenSqliteStore((dir / "prefs.sqlite").string());
    store->SetInt("IdiomaUK", 1);
    // The flush and the end of the block put the value on disk and release the store before the
    // function under test looks at it.
    store->Flush();
  }
  // The stored choice is set against the system language both times: 1 wins over Spanish here, and
  // 0 wins over English below.
  EXPECT_TRUE(FolderInUseInEnglish(dir, spanish.get()));
  {
    auto store = vx::OpenSqliteStore((dir / "prefs.sqlite").string());
    store->SetInt("IdiomaUK", 0);
    store->Flush();
  }
  EXPECT_FALSE(FolderInUseInEnglish(dir, english.get()));
  fs::remove_all(dir);
}

TEST(FolderInUse, NoticeQuitsWithItsCodeByItselfOrAtATapOrBack) {
  enum class Close { Wait, Tap, Back };
  for (Close how : {Close::Wait, Close::Tap, Close::Back}) {
    SCOPED_TRACE(static_cast<int>(how));
    vx::HeadlessDriver driver;
    vx::UiSystem ui(driver.engine());
    // The waiting pass shows the Spanish notice and the other two the English one, so three passes
    // cover both languages and all three ways to close.
    ShowFolderInUseNotice(how != Close::Wait);
    driver.Step(2);
    EXPECT_EQ(TextAt(driver, "Canvas/carta/txtTitulo"),
              how != Close::Wait ? FolderInUseNotice::kTituloIngles : FolderInUseNotice::kTituloEspanol);
    EXPECT_EQ(TextAt(driver, "Canvas/carta/txtMensaje"),
              how != Close::Wait ? FolderInUseNotice::kMensajeIngles : FolderInUseNotice::kMensajeEspanol);
    EXPECT_FALSE(driver.engine().quitRequested());
    if (how == Close::Wait) {
      // Half a second short of the limit the notice must still be up; one more second carries the
      // clock about half a second past it.
      driver.Advance(FolderInUseNotice::kSeconds - 0.5);
      EXPECT_FALSE(driver.engine().quitRequested());
      driver.Advance(1.0);
    } else if (how == Close::Tap) {
      // A bare screen position and not a button's path: the tap needs no particular target.
      driver.TapAt({100, 100});
    } else {
      driver.PressKey(vx::Key::Back);
    }
    EXPECT_TRUE(driver.engine().quitRequested());
    EXPECT_EQ(driver.engine().exitCode(), kFolderInUseExitCode);
  }
}

}  // namespace
}  // namespace vexmark
