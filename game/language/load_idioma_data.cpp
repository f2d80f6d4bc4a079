#include "game/language/load_idioma_data.h"

#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "game/language/text_table.h"

namespace vexmark {

void LoadIdiomaData::Start() { CargarIdioma(); }

void LoadIdiomaData::OrdenarTexto(std::string& txt) {
  std::string result;
  for (const std::string& piece : CortarMultiLinea(txt)) {
    result += '\n';
    result += piece;
    vx::Log::Info(piece);
  }
  txt = std::move(result);
}

void LoadIdiomaData::CargarIdioma() {
  const std::string text = vx::Resources::LoadText(kRecurso);
  // The count goes to the log before the parse, which logs every piece of a
  // multi-line text as it cuts it.
  vx::Log::Info(std::to_string(CountLinePieces(text)));
  TextTable table = ParseTextTable(text, &LoadIdiomaData::OrdenarTexto, kRecurso);
  idioma["sp"] = std::move(table.sp);
  idioma["uk"] = std::move(table.uk);
  for (const Txt& t : idioma["sp"].language) vx::Log::Info(t.txt);
  const std::vector<Txt>& en = idioma["uk"].language;
  if (en.empty()) {
    vx::Log::Error(std::string("text resource ") + kRecurso + " has no entry to show");
    return;
  }
  if (txtI != nullptr) txtI->text = en.back().txt;
}

}  // namespace vexmark
