#pragma once
// The platform services of the browser build, behind the same interfaces as
// the desktop's. The private data folder is an IndexedDB-backed folder that
// the page mounts and reads back before the game starts (web/pre.js); every
// file the game closes or renames there is flushed to IndexedDB at once.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/file_exchange.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/opener.h"
#include "engine/platform/reachability.h"
#include "engine/platform/share.h"
#include "engine/platform/system_language.h"
#include "engine/platform/web_request.h"

namespace vx {

// Where the page mounts its persistent folder.
inline constexpr const char* kBrowserDataFolder = "/vexmark";

// Named integers in one small text file, "KEY VALUE" a line, rewritten whole
// (temporary file and rename) on every change, so the persistent folder's
// flush sees a complete file. Lines it cannot read are skipped and logged.
std::unique_ptr<KeyValueStore> OpenFileStore(std::filesystem::path path);

// navigator.language ("es-ES") as its English name; `override_name` wins.
std::unique_ptr<SystemLanguage> MakeBrowserLanguage(std::optional<std::string> override_name = std::nullopt);

// navigator.onLine; `forced` (from --online / --offline) answers instead.
std::unique_ptr<Reachability> MakeBrowserReachability(std::optional<bool> forced = std::nullopt);

// Addresses open in a new tab; there are no folders to open.
std::unique_ptr<Opener> MakeBrowserOpener();

// The browser's share sheet with the image as a file where it can share
// files, else the image is downloaded and the text goes to the clipboard.
std::unique_ptr<ShareService> MakeBrowserShare();

// A download for an offered file, the page's file picker for a picked one
// (its bytes wait in the page's memory until the next frame takes them), and
// a reload of the page once the data folder's last flush is done.
std::unique_ptr<FileExchange> MakeBrowserFiles();

// Requests through the browser's fetch. SendAsync starts the fetch and its
// answer arrives from the page's event loop. Send blocks, so on the page's
// own thread it answers at once with an error instead of freezing the page. Cross-origin answers
// need the peer's CORS consent, and the browser follows redirects itself.
std::unique_ptr<WebClient> MakeFetchWebClient();

}  // namespace vx
