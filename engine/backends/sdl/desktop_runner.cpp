/*
 * Runs the game in an SDL window. open() must succeed first, as it makes the window, renderer and
 * input translator that the rest uses. run() then repeats one cycle: handle the queued events, ask
 * the pacer how many ticks are due, tick the engine, draw once and sleep until the next tick or
 * event. Window events set closed_ or backgrounded_, and screenshots are taken between ticks when
 * game time reaches them. Failures are counted on the way and decide the exit code.
 */
#include "engine/backends/sdl/desktop_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/backends/sdl/png_writer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/edit_box.h"

namespace eng::sdl {

bool parseScreenshot(const std::string& arg, Screenshot& out) {
    const size_t colon = arg.find(':');
    // Splits at the first colon, so the file name may contain more: "2.5:C:/a.png" gives 2.5 and
    // "C:/a.png". Both parts must be non-empty.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= arg.size()) return false;
    const std::string seconds = arg.substr(0, colon);
    char* end = nullptr;
    const double t = std::strtod(seconds.c_str(), &end);
    // A leftover character means the text wasn't wholly a number, as in "2x"; strtod also accepts
    // "inf" and "nan", which isfinite turns away. `out` is still untouched at this point.
    if (!end || *end || !std::isfinite(t) || t < 0) return false;
    out.time = t;
    out.file = arg.substr(colon + 1);
    return true;
}

DesktopRunner::DesktopRunner(DesktopOptions options) : options_(std::move(options)) {
    // run() walks the list with a single index, so it has to be in time order. The stable sort
    // keeps screenshots of the same time in the order they were given.
    std::stable_sort(options_.screenshots.begin(), options_.screenshots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.time < b.time; });
}

DesktopRunner::~DesktopRunner() {
    // The renderer draws into the window, so it goes first, then the window, then SDL itself.
    // Leaving it to the member's own destructor would free it after the window.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopRunner::open(const GLContextAttributes& gl, std::string& error) {
    // A driver named in the environment skips both "no display" checks, which lets tests ask for
    // an invisible one.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
#if defined(__linux__) && !defined(__ANDROID__)
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // SDL falls back to windows nobody can see; only take those when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display";
        return false;
    }
    // SDL reads these when it creates a GL window, so they must be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, gl.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, gl.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, gl.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, gl.multisampleSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, gl.multisampleSamples);

    Uint32 flags = SDL_WINDOW_SHOWN | (options_.software ? 0 : SDL_WINDOW_OPENGL);
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the screen's size from the start: a GL window resized right after creation
        // can keep drawing into a buffer of its first size.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            // Overwrites the requested size, so the fullscreen window is created at the display's
            // size.
            options_.width = mode.w;
            options_.height = mode.h;
        }
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_ && !options_.software) {  // no GL visual: try without
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, flags & ~Uint32(SDL_WINDOW_OPENGL));
    }
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    renderer_ = Renderer::create(window_, options_.software);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    // SDL turns text input on by default; it only runs while an edit box has focus.
    SDL_StopTextInput();

    Engine& e = engine();
    e.setWindowSize(windowPoints());
    // Uses the size the engine now holds, so setWindowSize must come first.
    renderer_->setWorldSize(e.windowSize());
    if (!e.hasView()) e.createView(options_.title);
    input_ = std::make_unique<InputTranslator>();
    return true;
}

Size DesktopRunner::windowPoints() const {
    int w = options_.width, h = options_.height;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return Size(float(w), float(h));
}

void DesktopRunner::enterBackground() {
    // One minimise can arrive as several events (minimised, hidden, entering background); the flag
    // makes sure the app is told once.
    if (backgrounded_) return;
    backgrounded_ = true;
    // Held touches are ended before the app goes to sleep, while the game can still react to them.
    if (input_) input_->cancelAll(engine().input());
    if (app_) app_->background();
    else engine().stopLoop();
}

void DesktopRunner::enterForeground() {
    if (!backgrounded_) return;
    backgrounded_ = false;
    if (app_) app_->foreground();
    else engine().startLoop();
}

void DesktopRunner::handleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: enterForeground(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A touch held while the window loses focus would never end otherwise.
            if (input_) input_->cancelAll(engine().input());
            break;
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        default: break;
    }
}

void DesktopRunner::syncTextInput() {
    const bool want = engine().input().textFieldFocused();
    // Acts on changes only, so it's cheap to call after each event.
    if (want == textInputActive_) return;
    textInputActive_ = want;
    if (!want) {
        SDL_StopTextInput();
        return;
    }
    // The input method's candidate window opens just below the edit box.
    if (auto* box = dynamic_cast<EditBox*>(engine().textFocus())) {
        const Rect r = box->worldBoundingBox();
        const Size window = windowPoints(), world = engine().windowSize();
        const float sx = world.width > 0 ? window.width / world.width : 1;
        const float sy = world.height > 0 ? window.height / world.height : 1;
        // SDL counts y from the top of the window, the engine from the bottom, so the box's upper
        // edge is measured down from the world's height. With a 1200x720 world in a 600x360
        // window, a box whose maxY is 700 starts at (720 - 700) * 0.5 = 10.
        SDL_Rect area{int(r.minX() * sx), int((world.height - r.maxY()) * sy), int(r.size.width * sx),
                      int(r.size.height * sy)};
        SDL_SetTextInputRect(&area);
    }
    SDL_StartTextInput();
}

bool DesktopRunner::pumpEvents() {
    SDL_Event e;
    const Size window = windowPoints();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT: handleWindowEvent(e); break;
            case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
            default:
                // Input that arrives while the loop is stopped is dropped, as the game is asleep.
                if (input_ && !backgrounded_) input_->handle(e, engine().input(), window, engine().windowSize());
                break;
        }
        // Run after each event, since a click may have just moved the focus. The call after the
        // loop also catches a focus change the game made itself when no event was queued.
        syncTextInput();
    }
    syncTextInput();
    return !closed_;
}

void DesktopRunner::drawFrame() {
    renderer_->drawEngineFrame();
    renderer_->present();
}

bool DesktopRunner::capture(std::vector<uint8_t>& rgba, int& width, int& height) {
    renderer_->drawEngineFrame();
    // Read before present(), because the back buffer's contents are undefined once it has been
    // presented.
    const bool ok = renderer_->readPixels(rgba, width, height);
    renderer_->present();
    return ok;
}

bool DesktopRunner::saveScreenshot(const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!capture(rgba, w, h) || !writePng(file, w, h, rgba)) {
        std::fprintf(stderr, "pellorin: could not write the screenshot %s\n", file.c_str());
        // A failed write doesn't stop the game, but run() then returns 1.
        ++failures_;
        return false;
    }
    return true;
}

int DesktopRunner::run() {
    Engine& e = engine();
    FramePacer pacer(e.frameInterval());
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    const double epsilon = 1e-9;
    // Saves all screenshots whose time has come, several if they share a frame. The index moves on
    // before the save, so a failed one isn't tried again. The epsilon absorbs rounding in the
    // summed game time.
    auto shootDue = [&] {
        while (nextScreenshot_ < options_.screenshots.size() &&
               options_.screenshots[nextScreenshot_].time <= e.time() + epsilon)
            saveScreenshot(options_.screenshots[nextScreenshot_++].file);
    };
    if (pumpEvents()) shootDue();  // time 0: the first scene as launch left it
    while (pumpEvents() && !e.quitRequested()) {
        if (!e.loopRunning()) {
            // Sleeps until an event or for 100 ms at most. Passing null leaves the event in the
            // queue for pumpEvents().
            SDL_WaitEventTimeout(nullptr, 100);
            pacer.reset();
            // Without restarting the clock, the whole pause would count as elapsed time and set
            // off a burst of ticks.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        pacer.setInterval(e.frameInterval());  // the game sets it at launch
        const Uint64 now = SDL_GetPerformanceCounter();
        // At 60 ticks a second, 50 ms gives 3 ticks. A 200 ms stall would be 12, more than the
        // pacer's limit of 4, so 4 run and the rest is dropped.
        const int ticks = pacer.advance(double(now - last) / frequency);
        last = now;
        bool finished = false;
        for (int i = 0; i < ticks && !finished; ++i) {
            e.tick(pacer.interval());
            shootDue();  // screenshots show the frame of the game time they name
            // Checked after each tick, so a quit in the middle of a catch-up leaves the remaining
            // ticks unrun.
            finished = e.quitRequested() || (options_.quitAfter >= 0 && e.time() + epsilon >= options_.quitAfter);
        }
        // Catch-up ticks share one draw, and waking early for an event draws nothing. The last
        // frame is still drawn before the loop ends.
        if (ticks > 0) drawFrame();
        if (finished) break;
        const double wait = pacer.untilNext();
        // Rounded up to whole milliseconds: rounding down would turn a wait under 1 ms into 0 and
        // spin. Input ends the wait early.
        if (wait > 0) SDL_WaitEventTimeout(nullptr, int(std::ceil(wait * 1000.0)));
    }
    // Screenshots never reached (the game ended first) count as failures.
    if (nextScreenshot_ < options_.screenshots.size()) {
        for (size_t i = nextScreenshot_; i < options_.screenshots.size(); ++i)
            std::fprintf(stderr, "pellorin: the game ended before the screenshot %s\n",
                         options_.screenshots[i].file.c_str());
        ++failures_;
    }
    // A closed window hasn't told the engine anything yet, so it's asked to quit here, unless the
    // game already did so.
    if (closed_ && !e.quitRequested()) e.quit();
    return failures_ ? 1 : 0;
}

}  // namespace eng::sdl
