/*
 * Loads and shows full-screen ads in two slots, plain and video, each with its own ad object and
 * AdState. Request takes a slot to solicitado, and the load handlers take it to cargado or fallo;
 * showing returns it to none, and closing the ad requests the next one. PedirAnuncio_new chooses
 * between the slots. Failed loads and MarkFallo set isFallo, on which the CheckAnuncioProblem loop
 * tries failed slots again. Start has to come before any request, as it sets instance, initialises
 * the ads service and loads the consent.
 */
#include "game/ads/manager_ad_controler.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "game/ads/event_mediation_manager.h"
#include "game/analytics/manager_zenta_analytics.h"

namespace vexmark {
namespace {
constexpr const char* kGdprKey = "gdpr";
}  // namespace

ManagerAdControler* ManagerAdControler::instance = nullptr;

const char* ToString(ManagerAdControler::AdState state) {
  // There is no default case, so a compiler can warn when a state is added; "?" is left for a
  // value outside the enum.
  switch (state) {
    case ManagerAdControler::AdState::none: return "none";
    case ManagerAdControler::AdState::solicitado: return "solicitado";
    case ManagerAdControler::AdState::cargado: return "cargado";
    case ManagerAdControler::AdState::fallo: return "fallo";
  }
  return "?";
}

ManagerAdControler::ManagerAdControler(AdManagerServices services)
    : services_(services),
      adInterstitialUnitId(services.settings.GetString(vx::setting::kAdsUnitPlain)),
      adInterstitialUnitId_VIDEO(services.settings.GetString(vx::setting::kAdsUnitVideo)),
      appId(services.settings.GetString(vx::setting::kAdsAppId)),
      ID_Phone(services.settings.GetString(vx::setting::kAdsTestDevice)) {}

ManagerAdControler::~ManagerAdControler() {
  if (instance == this) instance = nullptr;
}

void ManagerAdControler::Start() {
  // A second manager removes its own object before it touches the ads service, and instance keeps
  // pointing to the first.
  if (instance != nullptr && instance != this) {
    vx::Log::Info("ManagerAdControler: a manager already lives; this copy destroys itself");
    vx::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  vx::SceneManager::DontDestroyOnLoad(gameObject());
  nexoFail = false;
  services_.ads.Initialize(appId);
  LoadGDPR();
}

void ManagerAdControler::OnDestroy() {
  // Checked because a duplicate is destroyed too and must not clear the pointer to the living
  // manager.
  if (instance == this) instance = nullptr;
  // Nothing of ours may stay on screen or call back once the manager is gone.
  if (interstitial) interstitial->Destroy();
  if (interstitial_video) interstitial_video->Destroy();
}

void ManagerAdControler::LoadGDPR() {
  if (services_.store.HasKey(kGdprKey)) {
    gdpr = static_cast<std::int32_t>(services_.store.GetInt(kGdprKey));
  } else {
    // Without a stored choice, non-personalised ads apply, and that default is saved at once.
    gdpr = 1;
    services_.store.SetInt(kGdprKey, 1);
  }
}

void ManagerAdControler::CambiarGDPR(int v) {
  // Counts from the next request on; an ad already loaded was requested with the old value.
  gdpr = v;
  services_.store.SetInt(kGdprKey, v);
}

void ManagerAdControler::IniciarManagerAds() {
  if (CheckInernet()) RequestInterstitial_Video();
  // The plain slot is not loaded here; PedirAnuncio or PedirAnuncio_new requests it on first use.
  interstitialState = AdState::none;
  // With the counter at its limit, the next failed load sets nexoFail straight away; see OnFailed.
  primeraCarga = maxCarga;
  StartCoroutine(CheckAnuncioProblem(), "CheckAnuncioProblem");
}

bool ManagerAdControler::CheckInernet() const { return services_.reachability.IsOnline(); }

vx::AdRequest ManagerAdControler::CreateAdRequest() const {
  vx::AdRequestBuilder builder;
  if (isDebug) builder.AddTestDevice("SIMULATOR").AddTestDevice(ID_Phone);
  builder.AddKeyword("game");
  // Tells the ad network whether to serve non-personalised ads: a gdpr of 1 sends "1", 0 sends
  // "0".
  builder.AddExtra("npa", std::to_string(gdpr));
  builder.TagForChildDirectedTreatment(focusChild);
  builder.AddExtra("color_bg", "9B30FF");
  return builder.Build();
}

void ManagerAdControler::Request(bool video) {
  std::unique_ptr<vx::FullScreenAd>& slot = video ? interstitial_video : interstitial;
  AdState& state = video ? interstitialState_Video : interstitialState;
  // The old object may be the one whose close handler is running: the ads
  // layer stops raising its events once it is destroyed.
  if (slot) {
    slot->Destroy();
    slot.reset();
  }
  // Set before LoadAd, so that a result reported during that call is not overwritten.
  state = AdState::solicitado;
  slot = services_.ads.CreateFullScreenAd(video ? adInterstitialUnitId_VIDEO : adInterstitialUnitId);
  if (video) {
    // The handlers are attached before LoadAd so that no event is missed. They capture this, so
    // the ads must not raise events after the manager is gone.
    slot->OnAdLoaded.Add([this](auto& s, const auto& a) { Interstitial_OnAdLoaded_Video(s, a); });
    slot->OnAdFailedToLoad.Add([this](auto& s, const auto& a) { Interstitial_OnAdFailedToLoad_Video(s, a); });
    slot->OnAdOpening.Add([this](auto& s, const auto& a) { InterstitialAdOpening_Video(s, a); });
    slot->OnAdClosed.Add([this](auto& s, const auto& a) { InterstitialAdClose_Video(s, a); });
  } else {
    slot->OnAdLoaded.Add([this](auto& s, const auto& a) { Interstitial_OnAdLoaded(s, a); });
    slot->OnAdFailedToLoad.Add([this](auto& s, const auto& a) { Interstitial_OnAdFailedToLoad(s, a); });
    slot->OnAdOpening.Add([this](auto& s, const auto& a) { InterstitialAdOpening(s, a); });
    slot->OnAdClosed.Add([this](auto& s, const auto& a) { InterstitialAdClose(s, a); });
  }
  slot->LoadAd(CreateAdRequest());
}

void ManagerAdControler::RequestInterstitial() { Request(false); }
void ManagerAdControler::RequestInterstitial_Video() { Request(true); }

void ManagerAdControler::Show(bool video) {
  AdState& state = video ? interstitialState_Video : interstitialState;
  switch (state) {
    case AdState::none:
      Request(video);
      break;
    case AdState::cargado:
      // Reset before Show, because closing the ad requests a new one and sets solicitado; a reset
      // afterwards could wipe that out.
      state = AdState::none;
      (video ? interstitial_video : interstitial)->Show();
      break;
    // Nothing is shown and the wish is not remembered: OnLoaded only records that the ad is ready,
    // so the caller has to ask again.
    case AdState::solicitado:
    case AdState::fallo:
      break;
  }
}

void ManagerAdControler::ShowInterstitial() { Show(false); }
void ManagerAdControler::ShowInterstitial_Video() { Show(true); }

// Also used on a request that is still out. Its ad object stays in the slot, so a late load can
// still turn the state to cargado unless the retry loop has replaced it first.
void ManagerAdControler::MarkFallo(AdState& slot) {
  slot = AdState::fallo;
  isFallo = true;
}

// A true result does not promise an ad on screen: a video call with that slot at none only starts
// loading and still returns true. A video call turns to the plain slot only when video is at
// fallo, while a plain call turns to the video slot whenever its own has no loaded ad.
bool ManagerAdControler::PedirAnuncio_new(bool isVideo) {
  bool result = false;
  AdState& plain = interstitialState;
  AdState& video = interstitialState_Video;
  if (!CheckInernet()) {
    plain = AdState::fallo;
    video = AdState::fallo;
    result = false;
  } else if (isVideo) {
    switch (video) {
      case AdState::none:
        RequestInterstitial_Video();
        result = true;
        break;
      case AdState::solicitado:
        // A second call while the request is still out counts it as failed, which lets the retry
        // loop ask again.
        MarkFallo(video);
        result = true;
        break;
      case AdState::cargado:
        ShowInterstitial_Video();
        result = true;
        break;
      case AdState::fallo:
        // The plain slot stands in for the failed video: at cargado its ad is shown and the result
        // is true; in the other states nothing can be shown yet and it is false.
        switch (plain) {
          case AdState::none:
            RequestInterstitial();
            result = false;
            break;
          case AdState::solicitado:
            MarkFallo(plain);
            result = false;
            break;
          case AdState::cargado:
            ShowInterstitial();
            result = true;
            break;
          case AdState::fallo:
            result = false;
            break;
        }
        break;
    }
  } else {
    switch (plain) {
      case AdState::cargado:
        ShowInterstitial();
        result = true;
        break;
      case AdState::none:
        RequestInterstitial();
        // The plain request just made has nothing to show yet, so the video slot decides the
        // result: cargado shows its ad, none starts loading one.
        switch (video) {
          case AdState::none: RequestInterstitial_Video(); result = true; break;
          case AdState::solicitado: MarkFallo(video); result = false; break;
          case AdState::cargado: ShowInterstitial_Video(); result = true; break;
          case AdState::fallo: result = true; break;
        }
        break;
      case AdState::solicitado:
        MarkFallo(plain);
        switch (video) {
          case AdState::none: RequestInterstitial_Video(); result = true; break;
          case AdState::solicitado: MarkFallo(video); result = false; break;
          case AdState::cargado: ShowInterstitial_Video(); result = true; break;
          case AdState::fallo: result = true; break;
        }
        break;
      case AdState::fallo:
        switch (video) {
          case AdState::none: RequestInterstitial_Video(); result = true; break;
          case AdState::solicitado: MarkFallo(video); result = false; break;
          case AdState::cargado: ShowInterstitial_Video(); result = true; break;
          case AdState::fallo: result = true; break;
        }
        break;
    }
  }
  // Every path ends here, the offline one included, so each call is reported once.
  ManagerZentaAnalytics::PedirAnuncioAnalisis(result);
  return result;
}

// Uses the plain slot alone. Unlike PedirAnuncio_new, it returns true only when it shows a loaded
// ad, leaves the states alone when offline and reports nothing to the analytics.
bool ManagerAdControler::PedirAnuncio() {
  if (!CheckInernet()) return false;
  switch (interstitialState) {
    case AdState::none:
      RequestInterstitial();
      return false;
    case AdState::solicitado:
      MarkFallo(interstitialState);
      return false;
    case AdState::cargado:
      ShowInterstitial();
      return true;
    case AdState::fallo:
      return false;
  }
  return false;
}

void ManagerAdControler::ResetAds() {
  // While nexoFail is set, nothing is requested again from here; a successful load in either slot
  // clears it.
  if (nexoFail) return;
  // Only slots at fallo are requested, since Request would throw away an ad that is loaded or on
  // its way.
  if (interstitialState == AdState::fallo) RequestInterstitial();
  if (interstitialState_Video == AdState::fallo) RequestInterstitial_Video();
}

// Runs without end, looking at isFallo once a frame. If the device is offline after the wait, the
// flag stays set and the wait starts over on the next frame.
vx::Sequence ManagerAdControler::CheckAnuncioProblem() {
  for (;;) {
    if (isFallo) {
      co_await vx::WaitSeconds(timerSolicitarAds);
      if (CheckInernet()) {
        // Cleared before ResetAds, so that a failure reported during the new requests sets it
        // again and is not lost.
        isFallo = false;
        ResetAds();
      }
    }
    co_await vx::NextFrame();
  }
}

void ManagerAdControler::OnLoaded(AdState& slot) {
  slot = AdState::cargado;
  // Both slots share this counter, and loads as well as failures raise it until it reaches
  // maxCarga.
  if (primeraCarga < maxCarga) ++primeraCarga;
  nexoFail = false;
}

void ManagerAdControler::OnFailed(AdState& slot, const std::string& unit, const vx::AdEventArgs& args) {
  vx::Log::Info("ManagerAdControler: ad of " + unit + " failed to load: " + args.message);
  slot = AdState::fallo;
  // Failures below the limit are only counted: with maxCarga at 2 and the counter at 0, two
  // failures bring it to 2 and the third sets nexoFail.
  if (primeraCarga < maxCarga) {
    ++primeraCarga;
  } else {
    nexoFail = true;
  }
  isFallo = true;
}

void ManagerAdControler::Interstitial_OnAdLoaded(vx::FullScreenAd&, const vx::AdEventArgs&) {
  OnLoaded(interstitialState);
}

void ManagerAdControler::Interstitial_OnAdFailedToLoad(vx::FullScreenAd&, const vx::AdEventArgs& args) {
  OnFailed(interstitialState, adInterstitialUnitId, args);
}

void ManagerAdControler::InterstitialAdOpening(vx::FullScreenAd&, const vx::AdEventArgs&) {}

void ManagerAdControler::InterstitialAdClose(vx::FullScreenAd&, const vx::AdEventArgs&) {
  ManagerZentaAnalytics::SolicitudAnuncio();
  // Requested before the event is raised, so that subscribers find the next request already made.
  RequestInterstitial();
  EventMediationManager::AnuncioStateShowed(true);
}

void ManagerAdControler::Interstitial_OnAdLoaded_Video(vx::FullScreenAd&, const vx::AdEventArgs&) {
  OnLoaded(interstitialState_Video);
}

void ManagerAdControler::Interstitial_OnAdFailedToLoad_Video(vx::FullScreenAd&, const vx::AdEventArgs& args) {
  OnFailed(interstitialState_Video, adInterstitialUnitId_VIDEO, args);
}

void ManagerAdControler::InterstitialAdOpening_Video(vx::FullScreenAd&, const vx::AdEventArgs&) {}

void ManagerAdControler::InterstitialAdClose_Video(vx::FullScreenAd&, const vx::AdEventArgs&) {
  ManagerZentaAnalytics::SolicitudAnuncio();
  RequestInterstitial_Video();
  // A closed video raises both events, in this order and with true each time, so true says that
  // the ad was closed, not that it was watched to the end.
  EventMediationManager::AnuncioStateShowed(true);
  EventMediationManager::VideoFinalizado(true);
}

}  // namespace vexmark
