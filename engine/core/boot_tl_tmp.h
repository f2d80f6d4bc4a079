/*
 * Prints a label to stderr with monotonic time in milliseconds.
 */
#pragma once
#include <cstdio>
#include <ctime>
inline void BootMark(const char* what) {
  timespec t; clock_gettime(CLOCK_MONOTONIC, &t);
  std::fprintf(stderr, "TL %.3f %s\n", t.tv_sec * 1e3 + t.tv_nsec / 1e6, what);
}
