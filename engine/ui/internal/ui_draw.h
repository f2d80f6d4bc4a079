#pragma once
// Draws every root canvas of the loaded scenes onto a renderer whose output
// is width x height pixels (the window, or a larger surface for a
// super-sized screenshot: the canvas scaler makes it the same picture).
namespace vx {

class Button;
class Renderer;

// `pressed`: the button held down, drawn with its pressed tint.
void DrawUi(Renderer& renderer, int width, int height, const Button* pressed = nullptr);

}  // namespace vx
