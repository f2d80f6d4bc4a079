/*
 * Writes progress and preferences as checksummed JSON text and reads them back through a chain of
 * checks. EncodeBackup hashes the object before the checksum is added, and DecodeBackup removes
 * that member and hashes the rest in the same compact form. Decoding builds a local Backup and
 * hands it over after the last check, so a refused file leaves the caller's data as it was.
 * DescribeRecord sums up an already decoded record as text.
 */
#include "game/progress/backup.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

#include "game/progress/nrbf_reader.h"
#include "game/progress/sha256.h"

namespace vexmark {

namespace {

constexpr std::string_view kFormat = "vexmark-backup";
constexpr std::string_view kChecksumPrefix = "sha256:";
constexpr std::size_t kMaxKeyLength = 256;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four 6-bit digits. The loop takes full
// triples, and the one or two bytes left are padded with "=". The single byte 0x4D gives the
// digits 19 and 16, hence "TQ==".
std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
  }
  if (i < bytes.size()) {
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) v |= std::uint32_t{bytes[i + 1]} << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Strict reader for ToBase64's form: the length must be a multiple of four, and spaces or line
// breaks are refused. Empty text gives no bytes. After a failure out may hold part of the data and
// must not be used.
bool FromBase64(std::string_view text, std::vector<std::uint8_t>& out) {
  if (text.size() % 4 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t v = 0;
    int pad = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      int d = -1;
      // Padding is accepted in the last two places of the final group. Once one "=" is seen, an
      // ordinary digit no longer matches, so "TQ=A" is refused.
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        d = 0;
        ++pad;
      } else if (pad == 0) {
        for (int k = 0; k < 64; ++k)
          if (kAlphabet[k] == c) d = k;
      }
      if (d < 0) return false;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    // Each "=" takes one byte off the group's three: "TQ==" has pad 2 and yields just 0x4D.
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
  }
  return true;
}

// nlohmann's object keeps its keys sorted, so the compact dump is canonical.
std::string Checksum(const nlohmann::json& body) { return std::string(kChecksumPrefix) + Sha256Hex(body.dump()); }

}  // namespace

std::string EncodeBackup(const Backup& backup) {
  nlohmann::json body = nlohmann::json::object();
  body["format"] = kFormat;
  body["version"] = kBackupVersion;
  body["created"] = backup.created;
  // A missing record is written as null and not as empty text, so the reader can tell "no save
  // file" from a save file with no bytes.
  body["record"] = backup.record ? nlohmann::json(ToBase64(*backup.record)) : nlohmann::json(nullptr);
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : backup.prefs) prefs[key] = value;
  body["prefs"] = prefs;
  // The checksum is taken from body, which does not contain it. The indented layout of the file
  // does not matter, since the reader parses it and hashes the compact form again.
  nlohmann::json file = body;
  file["checksum"] = Checksum(body);
  return file.dump(2) + "\n";
}

bool DecodeBackup(std::string_view text, Backup& out, std::string& error) {
  if (text.size() > kMaxBackupBytes) {
    error = "larger than any backup (" + std::to_string(text.size()) + " bytes)";
    return false;
  }
  // With exceptions switched off, broken JSON comes back as a discarded value, which the next test
  // turns into an ordinary error.
  nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) {
    error = "not a backup file (no JSON object)";
    return false;
  }
  if (!file.contains("format") || file["format"] != kFormat) {
    error = "not a backup file (no \"format\": \"vexmark-backup\")";
    return false;
  }
  if (!file.contains("version") || !file["version"].is_number_integer()) {
    error = "the backup has no version";
    return false;
  }
  const std::int64_t version = file["version"].get<std::int64_t>();
  if (version < 1 || version > kBackupVersion) {
    error = "backup version " + std::to_string(version) + " is not one this savetool reads (it reads 1 to " +
            std::to_string(kBackupVersion) + ")";
    return false;
  }
  if (!file.contains("checksum") || !file["checksum"].is_string()) {
    error = "the backup has no checksum";
    return false;
  }
  const std::string stated = file["checksum"].get<std::string>();
  // Everything but the checksum is hashed, including members this code does not know, so adding
  // one by hand also breaks the match. Different spacing or key order does not.
  nlohmann::json body = file;
  body.erase("checksum");
  if (stated != Checksum(body)) {
    error = "the checksum does not match: the file was changed or damaged after it was written";
    return false;
  }

  Backup backup;
  // The creation time is optional: if it is absent or no string, it stays empty and the backup is
  // still accepted.
  if (body.contains("created") && body["created"].is_string()) backup.created = body["created"].get<std::string>();
  if (!body.contains("record") || !(body["record"].is_null() || body["record"].is_string())) {
    error = "\"record\" is neither base64 text nor null";
    return false;
  }
  if (body["record"].is_string()) {
    std::vector<std::uint8_t> bytes;
    if (!FromBase64(body["record"].get<std::string>(), bytes)) {
      error = "\"record\" is not valid base64";
      return false;
    }
    std::string why;
    // The record is decoded merely to prove that it can be read. The raw bytes are what is kept,
    // so a restore gets the save file exactly as it was stored.
    if (!ReadNivelControlStream(bytes, &why)) {
      error = "the record in the backup is not a readable progress file: " + why;
      return false;
    }
    backup.record = std::move(bytes);
  }
  if (!body.contains("prefs") || !body["prefs"].is_object()) {
    error = "\"prefs\" is not an object";
    return false;
  }
  for (const auto& [key, value] : body["prefs"].items()) {
    if (key.empty() || key.size() > kMaxKeyLength) {
      error = "a preference key is empty or longer than " + std::to_string(kMaxKeyLength) + " characters";
      return false;
    }
    // Fractions, text and true or false are refused here, not converted, so a preference cannot
    // change its value on the way through.
    if (!value.is_number_integer()) {
      error = "preference \"" + key + "\" is not an integer";
      return false;
    }
    backup.prefs[key] = value.get<std::int64_t>();
  }
  out = std::move(backup);
  return true;
}

// When just the record is missing, out has already been filled by DecodeBackup although the result
// is false; callers must go by the return value.
bool DecodeBackupToRestore(std::string_view text, Backup& out, std::string& error) {
  if (!DecodeBackup(text, out, error)) return false;
  if (!out.record) {
    error = "it holds no progress record";
    return false;
  }
  return true;
}

std::string BackupTimeNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // Uses UTC, to agree with the "Z" that the format string writes. The text is 20 characters long
  // and fits the buffer with its end mark.
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

std::vector<std::string> DescribeRecord(const NivelControl& record) {
  std::vector<std::string> lines;
  if (!record.controlGrupos) return {"no groups"};
  for (std::size_t g = 0; g < record.controlGrupos->size(); ++g) {
    const Grupos& grupo = (*record.controlGrupos)[g];
    int won = 0, total = 0;
    if (grupo.secciones) {
      for (const auto& flags : *grupo.secciones) {
        // A section whose flags were not set up adds nothing, neither to the logos won nor to the
        // total.
        if (!flags) continue;
        for (bool f : *flags) {
          won += f ? 1 : 0;
          ++total;
        }
      }
    }
    std::string line = "group " + std::to_string(g) + ": " + std::to_string(won) + " of " + std::to_string(total) +
                       " logos won; best hits";
    // The list runs two entries past the sections: the last two figures are the best hits of exams
    // -2 and -1, in that order.
    if (grupo.aciertoSeccion) {
      for (std::int32_t best : *grupo.aciertoSeccion) line += " " + std::to_string(best);
    } else {
      line += " none";
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace vexmark
