#pragma once
// Shows one text of the resource "Idioma2" in a single text box: the English
// text of its last entry, read at the start step. Logs what it read.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "game/language/idioma.h"

namespace vx {
class Text;
}

namespace vexmark {

class LoadIdiomaData : public vx::Component {
public:
  static constexpr const char* kRecurso = "texts/Idioma2";

  vx::Text* txtI = nullptr;
  bool isUk = false;  // not read by any operation

  void CargarIdioma();
  // Its multi-line form: each piece preceded by a line feed (so the text
  // starts with one and does not end with one); each piece is logged.
  static void OrdenarTexto(std::string& txt);

  const std::map<std::string, Idioma>& idiomaForTests() const { return idioma; }

protected:
  void Start() override;

private:
  std::map<std::string, Idioma> idioma;
};

}  // namespace vexmark
