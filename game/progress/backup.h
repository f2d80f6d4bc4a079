#pragma once
// The progress backup: one file that carries the progress record and the
// stored preferences from one machine to another.
//
// A JSON object:
//   "format": "vexmark-backup", "version": 1, "created": "2024-05-01T10:00:00Z",
//   "record": the save file's bytes in base64, or null when there was none,
//   "prefs": { key: integer, ... } (every key of the key-value store),
//   "checksum": "sha256:" + the hex digest of the object without "checksum",
//               written compact with its keys in order.
// The checksum catches a file damaged on the way or edited by hand; it is no
// seal against someone who recomputes it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/nivel_control.h"

namespace vexmark {

inline constexpr int kBackupVersion = 1;
// A backup larger than this is not one of ours: refused before it is parsed.
inline constexpr std::size_t kMaxBackupBytes = 64u << 20;

struct Backup {
  std::string created;                             // UTC, ISO 8601
  std::optional<std::vector<std::uint8_t>> record;  // the save file's bytes, as stored
  std::map<std::string, std::int64_t> prefs;
};

std::string EncodeBackup(const Backup& backup);

// Checks and reads a backup: its format name, a version this game reads, the
// checksum, the base64, preference keys and values a store can hold, and a
// record that decodes. On failure `error` says which check failed.
bool DecodeBackup(std::string_view text, Backup& out, std::string& error);

// The checks of a backup that is to replace a folder's progress: DecodeBackup's,
// and a record in it (a backup without one would wipe the progress it replaces).
bool DecodeBackupToRestore(std::string_view text, Backup& out, std::string& error);

// The current time as a backup's "created" (UTC, ISO 8601).
std::string BackupTimeNow();

// One line per group of a record: won logos and best hits, for showing what
// a backup holds and what it would replace.
std::vector<std::string> DescribeRecord(const NivelControl& record);

}  // namespace vexmark
