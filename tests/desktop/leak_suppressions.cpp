// One-time allocations that system libraries under SDL (D-Bus, X11, Mesa's GL driver) keep for
// the life of the process. The leak checker asks this hook for what to ignore; our own code is
// checked as usual.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libX11.so\n"
           "leak:libLLVM\n";
}
