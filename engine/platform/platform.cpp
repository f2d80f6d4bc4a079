/*
 * Builds the services in dependency order and returns them in one object. MakePlatform settles the
 * data folder and takes its lock first, since the store and the analytics log live in that folder;
 * if another game holds it, the services other than the language stay unbuilt. Otherwise settings
 * come next, then the services, with analytics borrowing the web client and desktop sharing
 * borrowing the opener. Flush passes the request on to the store and analytics, and the destructor
 * calls it too.
 */
#include "engine/platform/platform.h"

#include <system_error>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_platform.h"
#endif

namespace vx {

// Both are null when the folder was in use, and the destructor still comes through here.
void Platform::Flush() {
  if (store) store->Flush();
  if (analytics) analytics->Flush();
}

Platform::~Platform() { Flush(); }

std::unique_ptr<Platform> MakePlatform(const PlatformOptions& options, std::function<double()> analytics_clock) {
  auto p = std::make_unique<Platform>();
  std::error_code ec;
  p->data_folder = ResolveDataFolder(options.data_dir);
  // If the path cannot be made absolute, the resolved one is kept.
  if (auto absolute = std::filesystem::absolute(p->data_folder, ec); !ec) p->data_folder = absolute;

  p->instance_lock = InstanceLock::Acquire(p->data_folder);
  if (p->instance_lock.state() == InstanceLock::State::HeldByOther) {
    p->folder_in_use = true;
#ifdef __EMSCRIPTEN__
    p->language = MakeBrowserLanguage(options.lang);
#else
    p->language = MakeLocaleLanguage(options.lang);
#endif
    return p;
  }

  auto settings_file = options.settings_file.empty() ? DefaultAssetsFolder() / "settings.json" : options.settings_file;
  p->settings = Settings::Load(settings_file, options.settings_overrides);

#ifdef __EMSCRIPTEN__
  p->store = OpenFileStore(p->data_folder / "prefs.txt");
  p->language = MakeBrowserLanguage(options.lang);
#else
  p->store = OpenSqliteStore((p->data_folder / "prefs.sqlite").string());
  p->language = MakeLocaleLanguage(options.lang);
#endif

  if (options.headless) {
    auto settable = std::make_unique<SettableReachability>(options.online.value_or(true));
    // The raw pointer is taken before the move empties settable; the object itself stays at the
    // same address.
    p->settable_reachability = settable.get();
    p->reachability = std::move(settable);
    auto recording = std::make_unique<RecordingOpener>();
    p->recording_opener = recording.get();
    p->opener = std::move(recording);
  } else {
#ifdef __EMSCRIPTEN__
    p->reachability = MakeBrowserReachability(options.online);
    p->opener = MakeBrowserOpener();
#else
    p->reachability = MakeInterfaceReachability(options.online);
    p->opener = MakeDesktopOpener();
#endif
  }

#ifdef __EMSCRIPTEN__
  p->web = MakeFetchWebClient();
#else
  p->web = MakeCurlWebClient();
#endif

  FileAnalyticsOptions analytics;
  analytics.file = p->data_folder / "analytics.jsonl";
  analytics.clock = std::move(analytics_clock);
  analytics.upload.url = p->settings.GetString(setting::kAnalyticsUploadUrl);
  // Borrowed: p keeps owning the client, which must outlive analytics.
  analytics.upload.client = p->web.get();
  analytics.upload.interval_seconds = p->settings.GetDouble(setting::kAnalyticsUploadIntervalSeconds, 30);
  long long batch = p->settings.GetInt(setting::kAnalyticsUploadBatchSize, 50);
  // Raised to 1 before the cast, where -1 would become a huge unsigned size.
  analytics.upload.batch_size = batch < 1 ? 1 : static_cast<std::size_t>(batch);
  if (!analytics.upload.url.empty()) Log::Info("analytics: uploading to " + analytics.upload.url);
  p->analytics = MakeFileAnalytics(std::move(analytics));

#ifdef __EMSCRIPTEN__
  p->share = MakeBrowserShare();
  if (!options.headless) p->files = MakeBrowserFiles();
#else
  // Headless runs (tests, soaks) keep their pictures in their own data folder,
  // out of the player's pictures.
  p->share = MakeDesktopShare(options.headless ? p->data_folder / "pictures" : ResolvePicturesFolder(), *p->opener);
#endif
  return p;
}

}  // namespace vx
