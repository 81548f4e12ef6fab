#pragma once
// The application object a game subclasses. A backend creates the one App, asks it for the GL
// context attributes before it makes its view, calls launch() once, and calls background() /
// foreground() when the window is hidden or shown again.

namespace eng {

struct GLContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampleSamples = 0;
};

class App {
public:
    virtual ~App() = default;
    virtual GLContextAttributes glContextAttributes() const { return {}; }
    // Returns false when the game cannot start.
    virtual bool launch() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
};

// The game's factory, defined by the game (so backends never include game headers).
App* createGameApp();

}  // namespace eng
