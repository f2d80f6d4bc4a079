// savetool: looks into and writes progress files, for players and support.
//
//   savetool show FILE                 the record as JSON; exit 1 unreadable, 2 no file
//   savetool fresh OUT [--version V]   the record of a first launch
//   savetool write IN.json OUT         exactly the record the JSON describes
//   savetool export DIR FILE           a backup of a data folder's record and preferences
//   savetool import FILE DIR [--yes]   shows what a backup holds and replaces; --yes replaces
//
// Files are read and written as the game does: FILE must be a regular file (a
// link, a pipe or a folder is refused at once with one line, exit 1), and OUT is
// written whole, replacing it atomically, never through a link at its name.
// Only import takes the data folder's lock (and is refused while a game holds
// it); the other commands may run beside the game, which leaves their
// temporary files alone while it runs.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/progress/nrbf_reader.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/record_json.h"
#include "game/progress/save_file.h"
#include "tools/savetool/folder_backup.h"

namespace {

using vexmark::NivelControl;

constexpr int kExitUnreadable = 1;
constexpr int kExitMissing = 2;
constexpr int kExitUsage = 64;

// Installed, the tool is vexmark-savetool; the usage names it as it was called.
int Usage(const std::string& name) {
  std::cerr << "usage: " << name << " show FILE\n"
            << "       " << name << " fresh OUT [--version V]\n"
            << "       " << name << " write IN.json OUT\n"
            << "       " << name << " export DIR FILE\n"
            << "       " << name << " import FILE DIR [--yes]\n";
  return kExitUsage;
}

int Show(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  switch (vexmark::ReadWholeFile(path, bytes, error)) {
    case vexmark::ReadFileStatus::Missing:
      std::cerr << "savetool: no file at " << path << "\n";
      return kExitMissing;
    case vexmark::ReadFileStatus::Failed:
      std::cerr << "savetool: " << error << "\n";
      return kExitUnreadable;
    case vexmark::ReadFileStatus::Ok:
      break;
  }
  std::optional<NivelControl> record = vexmark::ReadNivelControlStream(bytes, &error);
  if (!record) {
    std::cerr << "savetool: " << path << " is not a readable progress file: " << error << "\n";
    return kExitUnreadable;
  }
  std::cout << vexmark::FormatRecordJson(*record);
  return 0;
}

int WriteRecord(const NivelControl& record, const std::string& out) {
  std::string error;
  if (!vexmark::WriteFileAtomically(out, vexmark::WriteNivelControlStream(record), true, error)) {
    std::cerr << "savetool: " << error << "\n";
    return 1;
  }
  return 0;
}

// The record a first launch builds: two groups of three sections.
NivelControl FreshRecord(int version) {
  NivelControl record(version, 2);
  const int logos[2][3] = {{16, 12, 16}, {12, 16, 12}};
  for (int g = 0; g < 2; ++g) {
    record.IniciarSecciones(g, 3);
    for (int s = 0; s < 3; ++s) record.IniciarLogosEnSeccion(g, s, logos[g][s]);
  }
  return record;
}

int Fresh(const std::vector<std::string>& args, const std::string& name) {
  int version = 1;
  if (args.size() == 4 && args[2] == "--version") {
    try {
      std::size_t used = 0;
      const long long v = std::stoll(args[3], &used);
      if (used != args[3].size() || v < INT32_MIN || v > INT32_MAX) throw std::out_of_range("version");
      version = static_cast<int>(v);
    } catch (const std::exception&) {
      std::cerr << "savetool: --version needs a 32-bit integer, got " << args[3] << "\n";
      return kExitUsage;
    }
  } else if (args.size() != 2) {
    return Usage(name);
  }
  return WriteRecord(FreshRecord(version), args[1]);
}

int Write(const std::string& in, const std::string& out) {
  std::ifstream file(in);
  if (!file) {
    std::cerr << "savetool: cannot open " << in << "\n";
    return 1;
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(file);
  } catch (const nlohmann::json::exception& e) {
    std::cerr << "savetool: " << in << " is not JSON: " << e.what() << "\n";
    return 1;
  }
  NivelControl record;
  std::string error;
  if (!vexmark::RecordFromJson(json, record, error)) {
    std::cerr << "savetool: " << in << ": " << error << "\n";
    return 1;
  }
  return WriteRecord(record, out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name =
      argc > 0 && argv[0] != nullptr && *argv[0] != '\0' ? std::filesystem::path(argv[0]).filename().string() : "savetool";
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(name);
  if (args[0] == "show" && args.size() == 2) return Show(args[1]);
  if (args[0] == "fresh" && args.size() >= 2) return Fresh(args, name);
  if (args[0] == "write" && args.size() == 3) return Write(args[1], args[2]);
  if (args[0] == "export" && args.size() == 3) return savetool::Export(args[1], args[2], std::cout, std::cerr);
  if (args[0] == "import" && (args.size() == 3 || (args.size() == 4 && args[3] == "--yes"))) {
    return savetool::Import(args[1], args[2], args.size() == 4, std::cout, std::cerr);
  }
  return Usage(name);
}
