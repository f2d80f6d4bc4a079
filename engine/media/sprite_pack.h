#pragma once
// The sprite pack: a fast stored form of a sprite folder, kept beside its
// PNGs as `sprites.vxpack`. It holds each PNG's name and byte size and its
// pixels already decoded (RGBA, 8 bits a channel), so a folder loads with
// one sequential read instead of one PNG decode per sprite. The PNGs stay the
// content; the pack is only used while it matches them (same names in the
// same order, same file sizes) and is otherwise ignored.
//
// File layout (little-endian):
//   "VXSPACK1"  u32 count
//   count x { u32 nameBytes, name, u64 pngBytes, u32 width, u32 height }
//   count x pixels (width * height * 4 bytes each), in entry order
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/sprite.h"

namespace vx {

inline constexpr std::string_view kSpritePackFileName = "sprites.vxpack";

// Decodes every PNG of `folder` (a real path) in the resource loader's order
// and writes the folder's pack. False with `error` on any failure; no pack
// (nor a partial one) is left behind then.
bool WriteSpritePack(const std::filesystem::path& folder, std::string& error);

// Every sprite of `folder` (relative to the assets root), named and ordered
// as the resource loader names and orders them, each with its pixels in
// memory. Uses the pack when it matches the PNGs; otherwise decodes the
// sprite files (.png, or the page's lossless .webp). A missing folder is
// logged and gives an empty array.
std::vector<vx::SpritePtr> LoadFolderSprites(std::string_view folder);

// Whether `folder` (relative to the assets root) has a pack that matches it.
bool SpritePackMatches(std::string_view folder);

// A sprite that stands in for a missing one: a magenta and black checker of
// the given size, named "_?_" (display name "?").
vx::SpritePtr MakePlaceholderSprite(int width = 256, int height = 256);

}  // namespace vx
