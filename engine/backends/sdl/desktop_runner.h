#pragma once
// The desktop frame loop on SDL2: opens the window (GL context attributes set before it), makes
// the renderer, feeds input into the engine, ticks it in whole frame intervals with steady
// pacing, draws and presents. Minimising or hiding the window calls App::background(), showing
// it again App::foreground(); closing the window or Engine::quit() ends the loop.
//
// Tests and tools drive it a frame at a time with pumpEvents(), Engine::tick() and drawFrame().

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/frame_pacer.h"
#include "engine/backends/sdl/input_translator.h"
#include "engine/backends/sdl/renderer.h"
#include "engine/runtime/app.h"

namespace eng::sdl {

struct Screenshot {
    double time = 0;   // game seconds
    std::string file;  // PNG
};

struct DesktopOptions {
    int width = 1200, height = 720;  // window size in points (= the engine's window size)
    bool fullscreen = false;
    bool software = false;           // SDL's software renderer instead of OpenGL
    std::string title = "Pellorin";
    std::vector<Screenshot> screenshots;
    double quitAfter = -1;           // game seconds; < 0: run until closed
};

// Parses "SECONDS:FILE.png"; false when malformed.
bool parseScreenshot(const std::string& arg, Screenshot& out);

class DesktopRunner {
public:
    explicit DesktopRunner(DesktopOptions options);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Initialises SDL video, applies `gl` and opens the window and renderer; sets the engine's
    // window size and view. On failure returns false and fills `error` with one line.
    bool open(const GLContextAttributes& gl, std::string& error);
    // The app whose background()/foreground() the window's visibility drives (may be null: then
    // the loop is stopped and started directly).
    void setApp(App* app) { app_ = app; }
    // Runs until the window closes, the engine quits or the quit-after time; returns the exit code.
    int run();

    // --- one frame at a time ------------------------------------------------------------------
    // Handles every queued SDL event. Returns false once the window was closed.
    bool pumpEvents();
    void drawFrame();  // draws the engine's frame and presents it
    // Draws the engine's frame and reads it back (before presenting). Top row first, RGBA8.
    bool capture(std::vector<uint8_t>& rgba, int& width, int& height);
    bool saveScreenshot(const std::string& file);

    SDL_Window* window() const { return window_; }
    Renderer* renderer() const { return renderer_.get(); }
    bool backgrounded() const { return backgrounded_; }
    bool textInputActive() const { return textInputActive_; }

private:
    void handleWindowEvent(const SDL_Event& e);
    void enterBackground();
    void enterForeground();
    Size windowPoints() const;
    void syncTextInput();

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<InputTranslator> input_;
    App* app_ = nullptr;
    bool sdlStarted_ = false, closed_ = false, backgrounded_ = false, textInputActive_ = false;
    size_t nextScreenshot_ = 0;
    int failures_ = 0;
};

}  // namespace eng::sdl
