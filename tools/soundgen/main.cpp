// soundgen OUTPUT_DIR: writes every sound clip of the game as OUTPUT_DIR/<name>.wav.
// soundgen --list: prints the clip names, one a line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/soundgen/clips.h"
#include "tools/soundgen/wav.h"

// Synthesises every clip before looking at the argument, so --list prints names from the same list
// that names the files, at the full cost of synthesis. The exit status is 2 for a wrong argument
// count and 1 when the folder or a file cannot be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_DIR | soundgen --list\n");
    return 2;
  }
  const std::string arg = argv[1];
  const auto clips = soundgen::MakeAllClips();
  if (arg == "--list") {
    for (const auto& clip : clips) std::printf("%s\n", clip.name.c_str());
    return 0;
  }
  std::error_code ec;
  std::filesystem::create_directories(arg, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", arg.c_str(), ec.message().c_str());
    return 1;
  }
  // The first failed write ends the run; clips written before it stay on disk.
  for (const auto& clip : clips) {
    const std::string path = (std::filesystem::path(arg) / (clip.name + ".wav")).string();
    if (!soundgen::WriteFile(path, soundgen::EncodeWav(clip.samples, soundgen::kSampleRate))) {
      std::fprintf(stderr, "soundgen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      return 1;
    }
  }
  return 0;
}
