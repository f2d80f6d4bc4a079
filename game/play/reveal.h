#pragma once
// The reveal on the loss card: a row above the card's buttons that shows the
// turn's genuine logo and the card the player tapped side by side, labelled
// "Genuine" and "Your pick", with one line between them saying what the
// tapped look-alike changes (from the logo pack's change list); in exam -2,
// whose wrong cards imitate other logos, the line first names the logo the
// tapped card imitates. After an exam's time-out the row shows the genuine
// logo alone and the card's title says that the time ran out.
//
//   card
//     reveal                      Reveal
//       revealGenuine             label / tile / tile/imgLogo / imgMarca
//       txtReveal
//       revealPicked              label / tile / tile/imgLogo / imgMarca
//
// The row reads the finished turn from the game controller each time the
// loss card is shown and changes nothing of the game.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/content/logo_changes.h"

namespace vx {
class Image;
class Text;
}  // namespace vx

namespace vexmark {

class GameControl;
class IdiomaScript;

// Keys of the text table's entries the reveal shows.
inline constexpr const char* kTextLoseTitle = "game.lose.title";
inline constexpr const char* kTextRevealGenuine = "game.reveal.genuine";
inline constexpr const char* kTextRevealPicked = "game.reveal.picked";
inline constexpr const char* kTextTimeRanOut = "game.lose.timeout";
inline constexpr const char* kTextChangeLetter = "game.reveal.letter";
inline constexpr const char* kTextUpsideDown = "game.reveal.upside_down";
inline constexpr const char* kTextQuarterTurn = "game.reveal.quarter_turn";
inline constexpr const char* kTextMirrored = "game.reveal.mirrored";
inline constexpr const char* kTextCase = "game.reveal.case";
inline constexpr const char* kTextTypeface = "game.reveal.typeface";
inline constexpr const char* kTextImitates = "game.reveal.imitates";

// What `change` alters, in the words `text` gives for an entry's key:
// "One letter: Kelpira → Zelpira", "Turned upside down". Empty when the
// change list holds a kind or a direction this build has no words for.
std::string ChangeLine(const LogoChange& change, const std::function<std::string(std::string_view)>& text);

// `name` with the letter at `position` (from 0, in characters) replaced by
// `to` in the case of the letter it replaces; empty when the name has no
// letter `from` there (compared regardless of case).
std::string ReplaceLetter(const std::string& name, std::size_t position, const std::string& from,
                          const std::string& to);

class Reveal : public vx::Component {
public:
  // Scene.
  GameControl* game = nullptr;
  IdiomaScript* idioma = nullptr;
  vx::Text* title = nullptr;          // the loss card's title line
  vx::GameObject* genuine = nullptr;  // revealGenuine
  vx::GameObject* picked = nullptr;   // revealPicked
  vx::Image* genuineLogo = nullptr;
  vx::Image* pickedLogo = nullptr;
  vx::Text* line = nullptr;           // txtReveal

  // Read-outs of the last fill, for tests.
  bool timedOut() const { return timedOut_; }
  const LogoChange* change() const { return change_; }

protected:
  void OnEnable() override;

private:
  void Fill();
  void WriteTexts();
  std::string Entry(std::string_view key) const;

  bool timedOut_ = false;
  bool exam2_ = false;
  const LogoChange* change_ = nullptr;
  std::set<std::string> told_;  // sprites whose missing explanation was logged
  vx::Event::Subscription subscription_;  // the language's changes, from the first showing
  bool subscribed_ = false;
};

// The height the row takes on the card, canvas units: the captions, the
// tiles and the line under them.
inline constexpr float kRevealHeight = 268.0f;

// Builds the row under `card`, its top edge `top` under the card's top, and
// returns its component.
Reveal* AddRevealRow(vx::GameObject* card, float top, GameControl* game, IdiomaScript* idioma, vx::Text* title);

}  // namespace vexmark
