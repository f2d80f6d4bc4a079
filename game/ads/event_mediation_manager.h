#pragma once
// The ad event hub: two class-level events that screens subscribe to while they
// are enabled, raised by the ad manager when a full-screen ad is closed.
//
// Subscription lists are immutable snapshots swapped in with compare-and-swap,
// so a subscribe or unsubscribe from any thread never blocks and never disturbs
// a raise in progress: a raise calls the snapshot it read, and a change made
// during the calls takes effect from the next raise.

#include <atomic>
#include <memory>
#include <vector>

namespace vexmark {

class EventMediationManager {
public:
  using OnVideoFinalizado = void (*)(void* receiver, bool state);
  using OnAnuncioStateShowed = void (*)(void* receiver, bool state);

  // One subscription: the receiver and the handler that is called on it. Two
  // entries are equal when both the receiver and the handler are the same.
  struct Subscriber {
    void* receiver = nullptr;
    void (*handler)(void* receiver, bool state) = nullptr;
    bool operator==(const Subscriber&) const = default;
  };

  // Binds a member function `void T::Method(bool)` of `receiver`. The same
  // receiver and method always give an equal entry, so removal finds it.
  template <auto Method, class T>
  static Subscriber Bind(T* receiver) {
    return Subscriber{receiver, &Trampoline<Method, T>};
  }

  // Adds at the end; the same pair may be added more than once.
  static void AddOnVideoFinalizado(Subscriber s);
  // Removes the last entry equal to `s`; nothing happens when there is none.
  static void RemoveOnVideoFinalizado(Subscriber s);
  static void AddOnAnuncioStateShowed(Subscriber s);
  static void RemoveOnAnuncioStateShowed(Subscriber s);

  template <auto Method, class T> static void AddOnVideoFinalizado(T* r) { AddOnVideoFinalizado(Bind<Method>(r)); }
  template <auto Method, class T> static void RemoveOnVideoFinalizado(T* r) { RemoveOnVideoFinalizado(Bind<Method>(r)); }
  template <auto Method, class T> static void AddOnAnuncioStateShowed(T* r) { AddOnAnuncioStateShowed(Bind<Method>(r)); }
  template <auto Method, class T> static void RemoveOnAnuncioStateShowed(T* r) { RemoveOnAnuncioStateShowed(Bind<Method>(r)); }

  // Calls every subscriber of the snapshot in subscription order, on the
  // calling thread (the main thread in the game).
  static void VideoFinalizado(bool state);
  static void AnuncioStateShowed(bool state);

  // Number of entries in the current list, for diagnostics and tests.
  static std::size_t VideoFinalizadoCount();
  static std::size_t AnuncioStateShowedCount();

private:
  using List = std::vector<Subscriber>;
  using ListPtr = std::shared_ptr<const List>;

  template <auto Method, class T>
  static void Trampoline(void* receiver, bool state) {
    (static_cast<T*>(receiver)->*Method)(state);
  }

  static void Add(std::atomic<ListPtr>& list, Subscriber s);
  static void Remove(std::atomic<ListPtr>& list, Subscriber s);
  static void Raise(const std::atomic<ListPtr>& list, bool state);
  static std::size_t Count(const std::atomic<ListPtr>& list);

  static std::atomic<ListPtr> onVideoFinalizado;
  static std::atomic<ListPtr> onAnuncioStateShowed;
};

}  // namespace vexmark
