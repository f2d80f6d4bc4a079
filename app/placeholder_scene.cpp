/*
 * Builds a stand-alone screen from game objects: a canvas holding a title and a button, with the
 * button's label as its child. RegisterPlaceholderScene hands Build to the scene manager under
 * index 0, so main calls it before loading scene 0. The button starts no game; a tap only changes
 * its label and writes a log line.
 */
#include "app/placeholder_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vx {

namespace {

void Build(Scene&) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  canvas->AddComponent<RectTransform>();

  GameObject* title = GameObject::Create("title", canvas);
  title->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 240.0f}, {640.0f, 120.0f});
  auto* titleText = title->AddComponent<Text>();
  titleText->text = "Vexmark";
  titleText->fontSize = 84.0f;
  titleText->bold = true;
  titleText->alignment = TextAnchor::MiddleCenter;

  GameObject* button = GameObject::Create("buttonPlay", canvas);
  button->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -80.0f}, {360.0f, 110.0f});
  button->AddComponent<Image>()->Card(Color::Hex(0x3a7bd5), 24.0f, 12.0f);
  auto* play = button->AddComponent<Button>();

  GameObject* label = GameObject::Create("label", button);
  label->AddComponent<RectTransform>()->Stretch();
  auto* labelText = label->AddComponent<Text>();
  labelText->text = "Play";
  labelText->fontSize = 44.0f;
  labelText->alignment = TextAnchor::MiddleCenter;

  // The listener keeps a plain pointer to the label's text, so the label must exist for as long as
  // the button can be tapped. Further taps set the same text and log again.
  play->AddListener([labelText] {
    labelText->text = "Soon";
    Log::Info("Placeholder: play tapped");
  });
}

}  // namespace

void RegisterPlaceholderScene() { SceneManager::Register(0, "placeholder", Build); }

}  // namespace vx
