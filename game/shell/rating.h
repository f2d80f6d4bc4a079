#pragma once
// The rating prompt: one to five stars, a send button shown once a star is
// chosen, and a "later" button. Sending reports the stars, opens the game's
// store page for four or five, and records for good that the game is rated;
// "later" only reports -1 (the main menu closes the prompt).
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/media/sprite.h"

namespace vx {
class Image;
class KeyValueStore;
class Opener;
}  // namespace vx

namespace vexmark {

class ScriptRate : public vx::Component {
public:
  vx::GameObject* btEnviar = nullptr;      // scene: the send button
  std::array<vx::SpritePtr, 2> img_Stars;  // scene: [0] empty, [1] filled star
  std::array<vx::Image*, 5> imgBts{};      // scene: the stars, left to right
  int valorRate = 0;                       // stars chosen; kept while hidden

  // Scene: where "rated" is stored, and the store page (a deployment setting)
  // with the opener that hands it to the platform.
  vx::KeyValueStore* store = nullptr;
  vx::Opener* opener = nullptr;
  std::string urlTienda;

  void Button_Rate_Strellas(int i);  // i = 1..5
  void ButtonEnviar();
  void ButtonMasTardeNoStrella();

protected:
  void OnEnable() override;
};

}  // namespace vexmark
