#pragma once
// SHA-256 of a byte string, for the checksum of a progress backup: the same
// code on the desktop and in the browser, where no crypto library is linked.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexmark {

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);
// The digest in lower-case hexadecimal, 64 characters.
std::string Sha256Hex(std::string_view bytes);

}  // namespace vexmark
