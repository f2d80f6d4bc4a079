#pragma once
// Scenes by build index. Each build index has a registered builder that
// creates the scene's objects; loading a scene runs it. Loading replaces the
// loaded scenes, except the scene of objects kept with DontDestroyOnLoad.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class GameObject;

class Scene {
public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  std::size_t rootCount() const { return roots_.size(); }
  GameObject* root(std::size_t index) const;
  GameObject* FindRoot(std::string_view name) const;

  // Engine internals.
  Scene(std::string name, int buildIndex);
  ~Scene();
  std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }

private:
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Creates the objects of one scene. Objects created with no parent while it
// runs become roots of the new scene; their Awake and OnEnable run after it
// returns, and their Start in the frame the scene appears.
using SceneBuilder = std::function<void(Scene& scene)>;

// A scene loading in the background. Its objects are built, asleep and
// unseen, in the frame the load becomes ready (0.9), while the old scenes
// still run; once activation is allowed, the old scenes are unloaded and the
// built one wakes at the start of a frame.
class AsyncOperation {
public:
  // 0 .. 0.9 while loading or held back, 1 once the scene is in place.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // false holds the scene back at progress 0.9 until set to true.
  bool allowSceneActivation = true;
  // With activation allowed, the scene comes at the start of the first frame
  // whose real time (Time::realtimeSinceStartup) has reached this, and the
  // backend is asked for a frame right then; below 0, at the next frame.
  double activateAtRealTime = -1.0;

  // Engine internals.
  int buildIndex = -1;
  float progress_ = 0.0f;
  bool done_ = false;
  double steppedAt = 0.0;  // real time of the load's last climb
};

class SceneManager {
public:
  static void Register(int buildIndex, std::string name, SceneBuilder builder);

  // Replaces the loaded scenes with the one at `buildIndex` at the start of
  // the next frame. An unregistered index is logged and ignored.
  static void LoadScene(int buildIndex);
  // The same in the background: progress climbs to 0.9 over three frames at
  // 60 Hz (over 50 ms of slower frames), then waits for allowSceneActivation.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  // Moves a root object (or the root above `object`) into the scene that is
  // never unloaded.
  static void DontDestroyOnLoad(GameObject* object);

  static Scene* GetActiveScene();
  static int sceneCount();            // loaded scenes, without the kept one
  static Scene* GetSceneAt(int index);
  static Scene* persistentScene();    // the scene of DontDestroyOnLoad objects
};

}  // namespace vx
