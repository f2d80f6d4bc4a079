#pragma once
// Writes the progress record as the binary object stream that earlier installs
// read and wrote: the records, object ids and order are fixed, so that a .NET
// reader of the old game and our own reader both accept the file.

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/progress/nivel_control.h"

namespace vexmark {

// The code library named in the stream. Readers ignore it.
inline constexpr std::string_view kSaveLibraryName = "Vexmark";

// Appends the whole stream for `record` to `out`.
void WriteNivelControlStream(const NivelControl& record, std::vector<std::uint8_t>& out,
                             std::string_view libraryName = kSaveLibraryName);

std::vector<std::uint8_t> WriteNivelControlStream(const NivelControl& record,
                                                  std::string_view libraryName = kSaveLibraryName);

}  // namespace vexmark
