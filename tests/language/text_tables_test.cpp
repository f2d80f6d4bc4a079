// The text tables: the line format, multi-line texts, the hit label, the
// language flag, and the small one-box loader.
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/language/idioma_script.h"
#include "game/language/load_idioma_data.h"
#include "game/language/text_table.h"
#include "game/progress/static_values.h"

namespace fs = std::filesystem;
using vexmark::IdiomaScript;
using vexmark::LoadIdiomaData;
using vexmark::StaticValues;

namespace {

// Both versions get the same input and differ only in where the line feed goes: after each piece
// for IdiomaScript, before each piece for LoadIdiomaData. Empty pieces are dropped, so
// "<<a<<<<b<<" leaves just a and b, and a text made of markers alone becomes empty. Markers are
// matched from the left: in "x<<<y" the first two signs cut and the third stays with the y.
TEST(OrdenarTexto, CutsAtEveryMarkerAndEndsEachPieceWithALineFeed) {
  struct Case {
    std::string in, multiLine, variant;
  };
  const Case cases[] = {
      {"Hola<<mundo", "Hola\nmundo\n", "\nHola\nmundo"},
      {"Espera...ya", "Espera\nya\n", "\nEspera\nya"},
      {"<<a<<<<b<<", "a\nb\n", "\na\nb"},
      {"<<...<<", "", ""},
      {"a....b", "a\n.b\n", "\na\n.b"},  // the first three full stops cut
      {"x<<<y", "x\n<y\n", "\nx\n<y"},
      {"plain", "plain\n", "\nplain"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Each call rewrites its argument in place, so each version needs its own copy.
    std::string a = c.in, b = c.in;
    IdiomaScript::OrdenarTexto(a);
    LoadIdiomaData::OrdenarTexto(b);
    EXPECT_EQ(a, c.multiLine) << c.in;
    EXPECT_EQ(b, c.variant) << c.in;
  }
}

// Blanks around the number and a leading sign are accepted. 2147483647 is the largest 32-bit int,
// and one more is refused rather than wrapped. The value is compared only on success, so these
// cases promise nothing about what v holds after a refusal.
TEST(EntryNumber, ParsesIntegersOnly) {
  struct Case {
    const char* in;
    bool ok;
    int value;
  };
  const Case cases[] = {{"7", true, 7},   {" 12 ", true, 12},  {"-3", true, -3}, {"+4", true, 4},
                        {"2147483647", true, 2147483647},      {"2147483648", false, 0},
                        {"x1", false, 0}, {"1.5", false, 0},   {"", false, 0},   {"-", false, 0}};
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(vexmark::ParseEntryNumber(c.in, v), c.ok) << c.in;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.in;
    }
  }
}

// Each test writes its own table under a private resource root, then builds a component that reads
// it. The language flag, the resource root and the log capture are global, so SetUp and TearDown
// bring the flag and the capture back to a known state between tests.
class TextTables : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep tests run in parallel out of each other's folders.
    root = fs::temp_directory_path() / ("vexmark-texts-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "texts");
    vx::Resources::SetRoot(root.string());
    StaticValues::isUK = false;
    vx::SceneManager::Register(1, "main", [](vx::Scene&) {});
    vx::SceneManager::LoadScene(1);
    driver.Step(1);
  }
  // Some tests leave the capture running or the language on English, and both are ended here.
  // Removal takes an error code so that a failed clean-up does not throw.
  void TearDown() override {
    StaticValues::isUK = false;
    vx::Log::StopCapture();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Binary mode keeps the bytes as given, which the carriage return and final line feed cases
  // depend on. The stream is a temporary, so the file is closed before the caller goes on to load
  // it.
  void WriteResource(const std::string& name, const std::string& text) {
    std::ofstream(root / "texts" / (name + ".txt"), std::ios::binary) << text;
  }

  // A language component with `boxes` text boxes and `hitBoxes` hit-label
  // boxes, created (so loaded) after its fields are set, as a scene does.
  IdiomaScript& Create(int boxes, int hitBoxes = 0) {
    vx::GameObject* object = vx::GameObject::Create("idioma");
    // Held inactive so that adding the component does not load yet; the flags and boxes must be in
    // place first. The activation at the end loads at once, so callers can check the boxes without
    // stepping the driver.
    object->SetActive(false);
    auto* script = object->AddComponent<IdiomaScript>();
    script->imgIdioma = vx::GameObject::Create("bandera", object)->AddComponent<vx::Image>();
    script->spainFlag = vx::Sprite::MakeEmpty("es");
    script->englishFlag = vx::Sprite::MakeEmpty("en");
    for (int i = 0; i < boxes; ++i)
      script->cajaTxt.push_back(vx::GameObject::Create("caja" + std::to_string(i), object)->AddComponent<vx::Text>());
    for (int i = 0; i < hitBoxes; ++i)
      script->cajaTxtAciertos.push_back(
          vx::GameObject::Create("acierto" + std::to_string(i), object)->AddComponent<vx::Text>());
    object->SetActive(true);
    return *script;
  }
  static std::vector<std::string> Texts(const std::vector<vx::Text*>& boxes) {
    std::vector<std::string> out;
    for (const vx::Text* t : boxes) out.push_back(t->text);
    return out;
  }

  fs::path root;
  vx::HeadlessDriver driver;
};

// An entry counts only once its line feed is read: the same three data lines give 3 entries with
// the final one and 2 without. The header is never an entry. The second component sees the
// rewritten file, so the table is read afresh for each.
TEST_F(TextTables, AFinalLineFeedKeepsTheLastEntryAndItsAbsenceLosesIt) {
  const std::string body = "id;tipo;es;en\n0;0;uno;one\n1;0;dos;two\n2;0;tres;three";
  WriteResource("Idioma", body + "\n");
  IdiomaScript& with = Create(3);
  EXPECT_EQ(with.idioma.size(), 2u);
  EXPECT_EQ(with.idioma["sp"].language.size(), 3u);
  EXPECT_EQ(with.idioma["uk"].language.size(), 3u);
  EXPECT_EQ(with.totalLineas, 3);
  EXPECT_EQ(Texts(with.cajaTxt), (std::vector<std::string>{"uno", "dos", "tres"}));

  WriteResource("Idioma", body);
  IdiomaScript& without = Create(2);
  EXPECT_EQ(without.idioma["sp"].language.size(), 2u);
  EXPECT_EQ(Texts(without.cajaTxt), (std::vector<std::string>{"uno", "dos"}));
}

// The second field picks the treatment: 1 cuts at the markers, 0 leaves "a<<b" as written, and 2
// marks the hit label. It is read as a number, so "02" is also a hit label. Every entry still
// fills its own box, whatever its kind.
TEST_F(TextTables, KindsShapeTheTextsAndTheLastHitLabelWins) {
  WriteResource("Idioma",
                "header\n"
                "10;1;Hola<<mundo;Hello<<world;k\n"
                "11;1;Espera...ya;Wait...now\n"
                "12;0;a<<b;c<<d\n"
                "13;2;Aciertos;Hits\n"
                "x7;0;sin número;no number;extra;fields\n"
                "15;02;Aciertos finales;Final hits\n"
                "16;0;con cr;with cr\r\n");
  IdiomaScript& script = Create(7, 2);
  EXPECT_EQ(Texts(script.cajaTxt), (std::vector<std::string>{"Hola\nmundo\n", "Espera\nya\n", "a<<b", "Aciertos",
                                                              "sin número", "Aciertos finales", "con cr"}));
  EXPECT_EQ(Texts(script.cajaTxtAciertos), (std::vector<std::string>{"Aciertos finales", "Aciertos finales"}));
  // This is a position in the list counted from 0, not an id: the entries with ids 13 and 15 sit
  // at 3 and 5, and the later one is kept.
  EXPECT_EQ(script.posRepetidoAciertoForTests(), 5);
  const auto& sp = script.idioma["sp"].language;
  EXPECT_EQ(sp[0].id, 10);
  EXPECT_EQ(sp[4].id, 0) << "not a number";
  EXPECT_EQ(sp[5].id, 15);
  EXPECT_EQ(script.idioma["uk"].language[6].txt, "with cr\r") << "a carriage return stays in the last field";
  EXPECT_EQ(script.imgIdioma->sprite, script.spainFlag);
}

TEST_F(TextTables, EnglishShowsTheFourthFieldAndTheEnglishFlag) {
  WriteResource("Idioma", "h\n0;0;uno;one\n1;2;Aciertos;Hits\n2;1;a<<b;c<<d\n");
  StaticValues::isUK = true;
  IdiomaScript& script = Create(3, 1);
  EXPECT_EQ(Texts(script.cajaTxt), (std::vector<std::string>{"one", "Hits", "c\nd\n"}));
  EXPECT_EQ(Texts(script.cajaTxtAciertos), (std::vector<std::string>{"Hits"}));
  EXPECT_EQ(script.imgIdioma->sprite, script.englishFlag);

  // The same component is refilled by UpdateIdioma after the flag changes, with the flag picture
  // following the texts.
  StaticValues::isUK = false;
  script.UpdateIdioma();
  EXPECT_EQ(Texts(script.cajaTxt), (std::vector<std::string>{"uno", "Aciertos", "a\nb\n"}));
  EXPECT_EQ(script.imgIdioma->sprite, script.spainFlag);
}

// The short line keeps its place as an empty entry, so "tres" still lands in the third box instead
// of moving up. The last two boxes have no entry and stay empty.
TEST_F(TextTables, ABrokenResourceIsLoggedAndNothingBreaks) {
  // A line with two fields, too few entries for the boxes, no hit label.
  WriteResource("Idioma", "h\n0;0;uno;one\n1;0\n2;0;tres;three\n");
  // Capture has to start before Create, since loading is what logs.
  vx::Log::StartCapture();
  IdiomaScript& script = Create(5, 1);
  EXPECT_TRUE(vx::Log::CapturedContains("line 2 has 2 fields"));
  EXPECT_TRUE(vx::Log::CapturedContains("has 3 entries for 5 text boxes"));
  EXPECT_TRUE(vx::Log::CapturedContains("no hit-label entry"));
  EXPECT_EQ(Texts(script.cajaTxt), (std::vector<std::string>{"uno", "", "tres", "", ""}));
  EXPECT_EQ(script.cajaTxtAciertos[0]->text, "");
}

// This loader shows English although the language flag is on Spanish, and only the last entry
// reaches its box. It loads in the start step, so txtI can be set after the component is added to
// an active object.
TEST_F(TextTables, TheSmallLoaderShowsTheLastEnglishEntryWithALeadingLineFeed) {
  WriteResource("Idioma2", "h\n0;0;uno;one\n1;1;Todo<<inventado;All<<invented\n");
  vx::GameObject* object = vx::GameObject::Create("aviso");
  auto* text = object->AddComponent<vx::Text>();
  auto* loader = object->AddComponent<LoadIdiomaData>();
  loader->txtI = text;
  vx::Log::StartCapture();
  driver.Step(1);  // start step
  EXPECT_EQ(text->text, "\nAll\ninvented");
  EXPECT_EQ(loader->idiomaForTests().at("sp").language[1].txt, "\nTodo\ninventado");
  vx::Log::StopCapture();
  // The count of pieces, then each piece of the multi-line texts as it is cut,
  // then every Spanish text in list order.
  const std::vector<std::string> mine = {"4", "Todo", "inventado", "All", "invented", "uno", "\nTodo\ninventado"};
  // Other log lines are ignored, but a missing, repeated or misplaced one of the expected lines
  // fails the comparison.
  std::vector<std::string> lines;
  for (const std::string& line : vx::Log::Captured())
    if (std::find(mine.begin(), mine.end(), line) != mine.end()) lines.push_back(line);
  EXPECT_EQ(lines, mine);
}

TEST_F(TextTables, TheGameTextsFillOneBoxPerDataLine) {
  // Replaces the temporary root for this test; TearDown deletes only the temporary folder, never
  // these assets.
  vx::Resources::SetRoot(VEXMARK_TEST_ASSETS_DIR);
  std::ifstream in(fs::path(VEXMARK_TEST_ASSETS_DIR) / "texts" / "Idioma.txt", std::ios::binary);
  ASSERT_TRUE(in) << "the staged texts";
  // getline also counts a last line without a line feed, while the loader drops it. A table that
  // lost its final line feed would therefore come out one entry short here.
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  vx::Log::StartCapture();
  IdiomaScript& script = Create(lines - 1, 2);  // every line but the header
  EXPECT_FALSE(vx::Log::CapturedContains("text resource"));
  EXPECT_EQ(script.idioma["sp"].language.size(), std::size_t(lines - 1));
  for (const vx::Text* box : script.cajaTxt) EXPECT_FALSE(box->text.empty()) << box->gameObject()->name();
  EXPECT_FALSE(script.cajaTxtAciertos[0]->text.empty());
}

}  // namespace

namespace {

// Boxes bound by key: each key's box shows its entry in the language in use,
// a key bound twice writes both boxes, a key the table lacks is logged and
// named, and every write raises the "changed" event.
TEST_F(TextTables, BoxesBoundByKeyFollowTheLanguageAndMissingKeysAreNamed) {
  // The second line ends in a carriage return, yet its key must still match "n.two". The third has
  // an empty key and no box bound to it.
  WriteResource("Idioma", "id;tipo;es;en;clave\n0;0;uno;one;n.one\n1;0;dos;two;n.two\r\n2;0;tres;three;\n");
  vx::GameObject* object = vx::GameObject::Create("idioma");
  object->SetActive(false);
  auto* script = object->AddComponent<IdiomaScript>();
  auto box = [&](const char* name) { return vx::GameObject::Create(name, object)->AddComponent<vx::Text>(); };
  vx::Text* two = box("two");
  vx::Text* twoAgain = box("twoAgain");
  vx::Text* one = box("one");
  vx::Text* lost = box("lost");
  script->boxesByKey = {{"n.two", two}, {"n.one", one}, {"n.two", twoAgain}, {"n.none", lost}};
  int changes = 0;
  // Subscribed before activation so that the first fill is counted too.
  vx::Event::Subscription watch = script->changed.Subscribe([&] { ++changes; });
  object->SetActive(true);
  EXPECT_EQ(one->text, "uno");
  EXPECT_EQ(two->text, "dos");
  EXPECT_EQ(twoAgain->text, "dos");
  EXPECT_EQ(lost->text, "");
  EXPECT_EQ(script->missingKeys(), (std::vector<std::string>{"n.none"}));
  // cajaTxt follows the table's order, not the order of the bindings: n.one is entry 0 although
  // n.two was bound first. Where a key has two boxes, the first one bound takes the slot.
  ASSERT_GE(script->cajaTxt.size(), 2u);
  EXPECT_EQ(script->cajaTxt[0], one);
  EXPECT_EQ(script->cajaTxt[1], two);
  // One event covers the whole fill, not one for each box.
  EXPECT_EQ(changes, 1);
  StaticValues::isUK = true;
  script->UpdateIdioma();
  EXPECT_EQ(twoAgain->text, "two");
  EXPECT_EQ(one->text, "one");
  EXPECT_EQ(changes, 2);
  // Dropping the subscription ends the counting, so the next update leaves it at 2.
  watch.Reset();
  script->UpdateIdioma();
  EXPECT_EQ(changes, 2);
}

}  // namespace
