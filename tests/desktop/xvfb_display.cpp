#include "tests/desktop/xvfb_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace desktoptest {

namespace {

struct Server {
    pid_t pid = 0;
    std::string display;
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }
};

Server& server() {
    static Server s;
    return s;
}

// The software GL driver sits in "dri/" next to the GLX library.
void keepGlDriverLoaded() {
    dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    link_map* map = nullptr;
    if (!glx || dlinfo(glx, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return;
    std::string dir = map->l_name;
    dir.erase(dir.find_last_of('/') + 1);
    dlopen((dir + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

}  // namespace

std::string ensureDisplay() {
    Server& s = server();
    if (!s.display.empty()) return s.display;
    // Keep the GL driver loaded for the whole run, so that the leak checker can still name the
    // driver's own one-time allocations (leak_suppressions.cpp) after SDL closes it.
    keepGlDriverLoaded();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(fds[1]);
    char arg0[] = "Xvfb", arg1[] = "-displayfd", arg3[] = "-screen", arg4[] = "0", arg5[] = "1280x800x24",
         arg6[] = "-nolisten", arg7[] = "tcp", arg8[] = "-noreset";
    std::string fdArg = fd;
    // -noreset: the server would otherwise reset when a test closes its last window, refusing
    // the next test's connection for a moment.
    char* argv[] = {arg0, arg1, fdArg.data(), arg3, arg4, arg5, arg6, arg7, arg8, nullptr};
    const int rc = posix_spawnp(&s.pid, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        s.pid = 0;
        return "";
    }
    // Xvfb writes the display number and a newline once it accepts connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return "";
    s.display = ":" + number;
    setenv("DISPLAY", s.display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    return s.display;
}

}  // namespace desktoptest
