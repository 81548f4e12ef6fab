#pragma once
// The application object: the launch hook, background and foreground. eng::createGameApp()
// (defined with it) is what every backend calls.

#include "engine/runtime/app.h"

namespace game {

class GameApp : public eng::App {
public:
    // Red, green, blue, alpha 8 bits, depth 24, stencil 8, no multisampling.
    eng::GLContextAttributes glContextAttributes() const override;
    // Loads "strings.plist" into the catalogue (a missing or malformed file leaves it empty and
    // prints one line to stderr), makes the view if there is none, statistics off, 40 frames a
    // second, and runs the loading scene. Always returns true.
    bool launch() override;
    // Stop / start the frame loop; nothing else (music and store are left alone).
    void background() override;
    void foreground() override;
};

// The file the catalogue is loaded from.
inline constexpr const char* kCatalogueFile = "strings.plist";
inline constexpr double kFrameInterval = 0.025;

}  // namespace game
