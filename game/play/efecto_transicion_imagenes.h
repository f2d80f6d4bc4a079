#pragma once
// The entrance of the answer buttons at the start of every turn. It sits on
// the answer panel and runs each time the panel is shown: three slide styles
// in a random order, then a dissolve-in, over and over across turns and
// games. Its end clears the input lock (through the turn's token, see
// turn_lock.h); only then are answers taken and does the exam clock run.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/core/vec.h"
#include "engine/media/material.h"

namespace vexmark {

class EfectoTransicionImagenes : public vx::Component {
public:
  // Scene: the buttons that enter, in answer-button order.
  std::vector<vx::GameObject*> buttonImg;
  // Resting local position of each button, recorded at creation.
  std::vector<vx::Vec3> posFinal;
  // Scene: start positions of slide styles 0, 1 and 2, one per button
  // (local units of the answer panel; only x and y are used).
  std::vector<vx::Vec3> estilo_1_Pos_Init;
  std::vector<vx::Vec3> estilo_2_Pos_Init;
  std::vector<vx::Vec3> estilo_3_Pos_Init;
  // Style of the current entrance: 0..2 slides, 3 the dissolve-in.
  int stilo = 0;
  // The styles of one cycle (0, 1, 2, 3, appended at creation; the scene
  // leaves it empty) and those of the current cycle not yet used.
  std::vector<int> posTransStilos;
  std::vector<int> temp_posTransStilos;
  // Scene: the game's dissolve materials, same order as GameControl::mtDisolver.
  std::vector<vx::MaterialPtr> mtEffect;

  // Seconds of a slide (after its 0.2 s rest) and of the dissolve-in.
  float duracionSegundos() const { return duracion; }
  // Whether an entrance is under way (started and not yet ended or dropped).
  bool enCurso() const { return running_; }

  // The turn's answer starts dissolving the cards on the turn's material: a
  // dissolve-in still fading them in ends here, so that the answer's dissolve
  // is the material's one writer (otherwise the fade-in, ending later, would
  // draw the dissolved cards again). A slide goes on: it writes no material,
  // and the answer moves its card only once its dissolve is over.
  void HandOverMaterial();

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  vx::Sequence aparecer(std::uint32_t token);
  vx::Sequence efectoDisolver(std::uint32_t token);
  void Terminar(std::uint32_t token);
  static vx::Vec3 At(const std::vector<vx::Vec3>& v, std::size_t i);

  float duracion = 0.6f;
  std::vector<vx::Vec3> inicio;
  float dis = 1.0f;
  bool running_ = false;
};

}  // namespace vexmark
