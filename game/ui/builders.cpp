/*
 * Assembles UI objects in layers. Node creates an object with a rectangle; Place, Stretch and
 * TopBand position it; the other builders add images, texts, buttons and scrolling to what those
 * return. The composite builders hand back structs of pointers, so a caller can go on adjusting
 * the parts they made.
 */
#include "game/ui/builders.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ui/fit_width.h"
#include "game/ui/palette.h"
#include "game/ui/scroll_cue.h"

namespace vexmark::ui {

vx::GameObject* Node(vx::GameObject* parent, const std::string& name) {
  vx::GameObject* o = vx::GameObject::Create(name, parent);
  o->AddComponent<vx::RectTransform>();
  return o;
}

// Place, Stretch and TopBand use the result unchecked, which holds because Node has just added the
// rectangle.
vx::RectTransform* Rect(vx::GameObject* object) { return object->GetComponent<vx::RectTransform>(); }

vx::GameObject* Place(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size) {
  vx::GameObject* o = Node(parent, name);
  Rect(o)->Place(anchor, pos, size);
  return o;
}

vx::GameObject* Stretch(vx::GameObject* parent, const std::string& name, float left, float bottom, float right,
                        float top) {
  vx::GameObject* o = Node(parent, name);
  Rect(o)->Stretch(left, bottom, right, top);
  return o;
}

vx::GameObject* TopBand(vx::GameObject* parent, const std::string& name, float height) {
  vx::GameObject* o = Node(parent, name);
  vx::RectTransform* rt = Rect(o);
  // Both anchors lie on the parent's top edge and span its width, so a size delta of 0 across
  // means exactly as wide as the parent. With the pivot on the top edge too, a later change of
  // height moves only the lower edge.
  rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rt->SetPivot({0.5f, 1.0f});
  rt->SetSizeDelta({0.0f, height});
  rt->SetAnchoredPosition({0.0f, 0.0f});
  return o;
}

vx::Text* Label(vx::GameObject* object, float size, bool bold, vx::Color color, vx::TextAnchor align) {
  auto* t = object->AddComponent<vx::Text>();
  t->fontSize = size;
  t->bold = bold;
  t->color = color;
  t->alignment = align;
  return t;
}

// 44 units: the longest title keeps clear of the back button on a narrow window.
vx::Text* Heading(vx::GameObject* parent, const std::string& name, float size) {
  // The box starts 34 units below the top and is 96 high, so it ends at 130, inside the 150 of
  // kHeaderHeight.
  return Label(Place(parent, name, {0.5f, 1.0f}, {0.0f, -34.0f}, {440.0f, 96.0f}), size, true, vx::Color::White());
}

ButtonParts Button(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size,
                   ButtonStyle style, std::function<void()> onClick) {
  ButtonParts b;
  b.object = Place(parent, name, anchor, pos, size);
  b.image = b.object->AddComponent<vx::Image>();
  // The light text is the default; the styles with an amber or light ground replace it below.
  vx::Color text = kTextLight;
  bool pill = false;
  switch (style) {
    case ButtonStyle::Primary:
      b.image->Card(kAccent, 26.0f, 14.0f);
      text = kTextOnAccent;
      break;
    case ButtonStyle::Secondary:
      b.image->Card(kSecondary, 26.0f);
      break;
    case ButtonStyle::Card:
      b.image->Card(kCard, 22.0f, 10.0f);
      text = kTextDark;
      break;
    case ButtonStyle::PrimaryPill:
      // Half the height as corner radius turns each end into a half circle: a button 96 high gets
      // a radius of 48.
      b.image->Card(kAccent, size.y * 0.5f, 10.0f);
      text = kTextDark;
      pill = true;
      break;
    case ButtonStyle::SecondaryPill:
      b.image->Card(kSecondary, size.y * 0.5f);
      pill = true;
      break;
  }
  b.button = b.object->AddComponent<vx::Button>();
  // An empty function is not registered, so a button built without an action has no listener until
  // the caller adds one.
  if (onClick) b.button->AddListener(std::move(onClick));
  // The insets are left, bottom, right, top. On a 300 x 100 button a pill's label gets 276 x 76,
  // the other styles' label 252 x 88.
  vx::GameObject* label = pill ? Stretch(b.object, "label", 12, 12, 12, 12) : Stretch(b.object, "label", 24, 6, 24, 6);
  b.label = Label(label, 32, true, text);
  return b;
}

vx::Image* Veil(vx::GameObject* parent) {
  vx::GameObject* o = Stretch(parent, "velo");
  o->AddComponent<vx::CoverWindow>();
  auto* img = o->AddComponent<vx::Image>();
  img->color = kVeil;
  return img;
}

vx::GameObject* Card(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size,
                     float radius, float shadow) {
  vx::GameObject* o = Place(parent, name, anchor, pos, size);
  o->AddComponent<vx::Image>()->Card(kCard, radius, shadow);
  return o;
}

PanelParts Panel(vx::GameObject* parent, const std::string& name, vx::Vec2 cardSize) {
  PanelParts p;
  p.panel = Stretch(parent, name);
  p.panel->AddComponent<vx::CoverWindow>();
  p.panel->AddComponent<vx::Image>()->color = kVeil;
  p.card = Card(p.panel, "card", {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize, 40.0f, 26.0f);
  // A card laid out for the design width stays whole in a narrower window.
  p.fit = p.card->AddComponent<FitWidth>();
  // Must equal the card's real width: FitWidth scales by this number, and its default of 660 would
  // shrink a narrower card too early and a wider one too late. `minWidth` stays 0, so the card
  // scales without narrowing unless the caller sets it through `fit`.
  p.fit->designWidth = cardSize.x;
  // Only the panel is switched off; the card stays active in itself, so activating the panel is
  // enough to show both.
  p.panel->SetActive(false);
  return p;
}

vx::Image* Icon(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size,
                vx::SpritePtr sprite) {
  auto* img = Place(parent, name, anchor, pos, size)->AddComponent<vx::Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

ScrollParts ScrollView(vx::GameObject* parent, const std::string& name, float left, float bottom, float right,
                       float top, const std::string& contentName, vx::Color fadeTo) {
  ScrollParts s;
  s.view = Stretch(parent, name, left, bottom, right, top);
  s.view->AddComponent<vx::RectMask>();
  s.scroll = s.view->AddComponent<vx::ScrollRect>();
  // 100 is a starting height. Nothing in this function enlarges it, so whoever fills the content
  // also sets its height; the band then grows downward from the top of the view.
  s.content = TopBand(s.view, contentName, 100.0f);
  s.scroll->content = Rect(s.content);
  AddScrollCue(s.view, s.scroll, fadeTo);
  return s;
}

vx::GameObject* PortraitCanvas(float match) {
  vx::GameObject* root = vx::GameObject::Create("Canvas");
  root->AddComponent<vx::Canvas>();
  auto* scaler = root->AddComponent<vx::CanvasScaler>();
  scaler->referenceResolution = {720.0f, 1280.0f};
  scaler->matchWidthOrHeight = match;
  // The reference shape is 720 / 1280 = 0.5625. The cap of 0.75 lets the layout widen up to 960
  // units for a height of 1280 before the sides are left to the backdrop.
  scaler->maxAspect = kMaxCanvasAspect;
  Backdrop(root);
  return root;
}

vx::Image* Backdrop(vx::GameObject* parent) {
  vx::GameObject* o = Stretch(parent, "fondo");
  o->AddComponent<vx::CoverWindow>();
  auto* image = o->AddComponent<vx::Image>();
  image->color = kBackdropTop;
  image->gradientBottom = kBackdropBottom;
  return image;
}

}  // namespace vexmark::ui
