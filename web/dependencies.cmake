# Libraries of the browser build. scripts/web builds the SDL2 family for
# emscripten into a prefix and passes it as CMAKE_FIND_ROOT_PATH, which is
# searched before emscripten's own sysroot (whose SDL2 config would ask for a
# port download). The desktop's target names are defined over them, so the
# engine and the game link the same names on both builds.

# No threads: the game's services run on the page's event loop, so the page
# needs no shared memory and no cross-origin isolation from its host. The game
# catches exceptions in a few places, and its sequences (coroutines) hand over
# to each other by tail calls. Exceptions are the browser's own: with the
# emulated ones every call that may throw inside a function with a cleanup
# went out to a script and back, a fifth of the start's time.
add_compile_options(-fwasm-exceptions -mtail-call)
# Our code is built for size (after the build type's -O3, so it wins): the
# page downloads and compiles about a tenth less code, and its frames cost
# the same as at -O3, where -Oz made them a quarter dearer. The libraries
# keep scripts/web's -O2.
add_compile_options(-Os)
add_link_options(-Os)
# Optimised as one program at link: code only one place calls is folded into
# it, and the page's first frames run about a tenth fewer functions, each of
# which the browser compiles on its first call.
add_compile_options(-flto)
add_link_options(-flto)
# C++20 library parts the emscripten C++ library lacks (<coroutine>, atomic
# shared_ptr, floating-point to_chars and from_chars), over what it has.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

find_package(SDL2 REQUIRED CONFIG)
find_package(ZLIB REQUIRED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
  SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static ZLIB::ZLIB)

# The browser keeps settings in a file and sends requests through fetch.
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()

# nlohmann/json is header-only: the host's copy is used through a folder that
# holds nothing else, so the host's C library headers stay out of the way.
set(VEXMARK_JSON_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${VEXMARK_JSON_INCLUDE})
if(NOT EXISTS ${VEXMARK_JSON_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${VEXMARK_JSON_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${VEXMARK_JSON_INCLUDE})

# CLI11 (the command line) is header-only too, linked into the same folder.
if(NOT EXISTS ${VEXMARK_JSON_INCLUDE}/CLI)
  file(CREATE_LINK /usr/include/CLI ${VEXMARK_JSON_INCLUDE}/CLI SYMBOLIC)
endif()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${VEXMARK_JSON_INCLUDE})
