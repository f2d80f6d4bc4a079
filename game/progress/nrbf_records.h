/*
 * Names the one-byte codes that tell a reader of the stream what comes next. There are four
 * separate number ranges, and the place where a byte stands decides which one applies: 1 can be a
 * class record that reuses a description, a string member, a Boolean or a jagged array. The values
 * are part of the stored format, so changing one breaks agreement with files already written.
 */
#pragma once
// Record and type codes of the binary object stream format, shared by the
// reader and the writer of the save file.

#include <cstdint>

namespace vexmark::nrbf {

// Record types.
inline constexpr std::uint8_t kSerializedStreamHeader = 0;
// Followed by the object's own id and the id of an earlier object of the same class, whose member
// names and types it reuses.
inline constexpr std::uint8_t kClassWithId = 1;
inline constexpr std::uint8_t kSystemClassWithMembers = 2;
inline constexpr std::uint8_t kClassWithMembers = 3;
inline constexpr std::uint8_t kSystemClassWithMembersAndTypes = 4;
inline constexpr std::uint8_t kClassWithMembersAndTypes = 5;
inline constexpr std::uint8_t kBinaryObjectString = 6;
inline constexpr std::uint8_t kBinaryArray = 7;
inline constexpr std::uint8_t kMemberPrimitiveTyped = 8;
inline constexpr std::uint8_t kMemberReference = 9;
inline constexpr std::uint8_t kObjectNull = 10;
inline constexpr std::uint8_t kMessageEnd = 11;
inline constexpr std::uint8_t kBinaryLibrary = 12;
// One record stands for a run of nulls, with a one-byte count, so at most 255 of them.
inline constexpr std::uint8_t kObjectNullMultiple256 = 13;
// The same kind of run with a four-byte count; the writer needs it from 256 nulls on.
inline constexpr std::uint8_t kObjectNullMultiple = 14;
inline constexpr std::uint8_t kArraySinglePrimitive = 15;
inline constexpr std::uint8_t kArraySingleObject = 16;
inline constexpr std::uint8_t kArraySingleString = 17;

// Member and element type codes.
inline constexpr std::uint8_t kBinaryTypePrimitive = 0;
inline constexpr std::uint8_t kBinaryTypeString = 1;
inline constexpr std::uint8_t kBinaryTypeObject = 2;
inline constexpr std::uint8_t kBinaryTypeSystemClass = 3;
inline constexpr std::uint8_t kBinaryTypeClass = 4;
inline constexpr std::uint8_t kBinaryTypeObjectArray = 5;
inline constexpr std::uint8_t kBinaryTypeStringArray = 6;
inline constexpr std::uint8_t kBinaryTypePrimitiveArray = 7;

// Primitive type codes.
inline constexpr std::uint8_t kPrimitiveBoolean = 1;
inline constexpr std::uint8_t kPrimitiveByte = 2;
inline constexpr std::uint8_t kPrimitiveChar = 3;
// Code 4 is skipped because the format gives it no type; the numbers after it must not be closed
// up.
inline constexpr std::uint8_t kPrimitiveDecimal = 5;
inline constexpr std::uint8_t kPrimitiveDouble = 6;
inline constexpr std::uint8_t kPrimitiveInt16 = 7;
inline constexpr std::uint8_t kPrimitiveInt32 = 8;
inline constexpr std::uint8_t kPrimitiveInt64 = 9;
inline constexpr std::uint8_t kPrimitiveSByte = 10;
inline constexpr std::uint8_t kPrimitiveSingle = 11;
inline constexpr std::uint8_t kPrimitiveTimeSpan = 12;
inline constexpr std::uint8_t kPrimitiveDateTime = 13;
inline constexpr std::uint8_t kPrimitiveUInt16 = 14;
inline constexpr std::uint8_t kPrimitiveUInt32 = 15;
inline constexpr std::uint8_t kPrimitiveUInt64 = 16;
inline constexpr std::uint8_t kPrimitiveNull = 17;
inline constexpr std::uint8_t kPrimitiveString = 18;

// Array kinds of a general array record.
inline constexpr std::uint8_t kArraySingle = 0;
inline constexpr std::uint8_t kArrayJagged = 1;
inline constexpr std::uint8_t kArrayRectangular = 2;

}  // namespace vexmark::nrbf
