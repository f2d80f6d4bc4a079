/*
 * Stands in for real ads by recording what callers do and raising events when told to. Each ad
 * shares its record with the service, which keeps it and answers queries by scanning the records.
 * A finished load is good for one show: a new load, a failure, a show or destruction clears it.
 */
#include "engine/ads/test_ads_service.h"

#include "engine/platform/log.h"

namespace vx {

TestFullScreenAd::TestFullScreenAd(std::string adUnitId, std::shared_ptr<TestAdRecord> record)
    : FullScreenAd(std::move(adUnitId)), record_(std::move(record)) {
  record_->live = this;
}

TestFullScreenAd::~TestFullScreenAd() { record_->live = nullptr; }

void TestFullScreenAd::LoadAd(const AdRequest& request) {
  loaded_ = false;
  record_->requests.push_back(request);
}

void TestFullScreenAd::Show() {
  if (!loaded_ || IsDestroyed()) {
    Log::Warning("test ads: show of " + AdUnitId() + " without a loaded ad");
    return;
  }
  // Cleared before the event goes out, so a handler that asks IsLoaded or loads again already
  // finds this ad spent.
  loaded_ = false;
  ++record_->shows;
  Raise(OnAdOpening, {});
}

void TestFullScreenAd::CompleteLoad() {
  if (IsDestroyed()) return;
  loaded_ = true;
  Raise(OnAdLoaded, {});
}

void TestFullScreenAd::FailLoad(const std::string& message) {
  loaded_ = false;
  Raise(OnAdFailedToLoad, {message});
}

void TestFullScreenAd::Close() { Raise(OnAdClosed, {}); }

void TestFullScreenAd::OnDestroy() {
  loaded_ = false;
  record_->destroyed = true;
}

std::unique_ptr<FullScreenAd> TestAdsService::CreateFullScreenAd(const std::string& adUnitId) {
  auto record = std::make_shared<TestAdRecord>();
  record->adUnitId = adUnitId;
  records_.push_back(record);
  return std::make_unique<TestFullScreenAd>(adUnitId, record);
}

TestFullScreenAd* TestAdsService::Live(const std::string& adUnitId) const {
  // Walks back from the newest record, so of two living ads for one unit the later wins; a record
  // whose object is gone is passed over.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if ((*it)->adUnitId == adUnitId && (*it)->live != nullptr) return (*it)->live;
  }
  return nullptr;
}

std::vector<AdRequest> TestAdsService::Requests(const std::string& adUnitId) const {
  std::vector<AdRequest> out;
  for (const auto& record : records_) {
    if (record->adUnitId != adUnitId) continue;
    out.insert(out.end(), record->requests.begin(), record->requests.end());
  }
  return out;
}

int TestAdsService::CreatedCount(const std::string& adUnitId) const {
  int n = 0;
  for (const auto& record : records_) n += record->adUnitId == adUnitId ? 1 : 0;
  return n;
}

}  // namespace vx
