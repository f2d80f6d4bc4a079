#pragma once
// A picture file: one sprite's pixels stored raw, so a picture painted at
// build time loads with one read and no decoding.
//
// File layout (little-endian): "VXPICT01" u32 width u32 height, then
// width * height * 4 bytes of RGBA (straight alpha), row after row.
#include <string>

#include "engine/media/sprite.h"

namespace vx {

// Writes `sprite`'s pixels (painting or reading them if needed) to `path`,
// through a temporary file renamed into place. False with `error` on failure.
bool WritePictureFile(const Sprite& sprite, const std::string& path, std::string& error);

// The picture at `path` as a sprite named `name`, or null when the file is
// missing. A file that is not `width` x `height` or is cut short is logged
// and also gives null, so the caller paints the picture instead.
SpritePtr ReadPictureFile(const std::string& name, const std::string& path, int width, int height);

}  // namespace vx
