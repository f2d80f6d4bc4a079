/*
 * Writes one group's figures into its panel and reports which exams are still below 100 %. The
 * percentages and hits come from SelectorMenuGame, the attempt counters from the store. The
 * returned pointer is to a member, so it lasts as long as the panel does and shows each later
 * refill.
 */
#include "game/content/valores_seccion_grupo.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "game/progress/stored_keys.h"

namespace vexmark {

void ValoresSeccionGrupo::OnEnable() {
  // Later enablings must not clear the flags a fill has set.
  if (isInit) return;
  hayIntentosE.assign(2, false);
  isInit = true;
}

std::vector<bool>* ValoresSeccionGrupo::CargarValoresGrupo(const std::vector<int>& valorGrupo,
                                                           const std::vector<int>& maxGrupo, int g) {
  // Cleared first, so figures that do not fit the texts return with both flags false.
  hayIntentosE.assign(2, false);
  const int L = int(valorGrupo.size());
  if (L < 2 || int(maxGrupo.size()) < L || int(txtAciertos.size()) < L || txtIntentos.size() < 2) {
    vx::Log::Error("group panel " + std::to_string(g) + ": " + std::to_string(L) + " figures for " +
                   std::to_string(txtAciertos.size()) + " texts; figures left as they were");
    return &hayIntentosE;
  }
  auto put = [](vx::Text* t, std::string s) {
    if (t != nullptr) t->text = std::move(s);
  };
  for (int i = 0; i <= L - 3; ++i) put(txtAciertos[i], std::to_string(valorGrupo[i]) + "/" + std::to_string(maxGrupo[i]));
  put(txtAciertos[L - 2], std::to_string(valorGrupo[L - 2]) + "%");
  put(txtAciertos[L - 1], std::to_string(valorGrupo[L - 1]) + "%");
  auto intentos = [&](int examen) {
    return store != nullptr ? keys::ReadInt(*store, keys::IntentosExamenKey(examen, g)) : 0;
  };
  put(txtIntentos[0], "<>Intentos 100%: " + std::to_string(intentos(-1)));
  put(txtIntentos[1], "<>Intentos 100%: " + std::to_string(intentos(-2)));
  // 97 sets the flag, 100 leaves it false.
  if (valorGrupo[L - 1] < 100) hayIntentosE[1] = true;
  if (valorGrupo[L - 2] < 100) hayIntentosE[0] = true;
  return &hayIntentosE;
}

}  // namespace vexmark
