#pragma once
// Shares a screenshot of the game through the share facility: a screenshot
// at twice the screen resolution into the data folder, then a send request
// with the image, a subject and a text pointing to the store page, shown in
// a chooser. Once the game has the focus again, the "shared" marker is
// updated and the "Share" event is reported, whether the player sent the
// share or cancelled it (nobody can tell).
//
// Put the component on an object that stays shown while the share runs (the
// panel, not the share button, which is hidden meanwhile).
#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace vx {
class KeyValueStore;
class ShareService;
}  // namespace vx

namespace vexmark {

class ShareNotice;

class NativeShareScript : public vx::Component {
public:
  vx::GameObject* CanvasShareObj = nullptr;  // scene: overlay shown for one frame first
  vx::GameObject* bttonShare = nullptr;      // scene: the share button

  // Scene: where the marker is kept, the share facility, the private data
  // folder, and the deployment settings "store_page_url" (the body of every
  // share's text, never changed by a share) and "share_chooser_title".
  vx::KeyValueStore* store = nullptr;
  vx::ShareService* share = nullptr;
  std::filesystem::path dataFolder;
  std::string urlTienda;
  std::string tituloSelector;
  // Scene, optional: says where the picture was kept.
  ShareNotice* notice = nullptr;

  // Bound to the share button.
  void ShareBtnPress();

  // The screenshot's full path: the data folder joined with "screenshot.png".
  std::filesystem::path RutaCaptura() const;
  static constexpr const char* kTextoExtra = " \xC2\xA1The Best Game!";  // " ¡The Best Game!"

  bool isProcessingForTests() const { return isProcessing; }
  bool isFocusForTests() const { return isFocus; }
  const std::string& subjectForTests() const { return subject; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  vx::Sequence ShareScreenshot();
  void ActualizarMarca();

  bool isProcessing = false;
  bool isFocus = false;
  std::string subject = "Vexmark";
  std::string textoShare_;  // urlTienda and the fixed line, built at each press
  int focusToken_ = 0;
};

}  // namespace vexmark
