/*
 * Runs the consent panel as a toggle: ButtonGDPR flips isActive together with the panel object and
 * refreshes wording and colours at each opening. The choice itself lives in ManagerAdControler, so
 * without a manager nothing is stored.
 */
#include "game/ads/gdpr_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/media/color.h"
#include "engine/platform/log.h"
#include "engine/platform/system_language.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ad_controler.h"

namespace vexmark {

namespace {
constexpr vx::Color kVerde{0.0f, 1.0f, 0.0f, 1.0f};
constexpr vx::Color kBlanco{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void Gdpr_Panel::Awake() {
  if (panelGDPR != nullptr) panelGDPR->SetActive(false);
  isActive = false;
}

// Only a language name containing "Spanish" selects the Spanish texts; Idioma writes them when the
// panel opens.
void Gdpr_Panel::Start() { isUK = language_ == nullptr || language_->Name().find("Spanish") == std::string::npos; }

void Gdpr_Panel::ButtonGDPR() {
  if (isActive) {
    isActive = false;
    if (panelGDPR != nullptr) panelGDPR->SetActive(false);
    return;
  }
  isActive = true;
  if (panelGDPR != nullptr) panelGDPR->SetActive(true);
  Idioma();
  Colorear();
}

bool Gdpr_Panel::ButtonVolver() {
  if (!isActive) return true;
  ButtonGDPR();
  return false;
}

void Gdpr_Panel::Button_ElegirGDPR(int v) {
  if (ManagerAdControler::instance != nullptr) {
    ManagerAdControler::instance->CambiarGDPR(v);
  } else {
    vx::Log::Error("consent panel: no ad manager; the choice " + std::to_string(v) + " is not stored");
  }
  Colorear();
  // This is a toggle, so it closes the panel only because the choice is made while it is open;
  // with the panel closed it would open it.
  ButtonGDPR();
}

void Gdpr_Panel::Idioma() {
  if (txtDatos != nullptr) txtDatos->text = isUK ? kDatosIngles : kDatosEspanol;
  if (txtPersonal != nullptr) txtPersonal->text = isUK ? kPersonalIngles : kPersonalEspanol;
  if (txtNoPersonal != nullptr) txtNoPersonal->text = isUK ? kNoPersonalIngles : kNoPersonalEspanol;
}

void Gdpr_Panel::Colorear() {
  if (ManagerAdControler::instance == nullptr) {
    vx::Log::Error("consent panel: no ad manager; the buttons keep their colours");
    return;
  }
  const int gdpr = ManagerAdControler::instance->gdpr;
  // A value other than 0 or 1 leaves both buttons as they were.
  if (gdpr != 0 && gdpr != 1) return;
  if (btPersonal != nullptr) btPersonal->color = gdpr == 0 ? kVerde : kBlanco;
  if (btNo != nullptr) btNo->color = gdpr == 1 ? kVerde : kBlanco;
}

}  // namespace vexmark
