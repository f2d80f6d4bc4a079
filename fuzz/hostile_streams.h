#pragma once
// Object streams made to cost a reader far more memory than their size, if it
// believed their counts: the memory test builds them at the save file's 16 MB
// cap, and fuzz/hostile_seeds writes them small into the fuzzer's seeds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/progress/nrbf_reader.h"

namespace vexmark::hostile {

struct Stream {
  std::vector<std::uint8_t> b;

  Stream& U8(int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Stream& I32(std::int64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return *this;
  }
  Stream& Str(std::string_view s) {  // names here are shorter than 128 bytes
    U8(static_cast<int>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Stream& Header() { return U8(0).I32(1).I32(-1).I32(1).I32(0); }
  Stream& Library() { return U8(12).I32(2).Str("L"); }
  Stream& Root(std::int64_t groups) {
    U8(5).I32(1).Str("NivelControl").I32(3).Str("controlGrupos").Str("totalGrupos").Str("version");
    return U8(4).U8(0).U8(0).Str("Grupos[]").I32(2).U8(8).U8(8).I32(2).U8(9).I32(3).I32(groups).I32(1);
  }
  Stream& GroupsArray(std::int64_t length) { return U8(7).I32(3).U8(0).I32(1).I32(length).U8(4).Str("Grupos").I32(2); }
  // Group 4, whose arrays are 5 (flags of one section), 6 (logo counts) and 7 (best hits).
  Stream& Group() {
    U8(5).I32(4).Str("Grupos").I32(5).Str("secciones").Str("totalSecciones").Str("totalLogos");
    Str("aciertoSeccion").Str("totalDesbloqueos").U8(3).U8(0).U8(7).U8(7).U8(0);
    Str("System.Boolean[][]").U8(8).U8(8).U8(8).U8(8).I32(2);
    return U8(9).I32(5).I32(1).U8(9).I32(6).U8(9).I32(7).I32(0);
  }
  Stream& GroupArrays(std::int64_t bestHits) {
    U8(7).I32(5).U8(1).I32(1).I32(1).U8(7).U8(1).U8(9).I32(8);  // one section: flags 8
    U8(15).I32(6).I32(1).U8(8).I32(2);
    U8(15).I32(7).I32(bestHits).U8(8);
    b.resize(b.size() + static_cast<std::size_t>(bestHits) * 4);
    return U8(15).I32(8).I32(2).U8(1).U8(0).U8(0);
  }
  Stream& End() { return U8(11); }
};

// One class that declares as many empty member names as `size` bytes hold.
inline std::vector<std::uint8_t> ManyMemberNames(std::size_t size) {
  Stream s;
  s.Header().Library().U8(3).I32(1).Str("NivelControl");
  const std::size_t names = size - s.b.size() - 4 - 4 - 1;
  s.I32(static_cast<std::int64_t>(names));
  s.b.resize(s.b.size() + names);  // each an empty name: its length byte 0
  return s.I32(2).End().b;
}

// String objects of six bytes each (record type, id, empty text) up to `size`.
inline std::vector<std::uint8_t> ManyStrings(std::size_t size) {
  Stream s;
  s.Header();
  for (std::int64_t id = 1; s.b.size() + 6 + 1 <= size; ++id) s.U8(6).I32(id).U8(0);
  return s.End().b;
}

// A well-formed record whose groups array holds one group and then references
// to that same group, as many as half of `size` holds (or the reader takes); the
// group's best-hit array fills the rest. Each reference would copy the array.
inline std::vector<std::uint8_t> SharedGroups(std::size_t size) {
  const auto references = std::min<std::int64_t>(static_cast<std::int64_t>(size / 2 / 5), kNrbfMaxReferenceSlots - 64);
  const std::int64_t bestHits = static_cast<std::int64_t>(size - static_cast<std::size_t>(references) * 5) / 4 - 128;
  Stream s;
  s.Header().Library().Root(references + 1).GroupsArray(references + 1).Group();
  for (std::int64_t i = 0; i < references; ++i) s.U8(9).I32(4);
  return s.GroupArrays(std::max<std::int64_t>(bestHits, 1)).End().b;
}

// A hundred bytes: a section list as long as the reader takes, in one null run.
inline std::vector<std::uint8_t> LongNullRun(std::size_t /*size*/) {
  constexpr std::int64_t kSlots = kNrbfMaxReferenceSlots - 64;
  Stream s;
  s.Header().Library().Root(1).GroupsArray(1).Group();
  s.U8(7).I32(5).U8(1).I32(1).I32(kSlots).U8(7).U8(1).U8(14).I32(kSlots);
  s.U8(15).I32(6).I32(1).U8(8).I32(2).U8(15).I32(7).I32(1).U8(8).I32(0);
  return s.End().b;
}

// Not hostile: the largest readable record, one group whose best-hit array
// fills `size`. What any reader must hold at the cap.
inline std::vector<std::uint8_t> LargeRecord(std::size_t size) {
  Stream s;
  s.Header().Library().Root(1).GroupsArray(1).Group();
  const std::size_t rest = s.b.size() + 21 + 14 + 10 + 12 + 1;  // the arrays' records and the end
  return s.GroupArrays(static_cast<std::int64_t>((size - rest) / 4)).End().b;
}

struct Shape {
  const char* name;
  std::vector<std::uint8_t> (*make)(std::size_t size);
};

inline constexpr Shape kShapes[] = {
    {"many-member-names", ManyMemberNames},
    {"many-strings", ManyStrings},
    {"shared-groups", SharedGroups},
    {"null-run-to-the-cap", LongNullRun},
};

}  // namespace vexmark::hostile
