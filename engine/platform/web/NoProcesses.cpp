// A page cannot start programs. Emscripten's C library declares posix_spawn but leaves it out, so
// the browser build says so the way the call reports it: ENOSYS, which the callers (the address
// handler, the desktop notifications) log as a handler that did not start.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t* /*pid*/, const char* /*file*/,
                            const posix_spawn_file_actions_t* /*actions*/,
                            const posix_spawnattr_t* /*attributes*/, char* const /*argv*/[],
                            char* const /*envp*/[]) {
    return ENOSYS;
}
