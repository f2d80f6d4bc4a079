// What the page's end-to-end test asks the game: where an object is, whether
// it is shown, what it says and which picture it shows. web/test-hook.js switches it on only when the
// page's address asks for the test hook; until then every answer is empty.
// The test still taps with a real touch at the place it is told.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/backend/web/web_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/script_runner.h"
#include "engine/ui/image.h"

namespace vx {
namespace {

// One page, one test driver: the switch and the last answer are the page's.
bool enabled = false;
std::string answer;

const char* Describe(GameObject* object, const std::string& problem) {
  nlohmann::json j;
  j["found"] = object != nullptr;
  if (object == nullptr) {
    j["problem"] = problem;
  } else {
    Engine* engine = Engine::Current();
    j["active"] = object->activeInHierarchy();
    if (engine != nullptr && engine->uiHooks().tapTarget && object->activeInHierarchy()) {
      auto target = engine->uiHooks().tapTarget(*object);
      WebBackend* backend = WebBackend::Current();
      const float scale = backend != nullptr ? backend->PixelScale() : 1.0f;
      j["tappable"] = target.ok;
      j["problem"] = target.problem;
      j["x"] = target.point.x / scale;  // CSS pixels of the page
      j["y"] = target.point.y / scale;
    }
    if (engine != nullptr && engine->uiHooks().readText) {
      if (auto text = engine->uiHooks().readText(*object)) j["text"] = *text;
    }
    // The picture an image shows ("" for none): the menu's falling logos
    // start once the first group's logos are there.
    if (auto* image = object->GetComponent<Image>()) j["sprite"] = image->sprite ? image->sprite->name() : "";
  }
  answer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return answer.c_str();
}

}  // namespace
}  // namespace vx

extern "C" {

EMSCRIPTEN_KEEPALIVE void vexmark_web_enable_test_hook() { vx::enabled = true; }

// An object by name path or unique name, as UI scripts address them.
EMSCRIPTEN_KEEPALIVE const char* vexmark_web_object(const char* path) {
  if (!vx::enabled || vx::Engine::Current() == nullptr) return "";
  std::string problem;
  vx::GameObject* object = vx::ResolveObjectPath(path, problem);
  return vx::Describe(object, problem);
}

// The first object shown with that tag, in tree order.
EMSCRIPTEN_KEEPALIVE const char* vexmark_web_tagged(const char* tag) {
  if (!vx::enabled || vx::Engine::Current() == nullptr) return "";
  return vx::Describe(vx::GameObject::FindWithTag(tag), std::string("nothing shown is tagged ") + tag);
}

}
