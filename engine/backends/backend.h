#pragma once
// The boundary between the engine and a platform. A backend (headless, desktop SDL2, later
// Android) owns the frame loop: it installs its services into the Engine, creates the game's App
// (eng::createGameApp), calls launch(), then each frame feeds input into Engine::input(), calls
// Engine::tick(frame interval) while the loop runs, and draws Engine::runningScene() (and the
// outgoing scene during a transition) from a DrawList. Game code never includes a backend header.

#include <string>

namespace eng {

// The store's file inside the data folder; every backend uses it, so --data-dir folders are
// interchangeable between the desktop launcher and the headless driver.
inline constexpr const char* kStoreFileName = "progress.sqlite3";

// Command-line options every backend accepts.
struct LaunchOptions {
    std::string packageDir;  // --package DIR
    std::string dataDir;     // --data-dir DIR (the store lives there)
    int width = 0, height = 0;  // --window WxH (0 = backend default)
};

}  // namespace eng
