#pragma once
// A logo bundle: the sprite files of one group in one file, so a page can
// fetch a group when it is first needed instead of every group up front.
//
// File layout (little-endian):
//   "VXLOGOS1"  u32 count
//   count x { u32 pathBytes, path, u32 dataBytes, data }
// Each path is relative to the assets root ("Logos/Grupo1/Seccion0/aX0.png").
#include <filesystem>
#include <string>
#include <string_view>

namespace vexmark {

// Writes every sprite file (.png, .webp) under `assetsRoot`/`folder` into
// `out`, in name order. False with `error` on any failure; no bundle (nor a
// partial one) is left behind then.
bool WriteLogoBundle(const std::filesystem::path& assetsRoot, std::string_view folder,
                     const std::filesystem::path& out, std::string& error);

// Writes the files of a fetched bundle under `assetsRoot`. The bundle comes
// from the network: every path must lie under `folder` (plain names only:
// no "..", no absolute path, no empty part), and the whole index is checked
// before anything is written. False with `error` when the bundle is damaged,
// names a path outside `folder` or cannot be written; whatever was written
// under `folder` is then removed, so a group is either whole or absent.
bool UnpackLogoBundle(std::string_view bytes, const std::filesystem::path& assetsRoot, std::string_view folder,
                      std::string& error);

}  // namespace vexmark
