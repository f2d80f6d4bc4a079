#pragma once
// The short notice after a share on the desktop: where the picture was kept
// ("Picture saved in" and the path, the home folder written as ~), or that it
// could not be kept. It stays for kSeconds of real time and is hidden at the
// start of the next share, so it never shows in a capture.
//
// Put the component on an object that stays shown; `card` is its child that
// is shown and hidden. The two labels are boxes of the language component.
#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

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
  std::filesystem::path home;  // written as ~ at the start of a path

  // A result that kept no file and was handed on (the browser's share sheet)
  // shows nothing.
  void Show(const vx::ShareResult& result);
  void Hide();

  // `path` with `home` written as ~ when it starts there.
  static std::string ShortPath(const std::filesystem::path& path, const std::filesystem::path& home);

private:
  vx::Sequence HideLater();
};

}  // namespace vexmark
