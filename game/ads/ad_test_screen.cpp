/*
 * Shows the live ad state and runs an internet probe without stalling the frame. LlAMARCHECK
 * starts a request and keeps it in pendiente_; Update polls it, turns the answer into a word
 * through PrimerosCaracteres and Resultado, then drops it, which allows the next probe. Video
 * events come from EventMediationManager between OnEnable and OnDisable. The text pointers may be
 * null, so each is checked before use.
 */
#include "game/ads/ad_test_screen.h"

#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "game/ads/event_mediation_manager.h"
#include "game/ads/manager_ad_controler.h"

namespace vexmark {

namespace {

constexpr int kEscenaPrincipal = 1;

// Bytes of the UTF-8 character that starts with `lead`; a stray byte counts
// as one character of its own.
std::size_t LargoUtf8(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // 0xF0 to 0xF4 have already returned, and 0xF5 and above never start a UTF-8 character, so those
  // count as one byte.
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  // 0x80 to 0xC1 are continuation bytes or overlong leads and fall through to 1. A lead of 0xC3,
  // as in "ñ", gives 2.
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

void Canvas_ScreenExample::OnEnable() {
  EventMediationManager::AddOnVideoFinalizado<&Canvas_ScreenExample::EventoVideo>(this);
  EventMediationManager::AddOnVideoFinalizado<&Canvas_ScreenExample::Evento>(this);
}

// The hub holds a plain pointer to this component, so both entries added in OnEnable have to be
// removed here.
void Canvas_ScreenExample::OnDisable() {
  EventMediationManager::RemoveOnVideoFinalizado<&Canvas_ScreenExample::EventoVideo>(this);
  EventMediationManager::RemoveOnVideoFinalizado<&Canvas_ScreenExample::Evento>(this);
}

void Canvas_ScreenExample::Update() {
  if (pendiente_ != nullptr && pendiente_->Done()) {
    // The answer is read, and its error logged, before the reset below lets go of the request that
    // holds it.
    const std::string page = PrimerosCaracteres(pendiente_->Response());
    if (!pendiente_->Response().error.empty()) vx::Log::Info("probe: " + pendiente_->Response().error);
    pendiente_.reset();
    if (txtInternet != nullptr) txtInternet->text = Resultado(page, probe_.marker);
  }

  const ManagerAdControler* m = ManagerAdControler::instance;
  if (m != nullptr) {
    if (txtInterVIdeo != nullptr) txtInterVIdeo->text = m->isFallo ? "True" : "False";
    if (txtGDPR != nullptr) {
      // Any other consent value leaves the text as it was.
      if (m->gdpr == 0) txtGDPR->text = "PERSONAL ADS";
      if (m->gdpr == 1) txtGDPR->text = "NO PERSONAL ADS";
    }
  }
  ++cont;
  if (txtCont != nullptr) txtCont->text = std::to_string(cont);
}

void Canvas_ScreenExample::EventoVideo(bool s) {
  if (txtEvent != nullptr) txtEvent->text = s ? "SI" : "NO";
}

void Canvas_ScreenExample::Evento(bool) {
  if (txtShow != nullptr) txtShow->text = "EXITO";
}

void Canvas_ScreenExample::ButtonREINICIAR_TEXT_SHOW() {
  if (txtShow != nullptr) txtShow->text = "EMPTY";
}

void Canvas_ScreenExample::ButtonNExtSCENE(int) { vx::SceneManager::LoadScene(kEscenaPrincipal); }

void Canvas_ScreenExample::LlAMARCHECK() {
  // A press while a probe is out waits for that one's answer.
  if (pendiente_ != nullptr) return;
  if (txtInternet != nullptr) txtInternet->text = "EMPTU";
  pendiente_ = web_.SendAsync(Peticion(probe_.url));
}

std::string Canvas_ScreenExample::GetHtmlFromUri(const std::string& resource) {
  return PrimerosCaracteres(web_.Send(Peticion(resource)));
}

vx::WebRequest Canvas_ScreenExample::Peticion(const std::string& resource) const {
  vx::WebRequest request;
  request.url = resource;
  request.connect_timeout_seconds = probe_.timeoutSeconds;
  request.total_timeout_seconds = probe_.timeoutSeconds;
  // A redirect is judged by its own status: a 302 is refused in PrimerosCaracteres and reads as
  // "OFF", while a portal that answers 200 with its own page reads as "RARE".
  request.follow_redirects = false;
  // Only the page's start is read: 80 characters of at most four bytes.
  request.max_body_bytes = kCaracteres * 4;
  return request;
}

std::string Canvas_ScreenExample::PrimerosCaracteres(const vx::WebResponse& response) {
  if (!response.Answered() || !vx::IsProbeSuccess(response.status)) return {};
  const std::string& body = response.body;
  std::string out;
  std::size_t i = 0, caracteres = 0;
  while (i < body.size() && caracteres < kCaracteres) {
    std::size_t n = LargoUtf8(static_cast<unsigned char>(body[i]));
    // A character cut off by the end of the body is taken as single bytes: with only 0xC3 left, n
    // drops from 2 to 1, which keeps i within the body.
    if (i + n > body.size()) n = 1;
    out.append(body, i, n);
    i += n;
    ++caracteres;
  }
  // The padding makes an accepted answer 80 characters long even when its body is empty, so
  // Resultado does not take it for a failure and return "OFF".
  out.append(kCaracteres - caracteres, '\0');
  return out;
}

const char* Canvas_ScreenExample::Resultado(const std::string& page, const std::string& marker) {
  if (page.empty()) return "OFF";
  return page.find(marker) != std::string::npos ? "ON" : "RARE";
}

}  // namespace vexmark
