/*
 * Collects what an ad load asks for, and gives full-screen ads their shared rules for destruction
 * and events. Builder calls append to one request and return the builder, so they chain. Raise
 * watches for two endings: destroyed_, set by Destroy while the object still exists, and the
 * shared alive_ flag, cleared by the destructor.
 */
#include "engine/ads/ads_service.h"

namespace vx {

std::optional<std::string> AdRequest::Extra(std::string_view key) const {
  // Searches from the back, so a repeated key yields its latest value: after a=1 and a=2 the
  // answer is 2, though Describe prints both.
  for (auto it = extras.rbegin(); it != extras.rend(); ++it) {
    if (it->first == key) return it->second;
  }
  return std::nullopt;
}

std::string AdRequest::Describe() const {
  auto joined = [](const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
      if (!out.empty()) out += ',';
      out += item;
    }
    return out;
  };
  std::string out = "test_devices=[" + joined(testDevices) + "] keywords=[" + joined(keywords) + "] extras={";
  bool first = true;
  for (const auto& [key, value] : extras) {
    if (!first) out += ',';
    first = false;
    out += key + "=" + value;
  }
  out += "} child_directed=";
  out += !tagForChildDirectedTreatment ? "unset" : (*tagForChildDirectedTreatment ? "true" : "false");
  return out;
}

AdRequestBuilder& AdRequestBuilder::AddTestDevice(std::string deviceId) {
  request_.testDevices.push_back(std::move(deviceId));
  return *this;
}

AdRequestBuilder& AdRequestBuilder::AddKeyword(std::string keyword) {
  request_.keywords.push_back(std::move(keyword));
  return *this;
}

AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
  request_.extras.emplace_back(std::move(key), std::move(value));
  return *this;
}

AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool tag) {
  request_.tagForChildDirectedTreatment = tag;
  return *this;
}

FullScreenAd::FullScreenAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), alive_(std::make_shared<bool>(true)) {}

FullScreenAd::~FullScreenAd() { *alive_ = false; }

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  // Set before OnDestroy, so a nested Destroy returns at once.
  destroyed_ = true;
  OnDestroy();
}

void FullScreenAd::Raise(AdEvent& event, const AdEventArgs& args) {
  // Both copies outlive the ad if a handler drops it.
  const std::shared_ptr<bool> alive = alive_;
  const std::vector<AdHandler> handlers = event.handlers_;
  for (const AdHandler& handler : handlers) {
    // The shared flag is tested first: once a handler has deleted the ad, reading destroyed_ would
    // touch freed memory.
    if (!*alive || destroyed_) return;
    handler(*this, args);
  }
}

}  // namespace vx
