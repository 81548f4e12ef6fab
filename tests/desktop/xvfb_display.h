#pragma once
// A private X server for the desktop tests: starts Xvfb on a display number it picks itself
// (-displayfd), points DISPLAY at it and stops it when the test program ends. Audio goes to
// SDL's dummy driver so tests never need a sound card.

#include <string>

namespace desktoptest {

// Starts the server once per process; later calls return the same display (":N"), or "" when
// Xvfb could not start.
std::string ensureDisplay();

}  // namespace desktoptest
