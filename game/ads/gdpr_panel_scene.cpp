#include "game/ads/gdpr_panel_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/media/color.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_panel.h"
#include "game/scenes/estilo.h"

namespace vexmark {

namespace {

using vx::Color;
using vx::GameObject;
using vx::Vec2;
using namespace estilo;  // the shared palette and Colocado

constexpr float kAnchoTexto = 540.0f;

// Sizes the explanation's box to its wording, so that the scroll view
// scrolls over all of it in either language.
class AltoSegunTexto : public vx::Component {
public:
  vx::Text* texto = nullptr;

protected:
  void Update() override {
    if (texto == nullptr) return;
    // Measured as the window draws it, at its pixel width and size: glyph
    // widths do not scale exactly, so one unit per pixel can wrap otherwise.
    auto* caja = texto->gameObject()->GetComponent<vx::RectTransform>();
    float ancho = kAnchoTexto, escala = 1.0f;
    if (caja != nullptr && caja->canvasRect().w > 1.0f && caja->pixelRect().w > 1.0f) {
      ancho = caja->canvasRect().w;
      escala = caja->pixelRect().w / ancho;
    }
    if (texto->text == medido_ && escala == escala_) return;
    medido_ = texto->text;
    escala_ = escala;
    if (renderer_ == nullptr) {
      surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
      if (surface_ != nullptr) sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
      if (sdl_ != nullptr) renderer_ = std::make_unique<vx::Renderer>(sdl_.get());
      if (renderer_ == nullptr) return;
    }
    vx::TextStyle style;
    style.sizePx = texto->fontSize * escala;
    style.bold = texto->bold;
    style.wrap = true;
    const int wrap = std::max(1, int(std::floor(ancho * escala)));
    // Room under the last line, so that it scrolls clear of the fade.
    const float alto = std::ceil(float(renderer_->MeasureText(texto->text, style, wrap).h) / escala) + 48.0f;
    if (auto* rt = gameObject()->GetComponent<vx::RectTransform>()) rt->SetSizeDelta({rt->sizeDelta().x, alto});
  }
  void OnDestroy() override {
    renderer_.reset();
    sdl_.reset();
    surface_.reset();
  }

private:
  struct LiberarSuperficie {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct LiberarRenderer {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  std::string medido_;
  float escala_ = 0.0f;
  std::unique_ptr<SDL_Surface, LiberarSuperficie> surface_;
  std::unique_ptr<SDL_Renderer, LiberarRenderer> sdl_;
  std::unique_ptr<vx::Renderer> renderer_;
};

// The card's title, in the panel's own language, which is known only once
// the panel has started; set each time the panel opens.
class TituloSegunIdioma : public vx::Component {
public:
  Gdpr_Panel* panel = nullptr;
  vx::Text* texto = nullptr;

protected:
  void OnEnable() override {
    if (panel != nullptr && texto != nullptr) texto->text = panel->isUK ? "Ad privacy" : "Privacidad";
  }
};

GameObject* Nodo(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<vx::RectTransform>();
  return o;
}

vx::Text* Etiqueta(GameObject* o, float size, bool bold, Color color, vx::TextAnchor anchor) {
  auto* t = o->AddComponent<vx::Text>();
  t->fontSize = size;
  t->bold = bold;
  t->color = color;
  t->alignment = anchor;
  return t;
}

}  // namespace

Gdpr_Panel* BuildGdprPanel(GameObject* parent, const vx::SystemLanguage* language) {
  GameObject* capa = Nodo("GdprPanel", parent);
  capa->GetComponent<vx::RectTransform>()->Stretch();

  GameObject* panel = Nodo("panelGDPR", capa);
  panel->GetComponent<vx::RectTransform>()->Stretch();
  panel->AddComponent<vx::Image>()->color = Color::Hex(0x05060f, 0.66f);

  // As tall as the canvas allows, so that a wide window (a short canvas)
  // still shows the buttons; the explanation scrolls.
  GameObject* card = Nodo("card", panel);
  auto* cardRt = card->GetComponent<vx::RectTransform>();
  cardRt->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
  cardRt->SetSizeDelta({640.0f, -160.0f});
  cardRt->SetAnchoredPosition({0.0f, 0.0f});
  card->AddComponent<vx::Image>()->Card(kCarta, 40.0f, 26.0f);

  // The explanation, in a scroll view above the buttons.
  GameObject* vista = Nodo("scrollDatos", card);
  vista->GetComponent<vx::RectTransform>()->Stretch(40, 300, 40, 132);
  vista->AddComponent<vx::RectMask>();
  auto* scroll = vista->AddComponent<vx::ScrollRect>();
  GameObject* content = Nodo("content", vista);
  auto* contentRt = content->GetComponent<vx::RectTransform>();
  contentRt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  contentRt->SetPivot({0.5f, 1.0f});
  contentRt->SetSizeDelta({0.0f, 100.0f});
  contentRt->SetAnchoredPosition({0.0f, 0.0f});
  scroll->content = contentRt;
  GameObject* datos = Nodo("txtDatos", content);
  datos->GetComponent<vx::RectTransform>()->Stretch(6, 0, 6, 0);
  vx::Text* txtDatos = Etiqueta(datos, 28.0f, false, kTextoOscuro, vx::TextAnchor::UpperLeft);
  content->AddComponent<AltoSegunTexto>()->texto = txtDatos;
  // The explanation fades out at the foot of the view: there is more below.
  GameObject* fundido = Nodo("fundido", vista);
  auto* fundidoRt = fundido->GetComponent<vx::RectTransform>();
  fundidoRt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  fundidoRt->SetPivot({0.5f, 0.0f});
  fundidoRt->SetSizeDelta({0.0f, 44.0f});
  fundidoRt->SetAnchoredPosition({0.0f, 0.0f});
  auto* fundidoImg = fundido->AddComponent<vx::Image>();
  fundidoImg->color = kCarta.WithAlpha(0.0f);
  fundidoImg->gradientBottom = kCarta;
  fundidoImg->raycastTarget = false;

  // The two choices: the one in force turns green.
  auto eleccion = [&](const char* name, float y, vx::Image** fondo) {
    GameObject* o = Colocado(name, card, {0.5f, 0.0f}, {0.0f, y}, {560.0f, 104.0f});
    *fondo = o->AddComponent<vx::Image>();
    (*fondo)->Card(Color::White(), 52.0f, 10.0f);
    o->AddComponent<vx::Button>();
    GameObject* label = Nodo(std::string("txt") + (name[2] == 'P' ? "Personal" : "NoPersonal"), o);
    label->GetComponent<vx::RectTransform>()->Stretch(16, 8, 16, 8);
    return std::make_pair(o->GetComponent<vx::Button>(), Etiqueta(label, 32.0f, true, kTextoOscuro, vx::TextAnchor::MiddleCenter));
  };
  vx::Image* btPersonal = nullptr;
  vx::Image* btNo = nullptr;
  auto [botonPersonal, txtPersonal] = eleccion("btPersonal", 170.0f, &btPersonal);
  auto [botonNo, txtNoPersonal] = eleccion("btNo", 50.0f, &btNo);

  GameObject* cerrar = Colocado("buttonCerrar", card, {1.0f, 1.0f}, {-20.0f, -20.0f}, {96.0f, 96.0f});
  cerrar->AddComponent<vx::Image>()->Card(kSecundario, 48.0f);
  auto* botonCerrar = cerrar->AddComponent<vx::Button>();
  GameObject* x = Nodo("label", cerrar);
  x->GetComponent<vx::RectTransform>()->Stretch();
  Etiqueta(x, 40.0f, true, kTextoClaro, vx::TextAnchor::MiddleCenter)->text = "\u2715";

  auto* gdpr = capa->AddComponent<Gdpr_Panel>(language);
  GameObject* titulo = Colocado("txtTitulo", card, {0.5f, 1.0f}, {0.0f, -20.0f}, {368.0f, 96.0f});
  auto* titulador = titulo->AddComponent<TituloSegunIdioma>();
  titulador->panel = gdpr;
  titulador->texto = Etiqueta(titulo, 44.0f, true, kTextoOscuro, vx::TextAnchor::MiddleCenter);
  gdpr->panelGDPR = panel;
  gdpr->txtDatos = txtDatos;
  gdpr->txtPersonal = txtPersonal;
  gdpr->txtNoPersonal = txtNoPersonal;
  gdpr->btPersonal = btPersonal;
  gdpr->btNo = btNo;
  botonPersonal->AddListener([gdpr] { gdpr->Button_ElegirGDPR(0); });
  botonNo->AddListener([gdpr] { gdpr->Button_ElegirGDPR(1); });
  botonCerrar->AddListener([gdpr] { gdpr->ButtonGDPR(); });
  return gdpr;
}

}  // namespace vexmark
