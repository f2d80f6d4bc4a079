#pragma once
// A material: how an image is drawn, with named float parameters that game
// code animates. Several images may share one material, so changing a
// parameter changes all of them at once (the turn's dissolve relies on it).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/color.h"

namespace vx {

enum class MaterialKind {
  Default,  // the image as it is
  Dissolve, // noise-threshold dissolve driven by "_Progress"
};

class Material {
public:
  // The parameter of a dissolve material: 1 = fully drawn, 0 = fully
  // dissolved (nothing drawn); values in between draw that share of the
  // pixels, chosen by a fixed noise pattern, with a glowing rim at the edge.
  static constexpr std::string_view kProgress = "_Progress";

  explicit Material(std::string name = "Default", MaterialKind kind = MaterialKind::Default);
  // A dissolve material with "_Progress" 1 and its own noise pattern.
  static std::shared_ptr<Material> MakeDissolve(std::string name, unsigned noiseSeed = 1);

  const std::string& name() const { return name_; }
  MaterialKind kind() const { return kind_; }

  void SetFloat(std::string_view key, float value);
  // `fallback` when the parameter was never set.
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  bool HasFloat(std::string_view key) const;

  // Dissolve look. Width of the glowing rim as a share of the noise range
  // (0.06 = the 6 % of pixels closest to the threshold glow).
  float edgeWidth = 0.06f;
  Color edgeColor{1.0f, 0.72f, 0.2f, 1.0f};
  // Noise cells across the image's longer side; bigger = finer grain.
  float noiseScale = 10.0f;
  unsigned noiseSeed = 1;

private:
  std::string name_;
  MaterialKind kind_;
  std::map<std::string, float, std::less<>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace vx
