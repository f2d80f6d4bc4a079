#pragma once
// The mobile ads service as the game sees it: initialise once with the app's
// identifier, then one full-screen ad object per ad unit, loaded with a request,
// shown, destroyed. Every event of an ad is raised on the main thread; a service
// whose work happens elsewhere hands its results over to the main thread first.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

// What one load asks for. Fields keep the order in which they were added.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;
  // Unset when the request says nothing about child-directed treatment.
  std::optional<bool> tagForChildDirectedTreatment;

  // The value of the last extra named `key`, if any.
  std::optional<std::string> Extra(std::string_view key) const;
  // The whole request on one line, for the log:
  // test_devices=[A,B] keywords=[game] extras={npa=1,color_bg=9B30FF} child_directed=true
  std::string Describe() const;
};

class AdRequestBuilder {
public:
  AdRequestBuilder& AddTestDevice(std::string deviceId);
  AdRequestBuilder& AddKeyword(std::string keyword);
  AdRequestBuilder& AddExtra(std::string key, std::string value);
  AdRequestBuilder& TagForChildDirectedTreatment(bool tag);
  AdRequest Build() const { return request_; }

private:
  AdRequest request_;
};

// What an event carries besides its sender. `message` says why a load failed.
struct AdEventArgs {
  std::string message;
};

class FullScreenAd;
using AdHandler = std::function<void(FullScreenAd& sender, const AdEventArgs& args)>;

// One event of an ad: handlers are called in the order they were added.
class AdEvent {
public:
  void Add(AdHandler handler) { handlers_.push_back(std::move(handler)); }
  std::size_t Count() const { return handlers_.size(); }

private:
  friend class FullScreenAd;
  std::vector<AdHandler> handlers_;
};

class FullScreenAd {
public:
  explicit FullScreenAd(std::string adUnitId);
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  const std::string& AdUnitId() const { return adUnitId_; }

  AdEvent OnAdLoaded;
  AdEvent OnAdFailedToLoad;
  AdEvent OnAdOpening;
  AdEvent OnAdClosed;

  // Starts a load; its outcome arrives later as loaded or failed to load.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the screen with the loaded ad (opening, then closed when the player
  // leaves it). An ad that is not loaded shows nothing; the reason is logged.
  virtual void Show() = 0;
  // Releases the ad: nothing of it is on screen afterwards and it raises no
  // further events. The object itself goes when its owner drops it.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

protected:
  // Calls the event's handlers with this ad as sender. A handler may destroy
  // the ad (the game's close handler re-requests its slot, which drops the old
  // object): the remaining handlers are then skipped, and nothing touches the
  // ad after it has gone.
  void Raise(AdEvent& event, const AdEventArgs& args);
  // The service's part of Destroy: drop pending work, take the ad off screen.
  virtual void OnDestroy() = 0;

private:
  bool destroyed_ = false;
  std::string adUnitId_;
  std::shared_ptr<bool> alive_;
};

class AdsService {
public:
  virtual ~AdsService() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<FullScreenAd> CreateFullScreenAd(const std::string& adUnitId) = 0;
};

}  // namespace vx
