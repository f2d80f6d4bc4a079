/*
 * Logs a failed check before any abort, so the message comes first; the false returned becomes
 * VX_CHECK's value.
 */
#include "engine/core/check.h"

#include <cstdlib>
#include <string>

#include "engine/platform/log.h"

namespace vx {

bool CheckFailed(const char* condition, std::string_view what, const char* file, int line) {
  Log::Error(std::string(file) + ":" + std::to_string(line) + ": check failed: " + condition + " (" +
             std::string(what) + ")");
#ifndef NDEBUG
  std::abort();
#endif
  return false;
}

}  // namespace vx
