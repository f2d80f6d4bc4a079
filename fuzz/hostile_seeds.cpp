// Writes the hostile streams of hostile_streams.h at the fuzzer's input limit
// into a folder, as seeds: `save_reader_hostile_seeds fuzz/corpus/save_reader`
// wrote the committed hostile-*.ggg. A size in bytes after the folder writes
// them at that size instead (16777216 for the save file's cap, to measure).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/hostile_streams.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: save_reader_hostile_seeds FOLDER [BYTES]\n");
    return 64;
  }
  std::size_t size = 64 * 1024;  // scripts/fuzz's -max_len
  if (argc == 3) size = std::stoul(argv[2]);
  if (size < 1024) {
    std::fprintf(stderr, "save_reader_hostile_seeds: BYTES must be at least 1024\n");
    return 64;
  }
  for (const auto& shape : vexmark::hostile::kShapes) {
    const auto bytes = shape.make(size);
    const auto file = std::filesystem::path(argv[1]) / (std::string("hostile-") + shape.name + ".ggg");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "save_reader_hostile_seeds: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
