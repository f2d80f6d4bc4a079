/*
 * Decodes a .NET binary-format stream into a NivelControl, refusing malformed or oversized input
 * with a message that gives a byte position. The work runs in three stages that must keep their
 * order: ParseStream turns the bytes into flat tables of objects and value slots, ResolveIds sorts
 * the ids and proves that references have targets, and BuildRecord picks out the wanted classes
 * and members by name. Nested records are handled with an explicit stack of frames instead of
 * recursion. Names and primitive arrays stay in the input and are pointed at by view or offset, so
 * the input must outlive the parser. Limits are checked before the allocations they guard.
 */
#include "game/progress/nrbf_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "game/progress/nrbf_records.h"

namespace vexmark {

namespace {

using namespace nrbf;

// Bytes of one value of a fixed-size primitive type; 0 for variable-size or
// unknown types.
std::uint32_t FixedSize(std::uint8_t primitive) {
  switch (primitive) {
    case kPrimitiveBoolean:
    case kPrimitiveByte:
    case kPrimitiveSByte:
      return 1;
    case kPrimitiveInt16:
    case kPrimitiveUInt16:
      return 2;
    case kPrimitiveInt32:
    case kPrimitiveUInt32:
    case kPrimitiveSingle:
      return 4;
    case kPrimitiveDouble:
    case kPrimitiveInt64:
    case kPrimitiveUInt64:
    case kPrimitiveTimeSpan:
    case kPrimitiveDateTime:
      return 8;
    default:
      return 0;
  }
}

// Primitive types a member value may have: the fixed-size ones and the two that
// are written as length-prefixed text.
bool IsMemberPrimitive(std::uint8_t primitive) {
  // A size of 0 from FixedSize means "not fixed-size", so the two text-like types have to be named
  // here.
  return FixedSize(primitive) != 0 || primitive == kPrimitiveDecimal || primitive == kPrimitiveString;
}

// Meant for one Run per instance: position, tables and charges build up in the fields and are not
// reset. Methods returning bool give false after recording an error through Fail, and callers pass
// that false straight up.
class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : data_(bytes) {
    // Room for a record of a few groups, so that a usual file grows nothing.
    members_.reserve(16);
    classInfos_.reserve(4);
    objects_.reserve(32);
    values_.reserve(64);
    ids_.reserve(32);
    stack_.reserve(8);
  }

  std::optional<NivelControl> Run() {
    // Byte offsets and counts are stored in 32-bit fields such as Object::first, so a larger
    // stream could not be addressed.
    if (data_.size() > UINT32_MAX) {
      Fail("stream too large");
      return std::nullopt;
    }
    // BuildRecord relies on ResolveIds: Find needs sorted ids, and the builders use its result for
    // a reference without a null check.
    if (!ParseStream() || !ResolveIds()) return std::nullopt;
    NivelControl record;
    if (!BuildRecord(record)) return std::nullopt;
    return record;
  }

  // Empty until a step has failed.
  const std::string& Error() const { return error_; }

 private:
  enum class Kind : std::uint8_t { Class, ReferenceArray, PrimitiveArray, String };
  // Unset marks a slot that is reserved but not yet read. A frame leaves the stack after its last
  // slot is filled, so none remain once ParseStream succeeds.
  enum class Tag : std::uint8_t { Unset, Null, Reference, Primitive };

  // The default type, object, is what members keep when their class description carries no types:
  // each value is then read as a full record with its own type byte.
  struct Member {
    std::string_view name = {};
    std::uint8_t binaryType = kBinaryTypeObject;
    std::uint8_t primitive = 0;
  };
  // The id is that of the object whose record carried the description; later objects of the same
  // class name it to reuse the member list. The members are a run in members_, starting at
  // firstMember.
  struct ClassInfo {
    std::int32_t id = 0;
    std::string_view name = {};
    std::uint32_t firstMember = 0;
    std::uint32_t memberCount = 0;
  };
  // Class: member slots [first, first + count) of values_, described by classInfo.
  // ReferenceArray: element slots in values_. PrimitiveArray: `count` elements of
  // `primitive` at byte offset `first`. String: `count` bytes at offset `first`.
  struct Object {
    std::int32_t id = 0;
    Kind kind;
    std::uint8_t primitive = 0;
    std::uint32_t classInfo = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  // Reference: payload is the object id. Primitive: payload is the value of an
  // Int32 or Boolean; other primitive types are kept only by their type.
  struct Value {
    Tag tag = Tag::Unset;
    std::uint8_t primitive = 0;
    std::int32_t payload = 0;
  };
  // Progress through the slots of one unfinished class or reference array; `next` counts those
  // already filled. Slots are held as indexes because values_ may reallocate while the frame is
  // open.
  struct Frame {
    std::uint32_t object = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t next = 0;
    bool isClass;
    std::uint32_t classInfo = 0;
    std::uint8_t elementType = 0;
  };

  // The first message wins, so a later failure on the way out cannot hide the cause. In the
  // resolving and building stages pos_ stays at the end of the stream, so the position tells
  // something only for parsing errors.
  bool Fail(std::string_view why) {
    if (error_.empty()) error_ = std::string(why) + " (at byte " + std::to_string(pos_) + ")";
    return false;
  }

  // Cannot wrap around: each advance of pos_ is checked against this value first.
  std::size_t Remaining() const { return data_.size() - pos_; }

  bool U8(std::uint8_t& out) {
    if (Remaining() < 1) return Fail("stream ends early");
    out = data_[pos_++];
    return true;
  }

  bool I32(std::int32_t& out) {
    if (Remaining() < 4) return Fail("stream ends early");
    // Least significant byte first, whatever the host's byte order: 2C 01 00 00 gives 0x2C + 0x100
    // = 300.
    const std::uint32_t u = static_cast<std::uint32_t>(data_[pos_]) | static_cast<std::uint32_t>(data_[pos_ + 1]) << 8 |
                            static_cast<std::uint32_t>(data_[pos_ + 2]) << 16 |
                            static_cast<std::uint32_t>(data_[pos_ + 3]) << 24;
    out = static_cast<std::int32_t>(u);
    pos_ += 4;
    return true;
  }

  bool Skip(std::size_t n) {
    if (Remaining() < n) return Fail("stream ends early");
    pos_ += n;
    return true;
  }

  // A count from the file that says how many things follow, each of which takes
  // at least `minBytes` bytes: refused before anything is allocated for it.
  bool Count(std::int32_t& out, std::size_t minBytes, std::string_view what) {
    if (!I32(out)) return false;
    if (out < 0) return Fail(std::string("negative ") + std::string(what));
    // Dividing the remainder avoids an overflow that multiplying the count could cause. With 11
    // bytes left and minBytes 2, a count of 5 passes and 6 is refused.
    if (static_cast<std::size_t>(out) > Remaining() / minBytes) {
      return Fail(std::string(what) + " larger than the rest of the stream");
    }
    return true;
  }

  // Length-prefixed text: the byte count in 7-bit groups, at most five of them.
  bool String(std::string_view& out) {
    // The low group comes first and a set high bit means another byte follows: AC 02 gives 0x2C +
    // (2 << 7) = 44 + 256 = 300.
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t b = 0;
      if (!U8(b)) return false;
      // The fifth byte may add just three bits, which keeps the length at or below 0x7FFFFFFF. The
      // mask also covers the continuation bit, so the loop ends here at the latest.
      if (shift == 28 && (b & 0xF8) != 0) return Fail("string length out of range");
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > Remaining()) return Fail("string longer than the rest of the stream");
    // A view into the input, not a copy; member and class names kept in the tables depend on this
    // memory.
    out = std::string_view(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  // Zero is refused, while negative ids are accepted.
  bool ObjectId(std::int32_t& out) {
    if (!I32(out)) return false;
    if (out == 0) return Fail("object id 0");
    return true;
  }

  // Each turn of the loop does one thing: starts a top-level record when no frame is open, closes
  // a full frame, or fills the next slot or run of slots in the innermost frame. A nested object
  // pushes its own frame and is completed before its parent goes on.
  bool ParseStream() {
    std::uint8_t type = 0;
    if (!U8(type)) return false;
    if (type != kSerializedStreamHeader) return Fail("no stream header");
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(rootId_) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (rootId_ == 0) return Fail("no root object");
    if (major != 1 || minor != 0) return Fail("unknown format version");

    for (;;) {
      // With no frame open the next byte must begin a record of its own, and only here may the end
      // record appear.
      if (stack_.empty()) {
        if (!U8(type)) return false;
        if (type == kMessageEnd) break;
        if (type == kBinaryLibrary) {
          if (!Library()) return false;
          continue;
        }
        std::int32_t id = 0;
        if (!StartObject(type, id)) return false;
        continue;
      }
      // Valid until StartObject pushes another frame, which may reallocate the stack.
      Frame& frame = stack_.back();
      if (frame.next == frame.count) {
        stack_.pop_back();
        continue;
      }
      const std::uint32_t slot = frame.first + frame.next;
      Member slotType;
      if (frame.isClass) {
        slotType = members_[classInfos_[frame.classInfo].firstMember + frame.next];
      } else {
        slotType.binaryType = frame.elementType;
      }
      // A member declared primitive has its value written directly, without a record type byte.
      // Array frames do not come here, since GeneralArray sends primitive elements to
      // PrimitiveArray.
      if (slotType.binaryType == kBinaryTypePrimitive) {
        if (!Primitive(slotType.primitive, values_[slot])) return false;
        ++frame.next;
        continue;
      }
      if (!U8(type)) return false;
      // Library records may stand before the value's own record; they fill no slot, so `next`
      // stays put.
      while (type == kBinaryLibrary) {
        if (!Library() || !U8(type)) return false;
      }
      switch (type) {
        case kObjectNull:
          values_[slot].tag = Tag::Null;
          ++frame.next;
          break;
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
          // A run covers consecutive elements, and the members of a class are not treated as such.
          if (frame.isClass) return Fail("null run in a class record");
          std::int32_t run = 0;
          if (type == kObjectNullMultiple) {
            if (!I32(run)) return false;
          } else {
            std::uint8_t small = 0;
            if (!U8(small)) return false;
            run = small;
          }
          // The lower bound is tested first, so the cast never sees a negative number. An array of
          // 5 with 3 slots filled takes a run of 2 and refuses one of 3.
          if (run < 1 || static_cast<std::uint32_t>(run) > frame.count - frame.next) {
            return Fail("null run does not fit the array");
          }
          for (std::int32_t k = 0; k < run; ++k) values_[slot + static_cast<std::uint32_t>(k)].tag = Tag::Null;
          frame.next += static_cast<std::uint32_t>(run);
          break;
        }
        // The target may come later in the stream, so its existence is checked in ResolveIds and
        // not here.
        case kMemberReference: {
          std::int32_t id = 0;
          if (!ObjectId(id)) return false;
          values_[slot] = Value{Tag::Reference, 0, id};
          ++frame.next;
          break;
        }
        case kMemberPrimitiveTyped: {
          std::uint8_t primitive = 0;
          if (!U8(primitive)) return false;
          if (primitive == kPrimitiveString) return Fail("text as a typed primitive");
          if (!Primitive(primitive, values_[slot])) return false;
          ++frame.next;
          break;
        }
        case kMessageEnd:
          return Fail("stream ends inside a record");
        default: {
          // The frame may move when the new object pushes its own.
          ++frame.next;
          std::int32_t id = 0;
          if (!StartObject(type, id)) return false;
          // The slot is looked up again by index because StartObject may have grown values_ and
          // moved it. The reference is stored before the nested object's own slots are read.
          values_[slot] = Value{Tag::Reference, 0, id};
          break;
        }
      }
    }
    // The end record must be the last byte; anything after it makes the whole stream invalid.
    if (pos_ != data_.size()) return Fail("bytes after the end record");
    return true;
  }

  // Values other than Int32 and Boolean are stepped over, yet their type is noted, so Int32Member
  // can tell a member of the wrong type from a usable one.
  bool Primitive(std::uint8_t primitive, Value& out) {
    if (!IsMemberPrimitive(primitive)) return Fail("unknown primitive type");
    out.tag = Tag::Primitive;
    out.primitive = primitive;
    if (primitive == kPrimitiveInt32) return I32(out.payload);
    if (primitive == kPrimitiveBoolean) {
      std::uint8_t b = 0;
      if (!U8(b)) return false;
      if (b > 1) return Fail("boolean other than 0 or 1");
      out.payload = b;
      return true;
    }
    if (primitive == kPrimitiveDecimal || primitive == kPrimitiveString) {
      std::string_view text = {};
      return String(text);
    }
    return Skip(FixedSize(primitive));
  }

  // The name is read just to get past it; only the id is kept, for KnownLibrary to check.
  bool Library() {
    std::int32_t id = 0;
    std::string_view name = {};
    if (!ObjectId(id) || !String(name)) return false;
    if (std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end()) return Fail("library id given twice");
    if (libraries_.size() >= kNrbfMaxLibraries) return Fail("too many libraries");
    libraries_.push_back(id);
    return true;
  }

  // No separate test for 0 is needed: Library never stores that id, so the search fails on it.
  bool KnownLibrary() {
    std::int32_t id = 0;
    if (!I32(id)) return false;
    if (std::find(libraries_.begin(), libraries_.end(), id) == libraries_.end()) return Fail("unknown library id");
    return true;
  }

  // Ids are not compared here; ResolveIds finds repeated ones in a single pass after sorting.
  bool AddObject(std::int32_t id, Kind kind, std::uint8_t primitive, std::uint32_t classInfo, std::uint32_t first,
                 std::uint32_t count) {
    // Strings and empty arrays take no slots; this keeps their number bounded too.
    if (objects_.size() >= kNrbfMaxObjects) return Fail("more objects than any record needs");
    ids_.emplace_back(id, static_cast<std::uint32_t>(objects_.size()));
    objects_.push_back(Object{id, kind, primitive, classInfo, first, count});
    return true;
  }

  // Reserves `count` slots in values_ for a class or a reference array and puts
  // its frame on the stack.
  bool PushSlots(std::uint32_t count, bool isClass, std::uint32_t classInfo, std::uint8_t elementType,
                 std::uint32_t& first) {
    // The subtraction cannot wrap, because values_ grows nowhere else and so never passes the cap.
    if (count > kNrbfMaxReferenceSlots - values_.size()) return Fail("more slots than any record needs");
    first = static_cast<std::uint32_t>(values_.size());
    values_.resize(values_.size() + count);
    // An object without slots gets no frame: there is nothing to fill, and it does not count
    // towards the depth limit.
    if (count == 0) return true;
    if (stack_.size() >= kNrbfMaxDepth) return Fail("records nested too deep");
    stack_.push_back(
        Frame{static_cast<std::uint32_t>(objects_.size()), first, count, 0, isClass, classInfo, elementType});
    return true;
  }

  // Reads name, member count, all member names, then all type codes, then the extra information
  // for each type, then the library id. The stream groups them this way, which is why the members
  // are walked in separate loops.
  bool ClassDescription(std::int32_t id, bool withTypes, bool withLibrary, std::uint32_t& infoIndex) {
    if (classInfos_.size() >= kNrbfMaxClassDescriptions) return Fail("too many class descriptions");
    std::string_view name = {};
    std::int32_t memberCount = 0;
    // A member takes at least its name's length byte, and its type byte when types are given.
    if (!String(name) || !Count(memberCount, withTypes ? 2 : 1, "member count")) return false;
    // Every member becomes a slot of the object the description belongs to, so the
    // slot cap bounds the descriptions as well, before a name is read.
    if (static_cast<std::uint32_t>(memberCount) > kNrbfMaxReferenceSlots - values_.size()) {
      return Fail("more members than any record needs");
    }
    const auto firstMember = static_cast<std::uint32_t>(members_.size());
    members_.reserve(members_.size() + static_cast<std::uint32_t>(memberCount));
    for (std::int32_t i = 0; i < memberCount; ++i) {
      Member m;
      if (!String(m.name)) return false;
      members_.push_back(m);
    }
    if (withTypes) {
      for (std::int32_t i = 0; i < memberCount; ++i) {
        std::uint8_t binaryType = 0;
        if (!U8(binaryType)) return false;
        if (binaryType > kBinaryTypePrimitiveArray) return Fail("unknown member type");
        members_[firstMember + static_cast<std::uint32_t>(i)].binaryType = binaryType;
      }
      for (std::int32_t i = 0; i < memberCount; ++i) {
        Member& m = members_[firstMember + static_cast<std::uint32_t>(i)];
        if (!AdditionalInfo(m.binaryType, m.primitive, m.binaryType == kBinaryTypePrimitive)) return false;
      }
    }
    if (withLibrary && !KnownLibrary()) return false;
    infoIndex = static_cast<std::uint32_t>(classInfos_.size());
    // Added only once the description has been read in full, so a lookup cannot meet a partial
    // one.
    classInfos_.push_back(ClassInfo{id, name, firstMember, static_cast<std::uint32_t>(memberCount)});
    return true;
  }

  // The type information that follows a member or element type code.
  bool AdditionalInfo(std::uint8_t binaryType, std::uint8_t& primitive, bool inlineValue) {
    std::string_view className = {};
    // `primitive` is written only for the two primitive cases and otherwise keeps the caller's 0.
    // Class names are consumed without being compared with the objects that later fill the slots.
    switch (binaryType) {
      case kBinaryTypePrimitive:
      case kBinaryTypePrimitiveArray:
        if (!U8(primitive)) return false;
        // Inline values may be text-like; array elements must have a fixed size.
        if (inlineValue ? !IsMemberPrimitive(primitive) : FixedSize(primitive) == 0) {
          return Fail("unknown primitive type");
        }
        return true;
      case kBinaryTypeSystemClass:
        return String(className);
      case kBinaryTypeClass:
        return String(className) && KnownLibrary();
      default:
        return true;
    }
  }

  // Expects the type byte to have been read already. On success the object is registered and `id`
  // is set, but its slots may still be empty: ParseStream fills them through the frame pushed
  // here.
  bool StartObject(std::uint8_t type, std::int32_t& id) {
    switch (type) {
      case kClassWithId: {
        std::int32_t metadataId = 0;
        if (!ObjectId(id) || !I32(metadataId)) return false;
        auto info = std::find_if(classInfos_.begin(), classInfos_.end(),
                                 [&](const ClassInfo& c) { return c.id == metadataId; });
        // A description has to appear before the records that reuse it, as only those read so far
        // are searched.
        if (info == classInfos_.end()) return Fail("class record refers to an unknown description");
        return ClassObject(id, static_cast<std::uint32_t>(info - classInfos_.begin()));
      }
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes: {
        const bool withTypes = type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
        const bool withLibrary = type == kClassWithMembers || type == kClassWithMembersAndTypes;
        std::uint32_t info = 0;
        if (!ObjectId(id) || !ClassDescription(id, withTypes, withLibrary, info)) return false;
        return ClassObject(id, info);
      }
      case kBinaryObjectString: {
        std::string_view text = {};
        if (!ObjectId(id) || !String(text)) return false;
        return AddObject(id, Kind::String, 0, 0, static_cast<std::uint32_t>(text.data() - AsChars()),
                         static_cast<std::uint32_t>(text.size()));
      }
      case kBinaryArray:
        return GeneralArray(id);
      case kArraySinglePrimitive: {
        std::int32_t length = 0;
        std::uint8_t primitive = 0;
        if (!ObjectId(id) || !I32(length) || !U8(primitive)) return false;
        return PrimitiveArray(id, length, primitive);
      }
      case kArraySingleObject:
      case kArraySingleString: {
        std::int32_t length = 0;
        if (!ObjectId(id) || !I32(length)) return false;
        if (length < 0) return Fail("negative array length");
        // The element type only has to be something other than primitive, so that ParseStream
        // reads each element as a record.
        return ReferenceArray(id, static_cast<std::uint32_t>(length),
                              type == kArraySingleObject ? kBinaryTypeObject : kBinaryTypeString);
      }
      default:
        return Fail("unexpected record type " + std::to_string(type));
    }
  }

  // Slots are reserved before the object is added, because the object stores where they start.
  bool ClassObject(std::int32_t id, std::uint32_t info) {
    std::uint32_t first = 0;
    if (!PushSlots(classInfos_[info].memberCount, true, info, 0, first)) return false;
    return AddObject(id, Kind::Class, 0, info, first, classInfos_[info].memberCount);
  }

  bool GeneralArray(std::int32_t& id) {
    std::uint8_t kind = 0, elementType = 0, primitive = 0;
    std::int32_t rank = 0, length = 0;
    if (!ObjectId(id) || !U8(kind) || !I32(rank)) return false;
    // The record only ever holds one-dimensional arrays starting at 0.
    if (kind > kArrayRectangular) return Fail("array with lower bounds");
    if (rank != 1) return Fail("array of rank other than 1");
    if (!I32(length)) return false;
    if (length < 0) return Fail("negative array length");
    if (!U8(elementType)) return false;
    if (elementType > kBinaryTypePrimitiveArray) return Fail("unknown element type");
    if (!AdditionalInfo(elementType, primitive, false)) return false;
    // Primitive elements are left as raw bytes in the stream; other elements take a slot each.
    if (elementType == kBinaryTypePrimitive) return PrimitiveArray(id, length, primitive);
    return ReferenceArray(id, static_cast<std::uint32_t>(length), elementType);
  }

  bool ReferenceArray(std::int32_t id, std::uint32_t length, std::uint8_t elementType) {
    std::uint32_t first = 0;
    if (!PushSlots(length, false, 0, elementType, first)) return false;
    return AddObject(id, Kind::ReferenceArray, 0, 0, first, length);
  }

  // Nothing is copied: the object remembers the offset and length of its elements, and the
  // builders decode them later.
  bool PrimitiveArray(std::int32_t id, std::int32_t length, std::uint8_t primitive) {
    const std::uint32_t size = FixedSize(primitive);
    if (size == 0) return Fail("array of unknown primitive type");
    if (length < 0) return Fail("negative array length");
    // Compared by division so that a huge length cannot overflow. Three 4-byte integers need 12
    // bytes; with 11 left, 11 / 4 is 2 and the array is refused.
    if (static_cast<std::size_t>(length) > Remaining() / size) return Fail("array longer than the rest of the stream");
    const auto first = static_cast<std::uint32_t>(pos_);
    const auto bytes = static_cast<std::size_t>(length) * size;
    // Checked once here, so FlagArrays can turn bytes into flags without an error path.
    if (primitive == kPrimitiveBoolean) {
      for (std::size_t i = 0; i < bytes; ++i) {
        if (data_[pos_ + i] > 1) return Fail("boolean other than 0 or 1");
      }
    }
    pos_ += bytes;
    return AddObject(id, Kind::PrimitiveArray, primitive, 0, first, static_cast<std::uint32_t>(length));
  }

  const char* AsChars() const { return reinterpret_cast<const char*>(data_.data()); }

  // Sorting puts equal ids side by side, so 5, 2, 5 becomes 2, 5, 5 and the repeat shows up
  // between neighbours. The same order is what Find searches in.
  bool ResolveIds() {
    std::sort(ids_.begin(), ids_.end());
    for (std::size_t i = 1; i < ids_.size(); ++i) {
      if (ids_[i].first == ids_[i - 1].first) return Fail("object id " + std::to_string(ids_[i].first) + " given twice");
    }
    for (const Value& v : values_) {
      if (v.tag == Tag::Reference && !Find(v.payload)) {
        return Fail("reference to a missing object " + std::to_string(v.payload));
      }
    }
    return true;
  }

  const Object* Find(std::int32_t id) const {
    // Index 0 makes this the smallest possible pair for the id, so the search lands on its entry
    // if there is one.
    auto it = std::lower_bound(ids_.begin(), ids_.end(), std::pair<std::int32_t, std::uint32_t>(id, 0));
    if (it == ids_.end() || it->first != id) return nullptr;
    return &objects_[it->second];
  }

  // --- Building the record from the objects, by member name. -----------------
  //
  // An object may be met through many references (the format allows it), and each
  // reference gets its own copy in the record. What is built is therefore charged
  // as it is built: groups and section slots against kNrbfMaxBuiltSlots, array
  // elements by the bytes they take in a stream (4 an integer, 1 a flag) against
  // the stream's own size. A record whose objects are each met once is never
  // refused by either.

  bool Charge(std::uint64_t slots, std::uint64_t bytes) {
    // The totals run over the whole record and are never given back. In a stream of 1000 bytes, an
    // array of 100 integers costs 400 each time it is met: twice makes 800 and passes, a third
    // time makes 1200 and fails.
    builtSlots_ += slots;
    builtBytes_ += bytes;
    if (builtSlots_ > kNrbfMaxBuiltSlots || builtBytes_ > data_.size()) {
      return Fail("arrays shared by more references than any record needs");
    }
    return true;
  }

  // A null slot is refused as well, so a record cannot hold an absent group.
  bool ClassNamed(const Value& v, std::string_view name, const Object*& out) {
    if (v.tag != Tag::Reference) return Fail(std::string("expected a ") + std::string(name) + " record");
    out = Find(v.payload);
    if (out->kind != Kind::Class || classInfos_[out->classInfo].name != name) {
      return Fail(std::string("expected a ") + std::string(name) + " record");
    }
    return true;
  }

  // Members may come in any order, and ones the record does not use are ignored. The search goes
  // on after a match so that a repeated name is caught.
  bool MemberOf(const Object& object, std::string_view name, const Value*& out) {
    const ClassInfo& info = classInfos_[object.classInfo];
    out = nullptr;
    for (std::uint32_t i = 0; i < info.memberCount; ++i) {
      if (members_[info.firstMember + i].name != name) continue;
      if (out) return Fail("member " + std::string(name) + " given twice");
      out = &values_[object.first + i];
    }
    if (!out) return Fail("member " + std::string(name) + " missing");
    return true;
  }

  bool Int32Member(const Object& object, std::string_view name, std::int32_t& out) {
    const Value* v = nullptr;
    if (!MemberOf(object, name, v)) return false;
    if (v->tag != Tag::Primitive || v->primitive != kPrimitiveInt32) {
      return Fail("member " + std::string(name) + " is not a 32-bit integer");
    }
    out = v->payload;
    return true;
  }

  // Null, or a reference to an array of `kind` (and, for primitive arrays, of
  // `primitive`).
  bool ArrayValue(const Value& v, Kind kind, std::uint8_t primitive, const Object*& out) {
    // Success with a null `out` means the array was stored as null; callers must test for it
    // before using the object.
    out = nullptr;
    if (v.tag == Tag::Null) return true;
    if (v.tag == Tag::Reference) {
      out = Find(v.payload);
      if (out->kind == kind && (kind != Kind::PrimitiveArray || out->primitive == primitive)) return true;
    }
    return Fail("array of the wrong type");
  }

  bool Int32Array(const Object& object, std::string_view name, std::optional<std::vector<std::int32_t>>& out) {
    const Value* v = nullptr;
    const Object* array = nullptr;
    if (!MemberOf(object, name, v) || !ArrayValue(*v, Kind::PrimitiveArray, kPrimitiveInt32, array)) return false;
    // Leaves `out` without a value, which keeps an absent array distinct from an empty one.
    if (!array) return true;
    // Charged before the vector is allocated, so a refused array takes no memory.
    if (!Charge(0, std::uint64_t{array->count} * 4)) return false;
    auto& ints = out.emplace(array->count);
    const std::uint8_t* p = data_.data() + array->first;
    for (std::uint32_t i = 0; i < array->count; ++i, p += 4) {
      ints[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                          static_cast<std::uint32_t>(p[2]) << 16 |
                                          static_cast<std::uint32_t>(p[3]) << 24);
    }
    return true;
  }

  // The outer array holds references to flag arrays. A reference to the bytes 1, 0 followed by a
  // null gives one section with {true, false} and one with no flag array.
  bool FlagArrays(const Object& object, Grupos& grupo) {
    const Value* v = nullptr;
    const Object* jagged = nullptr;
    if (!MemberOf(object, "secciones", v) || !ArrayValue(*v, Kind::ReferenceArray, 0, jagged)) return false;
    if (!jagged) return true;
    if (!Charge(jagged->count, 0)) return false;
    auto& sections = grupo.secciones.emplace(jagged->count);
    for (std::uint32_t s = 0; s < jagged->count; ++s) {
      const Object* flags = nullptr;
      if (!ArrayValue(values_[jagged->first + s], Kind::PrimitiveArray, kPrimitiveBoolean, flags)) return false;
      if (!flags) continue;
      if (!Charge(0, flags->count)) return false;
      auto& out = sections[s].emplace(flags->count);
      const std::uint8_t* p = data_.data() + flags->first;
      for (std::uint32_t j = 0; j < flags->count; ++j) out[j] = p[j] != 0;
    }
    return true;
  }

  bool BuildGroup(const Object& object, Grupos& grupo) {
    return FlagArrays(object, grupo) && Int32Member(object, "totalSecciones", grupo.totalSecciones) &&
           Int32Array(object, "totalLogos", grupo.totalLogos) &&
           Int32Array(object, "aciertoSeccion", grupo.aciertoSeccion) &&
           Int32Member(object, "totalDesbloqueos", grupo.totalDesbloqueos);
  }

  // Must charge what BuildGroup charges for the same group, or copies would escape the limits. Two
  // sections of 3 flags, 2 logo counts and 4 best hits make 2 slots and 6 + 8 + 16 = 30 bytes.
  bool ChargeCopy(const Grupos& grupo) {
    std::uint64_t slots = 0, bytes = 0;
    if (grupo.secciones) {
      slots += grupo.secciones->size();
      for (const auto& flags : *grupo.secciones) bytes += flags ? flags->size() : 0;
    }
    if (grupo.totalLogos) bytes += grupo.totalLogos->size() * 4;
    if (grupo.aciertoSeccion) bytes += grupo.aciertoSeccion->size() * 4;
    return Charge(slots, bytes);
  }

  bool BuildRecord(NivelControl& record) {
    // ResolveIds covers references held in slots, not the root id from the header, so this result
    // needs its own null check before ClassNamed uses it.
    const Object* root = Find(rootId_);
    if (!root) return Fail("root object missing");
    if (!ClassNamed(Value{Tag::Reference, 0, rootId_}, "NivelControl", root)) return false;
    const Value* v = nullptr;
    const Object* groups = nullptr;
    if (!MemberOf(*root, "controlGrupos", v) || !ArrayValue(*v, Kind::ReferenceArray, 0, groups)) return false;
    if (groups) {
      if (!Charge(groups->count, 0)) return false;
      auto& out = record.controlGrupos.emplace(groups->count);
      // A group met again is copied from where it was first built: looking its
      // members up once per object keeps the work linear in the stream.
      std::vector<std::uint32_t> builtAt(objects_.size(), UINT32_MAX);
      for (std::uint32_t g = 0; g < groups->count; ++g) {
        const Object* group = nullptr;
        if (!ClassNamed(values_[groups->first + g], "Grupos", group)) return false;
        // The pointer difference is the group's index in objects_; UINT32_MAX means not built yet.
        // For slots that refer to A, B, A, positions 0 and 1 are built and position 2 is copied
        // from position 0.
        std::uint32_t& first = builtAt[static_cast<std::size_t>(group - objects_.data())];
        if (first == UINT32_MAX) {
          if (!BuildGroup(*group, out[g])) return false;
          first = g;
          continue;
        }
        if (!ChargeCopy(out[first])) return false;
        out[g] = out[first];
      }
    }
    return Int32Member(*root, "totalGrupos", record.totalGrupos) && Int32Member(*root, "version", record.version);
  }

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::int32_t rootId_ = 0;
  std::string error_;
  std::vector<std::int32_t> libraries_;
  std::vector<Member> members_;
  std::vector<ClassInfo> classInfos_;
  std::vector<Object> objects_;
  std::vector<Value> values_;
  // Pairs of object id and index in objects_, in stream order until ResolveIds sorts them.
  std::vector<std::pair<std::int32_t, std::uint32_t>> ids_;
  std::vector<Frame> stack_;
  std::uint64_t builtSlots_ = 0;
  std::uint64_t builtBytes_ = 0;
};

}  // namespace

// `error` may be null, and it is written only on failure. The returned record owns its data, so
// the bytes may be released afterwards.
std::optional<NivelControl> ReadNivelControlStream(std::span<const std::uint8_t> bytes, std::string* error) {
  Parser parser(bytes);
  std::optional<NivelControl> record = parser.Run();
  if (!record && error) *error = parser.Error();
  return record;
}

}  // namespace vexmark
