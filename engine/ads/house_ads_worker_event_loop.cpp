// The house ads' worker in a build without threads (the browser's): a load
// is settled on the main thread as soon as it is asked. Its outcome still
// waits in the queue for its due time, so events arrive on the same frames
// as with a worker thread.
#include "engine/ads/house_ads_service.h"

namespace vx {

void HouseAdsService::StartWorker() {}

void HouseAdsService::StopWorker() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
}

void HouseAdsService::WakeWorker() {
  std::lock_guard lock(mutex_);
  while (!jobs_.empty()) {
    Job job = jobs_.front();
    jobs_.pop_front();
    SettleLocked(job);
  }
}

void HouseAdsService::WorkerLoop() {}

}  // namespace vx
