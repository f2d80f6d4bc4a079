/*
 * Runs the rating prompt: tapping a star stores the score and reveals the send button, which
 * reports the score, opens the store page for 4 or 5 and records that a rating was given.
 */
#include "game/shell/rating.h"

#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/opener.h"
#include "engine/ui/image.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "game/sound/music_manager.h"

namespace vexmark {

void ScriptRate::OnEnable() {
  // valorRate is not reset here; hiding send makes the player tap a star again first.
  if (btEnviar != nullptr) btEnviar->SetActive(false);
  for (vx::Image* star : imgBts)
    if (star != nullptr) star->sprite = img_Stars[0];
}

void ScriptRate::Button_Rate_Strellas(int i) {
  if (i < 1 || i > 5) {
    vx::Log::Error("rating: no star " + std::to_string(i));
    return;
  }
  // With i = 3, images 0 to 2 fill and 3 and 4 empty.
  for (int k = 0; k < 5; ++k)
    if (imgBts[k] != nullptr) imgBts[k]->sprite = img_Stars[k < i ? 1 : 0];
  valorRate = i;
  if (btEnviar != nullptr) btEnviar->SetActive(true);
}

void ScriptRate::ButtonEnviar() {
  if (MusicManager::instance != nullptr) MusicManager::instance->SonidoClick();
  ManagerZentaAnalytics::RateGame(valorRate);
  if (valorRate >= 4) {
    if (opener == nullptr || !opener->OpenUrl(urlTienda))
      vx::Log::Error("rating: the store page \"" + urlTienda + "\" could not be opened");
  }
  // Set even if the page did not open; CanvasMenu::CallMainMenu then stops offering the prompt.
  StaticValues::isRated = true;
  if (store != nullptr) {
    keys::WriteFlag(*store, keys::kRated, true);
  } else {
    vx::Log::Error("rating: no key-value store; the rating is kept for this launch only");
  }
}

// Leaves isRated alone, so the prompt can return.
void ScriptRate::ButtonMasTardeNoStrella() { ManagerZentaAnalytics::RateGame(-1); }

}  // namespace vexmark
