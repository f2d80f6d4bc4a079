#pragma once
// The language component: loads the text resource "Idioma" once into two
// parallel lists ("sp" Spanish, "uk" English) and writes the language in use
// (StaticValues::isUK) into an ordered array of text boxes: box a shows entry
// a, and every hit-label box shows the kind-2 entry. Switching language only
// writes the boxes again from the other list. The box array is built from
// the keys the panels bind their boxes to; after every write the component
// raises its "changed" event for the few components that follow the wording.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/media/sprite.h"
#include "game/language/idioma.h"

namespace vx {
class Image;
class KeyValueStore;
class SystemLanguage;
class Text;
}  // namespace vx

namespace vexmark {

class IdiomaScript : public vx::Component {
public:
  // The text resource loaded by CargarIdioma (assets-relative, ".txt" implied).
  static constexpr const char* kRecurso = "texts/Idioma";

  vx::Image* imgIdioma = nullptr;  // shows the flag of the language in use
  vx::SpritePtr spainFlag;
  vx::SpritePtr englishFlag;
  // The options panel's sound toggle (its operations are in options.cpp).
  vx::Image* imgMusica = nullptr;  // shows sonidoON or sonidoOFF
  vx::SpritePtr sonidoON;
  vx::SpritePtr sonidoOFF;
  // After loading: exactly the keys "sp" and "uk".
  std::map<std::string, Idioma> idioma;
  int totalLineas = 0;  // boxes in cajaTxt; set by CargarIdioma
  std::vector<vx::Text*> cajaTxt;          // box a shows entry a
  std::vector<vx::Text*> cajaTxtAciertos;  // each shows the hit label
  // Boxes by the key of the entry they show (ui::TextBinding's list), set
  // before the scene wakes; CargarIdioma puts each key's first box into
  // cajaTxt at the key's position and writes the others alongside it.
  std::vector<std::pair<std::string, vx::Text*>> boxesByKey;
  // Keys bound to a box, or looked up, that the table lacks; each is logged
  // once.
  const std::vector<std::string>& missingKeys() const { return missingKeys_; }
  // The entry with `key` in the language in use; empty before the table is
  // loaded and for a key it lacks (logged once). For boxes the component
  // does not fill itself: they subscribe to `changed` and look up again.
  std::string TextOf(std::string_view key);

  // Raised after the boxes are written: at load and at every language change.
  vx::Event changed;

  // Loads and parses the resource, fills `idioma`, sets totalLineas, then
  // UpdateIdioma. Once per component.
  void CargarIdioma();
  // The multi-line form: pieces between "<<" and "..." markers, each
  // followed by a line feed; empty pieces dropped.
  static void OrdenarTexto(std::string& txt);
  // Writes the language in use into the flag image and every box.
  void UpdateIdioma();

  // Scene: the stored preferences and the phone's language, read at creation.
  vx::KeyValueStore* store = nullptr;
  vx::SystemLanguage* systemLanguage = nullptr;

  // Creation step: reads the stored language, sound switch and rated flag,
  // or on the first start (no "IdiomaUK" yet) takes the language from the
  // system language and stores the first-run values; then CargarIdioma.
  // The sound manager must exist already.
  void CargarPref();
  // Start step: the sound icon for the current switch.
  void IniciarIdiomaSonido();
  // The options panel's toggles; each takes effect and is stored at once.
  void UpdateIdiomaInOptions();
  void UpdateMusicFondoInOptions();
  void UpdateMusica(bool m);

  int posRepetidoAciertoForTests() const { return posRepetidoAcierto; }

protected:
  void Awake() override;
  void Start() override;

private:
  void BindKeys(const std::vector<std::string>& keys);
  int posRepetidoAcierto = -1;  // list position of the hit label; -1: none
  std::vector<std::pair<int, vx::Text*>> repeatedBoxes_;  // position, box
  std::vector<std::string> missingKeys_;
  std::map<std::string, int, std::less<>> positionByKey_;
};

}  // namespace vexmark
