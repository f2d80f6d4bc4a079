#pragma once
// The resource loader: sprites, sprite folders, text resources and sound
// clips under the installed assets folder. A missing file gives one log line
// naming it and an empty result; the game goes on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/audio.h"
#include "engine/media/sprite.h"

namespace vx {

class Resources {
public:
  // The assets folder: DefaultAssetsFolder() (engine/platform/options.h) unless set.
  static std::string Root();
  static void SetRoot(std::string path);
  // Root joined with a relative path ("fonts/DejaVuSans.ttf").
  static std::string PathOf(std::string_view relative);

  // Every PNG directly inside `folder` (relative to the root), ordered by file
  // name compared byte by byte ("a10" before "a9"), each named by its file
  // name without ".png". Pixels are read when first drawn. Empty (and logged)
  // when the folder is missing; an empty folder is empty without a log line.
  static std::vector<SpritePtr> LoadAllSprites(std::string_view folder);
  // One sprite, `path` with or without ".png". Missing: logged, empty sprite.
  static SpritePtr LoadSprite(std::string_view path);
  // A text resource, `path` as given or with ".txt" added. Missing: logged, "".
  static std::string LoadText(std::string_view path);
  // A sound clip, `path` as given or with ".wav" or ".ogg" added. Missing:
  // logged, a clip that plays silence.
  static std::shared_ptr<AudioClip> LoadClip(std::string_view path);
};

}  // namespace vx
