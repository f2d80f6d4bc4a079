#include "game/ads/gdpr_panel_scene.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/media/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_panel.h"
#include "game/ui/builders.h"
#include "game/ui/palette.h"

namespace vexmark {

namespace {

using vx::Color;
using vx::GameObject;

// Sizes the explanation's box to its wording, so that the scroll view
// scrolls over all of it in either language.
class FitToText : public vx::Component {
public:
  vx::Text* text = nullptr;

protected:
  void Update() override {
    if (text == nullptr) return;
    auto* box = text->gameObject()->GetComponent<vx::RectTransform>();
    const float width = box != nullptr && box->canvasRect().w > 1.0f ? box->canvasRect().w : 540.0f;
    // Room under the last line, so that it scrolls clear of the fade.
    const float height = std::ceil(text->PreferredHeight(width)) + 48.0f;
    auto* rt = gameObject()->GetComponent<vx::RectTransform>();
    if (rt != nullptr && std::fabs(rt->sizeDelta().y - height) > 0.5f) rt->SetSizeDelta({rt->sizeDelta().x, height});
  }
};

// The card's title, in the panel's own language, which is known only once
// the panel has started; set each time the panel opens.
class TitleInPanelLanguage : public vx::Component {
public:
  Gdpr_Panel* panel = nullptr;
  vx::Text* texto = nullptr;

protected:
  void OnEnable() override {
    if (panel != nullptr && texto != nullptr) texto->text = panel->isUK ? "Ad privacy" : "Privacidad";
  }
};

}  // namespace

Gdpr_Panel* BuildGdprPanel(GameObject* parent, const vx::SystemLanguage* language) {
  GameObject* layer = ui::Stretch(parent, "GdprPanel");
  GameObject* panel = ui::Stretch(layer, "panelGDPR");
  panel->AddComponent<vx::CoverWindow>();
  panel->AddComponent<vx::Image>()->color = ui::kVeil;

  // As tall as the canvas allows, so that a short canvas still shows the
  // buttons; the explanation scrolls.
  GameObject* card = ui::Node(panel, "card");
  auto* cardRt = ui::Rect(card);
  cardRt->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
  cardRt->SetSizeDelta({640.0f, -160.0f});
  cardRt->SetAnchoredPosition({0.0f, 0.0f});
  card->AddComponent<vx::Image>()->Card(ui::kCard, 40.0f, 26.0f);

  // The explanation, in a scroll view above the buttons; it fades out at the
  // foot of the view while there is more below.
  ui::ScrollParts scroll = ui::ScrollView(card, "scrollDatos", 40, 300, 40, 132, "content", ui::kCard);
  vx::Text* txtDatos = ui::Label(ui::Stretch(scroll.content, "txtDatos", 6, 0, 6, 0), 28.0f, false, ui::kTextDark,
                                 vx::TextAnchor::UpperLeft);
  scroll.content->AddComponent<FitToText>()->text = txtDatos;

  // The two choices: the one in force turns green.
  auto choice = [&](const char* name, const char* label, float y, vx::Image** ground) {
    ui::ButtonParts b = ui::Button(card, name, {0.5f, 0.0f}, {0.0f, y}, {560.0f, 104.0f}, ui::ButtonStyle::Card, {});
    b.image->Card(Color::White(), 52.0f, 10.0f);
    *ground = b.image;
    b.label->gameObject()->SetName(label);
    ui::Rect(b.label->gameObject())->Stretch(16, 8, 16, 8);
    return std::make_pair(b.button, b.label);
  };
  vx::Image* btPersonal = nullptr;
  vx::Image* btNo = nullptr;
  auto [personalButton, txtPersonal] = choice("btPersonal", "txtPersonal", 170.0f, &btPersonal);
  auto [noButton, txtNoPersonal] = choice("btNo", "txtNoPersonal", 50.0f, &btNo);

  ui::ButtonParts close = ui::Button(card, "buttonCerrar", {1.0f, 1.0f}, {-20.0f, -20.0f}, {96.0f, 96.0f},
                                     ui::ButtonStyle::Secondary, {});
  close.image->Card(ui::kSecondary, 48.0f);
  ui::Rect(close.label->gameObject())->Stretch();
  close.label->fontSize = 40.0f;
  close.label->text = "\u2715";

  auto* gdpr = layer->AddComponent<Gdpr_Panel>(language);
  auto* titler = ui::Place(card, "txtTitulo", {0.5f, 1.0f}, {0.0f, -20.0f}, {368.0f, 96.0f})->AddComponent<TitleInPanelLanguage>();
  titler->panel = gdpr;
  titler->texto = ui::Label(titler->gameObject(), 44.0f, true, ui::kTextDark);
  gdpr->panelGDPR = panel;
  gdpr->txtDatos = txtDatos;
  gdpr->txtPersonal = txtPersonal;
  gdpr->txtNoPersonal = txtNoPersonal;
  gdpr->btPersonal = btPersonal;
  gdpr->btNo = btNo;
  personalButton->AddListener([gdpr] { gdpr->Button_ElegirGDPR(0); });
  noButton->AddListener([gdpr] { gdpr->Button_ElegirGDPR(1); });
  close.button->AddListener([gdpr] { gdpr->ButtonGDPR(); });
  return gdpr;
}

}  // namespace vexmark
