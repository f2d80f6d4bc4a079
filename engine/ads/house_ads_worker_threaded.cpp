// The house ads' worker as a thread of its own (builds with threads).
#include "engine/ads/house_ads_service.h"

namespace vx {

void HouseAdsService::StartWorker() {
  worker_ = std::thread([this] { WorkerLoop(); });
}

void HouseAdsService::StopWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workToDo_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void HouseAdsService::WakeWorker() { workToDo_.notify_one(); }

void HouseAdsService::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workToDo_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = jobs_.front();
    jobs_.pop_front();
    SettleLocked(job);
    jobsSettled_.notify_all();
  }
}

}  // namespace vx
