#pragma once
// The platform services of one running game, built once from the command
// line and handed to the code that needs them, so that no service is a
// global and a test can build its own set in a temporary folder.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/platform/analytics.h"
#include "engine/platform/file_exchange.h"
#include "engine/platform/instance_lock.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/opener.h"
#include "engine/platform/options.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/platform/share.h"
#include "engine/platform/system_language.h"
#include "engine/platform/web_request.h"

namespace vx {

struct Platform {
  // Members are destroyed bottom-up: the services that use the web client or
  // the opener are declared after them, and the folder's lock goes last.
  InstanceLock instance_lock;
  // Another game holds the data folder: only `data_folder` and `language` are
  // set, and nothing was opened or written in the folder. The caller tells
  // the player and quits.
  bool folder_in_use = false;
  std::filesystem::path data_folder;  // absolute
  Settings settings;
  std::unique_ptr<KeyValueStore> store;  // DATA/prefs.sqlite
  std::unique_ptr<SystemLanguage> language;
  std::unique_ptr<Reachability> reachability;
  // Non-null under headless runs: the same object as `reachability`, for the
  // driver and tests to switch (default online, or --online / --offline).
  SettableReachability* settable_reachability = nullptr;
  std::unique_ptr<Opener> opener;
  // Non-null under headless runs: the same object as `opener`.
  RecordingOpener* recording_opener = nullptr;
  std::unique_ptr<WebClient> web;
  std::unique_ptr<AnalyticsService> analytics;  // DATA/analytics.jsonl
  std::unique_ptr<ShareService> share;          // PICTURES/Vexmark/ (DATA/pictures/Vexmark/ headless)
  // The browser's downloads and file picker; null elsewhere (see file_exchange.h).
  std::unique_ptr<FileExchange> files;

  // Puts the store and the analytics log on disk: at quit and before exit.
  void Flush();

  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform();
};

// Resolves the data folder, takes its lock (see `folder_in_use`), reads the
// settings, opens the store and builds every service. Under `options.headless` the opener records, reachability is
// settable, and analytics time comes from `clock` when given (the engine's
// virtual clock keeps seeded runs identical).
std::unique_ptr<Platform> MakePlatform(const PlatformOptions& options,
                                       std::function<double()> analytics_clock = {});

}  // namespace vx
