#include "game/scenes/developer_scene.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/web_request.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_test_screen.h"
#include "game/ads/manager_ad_controler.h"
#include "game/scenes/estilo.h"

namespace vexmark {

namespace {

using vx::Color;
using vx::GameObject;
using vx::Vec2;
using namespace estilo;  // the shared palette and Colocado


vx::Text* Etiqueta(GameObject* o, const std::string& texto, float size, bool bold, Color color,
                   vx::TextAnchor anchor) {
  auto* t = o->AddComponent<vx::Text>();
  t->text = texto;
  t->fontSize = size;
  t->bold = bold;
  t->color = color;
  t->alignment = anchor;
  return t;
}

GameObject* Boton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& texto,
                  bool primario, std::function<void()> onClick) {
  GameObject* o = Colocado(name, parent, {0.5f, 0.0f}, pos, size);
  o->AddComponent<vx::Image>()->Card(primario ? kAmbar : kSecundario, size.y * 0.5f, primario ? 10.0f : 0.0f);
  o->AddComponent<vx::Button>()->AddListener(std::move(onClick));
  GameObject* label = GameObject::Create("label", o);
  label->AddComponent<vx::RectTransform>()->Stretch(12, 12, 12, 12);
  Etiqueta(label, texto, 28.0f, true, primario ? kTextoOscuro : kTextoClaro, vx::TextAnchor::MiddleCenter);
  return o;
}

}  // namespace

void BuildDeveloperScene(const DeveloperSceneServices& services) {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<vx::Canvas>();
  auto* scaler = root->AddComponent<vx::CanvasScaler>();
  scaler->referenceResolution = {720.0f, 1280.0f};
  scaler->matchWidthOrHeight = 0.5f;

  Fondo(root);

  Etiqueta(Colocado("txtTitulo", root, {0.5f, 1.0f}, {0.0f, -50.0f}, {640.0f, 80.0f}), "Ad test", 48.0f, true,
           kTextoClaro, vx::TextAnchor::MiddleCenter);

  GameObject* card = Colocado("card", root, {0.5f, 1.0f}, {0.0f, -150.0f}, {600.0f, 540.0f});
  card->AddComponent<vx::Image>()->Card(kCarta, 36.0f, 24.0f);
  GameObject* filas = Colocado("filas", card, {0.5f, 1.0f}, {0.0f, -24.0f}, {548.0f, 390.0f});

  ProbeSettings probe;
  if (services.settings != nullptr) {
    probe.url = services.settings->GetString(vx::setting::kProbeUrl);
    probe.marker = services.settings->GetString(vx::setting::kProbeMarker);
    probe.timeoutSeconds = services.settings->GetDouble(vx::setting::kProbeTimeoutSeconds, 5.0);
  }
  if (services.web == nullptr) {
    vx::Log::Error("developer scene: no web client; the ad test screen is left out");
    return;
  }
  auto* screen = root->AddComponent<Canvas_ScreenExample>(*services.web, probe);

  // One row per watched value: its name on the left, the value on the right.
  const char* nombres[] = {"Retry (isFallo)", "Video finished", "Internet", "Consent", "Show", "Frames"};
  const char* objetos[] = {"txtInterVIdeo", "txtEvent", "txtInternet", "txtGDPR", "txtShow", "txtCont"};
  const char* iniciales[] = {"", "-", "-", "", "EMPTY", "0"};
  vx::Text* valores[6] = {};
  for (int i = 0; i < 6; ++i) {
    GameObject* fila = Colocado(objetos[i], filas, {0.5f, 1.0f}, {0.0f, -64.0f * i}, {548.0f, 60.0f});
    GameObject* nombre = GameObject::Create("nombre", fila);
    nombre->AddComponent<vx::RectTransform>()->Stretch(0, 0, 298, 0);
    Etiqueta(nombre, nombres[i], 28.0f, false, kTextoSuave, vx::TextAnchor::MiddleLeft);
    GameObject* valor = GameObject::Create("valor", fila);
    valor->AddComponent<vx::RectTransform>()->Stretch(218, 0, 0, 0);
    valores[i] = Etiqueta(valor, iniciales[i], 28.0f, true, kTextoOscuro, vx::TextAnchor::MiddleRight);
  }
  screen->txtInterVIdeo = valores[0];
  screen->txtEvent = valores[1];
  screen->txtInternet = valores[2];
  screen->txtGDPR = valores[3];
  screen->txtShow = valores[4];
  screen->txtCont = valores[5];

  std::string unidades = "No ad manager";
  if (const ManagerAdControler* m = ManagerAdControler::instance)
    unidades = "Plain: " + m->adUnitIdPlain() + "\nVideo: " + m->adUnitIdVideo();
  Etiqueta(Colocado("txtUnidades", card, {0.5f, 0.0f}, {0.0f, 24.0f}, {548.0f, 100.0f}), unidades, 24.0f, false,
           kTextoSuave, vx::TextAnchor::MiddleLeft);

  // Two rows of two, low on the screen, so that a short (wide) canvas keeps
  // them clear of the card.
  Boton("buttonCheck", root, {-140.0f, 160.0f}, {264.0f, 100.0f}, "Check internet", true,
        [screen] { screen->LlAMARCHECK(); });
  Boton("buttonVideo", root, {140.0f, 160.0f}, {264.0f, 100.0f}, "Show video", false, [] {
    if (ManagerAdControler* m = ManagerAdControler::instance; m != nullptr && m->CheckInernet()) m->PedirAnuncio_new(true);
  });
  Boton("buttonReset", root, {-140.0f, 40.0f}, {264.0f, 100.0f}, "Reset show", false,
        [screen] { screen->ButtonREINICIAR_TEXT_SHOW(); });
  Boton("buttonVolver", root, {140.0f, 40.0f}, {264.0f, 100.0f}, "Back", false, [screen] { screen->ButtonNExtSCENE(1); });
}

void RegisterDeveloperScene(DeveloperSceneServices services) {
  vx::SceneManager::Register(kDeveloperSceneIndex, "developer",
                             [services](vx::Scene&) { BuildDeveloperScene(services); });
}

}  // namespace vexmark
