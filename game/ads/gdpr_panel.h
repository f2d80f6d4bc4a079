#pragma once
// The consent panel: explains the choice between personalised and
// non-personalised ads, shows the choice in force by colouring its two
// buttons, and hands a new choice to the ad manager, which stores it and
// sends it with every later request. It never opens by itself.
//
// Its language follows the phone's system language, not the game's own
// language option.
#include "engine/core/component.h"

namespace vx {
class GameObject;
class Image;
class SystemLanguage;
class Text;
}  // namespace vx

namespace vexmark {

class Gdpr_Panel : public vx::Component {
public:
  // Without a language the texts are English.
  explicit Gdpr_Panel(const vx::SystemLanguage* language) : language_(language) {}

  vx::GameObject* panelGDPR = nullptr;
  vx::Text* txtDatos = nullptr;
  vx::Text* txtPersonal = nullptr;
  vx::Text* txtNoPersonal = nullptr;
  bool isUK = true;
  vx::Image* btPersonal = nullptr;
  vx::Image* btNo = nullptr;

  // Opens the panel, or closes it when open.
  void ButtonGDPR();
  // 0: personalised ads allowed; 1: non-personalised only. Closes the panel.
  void Button_ElegirGDPR(int v);
  // The back rule of nested panels: true when the panel is closed; when it
  // is open, closes it and returns false, so the back key leaves it first.
  bool ButtonVolver();

  bool abierto() const { return isActive; }

  static constexpr const char* kDatosIngles =
      "Currently to show Ads, we have to comply the European GDPR regulation law. Like an user it is useful to "
      "choose what kind of ads you will look. \n\nWe give you this options:\n\n- Peronal Ads: Will be show ads "
      "that are interesting for you because the ads will be choose according to your data and your internet "
      "finds.\n\n- Non Personal Ads: Will be show a random ads which will most likely be irrelevant to you, "
      "because will not check your data information.\n\nThis App will show ads, then maybe it is better show "
      "the best ads for you. \n\nOther option is close the app. But if you believe that this apps has so much "
      "ads, tell us! and we will correct it.\n\nThanks!";
  static constexpr const char* kPersonalIngles = "Personal Ads";
  static constexpr const char* kNoPersonalIngles = "No Personal Ads";
  static constexpr const char* kDatosEspanol =
      "Ahora para mostrar Anuncios, tenemos que cumplir con la normativa Europea GDPR.\nEs útil para que tú "
      "como usuario puedas decidir que manera quieres que se te muestres los anuncios. \nTe damos las "
      "siguientes opciones: \n\n- Personalizados: Los anuncios que se muestren, serán mostrados según tus "
      "datos, siendo anuncios que podrían ser atractivos y sean para ti interesantes. \n\n- No personalizados: "
      "De la subasta de anuncios, se cargará un anuncio aleatorio, que lo más probable sea irrelevante para "
      "ti.\n\nYa que se van a mostrar anuncios, mejor que sea algo que pueda tener relación con lo que buscas, "
      "¿verdad?\n\nOtra opción que hay es, directamente cerrar el juego porque no quieres recibir anuncios. "
      "Aunque si crees que agobian mucho los anuncios en este juego, háznoslo saber, y lo corregiremos!\n\n"
      "Gracias!";
  static constexpr const char* kPersonalEspanol = "Anuncios Personales";
  static constexpr const char* kNoPersonalEspanol = "Anuncios No Personales";

protected:
  void Awake() override;
  void Start() override;

private:
  void Idioma();
  void Colorear();

  const vx::SystemLanguage* language_;
  bool isActive = false;
};

}  // namespace vexmark
