#pragma once
// A text box that shows one entry of the language component's table in the
// language in use, for boxes the component does not fill itself (it fills
// box a with entry a of a fixed list). Written when shown and kept in step
// with the language while shown.
#include <string>

#include "engine/core/component.h"

namespace vexmark {

class IdiomaScript;

class TextEntry : public vx::Component {
public:
  IdiomaScript* idioma = nullptr;
  int entry = -1;

  // Entry `entry` in the language in use; empty (logged once) when the table
  // has not got it.
  static std::string Lookup(const IdiomaScript* idioma, int entry);

protected:
  void OnEnable() override { Write(); }
  void Update() override { Write(); }

private:
  void Write();
  bool failed_ = false;  // the loaded table has no such entry: told once
};

}  // namespace vexmark
