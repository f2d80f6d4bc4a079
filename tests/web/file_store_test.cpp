// The browser's key-value store: one text file in the data folder, rewritten
// whole on every change, read back strictly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

// Gives each test a folder of its own, made before it and removed with its contents after it.
// path_ is only a name at first, so a test starts with no file there.
class FileStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vexmark-file-store-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    path_ = dir_ / "prefs.txt";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string FileText() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a store
  // opens the file.
  void WriteFile(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

  std::filesystem::path dir_, path_;
};

TEST_F(FileStoreTest, ValuesSurviveReopeningAndDeletesToo) {
  {
    // The inner block destroys this store before the file is opened again, so the later checks
    // read what reached the disk.
    auto store = OpenFileStore(path_);
    EXPECT_FALSE(store->HasKey("sonido"));
    EXPECT_EQ(store->GetInt("sonido"), 0);
    store->SetInt("sonido", 1);
    // The lowest 64-bit value has no literal of its own, hence the subtraction.
    store->SetInt("maxGrupo0", -9223372036854775807LL - 1);
    store->SetInt("idioma", 9223372036854775807LL);
    store->SetInt("borrar", 5);
    store->DeleteKey("borrar");
  }
  auto again = OpenFileStore(path_);
  EXPECT_EQ(again->GetInt("sonido"), 1);
  EXPECT_EQ(again->GetInt("maxGrupo0"), -9223372036854775807LL - 1);
  EXPECT_EQ(again->GetInt("idioma"), 9223372036854775807LL);
  EXPECT_FALSE(again->HasKey("borrar"));
  // No temporary file is left behind by the rewrites.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.txt.tmp"));
}

TEST_F(FileStoreTest, LinesItCannotReadAreSkippedAndTheRestKept) {
  WriteFile(
      "bueno 7\n"
      "sinvalor\n"
      "letras abc\n"
      "mitad 12x\n"
      "grande 99999999999999999999\n"
      " 3\n"
      "otro -4\n");
  auto store = OpenFileStore(path_);
  EXPECT_EQ(store->GetInt("bueno"), 7);
  EXPECT_EQ(store->GetInt("otro"), -4);
  for (const char* key : {"sinvalor", "letras", "mitad", "grande", ""}) EXPECT_FALSE(store->HasKey(key)) << key;
  // The next write keeps only what was read.
  store->SetInt("nuevo", 1);
  // The lines come out in key order, so the new key lands between the two kept ones.
  EXPECT_EQ(FileText(), "bueno 7\nnuevo 1\notro -4\n");
}

TEST_F(FileStoreTest, KeysThatCouldNotBeReadBackAreRefused) {
  auto store = OpenFileStore(path_);
  // White space or a line break inside a key would split its "key value" line, and an empty key
  // would leave only the value.
  for (const std::string& key : {std::string("dos palabras"), std::string("linea\nnueva"), std::string(),
                                std::string("tab\tkey"), std::string(300, 'k')}) {
    store->SetInt(key, 3);
    EXPECT_FALSE(store->HasKey(key));
  }
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(FileStoreTest, AMissingFolderLeavesAStoreThatStillAnswers) {
  // The parent folder is never made, so the value read back can't come from this file.
  auto store = OpenFileStore(dir_ / "no-such-folder" / "prefs.txt");
  store->SetInt("sonido", 1);
  EXPECT_EQ(store->GetInt("sonido"), 1);
}

}  // namespace
}  // namespace vx
