#pragma once
// The logo gallery: a list of group buttons, and per group a page whose
// "Tactil" grid has one slot per logo of the group, in the group's order
// (section 0's logos, then section 1's, ...). A logo answered correctly at
// least once in a section game shows its genuine image and its name; every
// other slot keeps the placeholder it was built with and an empty name.
//
// Page layout the operations rely on: under "Tactil", the first image is
// Tactil's own and then exactly one image and one text per slot, in
// hierarchy order; the slots number exactly the group's logos.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vx {
class Image;
class Text;
}  // namespace vx

namespace vexmark {

class LogosMenuControl : public vx::Component {
public:
  vx::GameObject* titulo = nullptr;          // scene: title bar, shown with a page
  vx::Text* txtTitulo = nullptr;             // scene
  vx::GameObject* bt_Grupos = nullptr;       // scene: the group buttons' container
  std::vector<vx::GameObject*> secciones;    // scene: one page per group
  int totalGrupos = 2;                       // scene: pages
  std::vector<vx::Image*> imgGrupo;          // open page: [0] Tactil's, [k + 1] slot k's
  std::vector<vx::Text*> txtGrupo;           // open page: [k] slot k's name
  int totalImg = 0;                          // imgGrupo's length

  // Opens group i's page. A group whose logos are still being fetched opens
  // when they arrive (the gallery goes on meanwhile).
  void ButtonAbrirSeccion_grupo(int i);
  // The title shows what `txtN` shows now (the group button's own label).
  void ButtonAsignarTitulo(vx::Text* txtN);
  // True with no page open; otherwise closes the page and returns false.
  bool ButtonVolver();

  int indexGrupoForTests() const { return indexGrupo; }

  // The name shown for a logo: its genuine sprite's name without its first
  // and last character.
  static std::string NombreLogo(const std::string& spriteName);

protected:
  void OnEnable() override;
  void Start() override;
  // Opens the page asked for once its group's logos have been fetched.
  void Update() override;

private:
  int indexGrupo = 0;
  // A page asked for before its group's logos were there; -1 when none.
  int esperandoGrupo_ = -1;
};

}  // namespace vexmark
