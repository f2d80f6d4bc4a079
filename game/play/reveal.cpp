/*
 * Fills the loss card's row from the finished turn and words what the tapped card changes.
 * Enabling the component runs Fill, which finds the genuine and the tapped card in the game
 * controller, copies their sprites and looks up the change entry. Fill keeps the outcome in
 * timedOut_, exam2_ and change_, and WriteTexts turns these into title, line and tile height. A
 * language change runs WriteTexts alone, so it depends on what the last Fill stored. Letters are
 * changed on code points, between Decode and Encode, so that accented characters count as one
 * position.
 */
#include "game/play/reveal.h"

#include <string_view>
#include <vector>

#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/control_grupo_logos.h"
#include "game/language/idioma_script.h"
#include "game/language/text_entry.h"
#include "game/play/game_control.h"
#include "game/ui/builders.h"
#include "game/ui/palette.h"
#include "game/language/text_format.h"

namespace vexmark {

namespace {

// ---- Letters of a display name ---------------------------------------------

std::u32string Decode(const std::string& s) {
  // Turns UTF-8 into code points; the lead byte's high bits give the number of continuation bytes.
  // For "é", the bytes C3 A9, extra is 1, c starts as 3 and becomes (3 << 6) | 0x29 = 0xE9. A bad
  // lead byte, a cut-off sequence or a wrong continuation byte empties the whole result, which
  // callers take as "cannot be changed".
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return {};
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((n >> 6) != 0x2) return {};
      c = (c << 6) | (n & 0x3f);
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  return out;
}

// The brands are written in Latin letters: ASCII and the Latin-1 letters
// (é, ñ, ö ...) change case; everything else stays as it is.
bool IsUpper(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7); }
// The capital and small ranges lie 0x20 apart, which Upper and Lower rely on. The multiplication
// sign (D7) and division sign (F7) sit inside the ranges but are no letters. ß (DF) and ÿ (FF)
// stay out, since neither has its other case 0x20 away.
bool IsLower(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xe0 && c <= 0xfe && c != 0xf7); }
char32_t Upper(char32_t c) { return IsLower(c) ? c - 0x20 : c; }
char32_t Lower(char32_t c) { return IsUpper(c) ? c + 0x20 : c; }

// The display name as the case of a change draws it: "title" is the name as
// written, "upper" and "lower" all capitals or none.
std::string InCase(const std::string& name, const std::string& letterCase) {
  if (letterCase != "upper" && letterCase != "lower") return name;
  std::u32string s = Decode(name);
  for (char32_t& c : s) c = letterCase == "upper" ? Upper(c) : Lower(c);
  // An empty result for a name that has text means that Decode refused it; the name is then shown
  // as written instead of vanishing.
  return s.empty() && !name.empty() ? name : Encode(s);
}

// "letter 3" -> 2; -1 for anything else.
int LetterPosition(const std::string& detail) {
  // The list counts letters from 1 and the code from 0, so "letter 3" gives 2. "letter 0" comes
  // out as -1 too, the same as a missing number or a stray character.
  constexpr std::string_view kPrefix = "letter ";
  if (detail.rfind(kPrefix, 0) != 0 || detail.size() == kPrefix.size()) return -1;
  int n = 0;
  for (std::size_t i = kPrefix.size(); i < detail.size(); ++i) {
    // The bound on n is tested before each further digit, so a long run of digits ends in -1
    // before the int can overflow.
    if (detail[i] < '0' || detail[i] > '9' || n > 1000) return -1;
    n = n * 10 + (detail[i] - '0');
  }
  return n - 1;
}

// ---- Layout ----------------------------------------------------------------

// The row's texts are 30 units high: on a phone on its side the canvas is
// drawn at under a third of its size. The line of what changed runs under
// the tiles, as wide as the row.
constexpr float kRowWidth = 500.0f;
constexpr float kTile = 140.0f;        // the logo tiles, square
constexpr float kCaption = 40.0f;      // the label over a tile
constexpr float kRowFont = 30.0f;
constexpr float kColumnX = 120.0f;     // a tile's centre from the row's
// Tile centres are 2 x 120 = 240 units apart, so captions 220 wide leave a gap of 20 between them.
constexpr float kCaptionWidth = 2.0f * kColumnX - 20.0f;
// What the row's height leaves under caption and tile, less a gap of 8: 268 - 40 - 140 - 8 = 80
// units.
constexpr float kLineHeight = kRevealHeight - kCaption - kTile - 8.0f;
constexpr float kMark = 44.0f;         // tick and cross on the tiles' corners

// The parts of a built column that Reveal changes later: the object it moves or hides, and the
// image whose sprite it sets.
struct Column {
  vx::GameObject* object;
  vx::Image* logo;
};

// Builds one captioned tile. The column is exactly caption plus tile high, so the label at its top
// and the tile at its bottom meet without overlapping. The logo image gets no sprite here; Fill
// sets it at each showing.
Column AddColumn(vx::GameObject* row, const std::string& name, float x, const char* caption, IdiomaScript* idioma,
                 const vx::SpritePtr& mark) {
  vx::GameObject* column = ui::Place(row, name, {0.5f, 1.0f}, {x, 0.0f}, {kTile, kCaption + kTile});
  auto* label = ui::Place(column, "label", {0.5f, 1.0f}, {0.0f, 0.0f}, {kCaptionWidth, kCaption})->AddComponent<vx::Text>();
  label->fontSize = kRowFont;
  label->color = ui::kTextSoft;
  label->alignment = vx::TextAnchor::MiddleCenter;
  label->wrap = false;
  // The caption is given as a text key with the language component, not as fixed words, so no
  // caption text is written in this code.
  auto* entry = label->gameObject()->AddComponent<TextEntry>();
  entry->idioma = idioma;
  entry->key = caption;

  vx::GameObject* tile = ui::Place(column, "tile", {0.5f, 0.0f}, {0.0f, 0.0f}, {kTile, kTile});
  auto* face = tile->AddComponent<vx::Image>();
  face->Card(vx::Color::White(), 22.0f, 10.0f);
  face->raycastTarget = false;
  vx::GameObject* logoObj = vx::GameObject::Create("imgLogo", tile);
  // The inset of 12 units on each side keeps the logo off the tile's edge, and preserveAspect
  // keeps a wide or tall logo from being stretched to the square.
  logoObj->AddComponent<vx::RectTransform>()->Stretch(12.0f, 12.0f, 12.0f, 12.0f);
  auto* logo = logoObj->AddComponent<vx::Image>();
  logo->preserveAspect = true;
  logo->raycastTarget = false;
  // The mark is shifted by 0.3 of its size, 13.2 units, to the right and up, so it hangs over the
  // tile's corner and covers less of the logo.
  auto* corner = ui::Place(tile, "imgMarca", {1.0f, 1.0f}, {kMark * 0.3f, kMark * 0.3f}, {kMark, kMark})
                     ->AddComponent<vx::Image>();
  corner->sprite = mark;
  corner->raycastTarget = false;
  return {column, logo};
}

// Gives null for an index outside the list, so the -1 that stands for "no button" can be passed in
// without a test of its own.
template <class T>
T* At(const std::vector<T*>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

std::string ReplaceLetter(const std::string& name, std::size_t position, const std::string& from,
                          const std::string& to) {
  // Works on characters, not bytes. ReplaceLetter("Kelpira", 0, "k", "z") finds K equal to k once
  // both are lowered, and as K is a capital it writes Z: "Zelpira". A name that does not decode
  // has length 0, so any position fails the range test and the result is empty.
  std::u32string s = Decode(name);
  const std::u32string f = Decode(from), t = Decode(to);
  if (position >= s.size() || f.size() != 1 || t.size() != 1 || Lower(s[position]) != Lower(f[0])) return {};
  // Where the replaced character has no case, such as a digit, the new one goes in just as the
  // list gives it.
  s[position] = IsUpper(s[position]) ? Upper(t[0]) : IsLower(s[position]) ? Lower(t[0]) : t[0];
  return Encode(s);
}

// The kind picks the branch, but the deciding field differs: letters read the position from
// detail, orientation and case read before and after, and the rest match kind and detail together.
// The lookup is passed in so that Fill can test an entry for wording without the text table.
std::string ChangeLine(const LogoChange& c, const std::function<std::string(std::string_view)>& text) {
  const std::string& d = c.detail;
  const std::string& k = c.kind;
  if (k == "letter") {
    const int at = LetterPosition(d);
    std::string changed = at >= 0 ? ReplaceLetter(c.logo, static_cast<std::size_t>(at), c.before, c.after) : "";
    // Without the name's letter there, the letters alone still tell it.
    if (changed.empty()) return FillPlaces(text(kTextChangeLetter), {c.before, c.after});
    return FillPlaces(text(kTextChangeLetter), {c.logo, changed});
  }
  // Quarter turns in either direction share one text; an unknown orientation returns empty here
  // and does not fall through to the table below.
  if (k == "orientation") {
    if (c.after == "mirrored") return text(kTextMirrored);
    if (c.after == "turned 180 degrees") return text(kTextUpsideDown);
    if (c.after == "turned 90 degrees" || c.after == "turned 270 degrees") return text(kTextQuarterTurn);
    return {};
  }
  if (k == "case") return FillPlaces(text(kTextCase), {InCase(c.logo, c.before), InCase(c.logo, c.after)});
  if (k == "typeface") return text(kTextTypeface);
  struct Word {
    const char* kind;
    const char* detail;
    const char* key;
  };
  // Kind and detail must both match, because a detail word alone is ambiguous: "lighter" is a
  // paler colour under "colour" but thinner letters under "weight".
  static constexpr Word kWords[] = {
      {"parts", "added", "game.reveal.part_added"},     {"parts", "removed", "game.reveal.part_removed"},
      {"colour", "lighter", "game.reveal.lighter"},     {"colour", "darker", "game.reveal.darker"},
      {"weight", "bolder", "game.reveal.bolder"},       {"weight", "lighter", "game.reveal.thinner"},
      {"spacing", "wider", "game.reveal.wider"},        {"spacing", "tighter", "game.reveal.tighter"},
      {"placement", "larger", "game.reveal.larger"},    {"placement", "smaller", "game.reveal.smaller"},
      {"placement", "moved", "game.reveal.moved"},      {"stroke", "thicker", "game.reveal.thicker"},
      {"stroke", "thinner", "game.reveal.thinner_lines"},
  };
  for (const Word& w : kWords)
    if (k == w.kind && d == w.detail) return text(w.key);
  return {};
}

std::string Reveal::Entry(std::string_view key) const {
  if (idioma == nullptr) return {};
  // A multi-line entry ends in a line feed; the line's pieces are joined by them.
  std::string text = idioma->TextOf(key);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The subscription is made once and kept while the card is hidden, so repeated showings do not add
// further handlers. If idioma is still null, subscribed_ stays false and a later showing tries
// again. Fill runs at each enabling, as the turn has changed since.
void Reveal::OnEnable() {
  // The card's words follow a language change while it is shown (the
  // language component writes the title first, then raises "changed").
  if (!subscribed_ && idioma != nullptr) {
    subscription_ = idioma->changed.Subscribe([this] { WriteTexts(); });
    subscribed_ = true;
  }
  Fill();
}

void Reveal::Fill() {
  // Cleared first, so that a turn without a change entry cannot show the previous turn's
  // explanation.
  change_ = nullptr;
  exam2_ = false;
  timedOut_ = false;
  if (game == nullptr) return;
  // The genuine card is found by its tag. Its index in bt is then used in imgButtons, so the two
  // lists must keep the same order.
  int genuineButton = -1;
  for (int k = 0; k < static_cast<int>(game->bt.size()); ++k)
    if (game->bt[static_cast<std::size_t>(k)] != nullptr && game->bt[static_cast<std::size_t>(k)]->CompareTag(game->stCorrecto))
      genuineButton = k;
  const int chosen = game->chosenButton();
  // A loss without a tapped card is the exam clock's.
  timedOut_ = chosen < 0;
  vx::Image* genuineImage = At(game->imgButtons, genuineButton);
  if (genuineLogo != nullptr) genuineLogo->sprite = genuineImage != nullptr ? genuineImage->sprite : nullptr;

  // On a time-out this stays null, which empties pickedSprite and thereby also skips the change
  // lookup below.
  vx::Image* pickedImage = timedOut_ ? nullptr : At(game->imgButtons, chosen);
  const vx::SpritePtr pickedSprite = pickedImage != nullptr ? pickedImage->sprite : nullptr;
  if (picked != nullptr) picked->SetActive(!timedOut_);
  if (pickedLogo != nullptr) pickedLogo->sprite = pickedSprite;
  // Only x matters here; WriteTexts, called at the end, settles y once it is known whether there
  // is a line.
  if (genuine != nullptr) {
    // Alone, the genuine logo takes the middle of the row.
    genuine->GetComponent<vx::RectTransform>()->SetAnchoredPosition({timedOut_ ? 0.0f : -kColumnX, 0.0f});
  }
  // The logo catalogue holds the pack's change list; empty: the line is left out.
  const LogoChanges* changes = ControlGrupoLogos::instance != nullptr ? &ControlGrupoLogos::instance->Changes() : nullptr;
  if (pickedSprite && changes != nullptr && !changes->empty()) {
    exam2_ = game->seccion == -2;
    // The entry is found by group and sprite name. change_ is a plain pointer that WriteTexts
    // reads again on a language change, so the entry must stay in place until the next Fill.
    change_ = changes->Find(game->idGrupo, pickedSprite->name());
    const std::string where = pickedSprite->name() + " of group " + std::to_string(game->idGrupo);
    if (change_ == nullptr) {
      // told_ remembers sprite and group together, so replaying the same card logs the gap once
      // for this component, not at each loss.
      if (told_.insert(where).second) vx::Log::Warning("change list has no entry for sprite " + where + "; no line");
    } else if (ChangeLine(*change_, [](std::string_view) { return std::string("-"); }).empty()) {
      // The trial call above answers "-" for any key, so an empty result points to a kind or
      // detail that ChangeLine does not know, not to a gap in the current language's table.
      if (told_.insert(where).second) {
        vx::Log::Warning("change list: no words for kind \"" + change_->kind + "\" detail \"" + change_->detail +
                         "\" of sprite " + where);
      }
    }
  }
  WriteTexts();
}

// Reads the stored outcome and not the game, so it can run again at a language change. Texts and
// positions are assigned where they differ from what is shown.
void Reveal::WriteTexts() {
  if (title != nullptr) {
    std::string t = Entry(timedOut_ ? kTextTimeRanOut : kTextLoseTitle);
    // An empty entry leaves the title that is already there, so a missing text does not blank the
    // card's heading.
    if (!t.empty() && title->text != t) title->text = std::move(t);
  }
  std::string text;
  // In exam -2 the imitated logo comes first and the change follows on a second line. If either
  // piece is empty the other stands alone, without a stray line feed.
  if (change_ != nullptr) {
    if (exam2_) text = FillPlaces(Entry(kTextImitates), {change_->logo});
    std::string what = ChangeLine(*change_, [this](std::string_view key) { return Entry(key); });
    if (!what.empty()) text += (text.empty() ? "" : "\n") + what;
  }
  // Without a line the tiles take the row's middle, leaving no empty band.
  const float y = text.empty() ? -(kRevealHeight - kCaption - kTile) / 2.0f : 0.0f;
  // Without a line both columns drop by (268 - 40 - 140) / 2 = 44 units. Their x is kept, because
  // Fill has already chosen it for one or two tiles.
  for (vx::GameObject* column : {genuine, picked}) {
    if (column == nullptr) continue;
    auto* rt = column->GetComponent<vx::RectTransform>();
    if (rt->anchoredPosition().y != y) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
  }
  if (line == nullptr) return;
  if (line->gameObject()->activeSelf() != !text.empty()) line->gameObject()->SetActive(!text.empty());
  if (line->text != text) line->text = std::move(text);
}

// The component is added before its fields are set, so OnEnable and Fill must go on accepting null
// for game and idioma. The genuine logo goes left and the pick right; without a game the corner
// marks have no sprite.
Reveal* AddRevealRow(vx::GameObject* card, float top, GameControl* game, IdiomaScript* idioma, vx::Text* title) {
  vx::GameObject* row = ui::Place(card, "reveal", {0.5f, 1.0f}, {0.0f, -top}, {kRowWidth, kRevealHeight});
  auto* reveal = row->AddComponent<Reveal>();
  reveal->game = game;
  reveal->idioma = idioma;
  reveal->title = title;
  Column g = AddColumn(row, "revealGenuine", -kColumnX, kTextRevealGenuine, idioma, game != nullptr ? game->spCorrect : nullptr);
  Column p = AddColumn(row, "revealPicked", kColumnX, kTextRevealPicked, idioma, game != nullptr ? game->spFallo : nullptr);
  reveal->genuine = g.object;
  reveal->genuineLogo = g.logo;
  reveal->picked = p.object;
  reveal->pickedLogo = p.logo;
  vx::GameObject* lineObj = ui::Place(row, "txtReveal", {0.5f, 0.0f}, {0.0f, 0.0f}, {kRowWidth, kLineHeight});
  auto* line = lineObj->AddComponent<vx::Text>();
  line->fontSize = kRowFont;
  line->color = ui::kTextDark;
  line->alignment = vx::TextAnchor::MiddleCenter;
  reveal->line = line;
  return reveal;
}

}  // namespace vexmark
