/*
 * Builds the options card: a title, a language row, a sound row and, on request, an ad privacy
 * button. Wording is bound by key through `texts` instead of being written here, and the toggles
 * call the language component, which receives the sprites and the images it swaps. The panel
 * therefore has to be built before that component loads its table, and it is returned hidden.
 */
#include "game/language/options_panel.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/language/idioma_script.h"
#include "game/ui/builders.h"
#include "game/ui/icons.h"
#include "game/ui/palette.h"
#include "game/ui/text_binding.h"

namespace vexmark {

namespace {

// A toggle's dark face on the light card, the icon or label on it.
ui::ButtonParts Toggle(vx::GameObject* row, const std::string& name, std::function<void()> onClick) {
  ui::ButtonParts b = ui::Button(row, name, {1.0f, 0.5f}, {0, 0}, {270, 108}, ui::ButtonStyle::Card, std::move(onClick));
  b.image->Card(ui::kControl, 24.0f, 8.0f);
  return b;
}

}  // namespace

vx::GameObject* BuildOptionsPanel(vx::GameObject* panel, IdiomaScript& language, ui::TextBinding& texts,
                                  std::function<void()> onAdPrivacy) {
  vx::GameObject* p = ui::Stretch(panel, "optionsMenu");
  // An empty function means no privacy button. The card is then 500 high instead of 620; the extra
  // 120 makes room for the hairline and the button.
  const bool withAds = static_cast<bool>(onAdPrivacy);
  vx::GameObject* card = ui::Card(p, "tarjeta", {0.5f, 0.5f}, {0, 0}, {640, withAds ? 620.0f : 500.0f});
  texts.Bind("options.title", ui::Label(ui::Place(card, "txtTitulo", {0.5f, 1.0f}, {0, -30}, {560, 80}), 48, true,
                                        ui::kTextDark));
  auto row = [&](const char* name, float y, const char* key) {
    vx::GameObject* r = ui::Place(card, name, {0.5f, 1.0f}, {0, y}, {560, 120});
    texts.Bind(key, ui::Label(ui::Place(r, "label", {0.0f, 0.5f}, {0, 0}, {270, 110}), 32, false, ui::kTextDark,
                              vx::TextAnchor::MiddleLeft));
    return r;
  };
  // The click handlers copy this pointer, so the component must live as long as the buttons.
  IdiomaScript* idioma = &language;
  ui::ButtonParts lang = Toggle(row("filaIdioma", -150, "options.language"), "buttonIdioma",
                                [idioma] { idioma->UpdateIdiomaInOptions(); });
  language.imgIdioma = ui::Icon(lang.object, "imgIdioma", {0.0f, 0.5f}, {22, 0}, {72, 48}, ui::SpainFlagIcon());
  language.spainFlag = language.imgIdioma->sprite;
  language.englishFlag = ui::UnitedKingdomFlagIcon();
  // The flag starts at 22 and is 72 wide, so it ends at 94; a label starting at 106 leaves 12
  // units between them.
  ui::Rect(lang.label->gameObject())->Stretch(106, 6, 14, 6);
  lang.label->fontSize = 28;
  lang.label->color = vx::Color::White();
  lang.label->alignment = vx::TextAnchor::MiddleLeft;
  texts.Bind("options.language_name", lang.label);

  ui::ButtonParts sound = Toggle(row("filaSonido", -290, "options.sound"), "buttonSonido",
                                 [idioma] { idioma->UpdateMusicFondoInOptions(); });
  // This toggle shows an icon, so the label that comes with the button is hidden.
  sound.label->gameObject()->SetActive(false);
  language.sonidoON = ui::SoundIcon(true);
  language.sonidoOFF = ui::SoundIcon(false);
  // Starts with the "on" icon; IniciarIdiomaSonido replaces it with the one for the current
  // switch.
  language.imgMusica = ui::Icon(sound.object, "imgMusica", {0.5f, 0.5f}, {0, 0}, {84, 84}, language.sonidoON);

  if (withAds) {
    // A hairline parts the game's settings from the ads' one.
    auto* line = ui::Place(card, "separador", {0.5f, 0.0f}, {0, 180}, {560, 2})->AddComponent<vx::Image>();
    line->color = ui::kTextSoft.WithAlpha(0.25f);
    line->raycastTarget = false;
    ui::ButtonParts b = ui::Button(card, "buttonPrivacidad", {0.5f, 0.0f}, {0, 40}, {560, 104}, ui::ButtonStyle::Card,
                                   std::move(onAdPrivacy));
    b.image->Card(ui::kCardPressed, 24.0f);
    b.label->fontSize = 30;
    texts.Bind("options.ads", b.label);
  }
  // Hiding the panel does not stop its texts from being filled, because UpdateIdioma writes
  // through box pointers without asking whether they are shown.
  p->SetActive(false);
  return p;
}

}  // namespace vexmark
