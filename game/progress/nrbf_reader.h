#pragma once
// Reads the progress record from a binary object stream: the files our writer
// produces, and those a .NET BinaryFormatter wrote for earlier installs (other
// object ids, other record order, other library names, null runs).
//
// The file is outside input. The reader trusts no length, count or id in it:
// nothing is allocated for a count the remaining bytes cannot hold (member names,
// strings, array elements); where one short record stands for many things (a null
// run, a record that reuses a class description, an array met by many
// references) a fixed cap far above any real record bounds them. Its memory is
// therefore bounded by its input: a few MB beyond the bytes themselves for any
// stream up to the save file's 16 MB. The parse keeps its own bounded stack
// instead of recursing, and every reference is resolved only after the whole
// stream is read. Nothing is built but the two record types. Anything it cannot
// prove well-formed is refused.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/progress/nivel_control.h"

namespace vexmark {

// Caps of the reader, far above what the record ever needs (a fresh record has
// 17 objects and 23 slots).
inline constexpr std::uint32_t kNrbfMaxReferenceSlots = 1u << 16;  // member and element slots, whole stream
inline constexpr std::uint32_t kNrbfMaxObjects = 1u << 16;         // objects with an id, whole stream
// Groups and section slots of the record built, counted once per reference to
// them, so that arrays shared by many references cannot multiply the record.
inline constexpr std::uint32_t kNrbfMaxBuiltSlots = kNrbfMaxReferenceSlots;
inline constexpr std::uint32_t kNrbfMaxDepth = 64;                 // nested inline records
inline constexpr std::uint32_t kNrbfMaxLibraries = 64;
inline constexpr std::uint32_t kNrbfMaxClassDescriptions = 256;

// The record the stream holds when it is well-formed and its root object is a
// "NivelControl" class record; taken as stored, with no check against the game's
// content. Otherwise nullopt, and `error` (when given) says why.
std::optional<NivelControl> ReadNivelControlStream(std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr);

}  // namespace vexmark
