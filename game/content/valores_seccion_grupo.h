#pragma once
// The figures of one group's panel in the selector: a "hits/logos" line per
// section, a percentage per exam and the two exam attempt counters.
#include <vector>

#include "engine/core/component.h"

namespace vx {
class KeyValueStore;
class Text;
}  // namespace vx

namespace vexmark {

class ValoresSeccionGrupo : public vx::Component {
public:
  // Scene: one per section, then exam -1 at n and exam -2 at n + 1.
  std::vector<vx::Text*> txtAciertos;
  // Scene: [0] exam -1, [1] exam -2.
  std::vector<vx::Text*> txtIntentos;
  // [0] exam -1 still below 100 %, [1] exam -2; made on the first enabling.
  std::vector<bool> hayIntentosE;
  vx::KeyValueStore* store = nullptr;  // scene: where the attempt counters live

  // Fills the texts of group g from the selector's figures; returns this
  // panel's own array, which the selector keeps while the group is open.
  std::vector<bool>* CargarValoresGrupo(const std::vector<int>& valorGrupo, const std::vector<int>& maxGrupo, int g);

protected:
  void OnEnable() override;

private:
  bool isInit = false;
};

}  // namespace vexmark
