#pragma once
// Which text box shows which entry of the text tables, by the entry's key
// (the key column of content/texts/Idioma.txt: "menu.play", "game.pause.title").
// Panel builders bind their boxes here; the language component turns the
// keys into its ordered box array when it loads the tables. A key may be
// bound to several boxes (the cards' share buttons repeat "menu.share").
#include <string>
#include <utility>
#include <vector>

namespace vx {
class Text;
}

namespace vexmark::ui {

class TextBinding {
public:
  // Returns `box`, so a builder can bind as it makes the box.
  vx::Text* Bind(std::string key, vx::Text* box) {
    boxes_.emplace_back(std::move(key), box);
    return box;
  }
  const std::vector<std::pair<std::string, vx::Text*>>& boxes() const { return boxes_; }

private:
  std::vector<std::pair<std::string, vx::Text*>> boxes_;
};

}  // namespace vexmark::ui
