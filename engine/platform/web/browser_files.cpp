#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"
#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

// Where the page leaves a picked file for the game: in memory, outside the
// persistent folder, so it is never flushed to the browser's storage.
constexpr const char* kPickedPath = "/tmp/vexmark-picked";

// The picker is an <input type=file> the page keeps; the browser lets a page
// open it for a few seconds after the player's touch, which is when the game
// asks. The file's bytes are written to kPickedPath and its name (or an
// error) is kept on Module until the game takes them.
EM_JS(void, vexmark_pick_file, (const char* accept, double maxBytes), {
  var input = Module.vexmarkPicker;
  if (!input) {
    input = document.createElement("input");
    input.type = "file";
    input.style.display = "none";
    document.body.appendChild(input);
    Module.vexmarkPicker = input;
  }
  input.accept = UTF8ToString(accept);
  input.value = "";
  input.onchange = function() {
    var file = input.files && input.files[0];
    if (!file) return;
    if (file.size > maxBytes) {
      Module.vexmarkPicked = {name: file.name, error: file.name + " is too large (" + file.size + " bytes)"};
      return;
    }
    file.arrayBuffer().then(function(buffer) {
      FS.writeFile("/tmp/vexmark-picked", new Uint8Array(buffer));
      Module.vexmarkPicked = {name: file.name, error: ""};
    }, function(e) {
      Module.vexmarkPicked = {name: file.name, error: "cannot read " + file.name + ": " + e};
    });
  };
  input.click();
});

// 0: nothing picked; else 1, with the name and error written as text.
EM_JS(int, vexmark_take_picked, (char* name, int nameSize, char* error, int errorSize), {
  var p = Module.vexmarkPicked;
  if (!p) return 0;
  Module.vexmarkPicked = null;
  stringToUTF8(p.name, name, nameSize);
  stringToUTF8(p.error, error, errorSize);
  return 1;
});

EM_JS(void, vexmark_download, (const std::uint8_t* bytes, int size, const char* name, const char* type), {
  var file = new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name), {type: UTF8ToString(type)});
  var a = document.createElement("a");
  a.href = URL.createObjectURL(file);
  a.download = file.name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
});

// The data folder's flush (web/pre.js) starts once the current frame is
// done: the reload waits until it has started and ended.
EM_JS(void, vexmark_reload_when_stored, (), {
  var waited = 0;
  (function wait() {
    var pending = Module.vexmarkFlushPending && Module.vexmarkFlushPending();
    if ((pending || waited < 2) && waited < 100) {
      ++waited;
      setTimeout(wait, 100);
      return;
    }
    location.reload();
  })();
});

class BrowserFiles final : public FileExchange {
public:
  bool Offer(const std::string& name, const std::string& mimeType, std::span<const std::uint8_t> bytes) override {
    vexmark_download(bytes.data(), static_cast<int>(bytes.size()), name.c_str(), mimeType.c_str());
    Log::Info("files: " + name + " downloaded (" + std::to_string(bytes.size()) + " bytes)");
    return true;
  }

  void Pick(const std::string& accept, std::size_t maxBytes) override {
    vexmark_pick_file(accept.c_str(), static_cast<double>(maxBytes));
  }

  std::optional<PickedFile> TakePicked() override {
    char name[512] = {0}, error[1024] = {0};
    if (vexmark_take_picked(name, sizeof name, error, sizeof error) == 0) return std::nullopt;
    PickedFile file;
    file.name = name;
    file.error = error;
    if (file.error.empty()) {
      std::ifstream in(kPickedPath, std::ios::binary);
      file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) file.error = "cannot read " + file.name;
    }
    std::remove(kPickedPath);
    return file;
  }

  void Restart() override {
    Log::Info("files: the page reloads once its data is stored");
    vexmark_reload_when_stored();
  }
};

}  // namespace

std::unique_ptr<FileExchange> MakeBrowserFiles() { return std::make_unique<BrowserFiles>(); }

}  // namespace vx
