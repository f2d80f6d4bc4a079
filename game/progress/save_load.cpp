/*
 * Keeps the static progress record and its file in step. Load, or the first Save when nothing was
 * loaded, settles in fileCheck_ whether the file may be overwritten; while it is Unreadable, Save
 * must first get a copy aside, and a failed copy stops the write. storedBytes_ holds the bytes
 * known to be in the file, which lets SaveIfChanged skip a write. The path has to be set before
 * the first Load or Save, since both build the file name from it.
 */
#include "game/progress/save_load.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/plain_file.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/save_file.h"

namespace vexmark {

namespace {

// Gives text such as 20250102T030405Z, 16 characters plus the terminator, well within the buffer.
// It resolves only to the second, so two copies in the same second get the same stamp and
// CopyAside has to number them.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

// What was learned about the file in the previous folder says nothing about the new one, so it is
// all dropped and the next Save without a Load inspects the file first. The record in memory stays
// as it is.
void SaveLoad::SetPersistentDataPath(const std::string& folder) {
  persistentDataPath_ = folder;
  fileCheck_ = FileCheck::Unknown;
  storedBytes_.reset();
  failedSaves_ = 0;
  failureLogged_ = false;
}

const std::string& SaveLoad::PersistentDataPath() { return persistentDataPath_; }

std::string SaveLoad::Ruta() { return persistentDataPath_ + kFileName; }

// Only the record changes: fileCheck_ and storedBytes_ still describe the file, so a fresh record
// built after a failed Load still has the old file copied aside before it is overwritten.
void SaveLoad::IniciarSaveLoad(int v, int totalG) { nivelesGameControl = NivelControl(v, totalG); }

bool SaveLoad::isMismaVersionGame(int v) { return v == nivelesGameControl.version; }

void SaveLoad::SetFlushToDisk(bool flush) { flushToDisk_ = flush; }

int SaveLoad::Load() {
  const std::string path = Ruta();
  for (const auto& leftover : RemoveLeftoverTemporaries(path)) {
    vx::Log::Info("removed " + leftover.string() + " left over from an interrupted save");
  }

  std::vector<std::uint8_t> bytes;
  std::string error;
  // Cleared before reading, so each early return below leaves no known bytes and the next
  // SaveIfChanged goes on to a full Save.
  storedBytes_.reset();
  switch (ReadWholeFile(path, bytes, error)) {
    case ReadFileStatus::Missing:
      fileCheck_ = FileCheck::Replaceable;
      return 0;
    case ReadFileStatus::Failed:
      fileCheck_ = FileCheck::Unreadable;
      if (!vx::NonRegularKind(path).empty()) {
        // Saves fail while it is there; this line says so for them.
        vx::Log::Warning("save file unreadable, playing on without it, and nothing is saved while it stays: " + error);
        // The warning above already covers the saves to come, so Save counts its failures but logs
        // no error for them.
        failureLogged_ = true;
        return -1;
      }
      vx::Log::Warning("save file unreadable, playing on without it: " + error);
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
  // The record is replaced only once the whole stream has decoded; a failure above leaves the
  // previous one untouched.
  nivelesGameControl = std::move(*record);
  fileCheck_ = FileCheck::Replaceable;
  // These are the bytes as read, not a fresh encoding, so a file that decodes but would be written
  // differently counts as changed and is rewritten by SaveIfChanged.
  storedBytes_ = std::move(bytes);
  return 1;
}

bool SaveLoad::CopyAsideIfUnreadable(std::string& error) {
  const std::string path = Ruta();
  std::vector<std::uint8_t> bytes;
  if (fileCheck_ == FileCheck::Unknown) {
    // Nobody loaded the file first; look at it before replacing it.
    const ReadFileStatus status = ReadWholeFile(path, bytes, error);
    // The decoded record is thrown away, because the one in memory is about to be written;
    // decoding only proves that the old file is readable. A file that fails to read or decode
    // becomes Unreadable and is copied below.
    fileCheck_ = status == ReadFileStatus::Missing                                   ? FileCheck::Replaceable
                 : status == ReadFileStatus::Ok && ReadNivelControlStream(bytes)     ? FileCheck::Replaceable
                                                                                     : FileCheck::Unreadable;
  }
  if (fileCheck_ == FileCheck::Replaceable) return true;

  std::error_code ec;
  // The file may have gone since it was found unreadable, and then there is nothing to copy.
  // symlink_status does not follow links, so a dangling link still counts as present.
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
    fileCheck_ = FileCheck::Replaceable;
    return true;
  }
  return CopyAside("unreadable", error);
}

bool SaveLoad::CopyAside(const std::string& why, std::string& error) {
  const std::string path = Ruta();
  const std::string stamp = path + "." + why + "-" + UtcStamp();
  std::string aside = stamp;
  // Taken is anything at the name, a dangling link included (and a name that
  // cannot be looked at).
  const auto taken = [](const std::string& name) {
    std::error_code ec;
    return std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
  };
  // The first pass tests the bare stamp, later ones stamp-2, stamp-3 and so on up to stamp-1000.
  // When those are taken as well it gives up, and the save fails rather than overwrite an earlier
  // copy.
  for (int n = 2; taken(aside); ++n) {
    if (n > 1000) {
      error = "no free name to copy the " + why + " save file aside as " + stamp;
      return false;
    }
    aside = stamp + "-" + std::to_string(n);
  }
  if (!CopyFileAtomically(path, aside, flushToDisk_, error)) {
    error = "the " + why + " save file cannot be copied aside: " + error;
    return false;
  }
  vx::Log::Warning("the " + why + " save file was kept as " + aside);
  // Reached only after the copy succeeded. Until then the state stays Unreadable, so the next Save
  // tries the copy again.
  fileCheck_ = FileCheck::Replaceable;
  return true;
}

bool SaveLoad::SaveIfChanged() {
  // Encodes the record and compares it with the known bytes. The kind of file is looked at too,
  // because a link or folder may have taken its place since; that case goes to Save, which reports
  // it.
  if (storedBytes_ && *storedBytes_ == WriteNivelControlStream(nivelesGameControl) &&
      vx::NonRegularKind(Ruta()).empty()) {
    return true;
  }
  return Save();
}

bool SaveLoad::Save() {
  std::string error;
  bool saved = false;
  if (const std::string kind = vx::NonRegularKind(Ruta()); !kind.empty()) {
    // Not even a copy aside: a link is not followed, and a pipe or a folder holds
    // no progress to keep.
    error = Ruta() + " is " + kind + ", which is left as it is; nothing was written";
  } else if (CopyAsideIfUnreadable(error)) {
    std::vector<std::uint8_t> bytes = WriteNivelControlStream(nivelesGameControl);
    saved = WriteFileAtomically(Ruta(), bytes, flushToDisk_, error);
    // Moved only after the write has succeeded, so storedBytes_ never claims bytes that did not
    // reach the file.
    if (saved) storedBytes_ = std::move(bytes);
  }
  // With no known bytes, the next SaveIfChanged tries again even if the record has not changed
  // since.
  if (!saved) storedBytes_.reset();
  // A save that keeps failing (a full disk, a folder where the file belongs)
  // fails on every answer: one line when it starts, one when it ends.
  if (!saved) {
    if (!failureLogged_) {
      vx::Log::Error("progress not saved, the previous save file is kept: " + error +
                     " (saves that fail after this one are counted, not logged)");
      failureLogged_ = true;
    }
    // Counts the logged failure too: three failed saves give one error line, and the next good one
    // reports 3 failed saves.
    ++failedSaves_;
    return false;
  }
  if (failedSaves_ > 0) {
    vx::Log::Info("progress saved again after " + std::to_string(failedSaves_) + " failed save" +
                  (failedSaves_ == 1 ? "" : "s"));
  }
  failedSaves_ = 0;
  failureLogged_ = false;
  return true;
}

}  // namespace vexmark
