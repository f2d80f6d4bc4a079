#include "game/language/idioma_script.h"

#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/language/text_table.h"
#include "game/progress/static_values.h"

namespace vexmark {

void IdiomaScript::Awake() { CargarPref(); }

void IdiomaScript::Start() { IniciarIdiomaSonido(); }

void IdiomaScript::OrdenarTexto(std::string& txt) {
  std::string result;
  for (const std::string& piece : CortarMultiLinea(txt)) {
    result += piece;
    result += '\n';
  }
  txt = std::move(result);
}

void IdiomaScript::CargarIdioma() {
  TextTable table = ParseTextTable(vx::Resources::LoadText(kRecurso), &IdiomaScript::OrdenarTexto, kRecurso);
  posRepetidoAcierto = table.posRepetidoAcierto;
  idioma["sp"] = std::move(table.sp);
  idioma["uk"] = std::move(table.uk);
  totalLineas = int(cajaTxt.size());
  UpdateIdioma();
}

void IdiomaScript::UpdateIdioma() {
  const char* key = StaticValues::isUK ? "uk" : "sp";
  if (imgIdioma != nullptr) imgIdioma->sprite = StaticValues::isUK ? englishFlag : spainFlag;
  const std::vector<Txt>& textos = idioma[key].language;
  for (int a = 0; a < totalLineas && a < int(cajaTxt.size()); ++a) {
    if (a >= int(textos.size())) {
      vx::Log::Error(std::string("text resource ") + kRecurso + " has " + std::to_string(textos.size()) +
                     " entries for " + std::to_string(totalLineas) + " text boxes; the rest keep their text");
      break;
    }
    if (cajaTxt[a] != nullptr) cajaTxt[a]->text = textos[a].txt;
  }
  if (cajaTxtAciertos.empty()) return;
  if (posRepetidoAcierto < 0 || posRepetidoAcierto >= int(textos.size())) {
    vx::Log::Error(std::string("text resource ") + kRecurso + " has no hit-label entry (kind 2)");
    return;
  }
  for (vx::Text* caja : cajaTxtAciertos)
    if (caja != nullptr) caja->text = textos[posRepetidoAcierto].txt;
}

}  // namespace vexmark
