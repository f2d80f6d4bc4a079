#include "game/diagnostics/share/native_share_script.h"

#include <optional>

#include "engine/media/screen.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/share.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/diagnostics/share/share_notice.h"
#include "game/progress/stored_keys.h"

namespace vexmark {

// Focus reports reach the component while it is enabled; the engine's
// current state stands for the report it would have received at start.
void NativeShareScript::OnEnable() {
  isFocus = vx::Focus::HasFocus();
  focusToken_ = vx::Focus::Subscribe([this](bool hasFocus) { isFocus = hasFocus; });
}

void NativeShareScript::OnDisable() {
  vx::Focus::Unsubscribe(focusToken_);
  focusToken_ = 0;
  // Hiding the object stopped the share midway: without this the button
  // would stay hidden and every later press would be refused as "running".
  if (isProcessing) {
    vx::Log::Warning("NativeShareScript on " + gameObject()->path() + ": hidden during a share; the share was abandoned");
    isProcessing = false;
    if (CanvasShareObj != nullptr) CanvasShareObj->SetActive(false);
    if (bttonShare != nullptr) bttonShare->SetActive(true);
  }
}

std::filesystem::path NativeShareScript::RutaCaptura() const { return dataFolder / "screenshot.png"; }

void NativeShareScript::ShareBtnPress() {
  if (bttonShare != nullptr) bttonShare->SetActive(false);
  if (isProcessing) return;
  isProcessing = true;
  // The last share's notice must not be in this one's picture.
  if (notice != nullptr) notice->Hide();
  textoShare_ = urlTienda + kTextoExtra;
  if (!StartCoroutine(ShareScreenshot(), "ShareScreenshot")) {
    vx::Log::Error("NativeShareScript on " + gameObject()->path() + ": cannot share while its object is hidden");
    isProcessing = false;
    if (bttonShare != nullptr) bttonShare->SetActive(true);
  }
}

vx::Sequence NativeShareScript::ShareScreenshot() {
  if (CanvasShareObj != nullptr) CanvasShareObj->SetActive(true);
  co_await vx::WaitEndOfFrame();
  if (CanvasShareObj != nullptr) CanvasShareObj->SetActive(false);
  co_await vx::WaitEndOfFrame();

  const std::filesystem::path ruta = RutaCaptura();
  std::optional<vx::ShareResult> result;
  vx::Screen::CaptureScreenshot(ruta.string(), 2);
  // The capture is written after the next frame is drawn; the desktop share
  // copies the file when asked, so it is asked once the file is there.
  co_await vx::WaitEndOfFrame();

  if (share == nullptr) {
    vx::Log::Error("NativeShareScript: no share facility; nothing was sent");
  } else {
    vx::ShareRequest request;
    request.image_path = ruta;
    request.subject = subject;
    request.text = textoShare_;
    request.content_type = "image/jpeg";
    request.chooser_title = tituloSelector;
    vx::Log::Info("NativeShareScript: ACTION_SEND file://" + ruta.string());
    result = share->Share(request);
  }
  // Gives the share sheet time to take the focus before waiting for it back.
  co_await vx::WaitRealSeconds(1.0f);

  do {
    co_await vx::NextFrame();
  } while (!isFocus);

  isProcessing = false;
  ActualizarMarca();
  if (bttonShare != nullptr) bttonShare->SetActive(true);
  // Told once the player is back, beside the button the share gave back.
  if (notice != nullptr && result) notice->Show(*result);
  ManagerZentaAnalytics::Share();
}

// 0 after the first share, 1 from the second on.
void NativeShareScript::ActualizarMarca() {
  if (store == nullptr) {
    vx::Log::Error("NativeShareScript: no key-value store; the share marker is not kept");
    return;
  }
  if (!keys::HasKey(*store, keys::kShared)) {
    keys::WriteInt(*store, keys::kShared, 0);
  } else if (keys::ReadInt(*store, keys::kShared) != 1) {
    keys::WriteInt(*store, keys::kShared, 1);
  }
}

}  // namespace vexmark
