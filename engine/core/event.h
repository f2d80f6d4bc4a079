#pragma once
// A "something changed" event with any number of handlers. A subscription
// is an object: the handler stays while the subscription lives, and it is
// safe for either side to go first (a subscription that outlives its event
// does nothing). Handlers run on the thread that raises, in the order they
// subscribed; one added or removed while the event is raised takes effect
// from the next raise.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vx {

class Event {
  struct Handlers {
    std::vector<std::pair<int, std::function<void()>>> list;
    int next = 1;
  };

public:
  class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : handlers_(std::move(o.handlers_)), id_(o.id_) { o.id_ = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        Reset();
        handlers_ = std::move(o.handlers_);
        id_ = o.id_;
        o.id_ = 0;
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
      if (auto h = handlers_.lock()) std::erase_if(h->list, [this](const auto& e) { return e.first == id_; });
      handlers_.reset();
      id_ = 0;
    }

  private:
    friend class Event;
    Subscription(std::weak_ptr<Handlers> h, int id) : handlers_(std::move(h)), id_(id) {}
    std::weak_ptr<Handlers> handlers_;
    int id_ = 0;
  };

  [[nodiscard]] Subscription Subscribe(std::function<void()> handler) {
    const int id = handlers_->next++;
    handlers_->list.emplace_back(id, std::move(handler));
    return Subscription(handlers_, id);
  }
  void Raise() const {
    const auto snapshot = handlers_->list;
    for (const auto& [id, handler] : snapshot) handler();
  }
  std::size_t handlerCount() const { return handlers_->list.size(); }

private:
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

}  // namespace vx
