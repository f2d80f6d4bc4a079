/*
 * Keeps the display's size, safe area, sleep setting, screenshot request and focus in one
 * process-wide record. Backends push values in for the game to read, while a screenshot request
 * waits in the record until a backend takes it. Both kinds of focus change end in one function
 * that calls the listeners. Nothing here locks, so calls must not overlap on different threads.
 */
#include "engine/media/screen.h"

#include <algorithm>
#include <utility>

namespace vx {
namespace {

struct ScreenState {
  int width = 720;
  int height = 1280;
  Screen::Insets safeArea;
  int sleepTimeout = Screen::kSystemSetting;
  bool hasRequest = false;
  Screen::ScreenshotRequest request;
  int failedScreenshots = 0;
  bool windowFocus = true;
  bool covered = false;
  int nextToken = 1;
  std::vector<std::pair<int, Focus::Listener>> listeners;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
void Screen::SetSize(int width, int height) {
  // At least 1 each way, so a window reported as 0 x 0 gives Camera::aspect 1 / 1 and not a
  // division by zero.
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

Screen::Insets Screen::safeAreaInsets() { return State().safeArea; }
void Screen::SetSafeAreaInsets(Insets insets) {
  // The comparison is false for NaN as well, so that becomes 0 like a negative inset.
  auto positive = [](float v) { return v > 0 ? v : 0.0f; };
  State().safeArea = {positive(insets.left), positive(insets.top), positive(insets.right), positive(insets.bottom)};
}

int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

void Screen::CaptureScreenshot(std::string path, int superSize) {
  State().request = {std::move(path), std::max(1, superSize)};
  State().hasRequest = true;
}

bool Screen::TakeScreenshotRequest(ScreenshotRequest& out) {
  if (!State().hasRequest) return false;
  out = std::move(State().request);
  State().hasRequest = false;
  return true;
}

void Screen::ScreenshotFailed() { ++State().failedScreenshots; }
int Screen::failedScreenshots() { return State().failedScreenshots; }

Camera& Camera::main() {
  static Camera camera;
  return camera;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

int Focus::Subscribe(Listener listener) {
  // Tokens count up from 1 and are not reused, so unsubscribing twice, or with 0, removes nothing.
  int token = State().nextToken++;
  State().listeners.emplace_back(token, std::move(listener));
  return token;
}

void Focus::Unsubscribe(int token) {
  auto& l = State().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [token](const auto& e) { return e.first == token; }), l.end());
}

bool Focus::HasFocus() { return State().windowFocus && !State().covered; }

namespace {
void Tell() {
  const bool hasFocus = Focus::HasFocus();
  // A listener may unsubscribe itself; call a copy.
  auto listeners = State().listeners;
  // A listener unsubscribed by an earlier one is still called in this round; one added meanwhile
  // waits for the next.
  for (auto& [token, listener] : listeners) listener(hasFocus);
}
}  // namespace

void Focus::Notify(bool windowHasFocus) {
  State().windowFocus = windowHasFocus;
  Tell();
}

void Focus::SetCovered(bool covered) {
  // Only a change is told, unlike in Notify. The state is stored before Tell, which reads it
  // through HasFocus.
  if (State().covered == covered) return;
  State().covered = covered;
  Tell();
}

}  // namespace vx
