#pragma once
// The group and section selector: one button per logo group with its
// progress bar; a group button opens (or, tapped again, closes) the group's
// panel with its section and exam buttons, figures and attempt counters.
//
// Figures of group g, rebuilt each time the selector is shown, arrays of
// length L = sections + 2:
//   valorGrupoG: best hits per section, then exam -1's and exam -2's percentage
//   maxGrupoG:   logos per section, then the group's logo count twice
// The bar counts every best hit plus one per exam passed at 100 %, out of the
// group's logos + 2; a full bar turns its fill green.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vx {
class Image;
class ScrollRect;
class Slider;
class Text;
}  // namespace vx

namespace vexmark {

class GameControl;
class ValoresSeccionGrupo;

class SelectorMenuGame : public vx::Component {
public:
  std::vector<ValoresSeccionGrupo*> scriptGrupo;  // scene: values panel per group
  std::vector<int> valorGrupo0;
  std::vector<int> maxGrupo0;
  vx::Slider* sldGrupo0 = nullptr;  // scene
  vx::Image* imgSld0 = nullptr;     // scene: fill of the group 0 bar
  std::vector<int> valorGrupo1;
  std::vector<int> maxGrupo1;
  vx::Slider* sldGrupo1 = nullptr;
  vx::Image* imgSld1 = nullptr;
  GameControl* scriptGame = nullptr;        // scene
  vx::Image* panelSelector = nullptr;       // scene: drawn while no group is open
  vx::ScrollRect* scrollGrupos = nullptr;   // scene: active while no group is open
  int idGrupoSelect = -1;                   // open group, -1 when none
  std::vector<vx::GameObject*> butonGrupos; // scene
  std::vector<vx::GameObject*> grupos;      // scene: group panels by group
  // Optional: the panel's heading, which names the open group while one is.
  vx::Text* txtTitulo = nullptr;
  // The open group's values panel array: [0] exam -1 below 100 %, [1] exam -2
  // below 100 %. Null until a group has been opened.
  std::vector<bool>* hayIntentosE = nullptr;

  void CargarDatosGrupo0();
  void CargarDatosGrupo1();
  void Button_AbrirGrupo(int g);
  // True with no group open; otherwise closes the group and returns false.
  bool ButtonVolver();
  void Button_IniciarGame(int s);

protected:
  void OnEnable() override;

private:
  void CargarDatosGrupo(int g, std::vector<int>& valor, std::vector<int>& max, vx::Slider* sld, vx::Image* img);
  void MostrarBotonesGrupo();
  void ShowHeading();
  std::string listHeading_;   // the heading's wording while no group is open
  std::string writtenName_;   // the group name written over it, "" for none
};

}  // namespace vexmark
