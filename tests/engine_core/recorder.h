#pragma once
// A component that writes each lifecycle step it receives into a shared log,
// as "name:Step", so a test can compare the order with what it expects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vxtest {

using Journal = std::vector<std::string>;

class Recorder : public vx::Component {
public:
  explicit Recorder(Journal& journal) : journal_(journal) {}
  std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable;

protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { journal_.push_back(gameObject()->name() + ":OnDestroy"); }

private:
  void Note(const char* step, const std::function<void()>& then) {
    journal_.push_back(gameObject()->name() + ":" + step);
    if (then) then();
  }
  Journal& journal_;
};

}  // namespace vxtest
