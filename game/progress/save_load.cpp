#include "game/progress/save_load.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/platform/log.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/save_file.h"

namespace vexmark {

namespace {

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

void SaveLoad::SetPersistentDataPath(const std::string& folder) {
  persistentDataPath_ = folder;
  fileCheck_ = FileCheck::Unknown;
}

const std::string& SaveLoad::PersistentDataPath() { return persistentDataPath_; }

std::string SaveLoad::Ruta() { return persistentDataPath_ + kFileName; }

void SaveLoad::IniciarSaveLoad(int v, int totalG) { nivelesGameControl = NivelControl(v, totalG); }

bool SaveLoad::isMismaVersionGame(int v) { return v == nivelesGameControl.version; }

void SaveLoad::SetFlushToDisk(bool flush) { flushToDisk_ = flush; }

int SaveLoad::Load() {
  const std::string path = Ruta();
  std::error_code ec;
  const std::filesystem::path temp = TemporaryPathFor(path);
  if (std::filesystem::is_regular_file(temp, ec) && std::filesystem::remove(temp, ec)) {
    vx::Log::Info("removed " + temp.string() + " left over from an interrupted save");
  }

  std::vector<std::uint8_t> bytes;
  std::string error;
  switch (ReadWholeFile(path, bytes, error)) {
    case ReadFileStatus::Missing:
      fileCheck_ = FileCheck::Replaceable;
      return 0;
    case ReadFileStatus::Failed:
      vx::Log::Warning("save file unreadable, playing on without it: " + error);
      fileCheck_ = FileCheck::Unreadable;
      return -1;
    case ReadFileStatus::Ok:
      break;
  }
  std::optional<NivelControl> record = ReadNivelControlStream(bytes, &error);
  if (!record) {
    vx::Log::Warning("save file " + path + " cannot be decoded, playing on without it: " + error);
    fileCheck_ = FileCheck::Unreadable;
    return -1;
  }
  nivelesGameControl = std::move(*record);
  fileCheck_ = FileCheck::Replaceable;
  return 1;
}

bool SaveLoad::CopyAsideIfUnreadable() {
  const std::string path = Ruta();
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (fileCheck_ == FileCheck::Unknown) {
    // Nobody loaded the file first; look at it before replacing it.
    const ReadFileStatus status = ReadWholeFile(path, bytes, error);
    fileCheck_ = status == ReadFileStatus::Missing                                   ? FileCheck::Replaceable
                 : status == ReadFileStatus::Ok && ReadNivelControlStream(bytes)     ? FileCheck::Replaceable
                                                                                     : FileCheck::Unreadable;
  }
  if (fileCheck_ == FileCheck::Replaceable) return true;

  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) {
    fileCheck_ = FileCheck::Replaceable;
    return true;
  }
  return CopyAside("unreadable");
}

bool SaveLoad::CopyAside(const std::string& why) {
  const std::string path = Ruta();
  std::error_code ec;
  std::string error;
  const std::string stamp = path + "." + why + "-" + UtcStamp();
  std::string aside = stamp;
  for (int n = 2; std::filesystem::exists(aside, ec) || ec; ++n) {
    if (ec || n > 1000) {
      vx::Log::Error("save skipped: no free name to copy the " + why + " save file aside as " + stamp);
      return false;
    }
    aside = stamp + "-" + std::to_string(n);
  }
  if (!CopyFileAtomically(path, aside, flushToDisk_, error)) {
    vx::Log::Error("save skipped: the " + why + " save file cannot be copied aside: " + error);
    return false;
  }
  vx::Log::Warning("the " + why + " save file was kept as " + aside);
  fileCheck_ = FileCheck::Replaceable;
  return true;
}

bool SaveLoad::Save() {
  if (!CopyAsideIfUnreadable()) return false;
  const std::vector<std::uint8_t> bytes = WriteNivelControlStream(nivelesGameControl);
  std::string error;
  if (!WriteFileAtomically(Ruta(), bytes, flushToDisk_, error)) {
    vx::Log::Error("progress not saved, the previous save file is kept: " + error);
    return false;
  }
  return true;
}

}  // namespace vexmark
