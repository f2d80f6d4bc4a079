#pragma once
// Whether the device can reach the internet, as the ad manager asks before
// every request. It answers from the network interfaces, not from a request,
// so it is cheap enough to ask every frame.

#include <atomic>
#include <memory>
#include <optional>

namespace vx {

class Reachability {
public:
  virtual ~Reachability() = default;
  virtual bool IsOnline() const = 0;
};

// Online when an interface other than loopback is up and running and has an
// IPv4 or IPv6 address. `forced` (from --online / --offline) answers instead.
std::unique_ptr<Reachability> MakeInterfaceReachability(std::optional<bool> forced = std::nullopt);

// The headless runs' answer and the tests' switch: whatever was last set.
class SettableReachability final : public Reachability {
public:
  explicit SettableReachability(bool online = true) : online_(online) {}
  bool IsOnline() const override { return online_.load(); }
  void SetOnline(bool online) { online_.store(online); }

private:
  std::atomic<bool> online_;  // read by the ads worker thread too
};

}  // namespace vx
