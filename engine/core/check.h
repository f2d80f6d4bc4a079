#pragma once
// A programmer's mistake (a scene that left a component unwired, a call out
// of its contract), as opposed to a content or environment fault, which is
// logged and the game goes on. VX_CHECK(condition, what) is true when the
// condition holds; otherwise it logs "file:line: check failed: condition
// (what)" as an error and, in a debug build (so in every test run), aborts,
// so the mistake cannot pass unseen. In a release build it returns false and
// the caller takes its safe way out.
#include <string_view>

namespace vx {

bool CheckFailed(const char* condition, std::string_view what, const char* file, int line);

}  // namespace vx

#define VX_CHECK(condition, what) \
  (static_cast<bool>(condition) ? true : ::vx::CheckFailed(#condition, (what), __FILE__, __LINE__))
