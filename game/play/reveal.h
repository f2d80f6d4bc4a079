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

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/content/logo_changes.h"

namespace vx {
class Image;
class Text;
}  // namespace vx

namespace vexmark {

class GameControl;
class IdiomaScript;

// Entries of the text table the reveal shows.
inline constexpr int kTextLoseTitle = 43, kTextRevealGenuine = 73, kTextRevealPicked = 74, kTextTimeRanOut = 75,
                     kTextChangeLetter = 76, kTextUpsideDown = 77, kTextQuarterTurn = 78, kTextMirrored = 79,
                     kTextPartAdded = 80, kTextPartRemoved = 81, kTextLighterColour = 82, kTextDarkerColour = 83,
                     kTextBolder = 84, kTextThinner = 85, kTextCase = 86, kTextWider = 87, kTextTighter = 88,
                     kTextTypeface = 89, kTextLarger = 90, kTextSmaller = 91, kTextMoved = 92,
                     kTextThickerLines = 93, kTextThinnerLines = 94, kTextImitates = 95;

// What `change` alters, in the words `text` gives for an entry of the table:
// "One letter: Kelpira → Zelpira", "Turned upside down". Empty when the
// change list holds a kind or a direction this build has no words for.
std::string ChangeLine(const LogoChange& change, const std::function<std::string(int)>& text);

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
  void Update() override;

private:
  void Fill();
  void WriteTexts();
  std::string Entry(int entry) const;

  bool timedOut_ = false;
  bool exam2_ = false;
  const LogoChange* change_ = nullptr;
  std::set<std::string> told_;  // sprites whose missing explanation was logged
};

// The height the row takes on the card, canvas units.
inline constexpr float kRevealHeight = 184.0f;

// Builds the row under `card`, its top edge `top` under the card's top, and
// returns its component.
Reveal* AddRevealRow(vx::GameObject* card, float top, GameControl* game, IdiomaScript* idioma, vx::Text* title);

}  // namespace vexmark
