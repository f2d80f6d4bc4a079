#pragma once
// The short notice after a share on the desktop: where the picture was kept
// ("Picture saved in" and the path, the home folder written as ~), or that it
// could not be kept. It stays for kSeconds of real time once shown and is hidden at the
// start of the next share, so it never shows in a capture.
//
// Put the component on an object that stays shown; `card` is its child that
// is shown and hidden. The two labels are boxes of the language component.
//
// The notice is laid out over the whole window, beside a pillar-boxed column
// too, and takes the first place along the window's edges where it covers
// no button the player may want next (Share again, Menu): low in the middle
// on a phone's card when there is room, beside the column on a wide screen,
// at the top when the buttons fill the bottom.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "engine/render/rect.h"

namespace vx {
class GameObject;
class Text;
struct ShareResult;
}  // namespace vx

namespace vexmark {

class ShareNotice : public vx::Component {
public:
  static constexpr float kSeconds = 4.0f;

  vx::GameObject* card = nullptr;
  vx::GameObject* savedLabel = nullptr;   // "Picture saved in"
  vx::GameObject* failedLabel = nullptr;  // "The picture could not be saved."
  vx::Text* pathText = nullptr;
  float width = 680.0f;  // canvas units, where the window is wide enough
  std::filesystem::path home;  // written as ~ at the start of a path

  // Shown once the share is over, a frame later, when the panel has its
  // share button back. A result that kept no file and was handed on (the
  // browser's share sheet) shows nothing.
  void Show(const vx::ShareResult& result);
  void Hide();

  // `path` with `home` written as ~ when it starts there.
  static std::string ShortPath(const std::filesystem::path& path, const std::filesystem::path& home);

private:
  // The focus ring's buttons (the hidden title switch is none a player
  // looks for), in window pixels.
  static std::vector<vx::RectF> ButtonsToKeepClear();
  void PlaceClearOf(const std::vector<vx::RectF>& buttons);
  vx::Sequence ShowAndHide();
};

}  // namespace vexmark
