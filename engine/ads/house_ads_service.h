#pragma once
// House ads: the ads service of the desktop build. Nothing leaves the machine;
// an ad unit "loads" one of our own full-screen artworks after a latency, with
// a fill rate, and fails while the device is offline.
//
// Timing and threads: a load is handed to a worker thread, which settles its
// outcome and posts it to a queue with the time it is due (request time +
// latency on the clock given at construction: the engine's real-time clock,
// virtual under --headless). DeliverDue(), called once per frame on the main
// thread before any component's per-frame step, first waits until the worker
// has settled every load asked for so far, then raises every event whose due
// time has come, oldest first. So a seeded run delivers the same events on the
// same frames, whatever the worker's scheduling. A build without threads
// settles each load on the main thread when it is asked, with the same result.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/platform/reachability.h"

namespace vx {

class Engine;
class HouseFullScreenAd;
class Settings;

struct HouseAdsConfig {
  double latencySeconds = 1.0;  // real seconds from a load to its outcome
  double fillRate = 1.0;        // share of online loads that fill, 0..1
  std::uint32_t seed = 1;       // of the fill draws, so runs repeat
  // Units whose ads are videos: their close button waits.
  std::vector<std::string> videoAdUnitIds;
  double videoCloseDelaySeconds = 5.0;
};

// Latency and fill rate from the deployment settings; the video unit is the
// settings' video ad unit. `seed` drives the fill draws (the run's seed).
HouseAdsConfig HouseAdsConfigFromSettings(const Settings& settings, std::uint32_t seed);

// What is on screen while a house ad is shown. The overlay draws it and calls
// `onClose` (on the main thread) when the player closes it.
struct HouseAdShowing {
  std::uint64_t adId = 0;
  std::string adUnitId;
  int creative = 0;                 // which of our artworks; any int, wraps
  double closeDelaySeconds = 0.0;   // real seconds until close may be tapped
  std::function<void()> onClose;
};

class HouseAdPresenter {
public:
  virtual ~HouseAdPresenter() = default;
  virtual void Present(HouseAdShowing showing) = 0;
  // The ad was destroyed while on screen: take it away without a close.
  virtual void Dismiss(std::uint64_t adId) = 0;
};

class HouseAdsService final : public AdsService {
public:
  using Clock = std::function<double()>;  // real seconds

  HouseAdsService(HouseAdsConfig config, Clock realClock, const Reachability& reachability);
  ~HouseAdsService() override;

  void Initialize(const std::string& appId) override;
  std::unique_ptr<FullScreenAd> CreateFullScreenAd(const std::string& adUnitId) override;

  // The overlay that shows ads; without one a shown ad closes at once (logged).
  void SetPresenter(HouseAdPresenter* presenter) { presenter_ = presenter; }

  // Main thread, once per frame: raises every event that is due.
  void DeliverDue();
  // Runs DeliverDue in the engine's phase for main-thread service queues
  // (after input, before the per-frame steps) until Detach or destruction.
  void AttachTo(Engine& engine);
  void Detach();

  bool IsInitialized() const { return initialized_; }
  std::size_t PendingEvents() const;

private:
  friend class HouseFullScreenAd;
  enum class EventKind { Loaded, FailedToLoad, Opening, Closed };
  struct Pending {
    double due = 0.0;
    std::uint64_t seq = 0;
    std::uint64_t adId = 0;
    EventKind kind = EventKind::Loaded;
    std::string message;
  };
  struct Job {
    std::uint64_t adId = 0;
    std::uint64_t seq = 0;
    double due = 0.0;
    bool online = true;
  };

  void Load(HouseFullScreenAd& ad, const AdRequest& request);
  void Show(HouseFullScreenAd& ad);
  void Unregister(std::uint64_t adId, bool onScreen);
  void Post(Pending event);
  void SettleLocked(const Job& job);
  // The worker: a thread (house_ads_worker_threaded.cpp) or, in a build
  // without threads, loads settled at once on the main thread
  // (house_ads_worker_event_loop.cpp). The build picks one.
  void StartWorker();
  void StopWorker();
  void WakeWorker();
  void WorkerLoop();

  HouseAdsConfig config_;
  Clock clock_;
  const Reachability& reachability_;
  HouseAdPresenter* presenter_ = nullptr;
  Engine* engine_ = nullptr;
  int system_ = 0;
  bool initialized_ = false;
  std::uint64_t nextAdId_ = 1;
  std::uint64_t nextSeq_ = 1;
  int nextCreative_ = 0;
  std::map<std::uint64_t, HouseFullScreenAd*> ads_;  // main thread only

  mutable std::mutex mutex_;
  std::condition_variable workToDo_;
  std::condition_variable jobsSettled_;
  std::deque<Job> jobs_;
  std::uint64_t jobsAsked_ = 0;
  std::uint64_t jobsDone_ = 0;
  std::vector<Pending> pending_;
  bool stopping_ = false;
  std::mt19937 fillDraws_;  // worker thread only
  std::thread worker_;
};

}  // namespace vx
