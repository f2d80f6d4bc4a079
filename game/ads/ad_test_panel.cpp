/*
 * Lays out the ad test screen in code and connects it to the parts that do the work.
 * BuildAdTestPanel places a title, a card of rows and four buttons, then hands the row texts to
 * the Canvas_ScreenExample it adds to the root, which updates them from then on. Three buttons
 * call that component; the video button goes straight to the ad manager through
 * ManagerAdControler::instance, which may be null.
 */
#include "game/ads/ad_test_panel.h"

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_test_screen.h"
#include "game/ads/manager_ad_controler.h"
#include "game/ui/builders.h"
#include "game/ui/palette.h"

namespace vexmark {

namespace {

vx::Text* Fixed(vx::GameObject* o, const std::string& text, float size, bool bold, vx::Color color,
                vx::TextAnchor align = vx::TextAnchor::MiddleCenter) {
  vx::Text* t = ui::Label(o, size, bold, color, align);
  t->text = text;
  return t;
}

// The calls below place buttons 280 apart across and 120 apart in height, so a size of 264 by 100
// leaves gaps of 16 and 20. A larger size needs new positions there.
void ScreenButton(vx::GameObject* root, const std::string& name, vx::Vec2 pos, const std::string& text, bool primary,
                  std::function<void()> onClick) {
  ui::ButtonParts b = ui::Button(root, name, {0.5f, 0.0f}, pos, {264.0f, 100.0f},
                                 primary ? ui::ButtonStyle::PrimaryPill : ui::ButtonStyle::SecondaryPill,
                                 std::move(onClick));
  b.label->fontSize = 28.0f;
  b.label->text = text;
}

}  // namespace

Canvas_ScreenExample* BuildAdTestPanel(vx::GameObject* root, vx::WebClient& web, const ProbeSettings& probe) {
  Fixed(ui::Place(root, "txtTitulo", {0.5f, 1.0f}, {0.0f, -50.0f}, {640.0f, 80.0f}), "Ad test", 48.0f, true,
        ui::kTextLight);
  vx::GameObject* card = ui::Card(root, "card", {0.5f, 1.0f}, {0.0f, -150.0f}, {600.0f, 540.0f}, 36.0f, 24.0f);
  // The heights only just fit: 24 above the rows, 390 for them, 100 for the unit text and 24 below
  // it make 538 of the card's 540.
  vx::GameObject* rows = ui::Place(card, "filas", {0.5f, 1.0f}, {0.0f, -24.0f}, {548.0f, 390.0f});
  // Its text pointers stay null until the assignments after the loop; the component checks each
  // one before use.
  auto* screen = root->AddComponent<Canvas_ScreenExample>(web, probe);

  // One row per watched value: its name on the left, the value on the right.
  const char* names[] = {"Retry (isFallo)", "Video finished", "Internet", "Consent", "Show", "Frames"};
  // Entry i of these arrays and of values belongs to the same row, so adding or moving a row means
  // changing them all and the assignments below.
  const char* objects[] = {"txtInterVIdeo", "txtEvent", "txtInternet", "txtGDPR", "txtShow", "txtCont"};
  const char* initial[] = {"", "-", "-", "", "EMPTY", "0"};
  vx::Text* values[6] = {};
  for (int i = 0; i < 6; ++i) {
    // Rows are 60 high at a pitch of 64: the last one, i = 5, starts at 320 and ends at 380,
    // inside the 390 of its box.
    vx::GameObject* row = ui::Place(rows, objects[i], {0.5f, 1.0f}, {0.0f, -64.0f * float(i)}, {548.0f, 60.0f});
    Fixed(ui::Stretch(row, "nombre", 0, 0, 298, 0), names[i], 28.0f, false, ui::kTextSoft, vx::TextAnchor::MiddleLeft);
    values[i] = Fixed(ui::Stretch(row, "valor", 218, 0, 0, 0), initial[i], 28.0f, true, ui::kTextDark,
                      vx::TextAnchor::MiddleRight);
  }
  screen->txtInterVIdeo = values[0];
  screen->txtEvent = values[1];
  screen->txtInternet = values[2];
  screen->txtGDPR = values[3];
  screen->txtShow = values[4];
  screen->txtCont = values[5];

  // Read once while building, so a manager that starts later does not change this text.
  std::string units = "No ad manager";
  if (const ManagerAdControler* m = ManagerAdControler::instance)
    units = "Plain: " + m->adUnitIdPlain() + "\nVideo: " + m->adUnitIdVideo();
  Fixed(ui::Place(card, "txtUnidades", {0.5f, 0.0f}, {0.0f, 24.0f}, {548.0f, 100.0f}), units, 24.0f, false,
        ui::kTextSoft, vx::TextAnchor::MiddleLeft);

  // Two rows of two, low on the screen, so that a short canvas keeps them
  // clear of the card.
  ScreenButton(root, "buttonCheck", {-140.0f, 160.0f}, "Check internet", true, [screen] { screen->LlAMARCHECK(); });
  ScreenButton(root, "buttonVideo", {140.0f, 160.0f}, "Show video", false, [] {
    // The manager is looked up at each press, as it can appear or go after the build. The
    // connection is tested first because PedirAnuncio_new turns both ad slots to fallo when
    // offline.
    if (ManagerAdControler* m = ManagerAdControler::instance; m != nullptr && m->CheckInernet()) m->PedirAnuncio_new(true);
  });
  ScreenButton(root, "buttonReset", {-140.0f, 40.0f}, "Reset show", false,
               [screen] { screen->ButtonREINICIAR_TEXT_SHOW(); });
  // The argument has no effect: ButtonNExtSCENE loads a fixed scene.
  ScreenButton(root, "buttonVolver", {140.0f, 40.0f}, "Back", false, [screen] { screen->ButtonNExtSCENE(1); });
  return screen;
}

}  // namespace vexmark
