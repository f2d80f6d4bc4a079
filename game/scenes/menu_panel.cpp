#include "game/scenes/menu_panel.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/media/color.h"
#include "engine/media/sprite.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_panel.h"
#include "game/content/activar_button_examen.h"
#include "game/content/logos_menu_control.h"
#include "game/content/selector_menu_game.h"
#include "game/content/valores_seccion_grupo.h"
#include "game/language/idioma_script.h"
#include "game/language/load_idioma_data.h"
#include "game/progress/nivel_control.h"
#include "game/shell/canvas_control.h"
#include "game/shell/canvas_menu.h"
#include "game/shell/rating.h"

namespace vexmark {

namespace {

// ---------------------------------------------------------------------------
// Colours of the menus: a dark navy-to-indigo backdrop, light cards, one warm
// accent for the primary action.
constexpr vx::Color kFondoArriba = vx::Color::Hex(0x171b45);
constexpr vx::Color kFondoAbajo = vx::Color::Hex(0x2b1f63);
constexpr vx::Color kTarjeta = vx::Color::Hex(0xf4f5fb);
constexpr vx::Color kTextoOscuro = vx::Color::Hex(0x1d2140);
constexpr vx::Color kTextoSuave = vx::Color::Hex(0x5a5f80);
constexpr vx::Color kAmbar = vx::Color::Hex(0xffb020);
constexpr vx::Color kTextoAmbar = vx::Color::Hex(0x2a1a00);
constexpr vx::Color kAcentoOscuro = vx::Color::Hex(0x3a2f8c);  // headings on a light card
// Opaque, so the falling logos pass behind the buttons, not through their labels.
constexpr vx::Color kSecundario = vx::Color::Hex(0x3a3b74);
constexpr vx::Color kVelo = vx::Color{0.02f, 0.03f, 0.10f, 0.72f};

// ---------------------------------------------------------------------------
// Icons, painted in code so that they are crisp and need no files: each is a
// function from a point of the unit square (y down) to a colour, sampled 4 x 4
// per pixel.
using Pintor = std::function<vx::Color(float x, float y)>;

vx::SpritePtr Pintar(const std::string& name, int w, int h, const Pintor& pintor) {
  // Painted the first time the icon is drawn: most menus are not shown at
  // start-up, and their icons need not hold up the first frame.
  return vx::Sprite::Painted(name, w, h, [name, w, h, pintor]() -> SDL_Surface* {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
      vx::Log::Error("menu icon " + name + " could not be painted: " + SDL_GetError());
      return nullptr;
    }
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    constexpr int kMuestras = 4;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < kMuestras; ++sy)
          for (int sx = 0; sx < kMuestras; ++sx) {
            vx::Color c = pintor((x + (sx + 0.5f) / kMuestras) / w, (y + (sy + 0.5f) / kMuestras) / h);
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
          }
        std::uint8_t* p = px + y * s->pitch + x * 4;
        p[0] = vx::ColorByte(a > 0 ? r / a : 0);
        p[1] = vx::ColorByte(a > 0 ? g / a : 0);
        p[2] = vx::ColorByte(a > 0 ? b / a : 0);
        p[3] = vx::ColorByte(a / (kMuestras * kMuestras));
      }
    }
    return s;
  });
}

float Largo(float x, float y) { return std::sqrt(x * x + y * y); }

float DistSegmento(float px, float py, float ax, float ay, float bx, float by) {
  float vx_ = bx - ax, vy = by - ay;
  float t = std::clamp(((px - ax) * vx_ + (py - ay) * vy) / (vx_ * vx_ + vy * vy), 0.0f, 1.0f);
  return Largo(px - ax - vx_ * t, py - ay - vy * t);
}

// Inside a rounded rectangle centred at (cx, cy) with half sizes (hx, hy).
bool EnRectRedondo(float x, float y, float cx, float cy, float hx, float hy, float r) {
  float dx = std::max(std::fabs(x - cx) - (hx - r), 0.0f);
  float dy = std::max(std::fabs(y - cy) - (hy - r), 0.0f);
  return std::fabs(x - cx) <= hx && std::fabs(y - cy) <= hy && Largo(dx, dy) <= r;
}

bool EnPoligono(float x, float y, const std::vector<std::array<float, 2>>& p) {
  bool dentro = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i][1] > y) != (p[j][1] > y) &&
        x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
      dentro = !dentro;
  }
  return dentro;
}

std::vector<std::array<float, 2>> Estrella(float cx, float cy, float ro, float ri) {
  std::vector<std::array<float, 2>> p;
  for (int k = 0; k < 10; ++k) {
    float ang = -float(M_PI) / 2 + k * float(M_PI) / 5;
    float r = k % 2 == 0 ? ro : ri;
    p.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
  }
  return p;
}

vx::SpritePtr IconoEstrella(bool llena) {
  auto exterior = Estrella(0.5f, 0.54f, 0.47f, 0.2f);
  auto interior = Estrella(0.5f, 0.54f, 0.36f, 0.145f);
  return Pintar(llena ? "estrellaLlena" : "estrellaVacia", 128, 128, [=](float x, float y) -> vx::Color {
    if (!EnPoligono(x, y, exterior)) return vx::Color::Clear();
    if (llena) return kAmbar;
    return EnPoligono(x, y, interior) ? vx::Color::Hex(0xd9dbe8) : vx::Color::Hex(0xb2b6cc);
  });
}

vx::SpritePtr IconoCandado() {
  return Pintar("candado", 128, 128, [](float x, float y) -> vx::Color {
    const vx::Color metal = vx::Color::Hex(0x3b3f63);
    // Keyhole first: it is a hole in the body.
    if (Largo(x - 0.5f, y - 0.63f) < 0.065f || (std::fabs(x - 0.5f) < 0.03f && y > 0.63f && y < 0.76f))
      return vx::Color::Hex(0xffd27a);
    if (EnRectRedondo(x, y, 0.5f, 0.66f, 0.32f, 0.25f, 0.07f)) return kAmbar;
    float d = Largo(x - 0.5f, y - 0.4f);
    if (y < 0.45f && std::fabs(d - 0.2f) < 0.055f) return metal;
    if (y >= 0.4f && y < 0.45f && (std::fabs(x - 0.3f) < 0.055f || std::fabs(x - 0.7f) < 0.055f)) return metal;
    return vx::Color::Clear();
  });
}

vx::SpritePtr IconoBanderaEspana() {
  return Pintar("banderaEspana", 96, 64, [](float x, float y) -> vx::Color {
    if (!EnRectRedondo(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.08f)) return vx::Color::Clear();
    return (y < 0.25f || y >= 0.75f) ? vx::Color::Hex(0xc60b1e) : vx::Color::Hex(0xffc400);
  });
}

vx::SpritePtr IconoBanderaReinoUnido() {
  return Pintar("banderaReinoUnido", 96, 64, [](float x, float y) -> vx::Color {
    if (!EnRectRedondo(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.08f)) return vx::Color::Clear();
    const vx::Color azul = vx::Color::Hex(0x012169), rojo = vx::Color::Hex(0xc8102e), blanco = vx::Color::White();
    // In flag units (3 x 2) the diagonals and crosses keep their proportions.
    float fx = x * 3.0f, fy = y * 2.0f;
    if (std::fabs(fx - 1.5f) < 0.2f || std::fabs(fy - 1.0f) < 0.2f) return rojo;
    if (std::fabs(fx - 1.5f) < 0.33f || std::fabs(fy - 1.0f) < 0.33f) return blanco;
    float d1 = DistSegmento(fx, fy, 0, 0, 3, 2), d2 = DistSegmento(fx, fy, 0, 2, 3, 0);
    if (std::min(d1, d2) < 0.07f) return rojo;
    if (std::min(d1, d2) < 0.2f) return blanco;
    return azul;
  });
}

vx::SpritePtr IconoSonido(bool encendido) {
  return Pintar(encendido ? "sonidoON" : "sonidoOFF", 128, 128, [=](float x, float y) -> vx::Color {
    const vx::Color blanco = vx::Color::White();
    std::vector<std::array<float, 2>> altavoz = {{0.12f, 0.38f}, {0.3f, 0.38f}, {0.52f, 0.17f},
                                                 {0.52f, 0.83f}, {0.3f, 0.62f}, {0.12f, 0.62f}};
    if (EnPoligono(x, y, altavoz)) return blanco;
    if (encendido) {
      float d = Largo(x - 0.5f, y - 0.5f);
      bool delante = x > 0.6f && std::fabs(y - 0.5f) < (x - 0.5f) * 1.3f;
      if (delante && (std::fabs(d - 0.2f) < 0.04f || std::fabs(d - 0.34f) < 0.04f)) return blanco;
    } else {
      float d = std::min(DistSegmento(x, y, 0.62f, 0.36f, 0.9f, 0.64f), DistSegmento(x, y, 0.62f, 0.64f, 0.9f, 0.36f));
      if (d < 0.045f) return vx::Color::Hex(0xff6b6b);
    }
    return vx::Color::Clear();
  });
}

// [0] on the main menu, where back leaves the app; [1] on every other panel.
vx::SpritePtr IconoVolver(bool salir) {
  return Pintar(salir ? "volverSalir" : "volverAtras", 128, 128, [=](float x, float y) -> vx::Color {
    const vx::Color blanco = vx::Color::White();
    if (salir) {
      // The power sign: a ring open at the top and a bar through the gap.
      float d = Largo(x - 0.5f, y - 0.54f);
      bool hueco = y < 0.5f && std::fabs(x - 0.5f) < 0.15f;
      if (std::fabs(d - 0.28f) < 0.055f && !hueco) return blanco;
      if (DistSegmento(x, y, 0.5f, 0.16f, 0.5f, 0.5f) < 0.055f) return blanco;
    } else {
      float d = std::min({DistSegmento(x, y, 0.22f, 0.5f, 0.8f, 0.5f), DistSegmento(x, y, 0.22f, 0.5f, 0.46f, 0.26f),
                          DistSegmento(x, y, 0.22f, 0.5f, 0.46f, 0.74f)});
      if (d < 0.055f) return blanco;
    }
    return vx::Color::Clear();
  });
}

// A logo not won yet: a neutral card with a silhouette's question mark.
vx::SpritePtr IconoIncognita() {
  return Pintar("incognita", 128, 128, [](float x, float y) -> vx::Color {
    if (!EnRectRedondo(x, y, 0.5f, 0.5f, 0.46f, 0.46f, 0.12f)) return vx::Color::Clear();
    const vx::Color fondo = vx::Color::Hex(0xc9ccdc), signo = vx::Color::Hex(0xa0a4bd);
    float d = Largo(x - 0.5f, y - 0.36f);
    float ang = std::atan2(y - 0.36f, x - 0.5f);  // y down: -pi/2 is the top
    bool arco = std::fabs(d - 0.15f) < 0.055f && !(ang > 0.3f && ang < 2.6f);
    bool tallo = DistSegmento(x, y, 0.5f + 0.15f * std::cos(0.3f), 0.36f + 0.15f * std::sin(0.3f), 0.5f, 0.6f) < 0.055f;
    bool punto = Largo(x - 0.5f, y - 0.76f) < 0.065f;
    return (arco || tallo || punto) ? signo : fondo;
  });
}

// ---------------------------------------------------------------------------
// Text measured as the renderer lays it out, on a small software renderer,
// in canvas units (the menus are laid out at one unit per pixel).
class MedidorTexto {
public:
  MedidorTexto() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ != nullptr) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (sdl_ != nullptr) renderer_ = std::make_unique<vx::Renderer>(sdl_);
  }
  ~MedidorTexto() {
    renderer_.reset();
    if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  // Height in canvas units of `t` wrapped at `ancho` units, measured at
  // `escala` pixels per unit: glyph widths do not scale exactly, so a text
  // measured at one unit per pixel can wrap to other lines on the window.
  float Alto(const vx::Text& t, float ancho, float escala = 1.0f) {
    if (renderer_ == nullptr || t.text.empty() || escala <= 0.0f) return 0.0f;
    vx::TextStyle style;
    style.sizePx = t.fontSize * escala;
    style.bold = t.bold;
    style.wrap = t.wrap;
    const int wrap = t.wrap ? std::max(1, int(std::floor(ancho * escala))) : 0;
    return float(renderer_->MeasureText(t.text, style, wrap).h) / escala;
  }

private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<vx::Renderer> renderer_;
};

// Stacks the active children of a scroll content top-down and sizes the
// content to hold them: hidden children leave no gap, and texts grow with
// their wording (the language can change while the panel is shown).
class ApilarHijos : public vx::Component {
public:
  float margen = 0.0f;     // above the first and below the last child
  float separacion = 16.0f;
  float ancho = 600.0f;    // width the texts wrap at before they are laid out

protected:
  void Update() override {
    vx::GameObject* o = gameObject();
    float y = -margen;
    for (std::size_t i = 0; i < o->childCount(); ++i) {
      vx::GameObject* c = o->child(i);
      if (!c->activeSelf()) continue;
      auto* rt = c->GetComponent<vx::RectTransform>();
      if (rt == nullptr) continue;
      float alto = rt->sizeDelta().y;
      if (auto* t = c->GetComponent<vx::Text>()) {
        if (medidor_ == nullptr) medidor_ = std::make_unique<MedidorTexto>();
        // As the window draws it: its own width and the canvas's scale.
        const vx::CanvasRect caja = rt->canvasRect();
        const vx::RectF px = rt->pixelRect();
        const bool medible = caja.w > 1.0f && px.w > 1.0f;
        alto = std::ceil(medidor_->Alto(*t, medible ? caja.w : ancho, medible ? px.w / caja.w : 1.0f)) + 8.0f;
        rt->SetSizeDelta({rt->sizeDelta().x, alto});
      }
      rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
      y -= alto + separacion;
    }
    if (auto* rt = o->GetComponent<vx::RectTransform>()) {
      float total = -y - separacion + margen;
      if (std::fabs(rt->sizeDelta().y - total) > 0.5f) rt->SetSizeDelta({rt->sizeDelta().x, total});
    }
  }

private:
  std::unique_ptr<MedidorTexto> medidor_;
};

// A help topic's entry holds its heading as the first line and then its
// paragraphs, one a line: they are drawn as texts of their own, so that the
// heading stands out and the paragraphs part. The entry's own box is never
// drawn; its wording is split again whenever the language changes it.
class DividirTitulos : public vx::Component {
public:
  struct Tema {
    vx::Text* fuente = nullptr;
    vx::Text* titulo = nullptr;
    std::vector<vx::Text*> parrafos;  // a wording with more keeps them in the last
    std::string visto;
  };
  std::vector<Tema> temas;

protected:
  void Update() override {
    for (Tema& t : temas) {
      if (t.fuente == nullptr || t.fuente->text == t.visto) continue;
      t.visto = t.fuente->text;
      std::vector<std::string> lineas;
      for (std::size_t desde = 0;;) {
        const std::size_t salto = t.visto.find('\n', desde);
        lineas.push_back(t.visto.substr(desde, salto == std::string::npos ? std::string::npos : salto - desde));
        if (salto == std::string::npos) break;
        desde = salto + 1;
      }
      t.titulo->text = lineas[0];
      for (std::size_t i = 0; i < t.parrafos.size(); ++i) {
        std::string texto;
        for (std::size_t k = i + 1; k < lineas.size() && (k == i + 1 || i + 1 == t.parrafos.size()); ++k)
          texto += (k == i + 1 ? "" : "\n") + lineas[k];
        t.parrafos[i]->text = texto;
        t.parrafos[i]->gameObject()->SetActive(!texto.empty());
      }
    }
  }
};

// Keeps the main menu's buttons on a short canvas (a wide window): the
// column sits where the set-up put it while it fits above the bottom margin,
// otherwise it rises, down to just under the title, and then closes its gaps.
class AjustarColumna : public vx::Component {
public:
  vx::RectTransform* columna = nullptr;  // its buttons are placed from its centre
  float arribaPreferida = 192.0f;  // first button's top above the column's centre
  float techo = 300.0f;            // from the panel's top: under the title
  float margenAbajo = 40.0f;
  float separacion = 24.0f;
  float separacionMinima = 8.0f;

protected:
  void Update() override {
    auto* rt = gameObject()->GetComponent<vx::RectTransform>();
    if (columna == nullptr || rt == nullptr) return;
    const float alto = rt->canvasRect().h;
    if (alto <= 0.0f) return;
    std::vector<vx::RectTransform*> botones;
    float suma = 0.0f;
    vx::GameObject* c = columna->gameObject();
    for (std::size_t i = 0; i < c->childCount(); ++i) {
      if (!c->child(i)->activeSelf()) continue;
      if (auto* b = c->child(i)->GetComponent<vx::RectTransform>()) {
        botones.push_back(b);
        suma += b->sizeDelta().y;
      }
    }
    if (botones.empty()) return;
    const float huecos = float(botones.size() - 1);
    // The column's centre, from the panel's top.
    const vx::CanvasRect panel = rt->canvasRect(), col = columna->canvasRect();
    const float centro = panel.y + panel.h - (col.y + col.h / 2);
    float hueco = separacion;
    float arriba = centro - arribaPreferida;
    const float suelo = alto - margenAbajo;
    if (arriba + suma + huecos * hueco > suelo) arriba = std::max(suelo - suma - huecos * hueco, techo);
    if (arriba + suma + huecos * hueco > suelo && huecos > 0)
      hueco = std::max((suelo - arriba - suma) / huecos, separacionMinima);
    for (vx::RectTransform* b : botones) {
      const float h = b->sizeDelta().y;
      const float y = centro - (arriba + h / 2);
      if (std::fabs(b->anchoredPosition().y - y) > 0.25f) b->SetAnchoredPosition({b->anchoredPosition().x, y});
      arriba += h + hueco;
    }
  }
};

// Mirrors whether an image is drawn onto another element (the hint under a
// locked exam follows the padlock).
class SeguirDibujado : public vx::Component {
public:
  vx::Image* fuente = nullptr;
  vx::Component* destino = nullptr;

protected:
  void OnEnable() override { Update(); }
  void Update() override {
    if (fuente != nullptr && destino != nullptr && destino->enabled() != fuente->enabled())
      destino->SetEnabled(fuente->enabled());
  }
};

// ---------------------------------------------------------------------------
// Building blocks.

vx::GameObject* Nodo(vx::GameObject* parent, const std::string& name) {
  vx::GameObject* o = vx::GameObject::Create(name, parent);
  o->AddComponent<vx::RectTransform>();
  return o;
}

vx::RectTransform* Rect(vx::GameObject* o) { return o->GetComponent<vx::RectTransform>(); }

vx::GameObject* Lleno(vx::GameObject* parent, const std::string& name, float l = 0, float b = 0, float r = 0, float t = 0) {
  vx::GameObject* o = Nodo(parent, name);
  Rect(o)->Stretch(l, b, r, t);
  return o;
}

vx::GameObject* Colocado(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size) {
  vx::GameObject* o = Nodo(parent, name);
  Rect(o)->Place(anchor, pos, size);
  return o;
}

vx::Text* Texto(vx::GameObject* o, float size, bool bold, vx::Color color, vx::TextAnchor align) {
  auto* t = o->AddComponent<vx::Text>();
  t->fontSize = size;
  t->bold = bold;
  t->color = color;
  t->alignment = align;
  return t;
}

vx::Image* Velo(vx::GameObject* parent) {
  vx::GameObject* o = Lleno(parent, "velo");
  auto* img = o->AddComponent<vx::Image>();
  img->color = kVelo;  // takes the taps meant for what lies below
  return img;
}

enum class Estilo { Primario, Secundario, Tarjeta };

struct Boton {
  vx::GameObject* obj = nullptr;
  vx::Button* button = nullptr;
  vx::Image* image = nullptr;
  vx::Text* label = nullptr;
};

Boton CrearBoton(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size,
                 Estilo estilo, std::function<void()> onClick) {
  Boton b;
  b.obj = Colocado(parent, name, anchor, pos, size);
  b.image = b.obj->AddComponent<vx::Image>();
  vx::Color texto = vx::Color::White();
  switch (estilo) {
    case Estilo::Primario:
      b.image->Card(kAmbar, 26.0f, 14.0f);
      texto = kTextoAmbar;
      break;
    case Estilo::Secundario:
      b.image->Card(kSecundario, 26.0f);
      break;
    case Estilo::Tarjeta:
      b.image->Card(kTarjeta, 22.0f, 10.0f);
      texto = kTextoOscuro;
      break;
  }
  b.button = b.obj->AddComponent<vx::Button>();
  if (onClick) b.button->AddListener(std::move(onClick));
  vx::GameObject* label = Lleno(b.obj, "label", 24, 6, 24, 6);
  b.label = Texto(label, 32, true, texto, vx::TextAnchor::MiddleCenter);
  return b;
}

vx::Image* Icono(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size,
                 vx::SpritePtr sprite) {
  vx::GameObject* o = Colocado(parent, name, anchor, pos, size);
  auto* img = o->AddComponent<vx::Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// A vertical scroll view filling `parent` inside the margins; returns the
// content, anchored at the top, which the caller fills.
vx::GameObject* Desplazable(vx::GameObject* parent, const std::string& name, float l, float b, float r, float t,
                            vx::ScrollRect** scroll = nullptr, const std::string& contentName = "content") {
  vx::GameObject* vista = Lleno(parent, name, l, b, r, t);
  vista->AddComponent<vx::RectMask>();
  auto* sr = vista->AddComponent<vx::ScrollRect>();
  vx::GameObject* content = Nodo(vista, contentName);
  Rect(content)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  Rect(content)->SetPivot({0.5f, 1.0f});
  Rect(content)->SetSizeDelta({0.0f, 100.0f});
  Rect(content)->SetAnchoredPosition({0.0f, 0.0f});
  sr->content = Rect(content);
  if (scroll != nullptr) *scroll = sr;
  return content;
}

// The text boxes of the language component, by their entry in "Idioma".
class Cajas {
public:
  explicit Cajas(IdiomaScript* idioma) : idioma_(idioma) {}
  void Poner(int entrada, vx::Text* t) {
    auto& cajas = idioma_->cajaTxt;
    if (int(cajas.size()) <= entrada) cajas.resize(std::size_t(entrada) + 1, nullptr);
    cajas[std::size_t(entrada)] = t;
  }

private:
  IdiomaScript* idioma_;
};

// Entries of the text resource "Idioma" shown by the menus.
namespace entrada {
constexpr int kTitulo = 0, kJugar = 1, kGaleria = 2, kOpciones = 3, kAyuda = 4, kCompartir = 5;
constexpr int kOpcionesTitulo = 6, kIdioma = 7, kIdiomaNombre = 8, kSonido = 9, kAnuncios = 10;
constexpr int kAyudaTitulo = 11, kAyudaPrimera = 12, kAyudaUltima = 17, kAyudaCerrar = 18;
constexpr int kSelectorTitulo = 19, kSelectorGrupo0 = 20;
constexpr int kSeccion0 = 22;  // group g, section s: 22 + 5g + s; exams 25 + 5g (-1) and 26 + 5g (-2)
constexpr int kExamenBloqueado[2] = {32, 59};
constexpr int kGaleriaTitulo = 33, kGaleriaPista = 34, kGaleriaGrupo0 = 35;
constexpr int kRateTitulo = 55, kRateTexto = 56, kRateEnviar = 57, kRateLuego = 58;
}  // namespace entrada

struct Contexto {
  const MenuPanelDeps& deps;
  Cajas& cajas;
  CanvasMenu* menu;
  NivelControl contenido;  // sections and logo counts of this build's content
};

// Where a panel's title sits: top centre, clear of the back button.
constexpr float kAltoCabecera = 150.0f;

// 44 units: the longest title keeps clear of the back button on a narrow window.
vx::Text* Titulo(vx::GameObject* parent, const std::string& name, float size = 44.0f) {
  vx::GameObject* o = Colocado(parent, name, {0.5f, 1.0f}, {0.0f, -34.0f}, {440.0f, 96.0f});
  return Texto(o, size, true, vx::Color::White(), vx::TextAnchor::MiddleCenter);
}

// ---------------------------------------------------------------------------
// Panels.

vx::GameObject* MainMenu(Contexto& cx, vx::GameObject* panel) {
  vx::GameObject* m = Lleno(panel, "mainMenu");
  // Title from the top and buttons from the middle down, so that the wide
  // window's 960-unit canvas still keeps them apart.
  vx::GameObject* titulo = Colocado(m, "txtTitulo", {0.5f, 1.0f}, {0, -150}, {620, 110});
  vx::Text* t = Texto(titulo, 72, true, vx::Color::White(), vx::TextAnchor::MiddleCenter);
  cx.cajas.Poner(entrada::kTitulo, t);
  vx::GameObject* subrayado = Colocado(m, "acento", {0.5f, 1.0f}, {0, -270}, {120, 8});
  subrayado->AddComponent<vx::Image>()->Card(kAmbar, 4.0f).raycastTarget = false;

  CanvasMenu* menu = cx.menu;
  vx::GameObject* col = Colocado(m, "botones", {0.5f, 0.4f}, {0, 0}, {540, 640});
  struct Item {
    const char* name;
    int texto;
    Estilo estilo;
    std::function<void()> accion;
  };
  std::vector<Item> items = {
      {"buttonPlay", entrada::kJugar, Estilo::Primario, [menu] { menu->ButtonPlay(); }},
      {"buttonLogos", entrada::kGaleria, Estilo::Secundario, [menu] { menu->ButtonLogos(); }},
      {"buttonOptions", entrada::kOpciones, Estilo::Secundario, [menu] { menu->ButtonOptions(); }},
      {"buttonAyuda", entrada::kAyuda, Estilo::Secundario, [menu] { menu->ButtonAyuda(); }},
  };
  if (cx.deps.onShare) items.push_back({"buttonShare", entrada::kCompartir, Estilo::Secundario, cx.deps.onShare});
  float y = 130.0f;
  for (const Item& it : items) {
    float alto = it.estilo == Estilo::Primario ? 124.0f : 104.0f;
    Boton b = CrearBoton(col, it.name, {0.5f, 0.5f}, {0, y}, {it.estilo == Estilo::Primario ? 540.0f : 480.0f, alto},
                         it.estilo, it.accion);
    if (it.estilo == Estilo::Primario) b.label->fontSize = 40;
    cx.cajas.Poner(it.texto, b.label);
    y -= alto / 2 + 24 + 52;
  }
  m->AddComponent<AjustarColumna>()->columna = Rect(col);

  // The notice that every brand is invented, from its own text resource.
  vx::GameObject* aviso = Colocado(m, "txtAviso", {0.5f, 0.0f}, {0, 22}, {660, 30});
  vx::Text* textoAviso = Texto(aviso, 18, false, kTarjeta.WithAlpha(0.55f), vx::TextAnchor::MiddleCenter);
  aviso->AddComponent<LoadIdiomaData>()->txtI = textoAviso;
  return m;
}

// Paragraphs a help topic can show apart; the topics have two.
constexpr int kParrafosAyuda = 4;

vx::GameObject* PanelAyuda(Contexto& cx, vx::GameObject* panel) {
  vx::GameObject* p = Lleno(panel, "panelTutorial");
  Velo(p);
  vx::GameObject* card = Lleno(p, "tarjeta", 36, 48, 36, 48);
  card->AddComponent<vx::Image>()->Card(kTarjeta, 28.0f, 18.0f);
  vx::GameObject* titulo = Colocado(card, "txtTitulo", {0.5f, 1.0f}, {0, -28}, {560, 80});
  cx.cajas.Poner(entrada::kAyudaTitulo, Texto(titulo, 46, true, kTextoOscuro, vx::TextAnchor::MiddleCenter));
  vx::GameObject* content = Desplazable(card, "scrollAyuda", 36, 150, 36, 124);
  // Split before the stack measures, so a new wording is laid out at once.
  auto* dividir = content->AddComponent<DividirTitulos>();
  auto* pila = content->AddComponent<ApilarHijos>();
  pila->ancho = 576.0f;  // 720 - 2 x 36 - 2 x 36
  pila->separacion = 10.0f;
  pila->margen = 4.0f;
  auto ancho = [&](vx::GameObject* o) {
    Rect(o)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    Rect(o)->SetSizeDelta({0.0f, 60.0f});
  };
  for (int e = entrada::kAyudaPrimera; e <= entrada::kAyudaUltima; ++e) {
    const std::string n = std::to_string(e - entrada::kAyudaPrimera);
    DividirTitulos::Tema tema;
    vx::GameObject* fuente = Colocado(content, "fuenteAyuda" + n, {0.5f, 1.0f}, {0, 0}, {576, 10});
    tema.fuente = Texto(fuente, 28, false, kTextoOscuro, vx::TextAnchor::UpperLeft);
    fuente->SetActive(false);
    cx.cajas.Poner(e, tema.fuente);
    // The space above a heading parts the topics; the one under it is small,
    // so each heading reads with its own text.
    if (e != entrada::kAyudaPrimera) {
      vx::GameObject* hueco = Colocado(content, "separacion" + n, {0.5f, 1.0f}, {0, 0}, {576, 14});
      Rect(hueco)->SetSizeDelta({576.0f, 14.0f});
    }
    vx::GameObject* titulo = Colocado(content, "tituloAyuda" + n, {0.5f, 1.0f}, {0, 0}, {576, 60});
    ancho(titulo);
    tema.titulo = Texto(titulo, 36, true, kAcentoOscuro, vx::TextAnchor::UpperLeft);
    for (int k = 0; k < kParrafosAyuda; ++k) {
      vx::GameObject* parrafo =
          Colocado(content, "txtAyuda" + n + "_" + std::to_string(k), {0.5f, 1.0f}, {0, 0}, {576, 100});
      ancho(parrafo);
      tema.parrafos.push_back(Texto(parrafo, 28, false, kTextoOscuro, vx::TextAnchor::UpperLeft));
    }
    dividir->temas.push_back(tema);
  }
  // Room under the last paragraph, so that it scrolls clear of the fade.
  vx::GameObject* pie = Colocado(content, "pie", {0.5f, 1.0f}, {0, 0}, {576, 30});
  Rect(pie)->SetSizeDelta({576.0f, 30.0f});
  // The text fades out above the close button: there is more below.
  vx::GameObject* fundido = Nodo(Rect(content)->gameObject()->parent(), "fundido");
  Rect(fundido)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  Rect(fundido)->SetPivot({0.5f, 0.0f});
  Rect(fundido)->SetSizeDelta({0.0f, 44.0f});
  Rect(fundido)->SetAnchoredPosition({0.0f, 0.0f});
  auto* fundidoImg = fundido->AddComponent<vx::Image>();
  fundidoImg->color = kTarjeta.WithAlpha(0.0f);
  fundidoImg->gradientBottom = kTarjeta;
  fundidoImg->raycastTarget = false;
  CanvasMenu* menu = cx.menu;
  Boton cerrar = CrearBoton(card, "buttonCerrarAyuda", {0.5f, 0.0f}, {0, 30}, {400, 104}, Estilo::Primario,
                            [menu] { menu->ButtonCerrarAyuda(); });
  cx.cajas.Poner(entrada::kAyudaCerrar, cerrar.label);
  p->SetActive(false);
  return p;
}

vx::GameObject* MenuOpciones(Contexto& cx, vx::GameObject* panel, IdiomaScript* idioma) {
  vx::GameObject* p = Lleno(panel, "optionsMenu");
  const bool conAnuncios = static_cast<bool>(cx.deps.onAdPrivacy);
  vx::GameObject* card = Colocado(p, "tarjeta", {0.5f, 0.5f}, {0, 0}, {640, conAnuncios ? 620.0f : 500.0f});
  card->AddComponent<vx::Image>()->Card(kTarjeta, 28.0f, 18.0f);
  vx::GameObject* titulo = Colocado(card, "txtTitulo", {0.5f, 1.0f}, {0, -30}, {560, 80});
  cx.cajas.Poner(entrada::kOpcionesTitulo, Texto(titulo, 48, true, kTextoOscuro, vx::TextAnchor::MiddleCenter));

  auto fila = [&](const char* name, float y, int etiqueta) {
    vx::GameObject* f = Colocado(card, name, {0.5f, 1.0f}, {0, y}, {560, 120});
    vx::GameObject* l = Colocado(f, "label", {0.0f, 0.5f}, {0, 0}, {270, 110});
    cx.cajas.Poner(etiqueta, Texto(l, 32, false, kTextoOscuro, vx::TextAnchor::MiddleLeft));
    return f;
  };
  vx::GameObject* filaIdioma = fila("filaIdioma", -150, entrada::kIdioma);
  Boton bIdioma = CrearBoton(filaIdioma, "buttonIdioma", {1.0f, 0.5f}, {0, 0}, {270, 108}, Estilo::Tarjeta,
                             [idioma] { idioma->UpdateIdiomaInOptions(); });
  bIdioma.image->Card(vx::Color::Hex(0x2b2f5e), 24.0f, 8.0f);
  idioma->imgIdioma = Icono(bIdioma.obj, "imgIdioma", {0.0f, 0.5f}, {22, 0}, {72, 48}, IconoBanderaEspana());
  idioma->spainFlag = idioma->imgIdioma->sprite;
  idioma->englishFlag = IconoBanderaReinoUnido();
  Rect(bIdioma.label->gameObject())->Stretch(106, 6, 14, 6);
  bIdioma.label->fontSize = 28;
  bIdioma.label->color = vx::Color::White();
  bIdioma.label->alignment = vx::TextAnchor::MiddleLeft;
  cx.cajas.Poner(entrada::kIdiomaNombre, bIdioma.label);

  vx::GameObject* filaSonido = fila("filaSonido", -290, entrada::kSonido);
  Boton bSonido = CrearBoton(filaSonido, "buttonSonido", {1.0f, 0.5f}, {0, 0}, {270, 108}, Estilo::Tarjeta,
                             [idioma] { idioma->UpdateMusicFondoInOptions(); });
  bSonido.image->Card(vx::Color::Hex(0x2b2f5e), 24.0f, 8.0f);
  bSonido.label->gameObject()->SetActive(false);
  idioma->sonidoON = IconoSonido(true);
  idioma->sonidoOFF = IconoSonido(false);
  idioma->imgMusica = Icono(bSonido.obj, "imgMusica", {0.5f, 0.5f}, {0, 0}, {84, 84}, idioma->sonidoON);

  if (conAnuncios) {
    // A hairline parts the game's settings from the ads' one.
    vx::GameObject* raya = Colocado(card, "separador", {0.5f, 0.0f}, {0, 180}, {560, 2});
    auto* rayaImg = raya->AddComponent<vx::Image>();
    rayaImg->color = kTextoSuave.WithAlpha(0.25f);
    rayaImg->raycastTarget = false;
    Boton b = CrearBoton(card, "buttonPrivacidad", {0.5f, 0.0f}, {0, 40}, {560, 104}, Estilo::Tarjeta,
                         cx.deps.onAdPrivacy);
    b.image->Card(vx::Color::Hex(0xe3e5f0), 24.0f);
    b.label->fontSize = 30;
    cx.cajas.Poner(entrada::kAnuncios, b.label);
  }
  p->SetActive(false);
  return p;
}

// A progress bar: `sld` with its fill image.
vx::Slider* Barra(vx::GameObject* parent, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size, vx::Image** fill) {
  vx::GameObject* bar = Colocado(parent, "sldGrupo", anchor, pos, size);
  auto* fondo = bar->AddComponent<vx::Image>();
  fondo->Card(vx::Color{0.0f, 0.0f, 0.0f, 0.32f}, size.y / 2);
  fondo->raycastTarget = false;
  vx::GameObject* f = Lleno(bar, "fill");
  auto* img = f->AddComponent<vx::Image>();
  img->Card(kAmbar, size.y / 2);
  img->raycastTarget = false;
  auto* sld = bar->AddComponent<vx::Slider>();
  sld->wholeNumbers = true;
  sld->fillRect = Rect(f);
  sld->fillImage = img;
  *fill = img;
  return sld;
}

vx::GameObject* Selector(Contexto& cx, vx::GameObject* panel, SelectorMenuGame** out) {
  vx::GameObject* p = Lleno(panel, "selectorMenu");
  auto* sel = p->AddComponent<SelectorMenuGame>();
  *out = sel;
  sel->scriptGame = cx.deps.gameControl;
  sel->panelSelector = p->AddComponent<vx::Image>();
  sel->panelSelector->color = vx::Color{1.0f, 1.0f, 1.0f, 0.04f};
  sel->panelSelector->raycastTarget = false;
  cx.cajas.Poner(entrada::kSelectorTitulo, Titulo(p, "txtTitulo"));

  vx::ScrollRect* scroll = nullptr;
  vx::GameObject* content = Desplazable(p, "scrollGrupos", 0, 16, 0, kAltoCabecera, &scroll, "grupos");
  sel->scrollGrupos = scroll;
  auto* pila = content->AddComponent<ApilarHijos>();
  pila->margen = 8.0f;
  pila->separacion = 14.0f;

  CanvasMenu* menu = cx.menu;
  const auto& grupos = *cx.contenido.controlGrupos;
  for (int g = 0; g < int(grupos.size()) && g < 2; ++g) {
    // The group's button: a wide card with the name and the progress bar.
    Boton b = CrearBoton(content, "butonGrupo" + std::to_string(g), {0.5f, 1.0f}, {0, 0}, {660, 150}, Estilo::Tarjeta,
                         [sel, g] { sel->Button_AbrirGrupo(g); });
    Rect(b.label->gameObject())->Place({0.0f, 1.0f}, {30, -18}, {520, 56});
    b.label->alignment = vx::TextAnchor::MiddleLeft;
    b.label->fontSize = 38;
    cx.cajas.Poner(entrada::kSelectorGrupo0 + g, b.label);
    vx::Image* fill = nullptr;
    vx::Slider* sld = Barra(b.obj, {0.0f, 0.0f}, {30, 34}, {600, 28}, &fill);
    if (g == 0) {
      sel->sldGrupo0 = sld;
      sel->imgSld0 = fill;
    } else {
      sel->sldGrupo1 = sld;
      sel->imgSld1 = fill;
    }
    sel->butonGrupos.push_back(b.obj);

    // The group's panel: its sections and exams with their figures.
    const int n = grupos[g].totalSecciones;
    const float altoFila = 100.0f, hueco = 10.0f;
    const float alto = (n + 2) * (altoFila + hueco) + 64.0f;
    vx::GameObject* gp = Colocado(content, "grupo" + std::to_string(g), {0.5f, 1.0f}, {0, 0}, {660, alto});
    auto* valores = gp->AddComponent<ValoresSeccionGrupo>();
    valores->store = cx.deps.store;
    sel->scriptGrupo.push_back(valores);
    auto* lock = gp->AddComponent<ActivarButtonExamen>();
    lock->grupo = g;
    lock->maxActivar = cx.deps.maxActivar[g] >= 0 ? cx.deps.maxActivar[g] : kMaxActivar[g];
    float y = 0.0f;
    auto filaBoton = [&](const std::string& name, int s, int texto) {
      Boton fb = CrearBoton(gp, name, {0.5f, 1.0f}, {0, y}, {660, altoFila}, Estilo::Tarjeta,
                            [menu, s] { menu->ButtonIniciarGame(s); });
      fb.image->Card(vx::Color::Hex(0xe9ebf5), 20.0f, 6.0f);
      // A locked exam stays a readable light card; the padlock tells the state.
      fb.button->disabledTint = vx::Color{0.78f, 0.79f, 0.85f, 1.0f};
      Rect(fb.label->gameObject())->Place({0.0f, 0.5f}, {28, 0}, {400, 60});
      fb.label->alignment = vx::TextAnchor::MiddleLeft;
      cx.cajas.Poner(texto, fb.label);
      vx::GameObject* cifra = Colocado(fb.obj, "txtAciertos", {1.0f, 0.5f}, {-28, 0}, {180, 60});
      valores->txtAciertos.push_back(Texto(cifra, 34, true, kTextoSuave, vx::TextAnchor::MiddleRight));
      y -= altoFila + hueco;
      return fb;
    };
    for (int s = 0; s < n; ++s)
      filaBoton("buttonSeccion" + std::to_string(s), s, entrada::kSeccion0 + 5 * g + s);
    // Exam -1 at position n, exam -2 at n + 1, as the figures are ordered.
    for (int e = 0; e < 2; ++e) {
      const int s = -1 - e;
      Boton eb = filaBoton(e == 0 ? "buttonExamen" : "buttonExamenMixto", s, entrada::kSeccion0 + 5 * g + 3 + e);
      Rect(eb.label->gameObject())->Place({0.0f, 1.0f}, {28, -10}, {400, 48});
      eb.label->alignment = vx::TextAnchor::MiddleLeft;
      vx::GameObject* intentos = Colocado(eb.obj, "txtIntentos", {0.0f, 0.0f}, {28, 8}, {420, 36});
      valores->txtIntentos.push_back(Texto(intentos, 24, false, kTextoSuave, vx::TextAnchor::MiddleLeft));
      lock->btExamem[e] = eb.button;
      lock->imgCerrado[e] = Icono(eb.obj, "imgCerrado", {1.0f, 0.5f}, {-220, 0}, {72, 72}, IconoCandado());
    }
    vx::GameObject* pista = Colocado(gp, "txtExamenBloqueado", {0.5f, 1.0f}, {0, y + 4}, {620, 60});
    vx::Text* tp = Texto(pista, 24, false, vx::Color{1, 1, 1, 0.8f}, vx::TextAnchor::MiddleCenter);
    cx.cajas.Poner(entrada::kExamenBloqueado[g], tp);
    auto* seguir = pista->AddComponent<SeguirDibujado>();
    seguir->fuente = lock->imgCerrado[0];
    seguir->destino = tp;
    gp->SetActive(false);
    sel->grupos.push_back(gp);
  }
  p->SetActive(false);
  return p;
}

vx::GameObject* Galeria(Contexto& cx, vx::GameObject* panel, LogosMenuControl** out) {
  vx::GameObject* p = Lleno(panel, "logoMenu");
  auto* gal = p->AddComponent<LogosMenuControl>();
  *out = gal;

  // The group list: title, hint and one button per group.
  vx::GameObject* lista = Lleno(p, "bt_Grupos");
  gal->bt_Grupos = lista;
  cx.cajas.Poner(entrada::kGaleriaTitulo, Titulo(lista, "txtTitulo"));
  vx::GameObject* pista = Colocado(lista, "txtPista", {0.5f, 1.0f}, {0, -kAltoCabecera}, {620, 90});
  cx.cajas.Poner(entrada::kGaleriaPista, Texto(pista, 28, false, vx::Color{1, 1, 1, 0.85f}, vx::TextAnchor::MiddleCenter));

  // The title bar of an open page.
  vx::GameObject* barra = Lleno(p, "titulo");
  Rect(barra)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  Rect(barra)->SetPivot({0.5f, 1.0f});
  Rect(barra)->SetSizeDelta({0.0f, kAltoCabecera});
  Rect(barra)->SetAnchoredPosition({0.0f, 0.0f});
  gal->titulo = barra;
  gal->txtTitulo = Titulo(barra, "txtTitulo");

  const auto& grupos = *cx.contenido.controlGrupos;
  gal->totalGrupos = int(grupos.size());
  for (int g = 0; g < int(grupos.size()); ++g) {
    Boton b = CrearBoton(lista, "buttonGrupo" + std::to_string(g), {0.5f, 1.0f},
                         {0, -kAltoCabecera - 120 - g * 164.0f}, {620, 140}, Estilo::Tarjeta, nullptr);
    vx::Text* label = b.label;
    b.button->AddListener([gal, g] { gal->ButtonAbrirSeccion_grupo(g); });
    b.button->AddListener([gal, label] { gal->ButtonAsignarTitulo(label); });
    label->fontSize = 38;
    cx.cajas.Poner(entrada::kGaleriaGrupo0 + g, label);

    // The page: a scroll view over "Tactil", one light card holding a slot
    // per logo in the group's order, four to a row.
    int logos = 0;
    for (int n : *grupos[g].totalLogos) logos += n;
    vx::GameObject* pagina = Lleno(p, "seccion" + std::to_string(g), 0, 0, 0, kAltoCabecera);
    pagina->AddComponent<vx::RectMask>();
    auto* sr = pagina->AddComponent<vx::ScrollRect>();
    constexpr int kColumnas = 4;
    constexpr float kAnchoCelda = 160.0f, kAltoCelda = 214.0f, kMargen = 20.0f;
    const int filas = (logos + kColumnas - 1) / kColumnas;
    vx::GameObject* tactil = Colocado(pagina, "Tactil", {0.5f, 1.0f}, {0, -8},
                                      {kColumnas * kAnchoCelda + 2 * kMargen, filas * kAltoCelda + 2 * kMargen});
    tactil->AddComponent<vx::Image>()->Card(kTarjeta, 28.0f, 14.0f);
    sr->content = Rect(tactil);
    vx::SpritePtr incognita = IconoIncognita();
    for (int k = 0; k < logos; ++k) {
      const float x = kMargen + (k % kColumnas) * kAnchoCelda + kAnchoCelda / 2;
      const float y = -kMargen - (k / kColumnas) * kAltoCelda;
      vx::GameObject* slot = Colocado(tactil, "logo" + std::to_string(k), {0.0f, 1.0f}, {0, 0}, {140, 140});
      Rect(slot)->SetPivot({0.5f, 1.0f});
      Rect(slot)->SetAnchoredPosition({x, y - 6});
      auto* img = slot->AddComponent<vx::Image>();
      img->sprite = incognita;
      img->preserveAspect = true;
      img->raycastTarget = false;
      vx::GameObject* nombre = Colocado(slot, "txtNombre", {0.5f, 0.0f}, {0, -62}, {kAnchoCelda - 4, 60});
      Texto(nombre, 24, false, kTextoOscuro, vx::TextAnchor::UpperCenter);
    }
    pagina->SetActive(false);
    gal->secciones.push_back(pagina);
  }
  p->SetActive(false);
  return p;
}

vx::GameObject* PanelRate(Contexto& cx, vx::GameObject* panel, ScriptRate** out) {
  vx::GameObject* p = Lleno(panel, "panelRate");
  Velo(p);
  auto* rate = p->AddComponent<ScriptRate>();
  *out = rate;
  rate->store = cx.deps.store;
  rate->opener = cx.deps.opener;
  rate->urlTienda = cx.deps.storePageUrl;
  rate->img_Stars = {IconoEstrella(false), IconoEstrella(true)};

  // Send above later, both centred, so the card stays balanced while send
  // is hidden.
  vx::GameObject* card = Colocado(p, "tarjeta", {0.5f, 0.5f}, {0, 0}, {660, 700});
  card->AddComponent<vx::Image>()->Card(kTarjeta, 28.0f, 18.0f);
  vx::GameObject* titulo = Colocado(card, "txtTitulo", {0.5f, 1.0f}, {0, -34}, {580, 70});
  cx.cajas.Poner(entrada::kRateTitulo, Texto(titulo, 44, true, kTextoOscuro, vx::TextAnchor::MiddleCenter));
  vx::GameObject* texto = Colocado(card, "txtTexto", {0.5f, 1.0f}, {0, -120}, {580, 110});
  cx.cajas.Poner(entrada::kRateTexto, Texto(texto, 28, false, kTextoSuave, vx::TextAnchor::MiddleCenter));
  for (int i = 1; i <= 5; ++i) {
    Boton b = CrearBoton(card, "buttonStar" + std::to_string(i), {0.5f, 0.5f}, {(i - 3) * 116.0f, 36}, {104, 104},
                         Estilo::Tarjeta, [rate, i] { rate->Button_Rate_Strellas(i); });
    b.image->color = vx::Color::Clear();
    b.image->shadowBlur = 0;
    b.label->gameObject()->SetActive(false);
    rate->imgBts[std::size_t(i - 1)] = Icono(b.obj, "imgStar", {0.5f, 0.5f}, {0, 0}, {96, 96}, rate->img_Stars[0]);
  }
  CanvasMenu* menu = cx.menu;
  Boton luego = CrearBoton(card, "buttonMasTarde", {0.5f, 0.0f}, {0, 36}, {400, 104}, Estilo::Tarjeta,
                           [rate, menu] {
                             rate->ButtonMasTardeNoStrella();
                             menu->ButtonMasTarde();
                           });
  luego.image->Card(vx::Color::Hex(0xe3e5f0), 24.0f);
  cx.cajas.Poner(entrada::kRateLuego, luego.label);
  vx::GameObject* mainMenu = menu->mainMenu;
  Boton enviar = CrearBoton(card, "btEnviar", {0.5f, 0.0f}, {0, 160}, {400, 104}, Estilo::Primario,
                            [rate, p, mainMenu] {
                              rate->ButtonEnviar();
                              // The send click was played by the panel; closing it adds none.
                              p->SetActive(false);
                              if (mainMenu != nullptr) mainMenu->SetActive(true);
                            });
  rate->btEnviar = enviar.obj;
  cx.cajas.Poner(entrada::kRateEnviar, enviar.label);
  p->SetActive(false);
  return p;
}

}  // namespace

MenuPanel BuildMenuPanel(const MenuPanelDeps& deps) {
  MenuPanel out;
  if (deps.menu == nullptr) {
    vx::Log::Error("BuildMenuPanel: no menu panel to fill");
    return out;
  }
  vx::GameObject* panel = deps.menu;
  IdiomaScript* idioma = deps.idioma;
  if (idioma == nullptr) idioma = panel->AddComponent<IdiomaScript>();
  idioma->store = deps.store;
  idioma->systemLanguage = deps.systemLanguage;
  out.idioma = idioma;
  Cajas cajas(idioma);

  vx::GameObject* fondo = Lleno(panel, "fondo");
  auto* img = fondo->AddComponent<vx::Image>();
  img->color = kFondoArriba;
  img->gradientBottom = kFondoAbajo;
  img->raycastTarget = false;

  auto* menu = panel->AddComponent<CanvasMenu>();
  out.canvasMenu = menu;
  menu->scriptCanvas = deps.canvasControl;
  menu->scriptGdpr = deps.gdpr;
  if (menu->scriptGdpr == nullptr && deps.onAdPrivacy && panel->parent() != nullptr)
    menu->scriptGdpr = panel->parent()->GetComponentInChildren<Gdpr_Panel>(true);
  Contexto cx{deps, cajas, menu, CanvasControl::RegistroNuevo(1)};

  menu->mainMenu = MainMenu(cx, panel);
  menu->optionsMenu = MenuOpciones(cx, panel, idioma);
  menu->selectorMenu = Selector(cx, panel, &out.selector);
  menu->scriptSelectGame = out.selector;
  menu->logoMenu = Galeria(cx, panel, &out.logos);
  menu->scriptLogo = out.logos;

  Boton volver = CrearBoton(panel, "buttonVolver", {0.0f, 1.0f}, {24, -24}, {104, 104}, Estilo::Secundario,
                            [menu] { menu->ButtonVoler(); });
  volver.label->gameObject()->SetActive(false);
  volver.obj->AddComponent<vx::SafeAreaPlacement>();
  menu->imgbuttonVolver = {IconoVolver(true), IconoVolver(false)};
  menu->imgBtVolver = Icono(volver.obj, "imgBtVolver", {0.5f, 0.5f}, {0, 0}, {72, 72}, menu->imgbuttonVolver[0]);

  menu->panelTutorial = PanelAyuda(cx, panel);
  menu->panelRate = PanelRate(cx, panel, &out.rate);
  return out;
}

}  // namespace vexmark
