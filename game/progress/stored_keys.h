#pragma once
// Every key the game keeps in the persistent key-value store, in one place, so
// that all screens agree on the names and stores written by earlier installs keep
// their meaning. Every value is a 32-bit integer; a missing key reads 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/key_value_store.h"

namespace vexmark::keys {

// Text language: 1 English, anything else Spanish. Its absence marks the first launch.
inline constexpr std::string_view kIdiomaUK = "IdiomaUK";
// Sound effects: 1 on, anything else off.
inline constexpr std::string_view kMusicaFondo = "MusicaFondo";
// 1 once the player has sent a rating.
inline constexpr std::string_view kRated = "rated";
// Ads consent: 1 non-personalised ads only, 0 personalised ads allowed.
inline constexpr std::string_view kGdpr = "gdpr";
// Best hit counts since the launch counters last started from 0; written, never read.
inline constexpr std::string_view kAciertoSeccion0 = "aciertoSeccion_0";
inline constexpr std::string_view kAciertoSeccion1 = "aciertoSeccion_1";
inline constexpr std::string_view kAciertosExamen0 = "aciertosExamen_0";  // exam -1
inline constexpr std::string_view kAciertosExamen1 = "aciertosExamen_1";  // exam -2
// Share marker of the screenshot sharing.
inline constexpr std::string_view kShared = "shared";
// Calmer motion: 1 on, any other value off; written at the first start that
// finds it absent, on when the system asks for reduced motion.
inline constexpr std::string_view kReducedMotion = "reducedMotion";

// Attempt counters: the prefix of the exam followed by the group number.
inline constexpr std::string_view kIntentosExamen0Prefix = "intentosExamen0_grupo";  // exam -1
inline constexpr std::string_view kIntentosExamen1Prefix = "intentosExamen1_grupo";  // exam -2

// The attempt key of exam `examen` (-1 or -2) of group `grupo`, e.g.
// IntentosExamenKey(-2, 1) == "intentosExamen1_grupo1". Any other exam number is a
// programming error: it is logged and exam -1's key is returned.
std::string IntentosExamenKey(int examen, int grupo);

// A stored value as the 32-bit integer the game uses; a value outside that range
// (never written by the game) is clamped to it.
std::int32_t ReadInt(const vx::KeyValueStore& store, std::string_view key);
void WriteInt(vx::KeyValueStore& store, std::string_view key, std::int32_t value);

// Stored flags: written as 1 and 0, read as true only when the value is 1.
bool ReadFlag(const vx::KeyValueStore& store, std::string_view key);
void WriteFlag(vx::KeyValueStore& store, std::string_view key, bool value);

bool HasKey(const vx::KeyValueStore& store, std::string_view key);

}  // namespace vexmark::keys
