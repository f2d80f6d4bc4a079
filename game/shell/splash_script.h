#pragma once
// The splash: a picture that fades in, a warning that uninstalling loses the
// saved progress, and a loading bar, while the main scene loads in the
// background with its activation held back. After a short real-time wait it
// starts the ad manager (whose own set-up has run on its first frame by then)
// and lets the main scene take over.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace vx {
class AsyncOperation;
class Image;
class Slider;
class SystemLanguage;
class Text;
}  // namespace vx

namespace vexmark {

class SplashScript : public vx::Component {
public:
  // Without a language the texts are English.
  explicit SplashScript(const vx::SystemLanguage* language) : language_(language) {}

  vx::Image* img = nullptr;
  float fadeInTime = 1.0f;  // game seconds
  vx::Text* txtInfo = nullptr;
  vx::Slider* barraCarga = nullptr;

  static constexpr const char* kAvisoEspanol = "Si desinstalas el juego se perderá todo el proceso.";
  static constexpr const char* kAvisoIngles = "If you unistall this game. You will lose all saved data.";

  void FadeIn();
  vx::Sequence DisplayLoadingScreen();
  vx::Sequence EsperarCargarTienda();

  // The running background load of the main scene, for the screen's observers.
  const vx::AsyncOperation* carga() const { return async.get(); }

protected:
  void Start() override;
  void OnDisable() override;

private:
  vx::Sequence Fundido(float desde, float segundos);

  const vx::SystemLanguage* language_;
  std::shared_ptr<vx::AsyncOperation> async;
};

}  // namespace vexmark
