#pragma once
// The page's command line: the few flags its start-up script passes
// (--data-dir DIR, --set KEY=VALUE, --reduced-motion), read without the
// desktop's parser, whose tables cost the page a noticeable part of its
// start. They mean there what they mean on the desktop (ParseAppOptions).
#include <string>

#include "app/options.h"

namespace vx {

// Reads argv[1..] into `out`: "--flag VALUE" or "--flag=VALUE", a value given
// twice keeps the last, --set keeps every one. False with a one-line reason
// that names the flag in `error` on any other flag, a missing or bad value.
bool ParsePageOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);

}  // namespace vx
