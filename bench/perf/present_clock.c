// Preloaded into the programs the start-up figure times: appends the
// monotonic time of every presented frame, in nanoseconds, to the file named
// by VEXMARK_PRESENT_LOG. The start-up figure ends at the present of the
// first main-menu frame, not at the process's exit, so neither the pacing
// sleep after that frame nor the teardown counts.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef void (*PresentFunction)(SDL_Renderer*);

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static PresentFunction real = NULL;
  if (real == NULL) real = (PresentFunction)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (real != NULL) real(renderer);
  const char* path = getenv("VEXMARK_PRESENT_LOG");
  if (path == NULL) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[32];
  int n = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (n > 0) (void)!write(fd, line, (size_t)n);
  close(fd);
}
