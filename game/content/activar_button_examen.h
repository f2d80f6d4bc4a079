#pragma once
// The lock of one group's two exam buttons: locked, with a padlock drawn
// over each, until `maxActivar` of the group's logos have been answered
// correctly in section games. Decided each time the group panel is shown.
#include <array>

#include "engine/core/component.h"

namespace vx {
class Button;
class Image;
class Text;
}  // namespace vx

namespace vexmark {

class ActivarButtonExamen : public vx::Component {
public:
  std::array<vx::Button*, 2> btExamem{};  // scene
  std::array<vx::Image*, 2> imgCerrado{}; // scene: the padlocks
  int grupo = 0;                          // scene
  int maxActivar = 0;                     // scene: logos won before the exams open
  // Optional: drawn only while the exams are locked; the progress shows
  // "won / needed" logos.
  vx::Text* lockedHint = nullptr;
  vx::Text* unlockProgress = nullptr;

  bool Bloqueado() const;

protected:
  void OnEnable() override;
};

}  // namespace vexmark
