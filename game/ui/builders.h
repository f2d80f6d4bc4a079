#pragma once
// The one way to build a panel: small functions that make a laid-out object
// under `parent`, named `name`, and give it its look from the palette. Every
// builder takes (parent, name, placement..., look...) in that order. They
// hold no game state: a panel's builder wires its own components.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/vec.h"
#include "engine/media/color.h"
#include "engine/media/sprite.h"
#include "engine/render/rect.h"

namespace vx {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace vx

namespace vexmark::ui {

class FitWidth;

// An object with a rectangle (the parent's centre, 100 x 100).
vx::GameObject* Node(vx::GameObject* parent, const std::string& name);
vx::RectTransform* Rect(vx::GameObject* object);

// Anchored and pivoted at `anchor` of the parent, at `pos` from it, of `size`.
vx::GameObject* Place(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size);
// Filling the parent inside the margins (canvas units).
vx::GameObject* Stretch(vx::GameObject* parent, const std::string& name, float left = 0, float bottom = 0,
                        float right = 0, float top = 0);
// A full-width band at the top of the parent, `height` high.
vx::GameObject* TopBand(vx::GameObject* parent, const std::string& name, float height);

// A text on `object`.
vx::Text* Label(vx::GameObject* object, float size, bool bold, vx::Color color,
                vx::TextAnchor align = vx::TextAnchor::MiddleCenter);
// A panel's title at the top centre, clear of the back button.
vx::Text* Heading(vx::GameObject* parent, const std::string& name, float size = 44.0f);

enum class ButtonStyle {
  Primary,       // amber, rounded: the one main action of a screen
  Secondary,     // dark, rounded
  Card,          // light, rounded: list rows and choices on the backdrop
  PrimaryPill,   // amber, fully round ends: the cards of the game panel
  SecondaryPill,
};

struct ButtonParts {
  vx::GameObject* object = nullptr;
  vx::Button* button = nullptr;
  vx::Image* image = nullptr;
  vx::Text* label = nullptr;  // on a child "label" stretched over the button
};

// A button with its label; `onClick` may be empty (listeners added later).
ButtonParts Button(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size,
                   ButtonStyle style, std::function<void()> onClick);

// A dimming veil over the whole parent, named "velo"; it takes the taps
// meant for what lies below.
vx::Image* Veil(vx::GameObject* parent);

// A light card image on a new placed object.
vx::GameObject* Card(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size,
                     float radius = 28.0f, float shadow = 18.0f);

struct PanelParts {
  vx::GameObject* panel = nullptr;  // stretched, dimmed; hidden
  vx::GameObject* card = nullptr;   // centred, named "card"
  FitWidth* fit = nullptr;          // the card's fit to a narrow window
};
// A centred card over a dimmed backdrop that keeps taps from what lies below;
// the panel starts hidden. The card shrinks to fit a narrower window.
PanelParts Panel(vx::GameObject* parent, const std::string& name, vx::Vec2 cardSize);

// A picture that lets taps through, kept in proportion.
vx::Image* Icon(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size,
                vx::SpritePtr sprite);

struct ScrollParts {
  vx::GameObject* view = nullptr;     // masks and scrolls
  vx::ScrollRect* scroll = nullptr;
  vx::GameObject* content = nullptr;  // anchored at the top, full width
};
// A vertical scroll view filling the parent inside the margins. Its content
// is what the caller fills; a fade at the foot shows while there is more
// below (colour `fadeTo`, the ground the view stands on).
ScrollParts ScrollView(vx::GameObject* parent, const std::string& name, float left, float bottom, float right,
                       float top, const std::string& contentName = "content", vx::Color fadeTo = vx::Color::Clear());

// The backdrop every screen stands on: "fondo", stretched over `parent`,
// shaded from kBackdropTop to kBackdropBottom; on a root canvas it covers
// the whole window, beside a pillar-boxed layout too.
vx::Image* Backdrop(vx::GameObject* parent);

// The widest shape (width / height) a scene's root canvas takes: a wider
// window shows the portrait layout centred on the backdrop.
inline constexpr float kMaxCanvasAspect = 0.75f;

// A scene's root canvas "Canvas" on the 720 x 1280 reference, matching width
// and height by `match`, pillar-boxed past kMaxCanvasAspect, with its backdrop.
vx::GameObject* PortraitCanvas(float match);

// Where a panel's title band ends, from the top.
inline constexpr float kHeaderHeight = 150.0f;

}  // namespace vexmark::ui
