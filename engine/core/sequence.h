#pragma once
// Timed sequences: C++20 coroutines that a component starts with
// Component::StartCoroutine. A sequence runs at once, inside StartCoroutine,
// up to its first wait; from then on the engine resumes it once per frame in
// the sequences phase (after the per-frame steps), in the order sequences
// were started. It ends when it returns, when it is stopped, or when its
// component's object leaves the active hierarchy.
//
//   Sequence Fade(Image* img) {
//     co_await WaitSeconds(0.2f);
//     for (float a = 1; a > 0; a -= Time::deltaTime()) { img->alpha = a; co_await NextFrame(); }
//   }
//
// A sequence may co_await another Sequence: the inner one runs at once and
// the outer one continues, in the same frame, when the inner one returns.
// Write sequences as member or free functions. Parameters taken by value
// live in the coroutine frame; references and pointers must outlive the
// sequence. Avoid coroutine lambdas with captures: the captures belong to
// the lambda object, which is gone once the call returns.
//
// Every wait lasts at least until the next frame, except WaitEndOfFrame
// (the end of the current frame) and a WaitUntil whose condition already
// holds (no wait at all).
#include <coroutine>
#include <functional>
#include <utility>

namespace vx {

namespace detail {
struct SequenceTask;  // the scheduler's record of one started sequence
enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };
void SetWait(SequenceTask* task, WaitKind kind, double seconds, std::function<bool()> until);
void ReportSequenceException(SequenceTask* task);
}  // namespace detail

class [[nodiscard]] Sequence {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle done) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::SequenceTask* task = nullptr;  // set when started or awaited
    std::coroutine_handle<> continuation;  // the sequence awaiting this one
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { detail::ReportSequenceException(task); }
  };

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool valid() const { return static_cast<bool>(handle_); }

  // co_await of a nested sequence.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  // The scheduler takes over the coroutine frame.
  Handle Release() { return std::exchange(handle_, {}); }

private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> until;
  bool await_ready() const { return kind == WaitKind::Until && (!until || until()); }
  void await_suspend(Sequence::Handle h) { SetWait(h.promise().task, kind, seconds, std::move(until)); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0.0, {}}; }
// Resumes in the first frame whose game time (Time::time) is at least
// `seconds` later than now; under time scale 0 it waits until time runs again.
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {detail::WaitKind::GameSeconds, seconds, {}}; }
// The same on the real clock (Time::realtimeSinceStartup), ignoring the time scale.
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {detail::WaitKind::RealSeconds, seconds, {}}; }
// Resumes after this frame has been rendered (the next frame's end when
// awaited from an end-of-frame wait).
inline detail::WaitAwaiter WaitEndOfFrame() { return {detail::WaitKind::EndOfFrame, 0.0, {}}; }
// Resumes in the first frame, from the next one on, whose sequences phase
// finds `condition` true; goes on at once if it is already true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {detail::WaitKind::Until, 0.0, std::move(condition)};
}

// Identifies one started sequence; 0 is "none" (e.g. it ended at once).
struct SequenceHandle {
  unsigned long long id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace vx
