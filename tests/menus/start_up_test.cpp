// The main scene the splash hands over to is built ahead, while the splash
// still runs, and woken at the hand-over: the menu it shows must be the one
// a main scene loaded at once shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"
#include "game/content/control_grupo_logos.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark {
namespace menus_test {
namespace {

// Every object of the loaded and the kept scenes: its path, whether it is
// shown, and its words.
std::vector<std::string> Hierarchy() {
  std::vector<std::string> out;
  auto walk = [&out](auto& self, const vx::GameObject& o) -> void {
    std::string line = o.path() + (o.activeInHierarchy() ? " shown" : " hidden");
    if (const auto* text = o.GetComponent<vx::Text>()) line += " \"" + text->text + "\"";
    out.push_back(line);
    for (std::size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
  };
  std::vector<vx::Scene*> scenes;
  for (int i = 0; i < vx::SceneManager::sceneCount(); ++i) scenes.push_back(vx::SceneManager::GetSceneAt(i));
  scenes.push_back(vx::SceneManager::persistentScene());
  for (vx::Scene* scene : scenes)
    for (std::size_t i = 0; i < scene->rootCount(); ++i) walk(walk, *scene->root(i));
  return out;
}

TEST_F(MenusTest, TheMenuBuiltDuringTheSplashIsTheOneBuiltAtOnce) {
  for (const char* language : {"Spanish", "English"}) {
    SCOPED_TRACE(language);
    m.throughSplash = false;
    m.Start(language);
    const std::vector<std::string> atOnce = Hierarchy();
    ASSERT_NE(ControlGrupoLogos::instance, nullptr);
    EXPECT_FALSE(ControlGrupoLogos::instance->ChangesRead()) << "the look-alikes' change list waits for a game";
    m.Stop();

    m.throughSplash = true;
    m.Start(language);
    EXPECT_EQ(Hierarchy(), atOnce);
    ASSERT_NE(ControlGrupoLogos::instance, nullptr);
    EXPECT_FALSE(ControlGrupoLogos::instance->ChangesRead()) << "the look-alikes' change list waits for a game";
    EXPECT_GT(ControlGrupoLogos::instance->Changes().size(), 0u) << "and is there when asked for";
    EXPECT_EQ(ControlGrupoLogos::instance->idGrupoLoad, 0);
    m.Stop();
  }
}

}  // namespace
}  // namespace menus_test
}  // namespace vexmark
