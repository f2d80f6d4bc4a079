/*
 * Progress data reaches a test in three ways: parsed from a sample JSON file, set up call by call,
 * or written as raw bytes. Nrbf appends to one vector and returns itself, so the order of chained
 * calls is the order of the stream. It checks nothing: ids, declared lengths and the values that
 * must follow a description are up to the caller.
 */
#pragma once
// Shared helpers of the progress tests: a temporary folder, the sample files, the
// fresh record built in the order start-up builds it, and a small byte builder for
// hand-made object streams.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/progress/nivel_control.h"
#include "game/progress/record_json.h"

namespace progress_test {

inline const std::filesystem::path kFixtures = VEXMARK_PROGRESS_FIXTURES;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexmark-progress-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the folder's real name is in pattern
    // only after this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // With an error code remove_all reports failure without throwing, which matters because an
    // exception leaving a destructor ends the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline vexmark::NivelControl FixtureRecord(const std::string& name) {
  vexmark::NivelControl record;
  std::string error;
  const auto json = nlohmann::json::parse(ReadText(kFixtures / (name + ".json")));
  // ADD_FAILURE marks the test failed but does not stop it, so the record is still returned. A
  // missing file reads as empty text, and parse throws on that before this line.
  if (!vexmark::RecordFromJson(json, record, error)) ADD_FAILURE() << name << ".json: " << error;
  return record;
}

// How many of `lines` contain `fragment`.
inline int LinesWith(const std::vector<std::string>& lines, std::string_view fragment) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != l.npos; }));
}

// Built as a first launch builds it.
inline vexmark::NivelControl FreshRecord(int version) {
  vexmark::NivelControl record(version, 2);
  record.IniciarSecciones(0, 3);
  record.IniciarLogosEnSeccion(0, 0, 16);
  record.IniciarLogosEnSeccion(0, 1, 12);
  record.IniciarLogosEnSeccion(0, 2, 16);
  record.IniciarSecciones(1, 3);
  record.IniciarLogosEnSeccion(1, 0, 12);
  record.IniciarLogosEnSeccion(1, 1, 16);
  record.IniciarLogosEnSeccion(1, 2, 12);
  return record;
}

// Bytes of an object stream, record by record.
struct Nrbf {
  std::vector<std::uint8_t> b;

  Nrbf& U8(int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Nrbf& I32(std::int32_t v) {
    // Lowest byte first: 1 gives 01 00 00 00, and -1 gives FF FF FF FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Nrbf& Str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // The length in bytes goes out seven bits at a time, low bits first, with the top bit set
    // while more follow: 300 becomes AC 02. Testing at the end of the loop gives an empty string
    // its single 0 byte.
    do {
      U8(static_cast<int>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
      n >>= 7;
    } while (n != 0);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Nrbf& Add(const Nrbf& other) {
    b.insert(b.end(), other.b.begin(), other.b.end());
    return *this;
  }
  Nrbf& Header(std::int32_t root) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Nrbf& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
  Nrbf& Ref(std::int32_t id) { return U8(9).I32(id); }
  Nrbf& Null() { return U8(10); }
  Nrbf& End() { return U8(11); }
  Nrbf& Ints(std::int32_t id, const std::vector<std::int32_t>& values) {
    U8(15).I32(id).I32(static_cast<std::int32_t>(values.size())).U8(8);
    for (auto v : values) I32(v);
    return *this;
  }
  Nrbf& Bools(std::int32_t id, const std::vector<int>& values) {
    U8(15).I32(id).I32(static_cast<std::int32_t>(values.size())).U8(1);
    for (auto v : values) U8(v);
    return *this;
  }
  // The root class description with types; its three values follow.
  Nrbf& Root(std::int32_t id, std::int32_t library, std::string_view name = "NivelControl") {
    // Member names come first, then one type byte per member, then the details in the same order:
    // class name and library for the first, a primitive code for each of the other two. The last
    // id is the library of the class itself.
    U8(5).I32(id).Str(name).I32(3).Str("controlGrupos").Str("totalGrupos").Str("version");
    return U8(4).U8(0).U8(0).Str("Grupos[]").I32(library).U8(8).U8(8).I32(library);
  }
  // Only the array's description; the caller appends its elements, as many as length says.
  Nrbf& GroupsArray(std::int32_t id, std::int32_t length, std::int32_t library) {
    return U8(7).I32(id).U8(0).I32(1).I32(length).U8(4).Str("Grupos").I32(library);
  }
  // A group class description with types; its five values follow.
  Nrbf& Group(std::int32_t id, std::int32_t library) {
    // The type bytes 3, 0, 7, 7, 0 match the five names in order. The first takes the class name
    // as its detail, the other four one primitive code each.
    U8(5).I32(id).Str("Grupos").I32(5).Str("secciones").Str("totalSecciones").Str("totalLogos");
    Str("aciertoSeccion").Str("totalDesbloqueos").U8(3).U8(0).U8(7).U8(7).U8(0);
    return Str("System.Boolean[][]").U8(8).U8(8).U8(8).U8(8).I32(library);
  }
  Nrbf& Jagged(std::int32_t id, std::int32_t length) { return U8(7).I32(id).U8(1).I32(1).I32(length).U8(7).U8(1); }
};

}  // namespace progress_test
