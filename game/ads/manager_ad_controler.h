#pragma once
// The ad manager: the game's two full-screen ad slots, loaded in the
// background, shown only when the 50 % help or a continue asks for one,
// reloaded after every show and retried after failures. It also holds the
// player's consent for personalised ads and sends it with every request.
//
// One manager lives for the whole process (created in the splash scene, kept
// across scene loads, reached through `instance`); a second one destroys its
// own object at set-up. Everything runs on the main thread: the ads service
// hands its events over before the handlers run, and the close handlers raise
// the hub's events, whose subscribers change the interface.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/ads_service.h"
#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace vx {
class KeyValueStore;
class Reachability;
class Settings;
}  // namespace vx

namespace vexmark {

// What the manager needs from the platform; every reference outlives it.
struct AdManagerServices {
  vx::AdsService& ads;
  const vx::Reachability& reachability;
  vx::KeyValueStore& store;
  // Deployment values: app id, the two ad unit ids, the test device id.
  const vx::Settings& settings;
};

class ManagerAdControler : public vx::Component {
public:
  enum class AdState : std::int32_t { none = 0, solicitado = 1, cargado = 2, fallo = 3 };

  explicit ManagerAdControler(AdManagerServices services);
  ~ManagerAdControler() override;

  // Set when a load fails after the early-load allowance; cleared by any
  // successful load. While set, ResetAds requests nothing.
  bool nexoFail = false;
  // The one live manager, or null.
  static ManagerAdControler* instance;

  float timerSolicitarAds = 5.0f;  // game seconds the retry waits
  bool isFallo = false;            // a failure was noticed; the retry has work
  std::int32_t maxCarga = 3;       // cap of primeraCarga
  std::int32_t primeraCarga = 0;   // load results counted until maxCarga
  AdState interstitialState = AdState::none;
  AdState interstitialState_Video = AdState::none;
  // Consent: 1 = non-personalised ads only, 0 = personalised allowed.
  std::int32_t gdpr = 0;

  void IniciarManagerAds();
  bool CheckInernet() const;
  bool PedirAnuncio_new(bool isVideo);
  bool PedirAnuncio();
  void ShowInterstitial();
  void ShowInterstitial_Video();
  bool CheckInterstitialVideo_State() const { return interstitialState_Video == AdState::cargado; }
  void RequestInterstitial();
  void RequestInterstitial_Video();
  void CambiarGDPR(int v);

  // The deployment values in use, for the ad test screen and the log.
  const std::string& adUnitIdPlain() const { return adInterstitialUnitId; }
  const std::string& adUnitIdVideo() const { return adInterstitialUnitId_VIDEO; }

protected:
  void Start() override;
  void OnDestroy() override;

private:
  friend struct ManagerAdControlerTestAccess;  // tests flip isDebug

  void LoadGDPR();
  vx::AdRequest CreateAdRequest() const;
  void ResetAds();
  vx::Sequence CheckAnuncioProblem();

  // The slot's state is the reference given; the video flag only picks the
  // slot's ad unit, handlers and field.
  void Request(bool video);
  void Show(bool video);
  void MarkFallo(AdState& slot);

  void Interstitial_OnAdLoaded(vx::FullScreenAd& sender, const vx::AdEventArgs& args);
  void Interstitial_OnAdFailedToLoad(vx::FullScreenAd& sender, const vx::AdEventArgs& args);
  void InterstitialAdOpening(vx::FullScreenAd& sender, const vx::AdEventArgs& args);
  void InterstitialAdClose(vx::FullScreenAd& sender, const vx::AdEventArgs& args);
  void Interstitial_OnAdLoaded_Video(vx::FullScreenAd& sender, const vx::AdEventArgs& args);
  void Interstitial_OnAdFailedToLoad_Video(vx::FullScreenAd& sender, const vx::AdEventArgs& args);
  void InterstitialAdOpening_Video(vx::FullScreenAd& sender, const vx::AdEventArgs& args);
  void InterstitialAdClose_Video(vx::FullScreenAd& sender, const vx::AdEventArgs& args);
  void OnLoaded(AdState& slot);
  void OnFailed(AdState& slot, const std::string& unit, const vx::AdEventArgs& args);

  AdManagerServices services_;
  std::string adInterstitialUnitId;
  std::string adInterstitialUnitId_VIDEO;
  std::string appId;
  std::string ID_Phone;
  std::unique_ptr<vx::FullScreenAd> interstitial;
  std::unique_ptr<vx::FullScreenAd> interstitial_video;
  bool isDebug = false;
  bool focusChild = true;
};

const char* ToString(ManagerAdControler::AdState state);

}  // namespace vexmark
