#pragma once
// The group and section selector's panel ("selectorMenu"): a scroll view of
// group cards with their progress bars, each followed by its (hidden) group
// panel of section and exam rows with their figures and the exams' padlocks.
#include <functional>

#include "engine/core/game_object.h"

namespace vx {
class KeyValueStore;
}

namespace vexmark {

class GameControl;
class SelectorMenuGame;
struct NivelControl;
namespace ui {
class TextBinding;
}

// The exams open after half of the group's logos: 22 of group 0's 44, 20 of
// group 1's 40. Enough play to have met every section, not all of it.
inline constexpr int kMaxActivar[2] = {22, 20};

struct SelectorPanelParts {
  GameControl* gameControl = nullptr;
  vx::KeyValueStore* store = nullptr;
  // Sections and logo counts of this build's content (a fresh record).
  const NivelControl* content = nullptr;
  // Starts section s (>= 0) or exam s (-1, -2) of the open group.
  std::function<void(int s)> onStart;
  // Exams of group g open once this many of its logos have been won in
  // section games; -1 for kMaxActivar.
  int maxActivar[2] = {-1, -1};
};

vx::GameObject* BuildSelectorPanel(vx::GameObject* panel, const SelectorPanelParts& parts, ui::TextBinding& texts,
                                   SelectorMenuGame** out);

}  // namespace vexmark
