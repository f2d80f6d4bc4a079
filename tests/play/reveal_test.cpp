// The reveal row on the loss card, through the real main scene: what it shows
// after a wrong answer in a section, in both exams and after a time-out, in
// both languages, and that the grown card passes the layout check and stays
// inside the window at the reference, the narrow and the wide window, with
// and without the continue button. The change list is a real file in the
// logo pack's format, written for the group the game loaded.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "engine/platform/opener.h"
#include "engine/platform/share.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/control_grupo_logos.h"
#include "game/language/idioma_script.h"
#include "game/language/text_table.h"
#include "game/play/game_control.h"
#include "game/play/reveal.h"
#include "game/progress/stored_keys.h"
#include "tests/play/play_fixture.h"
#include "tests/play/layout_check.h"

namespace vexmark::play_test {
namespace {

const std::string kCard = "Canvas/game/panelLose/card";
const std::string kRow = kCard + "/reveal";

// The look-alike's display name: its sprite name without the leading letter
// and the trailing digit.
std::string NameOf(const std::string& sprite) { return sprite.substr(1, sprite.size() - 2); }

// What the fixture says of a sprite: one of four changes, by its index.
struct Kind {
  const char* kind;
  const char* after;
  const char* detail;
  const char* english;  // for the letter: the first line, the names follow
  const char* spanish;
};
constexpr Kind kKinds[] = {
    {"letter", "z", "letter 1", "One letter:", "Una letra:"},
    {"orientation", "turned 180 degrees", "emblem", "Turned upside down", "Puesto del revés"},
    {"parts", "ring", "added", "A part added", "Una pieza añadida"},
    {"colour", "#8fb3c9", "lighter", "Lighter colour", "Color más claro"},
};
const Kind& KindOf(std::size_t index) { return kKinds[(index / 4 + index % 4) % 4]; }

// A change list for every look-alike of the loaded group, in the logo pack's
// format, read back through the game's one loader: the catalogue's.
const LogoChanges& ChangeListFor(const std::filesystem::path& file, int group) {
  nlohmann::json list = nlohmann::json::array();
  const auto& sprites = ControlGrupoLogos::instance->imgSeccion;
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    if (i % 4 == 0) continue;
    const std::string name = NameOf(sprites[i]->name());
    const Kind& k = KindOf(i);
    const bool letter = std::string(k.kind) == "letter";
    list.push_back({{"group", group}, {"section", 0}, {"sprite", sprites[i]->name()}, {"logo", name},
                    {"kind", k.kind}, {"before", letter ? name.substr(0, 1) : "x"}, {"after", k.after},
                    {"detail", k.detail}, {"salience", 12.5}});
  }
  std::ofstream(file) << nlohmann::json{{"lookalikes", list}}.dump(1);
  ControlGrupoLogos::instance->LoadChanges(file.string());
  return ControlGrupoLogos::instance->Changes();
}

// The line the row must show for sprite index `i` of the loaded group.
std::string ExpectedLine(std::size_t i, bool uk, bool exam2) {
  const std::string name = NameOf(ControlGrupoLogos::instance->imgSeccion[i]->name());
  const Kind& k = KindOf(i);
  std::string line = uk ? k.english : k.spanish;
  if (std::string(k.kind) == "letter") line += "\n" + name + " → Z" + name.substr(1);
  if (exam2) line = (uk ? "A look-alike of " : "Imitación de ") + name + "\n" + line;
  return line;
}

std::size_t IndexOf(const vx::SpritePtr& sprite) {
  const auto& sprites = ControlGrupoLogos::instance->imgSeccion;
  for (std::size_t i = 0; i < sprites.size(); ++i)
    if (sprites[i] == sprite) return i;
  return std::string::npos;
}

class RevealTest : public PlayTest {
protected:
  void Start(bool uk, int g, int s) {
    keys::WriteFlag(*j.store, keys::kIdiomaUK, uk);
    j.Start();
    j.BeginGame(g, s);
    ASSERT_TRUE(j.UntilTappable());
    // Read as the game starts, not in the frame the loss card opens.
    EXPECT_TRUE(ControlGrupoLogos::instance->ChangesRead());
    ASSERT_EQ(ChangeListFor(j.dir / "changes.json", g).size(), ControlGrupoLogos::instance->imgSeccion.size() / 4 * 3);
  }
  Reveal* reveal() const { return j.Find(kRow)->GetComponent<Reveal>(); }
  vx::SpritePtr Logo(const std::string& column) const {
    return j.Find(kRow + "/" + column + "/tile/imgLogo")->GetComponent<vx::Image>()->sprite;
  }
  std::string Text(const std::string& path) const { return j.Find(path)->GetComponent<vx::Text>()->text; }

  // Taps a wrong card and checks the row against the turn: the genuine logo,
  // the tapped card and the fixture's line for it.
  void LoseAndCheck(bool uk, bool exam2) {
    const int genuine = j.GenuineButton();
    const int wrong = j.WrongButton();
    const vx::SpritePtr genuineSprite = j.gc().imgButtons[genuine]->sprite;
    const vx::SpritePtr wrongSprite = j.gc().imgButtons[wrong]->sprite;
    j.Answer(wrong);
    ASSERT_TRUE(j.IsShown(kRow));
    EXPECT_EQ(Text(kCard + "/txtTitulo"), uk ? "Game over" : "Fin de la partida");
    EXPECT_EQ(Logo("revealGenuine"), genuineSprite);
    EXPECT_EQ(Logo("revealPicked"), wrongSprite);
    EXPECT_TRUE(j.IsShown(kRow + "/revealPicked"));
    EXPECT_EQ(Text(kRow + "/revealGenuine/label"), uk ? "Genuine" : "Auténtico");
    EXPECT_EQ(Text(kRow + "/revealPicked/label"), uk ? "Your pick" : "Tu elección");
    ASSERT_TRUE(j.IsShown(kRow + "/txtReveal"));
    EXPECT_EQ(Text(kRow + "/txtReveal"), ExpectedLine(IndexOf(wrongSprite), uk, exam2));
    // The own look-alikes share the genuine logo's name; the mixed exam's
    // imitate another logo.
    EXPECT_EQ(NameOf(wrongSprite->name()) == j.gc().logoBuenoName(), !exam2) << wrongSprite->name();
  }
};

TEST_F(RevealTest, AWrongAnswerInASectionShowsGenuineAndPickWithTheChangeInBothLanguages) {
  for (bool uk : {false, true}) {
    SCOPED_TRACE(uk ? "English" : "Spanish");
    Start(uk, 0, 1);
    LoseAndCheck(uk, false);
    j.Stop();
  }
}

TEST_F(RevealTest, ExamOneShowsTheLogosOwnLookAlikeAndExamTwoNamesTheLogoItImitates) {
  for (bool uk : {false, true}) {
    for (int s : {-1, -2}) {
      SCOPED_TRACE(std::string(uk ? "English" : "Spanish") + " exam " + std::to_string(s));
      Start(uk, 1, s);
      LoseAndCheck(uk, s == -2);
      j.Stop();
    }
  }
}

TEST_F(RevealTest, ATimeOutSaysSoAndShowsTheGenuineLogoAloneUntilTheNextLoss) {
  for (bool uk : {false, true}) {
    SCOPED_TRACE(uk ? "English" : "Spanish");
    Start(uk, 0, -2);
    const vx::SpritePtr genuine = j.gc().imgButtons[j.GenuineButton()]->sprite;
    j.driver().Advance(GamePanelValues::kBonoTimer + 0.5);
    ASSERT_TRUE(j.IsShown("Canvas/game/panelLose"));
    EXPECT_EQ(Text(kCard + "/txtTitulo"), uk ? "Time ran out" : "Se acabó el tiempo");
    EXPECT_TRUE(reveal()->timedOut());
    EXPECT_EQ(Logo("revealGenuine"), genuine);
    EXPECT_FALSE(j.IsShown(kRow + "/revealPicked"));
    EXPECT_FALSE(j.IsShown(kRow + "/txtReveal"));
    // Alone, in the middle of the row, both ways: no empty band where the
    // hidden line would be.
    const vx::CanvasRect g = j.Find(kRow + "/revealGenuine")->GetComponent<vx::RectTransform>()->canvasRect();
    const vx::CanvasRect row = j.Find(kRow)->GetComponent<vx::RectTransform>()->canvasRect();
    EXPECT_NEAR(g.center().x, row.center().x, 0.5f);
    EXPECT_NEAR(g.center().y, row.center().y, 0.5f);

    // The restart's next loss is a wrong answer again.
    j.gc().ButtonReiniciar();
    ASSERT_TRUE(j.UntilTappable());
    LoseAndCheck(uk, true);
    EXPECT_FALSE(reveal()->timedOut());
    j.Stop();
  }
}

// A switch of language with the card on screen rewrites its words at the
// switch itself; the time-out title stays a time-out title, written after
// the language component's own "Game over".
TEST_F(RevealTest, ALanguageSwitchOverTheLossCardRewritesItsWordsAtOnce) {
  Start(false, 0, -2);
  j.driver().Advance(GamePanelValues::kBonoTimer + 0.5);
  ASSERT_TRUE(j.IsShown("Canvas/game/panelLose"));
  ASSERT_EQ(Text(kCard + "/txtTitulo"), "Se acabó el tiempo");
  j.Find("Canvas")->GetComponent<IdiomaScript>()->UpdateIdiomaInOptions();
  EXPECT_EQ(Text(kCard + "/txtTitulo"), "Time ran out");
  EXPECT_EQ(Text(kRow + "/revealGenuine/label"), "Genuine");
}

TEST_F(RevealTest, WithoutTheChangeListOrItsEntryTheLineIsLeftOutAndToldOnce) {
  vx::Log::StartCapture();
  j.Start();
  const std::string missing = (j.dir / "nothing.json").string();
  ControlGrupoLogos::instance->LoadChanges(missing);
  EXPECT_TRUE(ControlGrupoLogos::instance->Changes().empty());
  EXPECT_TRUE(vx::Log::CapturedContains("no change list at " + missing));
  j.BeginGame(0, 0);
  ASSERT_TRUE(j.UntilTappable());
  // A list that lacks every sprite of this group.
  std::ofstream(j.dir / "other.json")
      << R"({"lookalikes": [{"group": 1, "section": 0, "sprite": "aNone1", "logo": "None", "kind": "parts",
             "before": "none", "after": "ring", "detail": "added", "salience": 1}]})";
  ControlGrupoLogos::instance->LoadChanges((j.dir / "other.json").string());
  ASSERT_EQ(ControlGrupoLogos::instance->Changes().size(), 1u);
  for (int round = 0; round < 2; ++round) {
    const vx::SpritePtr wrong = j.gc().imgButtons[j.WrongButton()]->sprite;
    j.Answer(j.WrongButton());
    ASSERT_TRUE(j.IsShown(kRow));
    EXPECT_EQ(Logo("revealPicked"), wrong);
    EXPECT_FALSE(j.IsShown(kRow + "/txtReveal"));
    j.gc().ButtonReiniciar();
    ASSERT_TRUE(j.UntilTappable());
  }
  int told = 0;
  for (const std::string& line : vx::Log::Captured()) told += line.find("has no entry for sprite") != std::string::npos;
  EXPECT_GE(told, 1);
  EXPECT_LE(told, 2);  // once a sprite: the two losses may show one sprite twice
  // No list at all: the row still shows both logos, without a line.
  ControlGrupoLogos::instance->LoadChanges(missing);
  j.Answer(j.WrongButton());
  EXPECT_TRUE(j.IsShown(kRow + "/revealPicked"));
  EXPECT_FALSE(j.IsShown(kRow + "/txtReveal"));
  vx::Log::StopCapture();
}

// ---- Layout ------------------------------------------------------------------

struct Ventana {
  int w, h;
  bool uk;
  bool online;
};

class RevealLayout : public ::testing::TestWithParam<Ventana> {
protected:
  PlayFixture j;
  vx::RecordingOpener opener;
  std::unique_ptr<vx::ShareService> share = vx::MakeDesktopShare(j.dir / "share", opener);
};

// The row inside the card, no button of the card over it, and the card with
// its mark inside the window, on top of the general layout check.
TEST_P(RevealLayout, TheGrownCardHoldsTheRowAboveItsButtonsInsideTheWindow) {
  const Ventana v = GetParam();
  keys::WriteFlag(*j.store, keys::kIdiomaUK, v.uk);
  j.reachability.SetOnline(v.online);
  j.share = share.get();
  j.Start({}, v.w, v.h);
  j.BeginGame(1, -2);
  ASSERT_TRUE(j.UntilTappable());
  ASSERT_FALSE(ChangeListFor(j.dir / "changes.json", 1).empty());
  j.Answer(j.WrongButton());
  ASSERT_TRUE(j.IsShown("Canvas/game/panelLose"));
  // Online with a video the continue button is offered; offline it is not.
  j.gc().butonContinuarVideo->SetActive(v.online);
  j.gc().txtInfoLose->text = j.gc().txtAcierto() + " 100 %";
  j.driver().Advance(1.5);

  const std::string where = std::to_string(v.w) + "x" + std::to_string(v.h) + (v.uk ? " English" : " Spanish") +
                            (v.online ? " online" : " offline");
  ASSERT_TRUE(j.IsShown(kRow + "/txtReveal")) << where;
  std::vector<std::string> problems = CheckLayout(j.driver().engine(), v.w, v.h);
  for (std::string& p : TextsTooSmall(v.w, v.h)) problems.push_back(std::move(p));
  for (const std::string& p : problems) ADD_FAILURE() << where << ": " << p;

  auto rectOf = [&](const std::string& path) { return j.Find(path)->GetComponent<vx::RectTransform>()->canvasRect(); };
  auto inside = [](const vx::CanvasRect& in, const vx::CanvasRect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
           in.y + in.h <= out.y + out.h + 0.5f;
  };
  // The canvas the card is drawn on, in canvas units.
  const vx::Vec2 size = vx::Canvas::RootOf(j.Find(kCard))->size();
  const vx::CanvasRect window{-size.x / 2, -size.y / 2, size.x, size.y};
  const vx::CanvasRect card = rectOf(kCard);
  EXPECT_TRUE(inside(card, window)) << where << ": the card leaves the window";
  EXPECT_TRUE(inside(rectOf(kCard + "/imgMarca"), window)) << where << ": the mark leaves the window";
  for (const char* part : {"", "/revealGenuine", "/revealPicked", "/txtReveal", "/revealPicked/label"})
    EXPECT_TRUE(inside(rectOf(kRow + part), card)) << where << ": reveal" << part << " leaves the card";
  // Under the texts over it, over every button.
  const vx::CanvasRect row = rectOf(kRow);
  EXPECT_LE(row.y + row.h, rectOf(kCard + "/txtInfoLose").y + 0.5f) << where;
  vx::GameObject* cardObj = j.Find(kCard);
  int buttons = 0;
  for (std::size_t i = 0; i < cardObj->childCount(); ++i) {
    vx::GameObject* b = cardObj->child(i);
    if (!b->activeInHierarchy() || b->GetComponent<vx::Button>() == nullptr) continue;
    ++buttons;
    const vx::CanvasRect r = rectOf(b->path());
    EXPECT_LE(r.y + r.h, row.y + 0.5f) << where << ": " << b->name() << " reaches into the reveal row";
  }
  EXPECT_EQ(buttons, v.online ? 4 : 3) << where;
}

INSTANTIATE_TEST_SUITE_P(Ventanas, RevealLayout,
                         ::testing::Values(Ventana{720, 1280, false, true}, Ventana{576, 1280, false, true},
                                           Ventana{960, 1280, false, true}, Ventana{720, 1280, true, true},
                                           Ventana{576, 1280, true, true}, Ventana{960, 1280, true, true},
                                           Ventana{720, 1280, false, false}, Ventana{576, 1280, true, false},
                                           Ventana{960, 1280, false, false}, Ventana{960, 1280, true, false},
                                           // Landscape: the portrait card drawn small in its band.
                                           Ventana{1280, 800, false, true}, Ventana{844, 390, false, true},
                                           Ventana{844, 390, true, true}, Ventana{844, 390, true, false}));

// ---- The words -----------------------------------------------------------------

// The game's English table, as the language component reads it.
std::function<std::string(std::string_view)> English() {
  auto table = std::make_shared<TextTable>(
      ParseTextTable(vx::Resources::LoadText(IdiomaScript::kRecurso), &IdiomaScript::OrdenarTexto, "Idioma"));
  return [table](std::string_view key) {
    const auto at = std::find(table->keys.begin(), table->keys.end(), key);
    const auto e = static_cast<std::size_t>(at - table->keys.begin());
    std::string t = at != table->keys.end() && e < table->uk.language.size() ? table->uk.language[e].txt : "";
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
  };
}

TEST(RevealWords, EveryKindOfChangeHasItsLine) {
  vx::Resources::SetRoot(VEXMARK_TEST_ASSETS_DIR);
  const auto text = English();
  struct Case {
    const char* kind;
    const char* before;
    const char* after;
    const char* detail;
    const char* logo;
    const char* line;
  };
  const Case cases[] = {
      {"letter", "a", "e", "letter 6", "yaruval", "One letter:\nyaruval → yaruvel"},
      {"letter", "K", "z", "letter 1", "Kelpira", "One letter:\nKelpira → Zelpira"},
      {"letter", "ö", "u", "letter 3", "Kjörna", "One letter:\nKjörna → Kjurna"},
      // A position that does not hold the letter: the letters alone.
      {"letter", "q", "z", "letter 2", "Kelpira", "One letter:\nq → z"},
      {"letter", "k", "z", "letter 40", "Kelpira", "One letter:\nk → z"},
      {"orientation", "as drawn", "turned 180 degrees", "emblem", "Morvane", "Turned upside down"},
      {"orientation", "as drawn", "turned 90 degrees", "accent", "Morvane", "Turned a quarter turn"},
      {"orientation", "as drawn", "turned 270 degrees", "emblem", "Morvane", "Turned a quarter turn"},
      {"orientation", "as drawn", "mirrored", "accent in place", "Morvane", "Mirrored"},
      {"parts", "none", "ring", "added", "Morvane", "A part added"},
      {"parts", "star", "none", "removed", "Morvane", "A part taken away"},
      {"colour", "#14616d", "#5fa9b5", "lighter", "Morvane", "Lighter colour"},
      {"colour", "#5fa9b5", "#14616d", "darker", "Morvane", "Darker colour"},
      {"weight", "regular", "bold", "bolder", "Morvane", "Bolder letters"},
      {"weight", "bold", "regular", "lighter", "Morvane", "Thinner letters"},
      {"case", "title", "upper", "case", "Brénova", "Capitals:\nBrénova → BRÉNOVA"},
      {"case", "upper", "lower", "case", "Zuma Perel", "Capitals:\nZUMA PEREL → zuma perel"},
      {"spacing", "0.02 em", "0.12 em", "wider", "Morvane", "Letters further apart"},
      {"spacing", "0.12 em", "0.02 em", "tighter", "Morvane", "Letters closer together"},
      {"typeface", "DejaVu Sans", "Lora", "typeface", "Morvane", "Another typeface"},
      {"placement", "0.40", "0.55", "larger", "Morvane", "A part made bigger"},
      {"placement", "0.55", "0.40", "smaller", "Morvane", "A part made smaller"},
      {"placement", "0.10, 0.20", "0.30, 0.20", "moved", "Morvane", "A part moved"},
      {"stroke", "0.050", "0.090", "thicker", "Morvane", "Thicker lines"},
      {"stroke", "0.090", "0.050", "thinner", "Morvane", "Thinner lines"},
      // Kinds and directions this build has no words for.
      {"glow", "", "", "brighter", "Morvane", ""},
      {"orientation", "as drawn", "turned 45 degrees", "emblem", "Morvane", ""},
      {"parts", "", "", "swapped", "Morvane", ""},
  };
  for (const Case& c : cases) {
    LogoChange change;
    change.kind = c.kind;
    change.before = c.before;
    change.after = c.after;
    change.detail = c.detail;
    change.logo = c.logo;
    EXPECT_EQ(ChangeLine(change, text), c.line) << c.kind << " " << c.detail << " " << c.after;
  }
}

TEST(RevealWords, TheChangeListKeepsWellFormedEntriesAndToldWhatItLeftOut) {
  LogoChanges list;
  std::string error;
  int skipped = 0;
  ASSERT_TRUE(list.Parse(R"({"lookalikes": [
      {"group": 0, "section": 1, "sprite": "bKelpira1", "logo": "Kelpira", "kind": "letter", "before": "K",
       "after": "z", "detail": "letter 1", "salience": 80.5},
      {"group": 1, "section": 0, "sprite": "bKelpira1", "logo": "Kelpira", "kind": "parts", "before": "none",
       "after": "ring", "detail": "added", "salience": 3},
      {"group": 0, "section": 1, "sprite": "bKelpira1", "logo": "Kelpira", "kind": "weight", "before": "regular",
       "after": "bold", "detail": "bolder", "salience": 3},
      {"group": 0, "section": 1, "sprite": "cNope2", "logo": "Nope", "kind": "case"},
      {"group": "0", "section": 1, "sprite": "cNope3", "logo": "Nope", "kind": "case", "before": "title",
       "after": "upper", "detail": "case"},
      "not an entry"]})",
                         error, skipped));
  ASSERT_EQ(list.size(), 2u);
  ASSERT_NE(list.Find(0, "bKelpira1"), nullptr);
  EXPECT_EQ(list.Find(0, "bKelpira1")->kind, "letter");  // the first of a repeated sprite stands
  EXPECT_EQ(list.Find(0, "bKelpira1")->section, 1);
  EXPECT_EQ(list.Find(1, "bKelpira1")->kind, "parts");    // the same name in another group is another sprite
  EXPECT_EQ(list.Find(0, "cNope2"), nullptr);
  EXPECT_EQ(list.Find(2, "bKelpira1"), nullptr);
  EXPECT_EQ(skipped, 3) << "entries that lack a field";
  EXPECT_EQ(list.repeated(), 1) << "entries that repeat a sprite";
  for (const char* bad : {"", "[]", "{\"lookalikes\": 3}", "{\"lookalikes\": [", "\xff\xfe"}) {
    EXPECT_FALSE(list.Parse(bad, error, skipped)) << bad;
    EXPECT_TRUE(list.empty()) << bad;
  }
}

}  // namespace
}  // namespace vexmark::play_test
