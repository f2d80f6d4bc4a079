/*
 * Keeps a material's float parameters in a map with a transparent comparator, so look-ups by
 * string_view build no string; only the first set of a key does.
 */
#include "engine/media/material.h"

namespace vx {

Material::Material(std::string name, MaterialKind kind) : name_(std::move(name)), kind_(kind) {
  // Starts fully drawn: were the key left unset, GetFloat's default fallback of 0 would read as
  // fully dissolved.
  if (kind_ == MaterialKind::Dissolve) SetFloat(kProgress, 1.0f);
}

std::shared_ptr<Material> Material::MakeDissolve(std::string name, unsigned seed) {
  auto material = std::make_shared<Material>(std::move(name), MaterialKind::Dissolve);
  material->noiseSeed = seed;
  return material;
}

void Material::SetFloat(std::string_view key, float value) {
  auto it = floats_.find(key);
  if (it == floats_.end()) {
    floats_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

float Material::GetFloat(std::string_view key, float fallback) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view key) const { return floats_.find(key) != floats_.end(); }

}  // namespace vx
