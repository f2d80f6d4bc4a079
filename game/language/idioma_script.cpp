/*
 * Fills the game's text boxes from one parsed text resource. Waking reads the preferences and ends
 * in CargarIdioma, which parses the table, resolves keys to positions and writes the boxes; a
 * later language change only runs UpdateIdioma over the stored lists. UpdateIdioma ends by raising
 * `changed`, so that outside boxes can ask TextOf again. Position p means the same entry in both
 * language lists, the key map and cajaTxt, so none of them may be reordered alone.
 */
#include "game/language/idioma_script.h"

#include <algorithm>

#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/language/text_table.h"
#include "game/progress/static_values.h"

namespace vexmark {

void IdiomaScript::Awake() { CargarPref(); }

void IdiomaScript::Start() { IniciarIdiomaSonido(); }

// "a<<b...c" becomes "a\nb\nc\n"; a text without markers still gains a line feed at its end, and
// an empty one stays empty.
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
  BindKeys(table.keys);
  idioma["sp"] = std::move(table.sp);
  idioma["uk"] = std::move(table.uk);
  // Counted after BindKeys, which may have grown cajaTxt; an earlier count would make UpdateIdioma
  // stop before the new boxes.
  totalLineas = int(cajaTxt.size());
  UpdateIdioma();
}

void IdiomaScript::BindKeys(const std::vector<std::string>& keys) {
  // emplace keeps the first position of a repeated key: with "a", "b", "a", the key "a" stays at
  // 0.
  for (std::size_t p = 0; p < keys.size(); ++p)
    if (!keys[p].empty()) positionByKey_.emplace(keys[p], int(p));
  for (const auto& [key, box] : boxesByKey) {
    auto it = positionByKey_.find(key);
    if (it == positionByKey_.end()) {
      vx::Log::Error(std::string("text resource ") + kRecurso + " has no entry with key \"" + key + "\"");
      missingKeys_.push_back(key);
      continue;
    }
    const std::size_t p = std::size_t(it->second);
    // Growing leaves null gaps that UpdateIdioma skips: position 5 in an empty array gives size 6,
    // with 0 to 4 null.
    if (cajaTxt.size() <= p) cajaTxt.resize(p + 1, nullptr);
    if (cajaTxt[p] == nullptr) {
      cajaTxt[p] = box;
    } else if (cajaTxt[p] != box) {
      repeatedBoxes_.emplace_back(int(p), box);
    }
  }
}

std::string IdiomaScript::TextOf(std::string_view key) {
  auto table = idioma.find(StaticValues::isUK ? "uk" : "sp");
  if (table == idioma.end()) return {};  // not loaded yet
  auto it = positionByKey_.find(key);
  const std::vector<Txt>& textos = table->second.language;
  if (it == positionByKey_.end() || it->second >= int(textos.size())) {
    if (std::find(missingKeys_.begin(), missingKeys_.end(), key) == missingKeys_.end()) {
      vx::Log::Error(std::string("text resource ") + kRecurso + " has no entry with key \"" + std::string(key) + "\"");
      missingKeys_.emplace_back(key);
    }
    return {};
  }
  return textos[std::size_t(it->second)].txt;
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
  for (const auto& [p, box] : repeatedBoxes_)
    if (p < int(textos.size())) box->text = textos[std::size_t(p)].txt;
  if (!cajaTxtAciertos.empty()) {
    if (posRepetidoAcierto < 0 || posRepetidoAcierto >= int(textos.size())) {
      vx::Log::Error(std::string("text resource ") + kRecurso + " has no hit-label entry (kind 2)");
    } else {
      for (vx::Text* caja : cajaTxtAciertos)
        if (caja != nullptr) caja->text = textos[posRepetidoAcierto].txt;
    }
  }
  // Raised last, so that subscribers find the flag and the boxes already in the new language.
  changed.Raise();
}

}  // namespace vexmark
