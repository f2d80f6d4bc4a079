/*
 * Simulates an ads service by turning loads and shows into timed events. A load becomes a job,
 * SettleLocked turns the job into a pending outcome, and DeliverDue raises that outcome on the ad
 * once its time has come. Opening and closing go through the same queue, so handlers run from
 * DeliverDue and not inside Show. mutex_ guards the jobs, their counters and the pending events,
 * while the map of ads belongs to the main thread. Ads are owned by the caller and are found by
 * id, so an event for a vanished ad is dropped.
 */
#include "engine/ads/house_ads_service.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace vx {

class HouseFullScreenAd final : public FullScreenAd {
public:
  HouseFullScreenAd(HouseAdsService& service, std::uint64_t id, std::string adUnitId)
      : FullScreenAd(std::move(adUnitId)), service_(service), id_(id) {}
  ~HouseFullScreenAd() override {
    // A destroyed ad has already unregistered through OnDestroy. The test also keeps an ad that
    // outlives the service from using service_, since the service destroys its remaining ads
    // before it goes.
    if (!IsDestroyed()) service_.Unregister(id_, onScreen_);
  }

  void LoadAd(const AdRequest& request) override {
    if (IsDestroyed()) {
      Log::Warning("house ads: load of a destroyed ad of " + AdUnitId() + " ignored");
      return;
    }
    // An earlier fill is given up as soon as a new load starts; Show is refused until the new
    // outcome arrives.
    loaded_ = false;
    service_.Load(*this, request);
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override { service_.Show(*this); }

  std::uint64_t Id() const { return id_; }

  // Flags change before Raise, so handlers see the new state. Raise comes last in each case
  // because a handler may delete this ad, after which no member may be touched.
  void Deliver(HouseAdsService::EventKind kind, const std::string& message) {
    switch (kind) {
      case HouseAdsService::EventKind::Loaded:
        loaded_ = true;
        Raise(OnAdLoaded, {});
        break;
      case HouseAdsService::EventKind::FailedToLoad:
        loaded_ = false;
        Raise(OnAdFailedToLoad, {message});
        break;
      case HouseAdsService::EventKind::Opening:
        Raise(OnAdOpening, {});
        break;
      case HouseAdsService::EventKind::Closed:
        onScreen_ = false;
        Raise(OnAdClosed, {});
        break;
    }
  }

  bool loaded_ = false;
  bool onScreen_ = false;
  // Sequence number of the latest load. Numbers start at 1, so 0 matches no outcome.
  std::uint64_t currentLoad_ = 0;

protected:
  void OnDestroy() override {
    loaded_ = false;
    service_.Unregister(id_, onScreen_);
    onScreen_ = false;
  }

private:
  HouseAdsService& service_;
  std::uint64_t id_;
};

HouseAdsService::HouseAdsService(HouseAdsConfig config, Clock realClock, const Reachability& reachability)
    : config_(std::move(config)),
      clock_(std::move(realClock)),
      reachability_(reachability),
      fillDraws_(config_.seed) {
  // Out-of-range settings are pulled in before the worker starts, as SettleLocked reads the fill
  // rate: 1.4 becomes 1, and a latency of -2 becomes 0.
  config_.fillRate = std::clamp(config_.fillRate, 0.0, 1.0);
  config_.latencySeconds = std::max(0.0, config_.latencySeconds);
  config_.videoCloseDelaySeconds = std::max(0.0, config_.videoCloseDelaySeconds);
  StartWorker();
}

HouseAdsService::~HouseAdsService() {
  Detach();
  StopWorker();
  // Ads that outlive the service must not call back into it.
  presenter_ = nullptr;
  // Each Destroy calls Unregister, which erases from ads_. Walking a moved-out copy keeps that
  // erase from invalidating the loop.
  const auto ads = std::move(ads_);
  ads_.clear();
  for (const auto& [id, ad] : ads) ad->Destroy();
}

HouseAdsConfig HouseAdsConfigFromSettings(const Settings& settings, std::uint32_t seed) {
  // The struct's own defaults serve as fallbacks for latency and fill rate.
  HouseAdsConfig config;
  config.latencySeconds = settings.GetDouble(setting::kHouseAdsLatencySeconds, config.latencySeconds);
  config.fillRate = settings.GetDouble(setting::kHouseAdsFillRate, config.fillRate);
  config.videoAdUnitIds = {settings.GetString(setting::kAdsUnitVideo)};
  config.seed = seed;
  return config;
}

void HouseAdsService::AttachTo(Engine& engine) {
  // Drops an earlier attachment first, so DeliverDue is not registered twice.
  Detach();
  engine_ = &engine;
  system_ = engine.AddSystem(FramePhase::BeforeUpdate, [this] { DeliverDue(); });
}

void HouseAdsService::Detach() {
  // An engine that has already gone took its systems with it.
  if (engine_ != nullptr && Engine::Current() == engine_) engine_->RemoveSystem(system_);
  engine_ = nullptr;
}

void HouseAdsService::Initialize(const std::string& appId) {
  if (appId.empty()) Log::Warning("house ads: initialised without an app id");
  initialized_ = true;
  Log::Info("house ads: initialised for app " + appId);
}

std::unique_ptr<FullScreenAd> HouseAdsService::CreateFullScreenAd(const std::string& adUnitId) {
  if (!initialized_) Log::Warning("house ads: ad of " + adUnitId + " created before initialisation");
  auto ad = std::make_unique<HouseFullScreenAd>(*this, nextAdId_++, adUnitId);
  // A raw pointer without ownership; the ad removes its own entry when destroyed or deleted.
  ads_[ad->Id()] = ad.get();
  return ad;
}

void HouseAdsService::Load(HouseFullScreenAd& ad, const AdRequest& request) {
  const double now = clock_();
  Log::Info("house ads: load " + ad.AdUnitId() + " " + request.Describe());
  // Connectivity is sampled at the request, and DeliverDue checks it again for a fill. With a
  // latency of 1, a load asked at 10.0 falls due at 11.0.
  Job job{ad.Id(), nextSeq_++, now + config_.latencySeconds, reachability_.IsOnline()};
  // A newer load of the same ad replaces the outcome of an older one.
  ad.currentLoad_ = job.seq;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(job);
    ++jobsAsked_;
  }
  WakeWorker();
}

// Called with mutex_ held, by the worker (or on the main thread where there
// are no threads).
void HouseAdsService::SettleLocked(const Job& job) {
  // The draw is made for every online load, in request order, so the
  // sequence of outcomes depends only on the seed and the requests.
  Pending result{job.due, job.seq, job.adId, EventKind::Loaded, {}};
  // An offline load uses up no draw. Draws lie in [0, 1): at a fill rate of 0.3, a draw of 0.25
  // fills and 0.3 does not, while a rate of 1 fills every online load.
  if (!job.online) {
    result.kind = EventKind::FailedToLoad;
    result.message = "offline";
  } else if (std::uniform_real_distribution<double>(0.0, 1.0)(fillDraws_) >= config_.fillRate) {
    result.kind = EventKind::FailedToLoad;
    result.message = "no fill";
  }
  pending_.push_back(std::move(result));
  // Failures count as well; otherwise the wait in DeliverDue would never end.
  ++jobsDone_;
}

void HouseAdsService::Show(HouseFullScreenAd& ad) {
  if (ad.IsDestroyed() || !ad.loaded_) {
    Log::Warning("house ads: show of " + ad.AdUnitId() + " without a loaded ad");
    return;
  }
  // One load pays for one showing: a second Show needs a new load.
  ad.loaded_ = false;
  ad.onScreen_ = true;
  const bool video =
      std::find(config_.videoAdUnitIds.begin(), config_.videoAdUnitIds.end(), ad.AdUnitId()) !=
      config_.videoAdUnitIds.end();
  const double now = clock_();
  Post({now, nextSeq_++, ad.Id(), EventKind::Opening, {}});
  const std::uint64_t id = ad.Id();
  if (presenter_ == nullptr) {
    Log::Warning("house ads: no overlay to show " + ad.AdUnitId() + " on; closed at once");
    // Same due time as Opening but a higher sequence number, so the sort in DeliverDue keeps
    // Closed after it.
    Post({now, nextSeq_++, id, EventKind::Closed, {}});
    return;
  }
  Log::Info("house ads: show " + ad.AdUnitId());
  // The close callback holds the id, not the ad, which may be gone by then; the lookup in
  // DeliverDue then discards the event.
  presenter_->Present(HouseAdShowing{id, ad.AdUnitId(), nextCreative_++,
                                     video ? config_.videoCloseDelaySeconds : 0.0, [this, id] {
                                       Post({clock_(), nextSeq_++, id, EventKind::Closed, {}});
                                     }});
}

void HouseAdsService::Post(Pending event) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(event));
}

void HouseAdsService::Unregister(std::uint64_t adId, bool onScreen) {
  // Events already queued for this ad stay in pending_ and are skipped at delivery, when its id is
  // no longer found.
  ads_.erase(adId);
  if (onScreen && presenter_ != nullptr) presenter_->Dismiss(adId);
}

std::size_t HouseAdsService::PendingEvents() const {
  std::lock_guard lock(mutex_);
  return pending_.size() + jobs_.size();
}

void HouseAdsService::DeliverDue() {
  const double now = clock_();
  std::vector<Pending> due;
  {
    std::unique_lock lock(mutex_);
    // Blocks the frame until every job asked for is settled. The wait releases mutex_, which the
    // worker needs to settle them.
    jobsSettled_.wait(lock, [this] { return jobsDone_ == jobsAsked_; });
    // Future events move to the front and stay; the tail is taken out. At now = 11, one due at 12
    // stays while those due at 10.5 and 11 are delivered.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
  }
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  // The lock is released by now, because handlers may call LoadAd or Show, which take mutex_
  // again. Whatever they post waits for the next call, even if already due.
  for (const Pending& event : due) {
    // A handler may destroy or create ads; look each one up afresh.
    auto it = ads_.find(event.adId);
    if (it == ads_.end()) continue;
    HouseFullScreenAd* ad = it->second;
    const bool loadOutcome = event.kind == EventKind::Loaded || event.kind == EventKind::FailedToLoad;
    // Skips the outcome of a superseded load: after loads numbered 4 and 7, only 7 counts. Opening
    // and Closed carry their own numbers and are not compared.
    if (loadOutcome && event.seq != ad->currentLoad_) continue;
    // A fill settled while online still fails if the connection has dropped by delivery.
    if (event.kind == EventKind::Loaded && !reachability_.IsOnline()) {
      ad->Deliver(EventKind::FailedToLoad, "offline");
      continue;
    }
    ad->Deliver(event.kind, event.message);
  }
}

}  // namespace vx
