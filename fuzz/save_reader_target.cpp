// One input for the save-file reader. Whatever it accepts must write and read
// back to the same record, and writing that record again must give the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/progress/nrbf_reader.h"
#include "game/progress/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto record = vexmark::ReadNivelControlStream(std::span<const std::uint8_t>(data, size));
  if (!record) return 0;
  const auto written = vexmark::WriteNivelControlStream(*record);
  const auto again = vexmark::ReadNivelControlStream(written);
  if (!again || !(*again == *record)) __builtin_trap();
  if (vexmark::WriteNivelControlStream(*again) != written) __builtin_trap();
  return 0;
}
