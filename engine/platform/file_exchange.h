#pragma once
// Files the player moves in and out of the game by hand: a download and a
// file picker in the browser, where the game's own folder is out of reach.
// The desktop has none (its data folder is a folder like any other, and
// savetool works on it), so the game offers nothing that needs one there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vx {

struct PickedFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string error;  // set when the file could not be read (too large, unreadable); bytes empty
};

class FileExchange {
public:
  virtual ~FileExchange() = default;
  // Hands `bytes` to the player as a file named `name` (the browser
  // downloads it). False, logged, when it could not.
  virtual bool Offer(const std::string& name, const std::string& mimeType, std::span<const std::uint8_t> bytes) = 0;
  // Asks the player for one file (`accept`: the picker's filter, ".json");
  // what is picked arrives through TakePicked on a later frame, nothing when
  // the player cancels. A file over `maxBytes` arrives as an error unread.
  virtual void Pick(const std::string& accept, std::size_t maxBytes) = 0;
  // The file picked since the last call, once.
  virtual std::optional<PickedFile> TakePicked() = 0;
  // Starts the game afresh from its stored files once everything written so
  // far is stored (the page reloads).
  virtual void Restart() = 0;
};

// A folder stands for the player's files: offered files are written into
// `folder`, a picked file is the one named by SetNextPick, and Restart is
// counted. For runs without a browser (tests of the game's use of it).
class FolderFileExchange final : public FileExchange {
public:
  explicit FolderFileExchange(std::filesystem::path folder) : folder_(std::move(folder)) {}
  bool Offer(const std::string& name, const std::string& mimeType, std::span<const std::uint8_t> bytes) override;
  void Pick(const std::string& accept, std::size_t maxBytes) override;
  std::optional<PickedFile> TakePicked() override;
  void Restart() override { ++restarts_; }

  // The file the next Pick picks; none: the player cancels.
  void SetNextPick(std::optional<std::filesystem::path> file) { next_ = std::move(file); }
  const std::filesystem::path& folder() const { return folder_; }
  int picks() const { return picks_; }
  int restarts() const { return restarts_; }

private:
  std::filesystem::path folder_;
  std::optional<std::filesystem::path> next_;
  std::optional<PickedFile> picked_;
  int picks_ = 0;
  int restarts_ = 0;
};

}  // namespace vx
