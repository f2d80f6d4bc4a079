#pragma once
// The one palette of the game: a deep navy-to-indigo backdrop, light cards,
// one warm amber accent for the primary action. Every screen takes its
// colours from here.
#include "engine/media/color.h"

namespace vexmark::ui {

inline constexpr vx::Color kBackdropTop = vx::Color::Hex(0x141a3d);     // top of the backdrop gradient
inline constexpr vx::Color kBackdropBottom = vx::Color::Hex(0x2c1f5e);  // its bottom
inline constexpr vx::Color kCard = vx::Color::Hex(0xf6f3ec);            // light cards
inline constexpr vx::Color kCardPressed = vx::Color::Hex(0xe3e5f0);     // a quieter button on a card
inline constexpr vx::Color kCardRow = vx::Color::Hex(0xe9ebf5);         // list rows on the backdrop
inline constexpr vx::Color kAccent = vx::Color::Hex(0xf5a524);          // the primary action
inline constexpr vx::Color kTextOnAccent = vx::Color::Hex(0x2a1a00);
inline constexpr vx::Color kTextDark = vx::Color::Hex(0x1b1d3a);        // text on cards
inline constexpr vx::Color kTextLight = vx::Color::Hex(0xf4f5fb);       // text on the backdrop
inline constexpr vx::Color kTextSoft = vx::Color::Hex(0x4a4e6e);        // secondary text on cards
inline constexpr vx::Color kHeadingOnCard = vx::Color::Hex(0x3a2f8c);   // headings inside a light card
// Secondary buttons; opaque, so the falling logos pass behind the buttons,
// not through their labels.
inline constexpr vx::Color kSecondary = vx::Color::Hex(0x2f3575);
inline constexpr vx::Color kControl = vx::Color::Hex(0x262c63);         // in-game controls, options' toggles
inline constexpr vx::Color kVeil = vx::Color::Hex(0x05081a, 0.70f);     // dims what lies under a panel
inline constexpr vx::Color kShareFlash = vx::Color{1.0f, 1.0f, 1.0f, 0.85f};

}  // namespace vexmark::ui
