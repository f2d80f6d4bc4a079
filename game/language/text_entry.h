#pragma once
// A text box that shows one entry of the language component's table, found
// by its key, in the language in use: for boxes the component does not fill
// itself. Written when shown and again at every language change (the
// component's "changed" event).
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace vexmark {

class IdiomaScript;

class TextEntry : public vx::Component {
public:
  IdiomaScript* idioma = nullptr;  // scene
  std::string key;                 // scene

protected:
  void OnEnable() override;

private:
  void Write();
  vx::Event::Subscription subscription_;
  bool subscribed_ = false;
};

}  // namespace vexmark
