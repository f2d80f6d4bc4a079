/*
 * Builds the attempt keys and passes integers and flags to and from the key-value store. The store
 * hands back 64-bit integers, so reads are narrowed here to what the game uses.
 */
#include "game/progress/stored_keys.h"

#include <algorithm>
#include <limits>

#include "engine/platform/log.h"

namespace vexmark::keys {

std::string IntentosExamenKey(int examen, int grupo) {
  if (examen != -1 && examen != -2) {
    vx::Log::Error("IntentosExamenKey: no exam " + std::to_string(examen) + ", using exam -1");
  }
  std::string key(examen == -2 ? kIntentosExamen1Prefix : kIntentosExamen0Prefix);
  key += std::to_string(grupo);
  return key;
}

std::int32_t ReadInt(const vx::KeyValueStore& store, std::string_view key) {
  const std::int64_t value = store.GetInt(std::string(key));
  // Clamped before the cast, which would otherwise wrap: a stored 4294967297 reads as 2147483647,
  // not as 1.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void WriteInt(vx::KeyValueStore& store, std::string_view key, std::int32_t value) {
  store.SetInt(std::string(key), value);
}

// A missing key reads 0 and so gives false, the same as a stored 0; HasKey tells the two apart.
bool ReadFlag(const vx::KeyValueStore& store, std::string_view key) { return store.GetInt(std::string(key)) == 1; }

void WriteFlag(vx::KeyValueStore& store, std::string_view key, bool value) {
  store.SetInt(std::string(key), value ? 1 : 0);
}

bool HasKey(const vx::KeyValueStore& store, std::string_view key) { return store.HasKey(std::string(key)); }

}  // namespace vexmark::keys
