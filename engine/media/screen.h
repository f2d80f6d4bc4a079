#pragma once
// The screen the game is shown on, the main camera, focus notifications and
// screenshot requests. These describe the one display of the process, so
// they are process-wide; the active backend keeps them up to date.
#include <functional>
#include <string>
#include <vector>

namespace vx {

class Screen {
public:
  // Window size in pixels (720 x 1280 until a backend says otherwise).
  static int width();
  static int height();
  static void SetSize(int width, int height);  // backends only

  // The parts of the screen a notch, rounded corners or a home bar cover, in
  // pixels from each edge (all 0 where nothing is covered).
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
  };
  static Insets safeAreaInsets();
  static void SetSafeAreaInsets(Insets insets);  // backends only

  // Screen sleep time-out: kNeverSleep keeps the display awake, kSystemSetting
  // leaves it to the system, a positive value is seconds. The windowed
  // backend turns kNeverSleep into "screen saver off".
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static int sleepTimeout();
  static void SetSleepTimeout(int value);

  // Asks for a PNG of the next rendered frame, drawn again at `superSize`
  // times the window size, written to `path` (a full path). The backend
  // fulfils it after that frame; the last request of a frame wins.
  static void CaptureScreenshot(std::string path, int superSize = 1);
  struct ScreenshotRequest {
    std::string path;
    int superSize = 1;
  };
  // Backends: takes the pending request, if any.
  static bool TakeScreenshotRequest(ScreenshotRequest& out);
  // Backends: a taken request could not be written (the reason is logged).
  static void ScreenshotFailed();
  // Requests that could not be written since the process started, so that a
  // caller can tell whether the picture it asked for exists.
  static int failedScreenshots();
};

// The main camera: what the game reads to adapt to the screen's shape.
// Orthographic size is half the visible height in world units.
class Camera {
public:
  static Camera& main();
  float aspect() const;  // width / height of the screen
  float orthographicSize = 5.0f;
  float x = 0.0f, y = 0.0f, z = -10.0f;
};

// Whether the app has the input focus: its window has it and no full-screen
// view of the platform (an ad) covers the app, which takes the focus from the
// game as a phone reports it. Listeners are told the app's focus on the main
// thread, in the order they subscribed: at every report of the window's focus
// and whenever a cover comes or goes.
class Focus {
public:
  using Listener = std::function<void(bool hasFocus)>;
  static int Subscribe(Listener listener);  // returns a token
  static void Unsubscribe(int token);
  static bool HasFocus();
  static void Notify(bool windowHasFocus);  // backends only
  static void SetCovered(bool covered);     // Engine::SetCovered only
};

}  // namespace vx
