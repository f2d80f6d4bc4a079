/*
 * Checks how the data and pictures folders are chosen from a flag, environment variables and the
 * desktop's own file, and how MakePlatform joins settings, language, store, analytics, sharing and
 * reachability into one object. The folder tests point HOME and the XDG variables into a temporary
 * folder, so the real home is left alone. The platform test uses the services, destroys the
 * platform, then reads back what it left on disk.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

// Restores the variable when the scope ends, also when a failed ASSERT leaves the test early. Only
// the name's pointer is kept, so the text must outlive the object, as the literals used here do.
class EnvVar {
public:
  explicit EnvVar(const char* name) : name_(name) {
    const char* v = std::getenv(name);
    if (v) saved_ = v;
  }
  ~EnvVar() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }
  void Set(const std::string& value) { setenv(name_, value.c_str(), 1); }
  void Unset() { unsetenv(name_); }

private:
  const char* name_;
  // Empty optional means the variable was not set, which is different from set to an empty text;
  // the destructor unsets it in the first case.
  std::optional<std::string> saved_;
};

TEST(DataFolder, FlagThenXdgThenHomeAndCreatedWithParents) {
  test::TempDir dir;
  EnvVar xdg("XDG_DATA_HOME"), home("HOME");
  // Each source gets a folder of its own, so the path returned tells which one was used.
  xdg.Set((dir.path() / "xdg").string());
  home.Set((dir.path() / "home").string());

  auto flag = ResolveDataFolder(dir.path() / "a" / "b" / "data");
  EXPECT_EQ(flag, dir.path() / "a" / "b" / "data");  // the folder itself, no vexmark/ below
  EXPECT_TRUE(std::filesystem::is_directory(flag));

  EXPECT_EQ(ResolveDataFolder(std::nullopt), dir.path() / "xdg" / "vexmark");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "xdg" / "vexmark"));

  // A relative XDG_DATA_HOME is not valid and is passed over, as an empty one.
  for (const char* value : {"relative/dir", ""}) {
    xdg.Set(value);
    EXPECT_EQ(ResolveDataFolder(std::nullopt), dir.path() / "home" / ".local" / "share" / "vexmark") << value;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "home" / ".local" / "share" / "vexmark"));
}

TEST(DataFolder, FolderThatCannotBeMadeIsLoggedAndStillReturned) {
  test::TempDir dir;
  // A plain file where a parent folder is needed makes creation fail for every user, which missing
  // permissions would not do for root.
  std::ofstream(dir.path() / "file") << "x";
  Log::StartCapture();
  auto folder = ResolveDataFolder(dir.path() / "file" / "data");
  Log::StopCapture();
  EXPECT_EQ(folder, dir.path() / "file" / "data");
  EXPECT_TRUE(Log::CapturedContains("cannot create"));
}

TEST(PicturesFolder, TheDesktopsUserDirsFileThenPicturesInTheHomeFolder) {
  test::TempDir dir;
  EnvVar config("XDG_CONFIG_HOME"), home("HOME");
  home.Set((dir.path() / "home").string());
  // Without XDG_CONFIG_HOME the file is looked for in .config under HOME. It does not exist yet,
  // so the first answer is the fallback.
  config.Unset();
  EXPECT_EQ(ResolvePicturesFolder(), dir.path() / "home" / "Pictures");

  // Opening the stream empties an earlier file, so each call leaves just the text it was given.
  auto write = [](const std::filesystem::path& folder, const std::string& text) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "user-dirs.dirs") << text;
  };
  write(dir.path() / "home" / ".config", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(ResolvePicturesFolder(), dir.path() / "home" / "Bilder");

  // XDG_CONFIG_HOME names where the file is; absolute values are taken as they are.
  config.Set((dir.path() / "config").string());
  write(dir.path() / "config", "XDG_PICTURES_DIR=\"/srv/pictures of the house\"\n");
  EXPECT_EQ(ResolvePicturesFolder(), "/srv/pictures of the house");

  // Lines of another form are passed over.
  for (const char* line : {"XDG_PICTURES_DIR=$HOME/Unquoted\n", "XDG_PICTURES_DIR=\"relative/dir\"\n",
                           "#XDG_PICTURES_DIR=\"$HOME/Commented\"\n", "XDG_PICTURES_DIRX=\"$HOME/Other\"\n",
                           "XDG_PICTURES_DIR=\"$HOMEless\"\n"}) {
    // The key must match whole, the value must be quoted, and it must be absolute or start with
    // $HOME as a complete name, which "$HOMEless" does not. The result is Pictures and not Bilder,
    // although the file under .config still names Bilder: with XDG_CONFIG_HOME set, that one is
    // not used.
    write(dir.path() / "config", line);
    EXPECT_EQ(ResolvePicturesFolder(), dir.path() / "home" / "Pictures") << line;
  }
}

TEST(Platform, HeadlessSetUpInItsDataFolder) {
  test::TempDir dir;
  std::ofstream(dir.path() / "settings.json") << R"({"share_chooser_title": "From file"})";
  PlatformOptions options;
  options.headless = true;
  options.data_dir = dir.path() / "data";
  options.settings_file = dir.path() / "settings.json";
  options.settings_overrides = {{"probe_marker", "Mark"}};
  options.lang = "es_ES";
  {
    // The fixed clock makes the analytics line predictable: its 4.0 comes back as "t":4.0 below.
    auto p = MakePlatform(options, [] { return 4.0; });
    EXPECT_EQ(p->data_folder, dir.path() / "data");
    // The title comes from the file and the marker from the overrides, so both sources are seen to
    // reach the settings.
    EXPECT_EQ(p->settings.GetString(setting::kShareChooserTitle), "From file");
    EXPECT_EQ(p->settings.GetString(setting::kProbeMarker), "Mark");
    EXPECT_EQ(p->language->Name(), "Spanish");
    ASSERT_NE(p->settable_reachability, nullptr);
    EXPECT_TRUE(p->reachability->IsOnline());
    // The change must show through p->reachability, the view the rest of the program reads.
    p->settable_reachability->SetOnline(false);
    EXPECT_FALSE(p->reachability->IsOnline());
    p->store->SetInt("IdiomaUK", 0);
    p->analytics->LogEvent("Share");
    ASSERT_NE(p->recording_opener, nullptr);
    // Headless pictures stay in the data folder, out of the player's pictures.
    ShareResult shared = p->share->Share({{0xff, 0xd8, 0xff, 0}, {}, "Vexmark", "text", "image/jpeg", "From file"});
    EXPECT_TRUE(shared.ok);
    EXPECT_EQ(shared.saved.parent_path(), dir.path() / "data" / "pictures" / "Vexmark");
    // Sharing opens the folder that holds the picture, not the picture, and does so once.
    EXPECT_EQ(p->recording_opener->Opened(),
              (std::vector<std::string>{(dir.path() / "data" / "pictures" / "Vexmark").string()}));
  }
  // The platform was destroyed at the end of the block above, so the store and the log are read
  // after it has let go of them.
  EXPECT_EQ(OpenSqliteStore((dir.path() / "data" / "prefs.sqlite").string())->GetInt("IdiomaUK"), 0);
  std::ifstream log(dir.path() / "data" / "analytics.jsonl");
  std::string line;
  std::getline(log, line);
  EXPECT_EQ(line, R"({"t":4.0,"name":"Share"})");

  options.online = false;
  // This platform lives only for the statement, so it is gone before the next one is made on the
  // same data folder.
  EXPECT_FALSE(MakePlatform(options)->reachability->IsOnline());
  options.headless = false;
  options.online = true;
  auto windowed = MakePlatform(options);
  EXPECT_TRUE(windowed->reachability->IsOnline());
  // Both pointers are set only when headless, so code using them must check for null.
  EXPECT_EQ(windowed->settable_reachability, nullptr);
  EXPECT_EQ(windowed->recording_opener, nullptr);
}

}  // namespace
}  // namespace vx
