#pragma once
// The engine: runs the scene, steps game time, routes input, delivers work from other threads,
// and holds the services. One per process (Engine::get()); all of it runs on the frame-loop
// thread except post(), which any thread may call.
//
// A frame (tick(dt)): 1. deliver posted work (texture loads, HTTP replies) in posting order;
// 2. fire due schedules; 3. step actions; 4. advance a transition. Input is fed by the backend
// between frames. A scene replacement asked for during a frame takes effect at once for input
// (the old scene hears nothing more) and the new scene starts running in the same frame.
// Actions, schedules and transitions started during a frame first advance in the next one, so
// each counts its full duration from the frame that started it. Replaced scenes are cleaned up
// (actions and schedules stopped) and released after the input event or frame that replaced
// them, never inside one of their own callbacks.
//
// Transitions: while one runs, the incoming scene runs (its actions and schedules advance, so it
// animates as it appears) and the outgoing scene is frozen: no actions, no schedules, no input.
// No touch or key reaches either scene until the transition ends; then the old scene is
// destroyed (unless something else holds it). A replacement asked for during a transition
// finishes the current one at once and starts the new one. So a scene that asks to leave from
// its own tick leaves exactly once.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/input/events.h"
#include "engine/runtime/transition.h"
#include "engine/scene/node.h"

namespace eng {

class Scene;
class Audio;
class KeyValueStore;
class Catalogue;
class HttpClient;
class Browser;
class HostBridge;
class TextureCache;
class Package;
class TextInputTarget;

// What a trace or a test learns about scene changes and quitting.
class EngineObserver {
public:
    virtual ~EngineObserver() = default;
    // `to` is the class name of the new scene's main layer ("MenuSence").
    virtual void sceneChange(const std::string& to, Transition t) { (void)to; (void)t; }
    virtual void quit() {}
};

class Engine {
public:
    static Engine& get();
    // Drops scenes, actions, schedules, listeners, services and observers: a fresh engine (tests).
    static void reset();

    // --- window and timing ------------------------------------------------------------------
    void setWindowSize(Size s) { windowSize_ = s; }
    Size windowSize() const { return windowSize_; }  // the visible size in points
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }
    void setShowStats(bool on) { showStats_ = on; }
    bool showStats() const { return showStats_; }
    bool hasView() const { return hasView_; }
    void createView(const std::string& title) { hasView_ = true; viewTitle_ = title; }
    const std::string& viewTitle() const { return viewTitle_; }
    double time() const { return time_; }  // game seconds stepped so far
    // Wall-clock seconds since the epoch, as the game's random seeding sees them. The headless
    // driver replaces the clock (--time) so that a run is reproducible.
    long long wallClockSeconds() const;
    void setWallClock(std::function<long long()> clock);

    // --- scenes -----------------------------------------------------------------------------
    void runFirstScene(Ref<Scene> scene);
    void replaceScene(Ref<Scene> scene, Transition t = {});
    Scene* runningScene() const;
    Scene* outgoingScene() const;  // during a transition, else null
    bool inTransition() const;
    // 0..1 through the current transition (1 when none).
    float transitionProgress() const;
    Transition currentTransition() const;

    // --- the frame loop ---------------------------------------------------------------------
    void tick(double dt);
    // Background/foreground: a stopped loop does not tick (backends check running()).
    void stopLoop() { loopRunning_ = false; }
    void startLoop() { loopRunning_ = true; }
    bool loopRunning() const { return loopRunning_; }
    // Ends the application: backends leave their loop when quitRequested() is true.
    void quit();
    bool quitRequested() const { return quit_; }

    // Runs fn on the frame-loop thread at the start of the next frame. Thread-safe.
    void post(std::function<void()> fn);

    // --- input ------------------------------------------------------------------------------
    // Between frames the backend feeds input here. A scene replaced from an input callback is
    // destroyed once that event has been delivered.
    InputSink& input();
    // The edit box that receives text input (null: none). InputSink::textFieldFocused() reports
    // it, and Backspace pressed while it is set deletes instead of reaching key listeners.
    void setTextFocus(TextInputTarget* target);
    // Clears the focus only if `target` has it (safe to call from any edit box's destructor).
    void clearTextFocus(TextInputTarget* target);
    TextInputTarget* textFocus() const;

    // --- services (set by the backend at start-up; never null once set) ------------------------
    Audio& audio();
    KeyValueStore& store();
    Catalogue& catalogue();
    HttpClient& http();
    Browser& browser();
    HostBridge& host();
    TextureCache& textures();
    Package& package();
    void setAudio(std::unique_ptr<Audio>);
    void setStore(std::unique_ptr<KeyValueStore>);
    void setHttp(std::unique_ptr<HttpClient>);
    void setBrowser(std::unique_ptr<Browser>);
    void setHost(std::unique_ptr<HostBridge>);
    void setObserver(EngineObserver* observer) { observer_ = observer; }
    EngineObserver* observer() const { return observer_; }

    ~Engine();

private:
    Engine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    friend class Node;
    Size windowSize_{800, 480};
    double frameInterval_ = 1.0 / 60.0;
    double time_ = 0;
    bool showStats_ = false, hasView_ = false, loopRunning_ = true, quit_ = false;
    std::string viewTitle_;
    EngineObserver* observer_ = nullptr;
};

inline Engine& engine() { return Engine::get(); }

}  // namespace eng
