#pragma once
// The options card's "Reduced motion" row: a button that turns calmer
// motion on and off (see game/effects/reduced_motion.h), stored at once
// under "reducedMotion". The first start that finds the key absent stores
// what the system asks for (--reduced-motion on the desktop, the browser's
// prefers-reduced-motion), so it is off unless the system asks.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace vx {
class KeyValueStore;
class Text;
}  // namespace vx

namespace vexmark {

class IdiomaScript;

// Keys of the text table's entries the row shows.
inline constexpr const char* kTextReducedMotion = "options.reduced_motion";
inline constexpr const char* kTextOn = "options.on";
inline constexpr const char* kTextOff = "options.off";

class ReducedMotionOption : public vx::Component {
public:
  vx::KeyValueStore* store = nullptr;  // scene
  bool systemAsks = false;             // scene: the system asks for reduced motion
  IdiomaScript* idioma = nullptr;      // scene: texts of the button
  vx::Text* state = nullptr;           // scene: the button's "On" / "Off"

  // Reads the stored choice, or stores the system's on the first start that
  // finds none. Run once the fields are set.
  void Load();
  void Toggle();

protected:
  // Writes the button's word now and at every language change.
  void Start() override;

private:
  void WriteState();
  vx::Event::Subscription subscription_;
};

// Adds the row under the options card's other rows, growing the card to
// hold it, with its component on `host` (an object shown for the whole run,
// so that the preference is read at start-up, not when the card opens).
ReducedMotionOption* AddReducedMotionRow(vx::GameObject* host, vx::GameObject* optionsCard, IdiomaScript* idioma,
                                         vx::KeyValueStore* store, bool systemAsks);

}  // namespace vexmark
