#pragma once
// The progress record of the whole process and its save file "/vorbGGG.ggg" in the
// private data folder.
//
// Saving never puts earned progress at risk: the file is replaced atomically
// (see save_file.h), a failed save logs one line and keeps the previous file, and
// a file that could not be read is copied aside, byte for byte, before anything is
// first written over it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/nivel_control.h"

namespace vexmark {

class SaveLoad {
 public:
  // The one progress record. It holds no groups until start-up loads or builds it.
  static inline NivelControl nivelesGameControl;

  // The file name, appended as text to the data folder.
  static constexpr const char* kFileName = "/vorbGGG.ggg";

  // The private data folder; set once at start-up, before Load or Save.
  static void SetPersistentDataPath(const std::string& folder);
  static const std::string& PersistentDataPath();
  // The data folder followed by kFileName.
  static std::string Ruta();

  // nivelesGameControl = a new NivelControl(v, totalG); the previous record is dropped.
  static void IniciarSaveLoad(int v, int totalG);
  static bool isMismaVersionGame(int v);

  // Writes the whole record. Returns whether the file now holds it; the game goes
  // on with the previous file in place when it does not. A link, a folder or a
  // pipe at Ruta() is left as it is and nothing is written. Failures are logged
  // once per spell: one line at the first failed save, one with the number of
  // failed saves when a save works again.
  static bool Save();
  // Save, unless the file holds exactly the bytes this record writes, as the
  // last Load read them or the last Save wrote them in this process: then
  // nothing is written (true). The file ends the same either way; a launch
  // whose record did not change spares the disk its writes and flushes.
  static bool SaveIfChanged();

  // 0: no file (record unchanged). 1: the record was read and is now
  // nivelesGameControl. -1: the file exists but cannot be read or decoded, or its
  // root is not the record (record unchanged, file untouched); a link, a folder
  // or a pipe at Ruta() is -1 as well, and is not followed or waited on.
  // Temporary files left by interrupted saves are removed first.
  static int Load();

  // Whether Save flushes the file and the folder to disk. On by default; tests and
  // benchmarks turn it off to measure or to run fast.
  static void SetFlushToDisk(bool flush);

 private:
  // Whether the file at Ruta() may be replaced as it is, or must first be copied
  // aside because it held something this reader could not read.
  enum class FileCheck { Unknown, Replaceable, Unreadable };
  // Both false with `error` saying why, for Save to report.
  static bool CopyAsideIfUnreadable(std::string& error);
  // Copies the file at Ruta() aside, byte for byte, as Ruta() + "." + why + "-"
  // + a UTC stamp, so a later save may replace it.
  static bool CopyAside(const std::string& why, std::string& error);

  static inline std::string persistentDataPath_;
  static inline bool flushToDisk_ = true;
  static inline FileCheck fileCheck_ = FileCheck::Unknown;
  // The bytes at Ruta() as this process last read or wrote them; none when
  // unknown (no file, or a failed save left it in doubt).
  static inline std::optional<std::vector<std::uint8_t>> storedBytes_;
  // Saves failed since the last one that worked, and whether that spell has been
  // logged (by its first failure, or by Load finding something that makes saves fail).
  static inline int failedSaves_ = 0;
  static inline bool failureLogged_ = false;
};

}  // namespace vexmark
