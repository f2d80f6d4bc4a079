#pragma once
// The developer's ad test screen: every frame it shows the ad manager's
// retry flag and the consent in force, it shows when a video ad has
// finished, and it probes whether the internet is really reachable by
// fetching a known page and looking for a marker near its start ("ON"), a
// page without it ("RARE": a captive portal, say) or nothing ("OFF").
//
// The probe runs in the background: "EMPTU" shows until the answer or the
// time-out, so the frame loop never waits on the network.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/web_request.h"

namespace vx {
class Text;
}  // namespace vx

namespace vexmark {

// The probe page, its marker and the request's time-out (deployment settings).
struct ProbeSettings {
  std::string url;
  std::string marker;
  double timeoutSeconds = 5.0;
};

class Canvas_ScreenExample : public vx::Component {
public:
  // `web` outlives the component.
  Canvas_ScreenExample(vx::WebClient& web, ProbeSettings probe) : web_(web), probe_(std::move(probe)) {}

  vx::Text* txtInterVIdeo = nullptr;
  vx::Text* txtEvent = nullptr;
  vx::Text* txtInternet = nullptr;
  vx::Text* txtGDPR = nullptr;
  vx::Text* txtShow = nullptr;
  vx::Text* txtCont = nullptr;
  std::int32_t cont = 0;

  void ButtonREINICIAR_TEXT_SHOW();
  void ButtonNExtSCENE(int i);
  void LlAMARCHECK();
  // The first 80 characters of the page, unfilled places as NUL characters,
  // or the empty text on any failure or a status outside 200..298. Waits for
  // the answer.
  std::string GetHtmlFromUri(const std::string& resource);

  // What a probe answer reads as: the rule of GetHtmlFromUri.
  static std::string PrimerosCaracteres(const vx::WebResponse& response);
  static const char* Resultado(const std::string& page, const std::string& marker);
  static constexpr std::size_t kCaracteres = 80;

  bool comprobando() const { return pendiente_ != nullptr; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void EventoVideo(bool s);
  void Evento(bool s);
  vx::WebRequest Peticion(const std::string& resource) const;

  vx::WebClient& web_;
  ProbeSettings probe_;
  std::shared_ptr<const vx::PendingWebResponse> pendiente_;
};

}  // namespace vexmark
