#pragma once
// The controller of one game: a run of turns on a section of a logo group or
// on one of the group's two exams. It lives on the game panel for the whole
// life of the main scene and is reused for every game.
//
// A game: Button_IniciarGame builds the deck of logo base indices and sets up
// the first turn. Each turn (ComerzarTurno) puts the genuine logo on a random
// answer button and look-alikes on the others and shows the answer panel,
// whose entrance releases the input lock. A tap dissolves the other buttons,
// glides the chosen one to the centre, shows its tick or cross and judges it:
// a hit is counted, saved and taken out of the deck, and 0.3 s later the next
// turn follows, or the win panel when the deck is empty; a miss (or an exam
// clock that runs out) shows the loss panel.
//
// Base index b addresses a logo: its genuine sprite is imgSeccion[b] of the
// catalogue, its look-alikes b + 1 .. b + totalImgBt - 1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"

namespace vx {
class Image;
class Text;
class KeyValueStore;
}  // namespace vx

namespace vexmark {

class GameControl : public vx::Component {
public:
  // Fields in the order of the game's design; "scene" marks what the scene
  // set-up supplies and no operation changes.
  vx::Text* txtAciertoActuales = nullptr;  // scene: running percentage
  float totalTimer = 15.0f;                 // scene: most seconds the exam clock holds
  float bonoTimer = 5.0f;                   // scene: seconds added at every turn of an exam
  float timeCurrent = 0.0f;                 // exam clock: seconds left
  int timerMostrar = 0;                     // exam clock: whole seconds shown
  bool isExamen = false;
  vx::Text* txtCountExamen = nullptr;       // scene: clock display, drawn only in exams
  vx::GameObject* panelPause = nullptr;     // scene
  vx::Text* txtPauseAcierto = nullptr;      // scene: percentage line on the pause panel
  vx::GameObject* buttonPause = nullptr;    // scene
  int totalImgBt = 4;                       // scene: answer buttons, and sprites per logo
  vx::GameObject* panelGame = nullptr;      // scene: holds the answer buttons
  std::vector<vx::GameObject*> bt;          // scene: answer buttons, each tagged
  std::vector<vx::Image*> imgStado;         // scene: per button, the tick or cross
  std::vector<vx::Image*> imgButtons;       // scene: per button, the logo image
  std::vector<vx::Image*> img_ButtonGlobal; // scene: per button, its card
  vx::SpritePtr spCorrect;                  // scene: mark of the genuine logo
  vx::SpritePtr spFallo;                    // scene: mark of a look-alike
  std::string stCorrecto = "BotonCorrecto"; // scene: tag of the genuine button
  std::string stFallo = "BotonFallo";       // scene: tag of every other button
  int indexLogo = 0;                        // deck position of the turn's logo
  std::vector<int> cajaLogos;               // the deck, ascending base indices
  // Look-alike pool of exam -2: base indices whose look-alikes may stand in
  // as wrong answers. Kept from game to game; see grupoCajaExamenLogos.
  std::vector<int> cajaExamenLogos;
  std::vector<vx::MaterialPtr> mtDisolver;  // scene: dissolve materials ("_Progress")
  float timerEffectShader = 0.45f;          // scene: seconds of the dissolve and of the move
  vx::Text* txtInfoWin = nullptr;           // scene
  vx::Text* txtInfoLose = nullptr;          // scene: also the source of the hits label
  vx::GameObject* panelWin = nullptr;       // scene
  vx::GameObject* butonContinuarVideo = nullptr;  // scene: continue button on the loss panel
  vx::GameObject* panelLose = nullptr;      // scene
  vx::GameObject* buttonBomba = nullptr;    // scene: the 50 % help
  int idGrupo = 0;
  int seccion = -2;                         // -1 and -2 are the exams
  bool sumarIntentoExamen = false;
  vx::Text* txtNameLogo = nullptr;          // scene: drawn only after the 50 % help
  bool isNameActivado = false;

  // Scene: where the exam attempts and the best counters are stored.
  vx::KeyValueStore* store = nullptr;
  // The group cajaExamenLogos was built for; -1 while it is empty. A pool
  // built for one group is rebuilt when exam -2 of the other group starts,
  // so its entries always address the loaded group's sprites.
  int grupoCajaExamenLogos = -1;

  // Game set-up and deck.
  // A group whose logos are still being fetched starts once they arrive:
  // until then the game screen shows no turn and the frames go on.
  void Button_IniciarGame(int g, int s, bool hayIntento);
  void ActualizarLogos();
  // Turn cycle.
  void ComerzarTurno();
  void ButtonSelectImg(int i);
  bool CheckCargarPublicidad() const;
  // Exam clock, scoring, end of game.
  void MostrarPanelLose();
  void RegistrarAcierto();
  void SaveValores();
  // In-game controls.
  void ButtonPause();
  void ButtonReiniciar();
  void ButtonSeguirGameVideo();
  // The help, applied only for the turn whose token it carries (the token
  // live when the help button was tapped); a retired token does nothing.
  void ButtonBomba(std::uint32_t token);
  void ButtonBomba();
  // The help button was tapped: the help is taken for this turn, so leaving
  // the pause does not offer it again (a second ad would change nothing).
  void MarkHelpUsed() { helpUsed_ = true; }

  // Read-outs for the in-game controls, the built-in player and tests.
  bool isPause() const { return isPause_; }
  int aciertos() const { return aciertos_; }
  int totalLogos() const { return totalLogos_; }
  int mtIndex() const { return mtIndex_; }
  int totalMt() const { return totalMt_; }
  float dis() const { return dis_; }
  const std::string& txtAcierto() const { return txtAcierto_; }
  const std::string& logoBuenoName() const { return logoBuenoName_; }
  // The answer button tapped in this turn; -1 until the tap (and after an
  // exam's time-out, which ends a turn without one).
  int chosenButton() const { return chosen_; }
  // Which game is being played: a new number at every start and restart, so
  // that a late result (an ad closed after a restart) can tell it was asked
  // for by another game.
  std::uint64_t partida() const { return partida_; }
  // "label:  p %", the line of the loss, win and pause panels.
  std::string LineaPorcentaje() const;
  int Porcentaje() const;

protected:
  void Awake() override;
  void Update() override;

private:
  void SeleccionButton(int i);
  vx::Sequence efectoDisolver(int i);
  vx::Sequence MoverACentro(int i);
  vx::Sequence esperarNextTurn();
  void BonoReloj();
  vx::SpritePtr SpriteAt(int index) const;
  void OcultarNombre();

  // A game asked for before its group's logos were there.
  struct EsperaGrupo {
    int g = 0;
    int s = 0;
    bool hayIntento = false;
  };
  std::optional<EsperaGrupo> esperaGrupo_;
  bool isPause_ = false;
  int totalLogos_ = 0;
  int totalMt_ = 0;
  int mtIndex_ = 0;
  std::string txtAcierto_;
  int aciertos_ = 0;
  std::string logoBuenoName_;
  float dis_ = 1.0f;
  // The help was taken on this turn; cleared by every set-up.
  bool helpUsed_ = false;
  int chosen_ = -1;
  std::uint64_t partida_ = 0;
  bool wired_ = false;  // every field the scene wires is there (checked at wake)
};

}  // namespace vexmark
