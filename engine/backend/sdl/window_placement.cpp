/*
 * Treats four integers in the store as one record: loading yields a placement only when every key
 * is present and every value is in range, so a partly written or damaged record counts as none.
 */
#include "engine/backend/sdl/window_placement.h"

#include <cstdint>

#include "engine/platform/key_value_store.h"

namespace vx {
namespace {

constexpr const char* kX = "window_x";
constexpr const char* kY = "window_y";
constexpr const char* kWidth = "window_width";
constexpr const char* kHeight = "window_height";

bool Between(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const KeyValueStore& store) {
  for (const char* key : {kX, kY, kWidth, kHeight})
    if (!store.HasKey(key)) return std::nullopt;
  const std::int64_t x = store.GetInt(kX), y = store.GetInt(kY), w = store.GetInt(kWidth), h = store.GetInt(kHeight);
  // Tested while still 64-bit, so the casts to int below cannot change a value. Negative positions
  // are valid: x = -1920, on a display left of the main one, passes.
  if (!Between(w, 64, 16384) || !Between(h, 64, 16384) || !Between(x, -65536, 65536) || !Between(y, -65536, 65536)) {
    return std::nullopt;
  }
  return WindowPlacement{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

void SaveWindowPlacement(KeyValueStore& store, const WindowPlacement& placement) {
  if (placement.width <= 0 || placement.height <= 0) return;
  store.SetInt(kX, placement.x);
  store.SetInt(kY, placement.y);
  store.SetInt(kWidth, placement.width);
  store.SetInt(kHeight, placement.height);
}

}  // namespace vx
