/*
 * Answers from the system's current list of network interfaces, walked afresh at each call, unless
 * a forced answer was given. Nothing is sent, so online means a usable interface, not that a
 * server replied.
 */
#include "engine/platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/platform/log.h"

namespace vx {
namespace {

class InterfaceReachability final : public Reachability {
public:
  explicit InterfaceReachability(std::optional<bool> forced) : forced_(forced) {}

  bool IsOnline() const override {
    if (forced_) return *forced_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
      // exchange returns the old value, so the first failure logs and later ones stay quiet.
      if (!reported_.exchange(true))
        Log::Warning(std::string("reachability: cannot list network interfaces: ") + std::strerror(errno) +
                     "; reporting offline");
      return false;
    }
    bool online = false;
    for (const ifaddrs* it = list; it && !online; it = it->ifa_next) {
      // An interface without an address has a null ifa_addr, which must not be read.
      if (!it->ifa_addr) continue;
      int family = it->ifa_addr->sa_family;
      unsigned flags = it->ifa_flags;
      online = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
               !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return online;
  }

private:
  std::optional<bool> forced_;
  mutable std::atomic<bool> reported_{false};
};

}  // namespace

std::unique_ptr<Reachability> MakeInterfaceReachability(std::optional<bool> forced) {
  return std::make_unique<InterfaceReachability>(forced);
}

}  // namespace vx
