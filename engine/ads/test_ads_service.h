#pragma once
// An ads service for tests: nothing happens on its own. The test decides when
// a load succeeds or fails and when the player closes a shown ad; the events
// reach the handlers through the same FullScreenAd interface as the house ads,
// on the calling thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"

namespace vx {

class TestFullScreenAd;

// What the service saw of one ad object, kept after the object is gone.
struct TestAdRecord {
  std::string adUnitId;
  std::vector<AdRequest> requests;
  int shows = 0;
  bool destroyed = false;
  TestFullScreenAd* live = nullptr;  // null once the owner dropped the object
};

class TestFullScreenAd : public FullScreenAd {
public:
  TestFullScreenAd(std::string adUnitId, std::shared_ptr<TestAdRecord> record);
  ~TestFullScreenAd() override;

  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return loaded_; }
  // Counts the show and raises opening when loaded; logs and does nothing otherwise.
  void Show() override;

  // Driven by the test.
  void CompleteLoad();
  void FailLoad(const std::string& message = "no fill");
  void Close();

  const TestAdRecord& Record() const { return *record_; }

protected:
  void OnDestroy() override;

private:
  std::shared_ptr<TestAdRecord> record_;
  bool loaded_ = false;
};

class TestAdsService : public AdsService {
public:
  void Initialize(const std::string& appId) override { initializedWith.push_back(appId); }
  std::unique_ptr<FullScreenAd> CreateFullScreenAd(const std::string& adUnitId) override;

  // The newest ad object of a unit that still exists, or null.
  TestFullScreenAd* Live(const std::string& adUnitId) const;
  // Every ad object ever created, oldest first.
  const std::vector<std::shared_ptr<TestAdRecord>>& Records() const { return records_; }
  // Every request of a unit, oldest first.
  std::vector<AdRequest> Requests(const std::string& adUnitId) const;
  int CreatedCount(const std::string& adUnitId) const;

  std::vector<std::string> initializedWith;

private:
  std::vector<std::shared_ptr<TestAdRecord>> records_;
};

}  // namespace vx
