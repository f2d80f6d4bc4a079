/*
 * Stands a plain folder in for the browser's download and file picker. Offer writes into the
 * folder at once. Pick reads the file set by SetNextPick and parks the bytes or an error in
 * picked_, where TakePicked collects it.
 */
#include "engine/platform/file_exchange.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/log.h"

namespace vx {

bool FolderFileExchange::Offer(const std::string& name, const std::string& /*mimeType*/,
                               std::span<const std::uint8_t> bytes) {
  // Only a plain name: the file lands in the folder, never beside it.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    Log::Error("files: no file offered under the name \"" + name + "\"");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, so a failure in the last buffered write counts too; a folder that could
  // not be created also ends up here.
  if (!out) {
    Log::Error("files: cannot write " + (folder_ / name).string());
    return false;
  }
  Log::Info("files: offered " + (folder_ / name).string());
  return true;
}

void FolderFileExchange::Pick(const std::string& /*accept*/, std::size_t maxBytes) {
  ++picks_;
  // A cancelled pick leaves an earlier result that nobody has taken yet in place.
  if (!next_) return;
  PickedFile file;
  file.name = next_->filename().string();
  std::error_code ec;
  const auto size = std::filesystem::file_size(*next_, ec);
  if (ec) {
    file.error = "cannot read " + file.name + ": " + ec.message();
  } else if (size > maxBytes) {
    file.error = file.name + " is too large (" + std::to_string(size) + " bytes)";
  } else {
    std::ifstream in(*next_, std::ios::binary);
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) file.error = "cannot read " + file.name;
  }
  picked_ = std::move(file);
}

std::optional<PickedFile> FolderFileExchange::TakePicked() {
  // A moved-from optional still holds a value, so without the reset the next call would hand out a
  // hollow file.
  std::optional<PickedFile> out = std::move(picked_);
  picked_.reset();
  return out;
}

}  // namespace vx
