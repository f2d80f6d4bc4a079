/*
 * Turns a progress record into stream bytes in one forward pass. The root class comes first; an
 * array met as a member gets an id, leaves only a reference in its place and joins a queue, which
 * is then drained until no array adds another. The id counter, the queue and the library id are
 * shared by these steps, so the order of calls fixes the ids, and a Writer serves one stream only.
 */
#include "game/progress/nrbf_writer.h"

#include <variant>

#include "game/progress/nrbf_records.h"

namespace vexmark {

namespace {

using namespace nrbf;

using Flags = std::vector<bool>;
using FlagArrays = std::vector<std::optional<Flags>>;
using Ints = std::vector<std::int32_t>;
using Groups = std::vector<Grupos>;

// An array met as a member value: it gets its id then and is written later, in
// the order the ids were given.
struct Queued {
  std::int32_t id;
  // These point into the caller's record, which must stay alive and unchanged until the queue is
  // drained.
  std::variant<const Groups*, const FlagArrays*, const Ints*, const Flags*> array;
};

class Writer {
 public:
  Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  void Stream(const NivelControl& record, std::string_view libraryName) {
    Byte(kSerializedStreamHeader);
    Int(1);   // root id
    Int(-1);  // header id
    Int(1);   // major version
    Int(0);   // minor version
    // Taken first, so that it is 1, the root id already written in the header.
    const std::int32_t rootId = NextId();
    const std::int32_t libraryId = NextId();
    Byte(kBinaryLibrary);
    Int(libraryId);
    String(libraryName);
    libraryId_ = libraryId;

    Byte(kClassWithMembersAndTypes);
    Int(rootId);
    String("NivelControl");
    Int(3);
    String("controlGrupos");
    String("totalGrupos");
    String("version");
    Byte(kBinaryTypeClass);
    Byte(kBinaryTypePrimitive);
    Byte(kBinaryTypePrimitive);
    String("Grupos[]");
    Int(libraryId_);
    Byte(kPrimitiveInt32);
    Byte(kPrimitiveInt32);
    Int(libraryId_);
    Reference(record.controlGrupos ? &*record.controlGrupos : nullptr);
    Int(record.totalGrupos);
    Int(record.version);

    // The size is read again each round because writing an array can queue more. With two groups
    // and no absent arrays, the group array is 3, the first group 4 with arrays 5 to 7, the second
    // 8 with 9 to 11, and the section arrays start at 12.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      // Copied rather than referenced: Array can push to the queue, and the vector may then move
      // its elements.
      const Queued item = queue_[next];
      std::visit([&](auto* array) { Array(item.id, *array); }, item.array);
    }
    Byte(kMessageEnd);
  }

 private:
  std::int32_t NextId() { return nextId_++; }

  template <class T>
  void Reference(const T* array) {
    if (!array) {
      Byte(kObjectNull);
      return;
    }
    const std::int32_t id = NextId();
    Byte(kMemberReference);
    Int(id);
    queue_.push_back(Queued{id, array});
  }

  void Array(std::int32_t id, const Groups& groups) {
    Byte(kBinaryArray);
    Int(id);
    Byte(kArraySingle);
    Int(1);
    Int(static_cast<std::int32_t>(groups.size()));
    Byte(kBinaryTypeClass);
    String("Grupos");
    Int(libraryId_);
    // Ids start at 1, so 0 can mean that no group has been written yet.
    std::int32_t firstGroupId = 0;
    for (const Grupos& grupo : groups) {
      const std::int32_t groupId = NextId();
      if (firstGroupId == 0) {
        firstGroupId = groupId;
        GroupDescription(groupId);
      } else {
        Byte(kClassWithId);
        Int(groupId);
        Int(firstGroupId);
      }
      // These values carry no names, so they must keep the order and types that GroupDescription
      // announces.
      Reference(grupo.secciones ? &*grupo.secciones : nullptr);
      Int(grupo.totalSecciones);
      Reference(grupo.totalLogos ? &*grupo.totalLogos : nullptr);
      Reference(grupo.aciertoSeccion ? &*grupo.aciertoSeccion : nullptr);
      Int(grupo.totalDesbloqueos);
    }
  }

  void GroupDescription(std::int32_t groupId) {
    Byte(kClassWithMembersAndTypes);
    Int(groupId);
    String("Grupos");
    Int(5);
    String("secciones");
    String("totalSecciones");
    String("totalLogos");
    String("aciertoSeccion");
    String("totalDesbloqueos");
    Byte(kBinaryTypeSystemClass);
    Byte(kBinaryTypePrimitive);
    Byte(kBinaryTypePrimitiveArray);
    Byte(kBinaryTypePrimitiveArray);
    Byte(kBinaryTypePrimitive);
    String("System.Boolean[][]");
    // One code for each primitive or primitive array member: totalSecciones, totalLogos,
    // aciertoSeccion, totalDesbloqueos. The class name above is the matching detail for secciones.
    for (int i = 0; i < 4; ++i) Byte(kPrimitiveInt32);
    Int(libraryId_);
  }

  void Array(std::int32_t id, const FlagArrays& sections) {
    Byte(kBinaryArray);
    Int(id);
    Byte(kArrayJagged);
    Int(1);
    Int(static_cast<std::int32_t>(sections.size()));
    Byte(kBinaryTypePrimitiveArray);
    Byte(kPrimitiveBoolean);
    std::size_t i = 0;
    while (i < sections.size()) {
      if (sections[i]) {
        Reference(&*sections[i]);
        ++i;
        continue;
      }
      std::size_t run = 0;
      while (i + run < sections.size() && !sections[i + run]) ++run;
      Nulls(run);
      i += run;
    }
  }

  // Picks the record by length: 2 nulls are two single bytes, 3 become a code and a count byte,
  // and 256 no longer fit that byte and take a four-byte count.
  void Nulls(std::size_t run) {
    if (run <= 2) {
      for (std::size_t k = 0; k < run; ++k) Byte(kObjectNull);
    } else if (run <= 255) {
      Byte(kObjectNullMultiple256);
      Byte(static_cast<std::uint8_t>(run));
    } else {
      Byte(kObjectNullMultiple);
      Int(static_cast<std::int32_t>(run));
    }
  }

  void Array(std::int32_t id, const Ints& values) {
    Byte(kArraySinglePrimitive);
    Int(id);
    Int(static_cast<std::int32_t>(values.size()));
    Byte(kPrimitiveInt32);
    for (std::int32_t v : values) Int(v);
  }

  void Array(std::int32_t id, const Flags& flags) {
    Byte(kArraySinglePrimitive);
    Int(id);
    Int(static_cast<std::int32_t>(flags.size()));
    Byte(kPrimitiveBoolean);
    for (bool f : flags) Byte(f ? 1 : 0);
  }

  void Byte(std::uint8_t b) { out_.push_back(b); }

  void Int(std::int32_t v) {
    // Going through unsigned keeps the bit pattern, so -1 becomes four FF bytes.
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    out_.insert(out_.end(), bytes, bytes + 4);
  }

  // Length-prefixed: the byte count in 7-bit groups, low group first.
  void String(std::string_view s) {
    auto length = static_cast<std::uint32_t>(s.size());
    // Runs at least once, so an empty string still gets its zero length byte. A length of 300
    // gives 0x2C with the top bit set, 0xAC, then 0x02.
    do {
      std::uint8_t group = length & 0x7F;
      length >>= 7;
      if (length != 0) group |= 0x80;
      Byte(group);
    } while (length != 0);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  std::vector<std::uint8_t>& out_;
  std::vector<Queued> queue_;
  std::int32_t nextId_ = 1;
  std::int32_t libraryId_ = 0;
};

}  // namespace

void WriteNivelControlStream(const NivelControl& record, std::vector<std::uint8_t>& out,
                             std::string_view libraryName) {
  Writer(out).Stream(record, libraryName);
}

std::vector<std::uint8_t> WriteNivelControlStream(const NivelControl& record, std::string_view libraryName) {
  std::vector<std::uint8_t> out;
  out.reserve(1024);
  WriteNivelControlStream(record, out, libraryName);
  return out;
}

}  // namespace vexmark
