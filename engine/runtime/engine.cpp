/*
 * Implements the engine: scene changes, the frame step, the posted-work queue and access to
 * services. The state sits in one core object, reached through impl_ here and through g_core from
 * the scene graph. Replaced scenes move from running, through outgoing if there is a transition,
 * to retired, and are destroyed from there when releaseRetired() runs. A tick runs posted work,
 * schedules, actions and the transition in that order, while shutdown() takes scenes down before
 * the services they may use.
 */
#include "engine/runtime/engine.h"

#include <ctime>

#include "engine/data/catalogue.h"
#include "engine/data/store.h"
#include "engine/resources/package.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/default_services.h"
#include "engine/runtime/engine_impl.h"
#include "engine/scene/layer.h"
#include "engine/services/audio.h"
#include "engine/services/browser.h"
#include "engine/services/host_bridge.h"
#include "engine/services/http.h"

namespace eng {

// Deriving from the core lets engine.h name only Impl, while impl_ and g_core still point to the
// same object.
struct Engine::Impl : EngineCore {
    using EngineCore::EngineCore;
};

namespace {
// Set by the core's constructor and cleared by its destructor, but only if it still points to that
// core.
EngineCore* g_core = nullptr;

std::string sceneName(const Scene& scene) {
    if (Layer* layer = scene.mainLayer()) return layer->className();
    return scene.className();
}
}  // namespace

// --- core ------------------------------------------------------------------------------------

EngineCore::EngineCore(Engine& e) : engine(e), input(e) { g_core = this; }

EngineCore::~EngineCore() {
    // Finds nothing left to do when the engine has already called shutdown() itself.
    shutdown();
    if (g_core == this) g_core = nullptr;
}

EngineCore* EngineCore::current() { return g_core; }

EngineCore& EngineCore::require() {
    // Constructing the engine builds its core, which sets g_core.
    if (!g_core) Engine::get();
    return *g_core;
}

void EngineCore::forgetNode(Node* node) {
    actions.forget(node);
    scheduler.forget(node);
    input.forgetNode(node);
}

void EngineCore::releaseRetired() {
    // Destroying a scene may retire nothing new, but swap first so that a destructor that
    // replaces scenes cannot invalidate the loop.
    while (!retired.empty()) {
        // The outer loop runs again if cleaning up or destroying these scenes retired others.
        std::vector<Ref<Scene>> dead;
        dead.swap(retired);
        for (auto& scene : dead) scene->cleanupTree();
        dead.clear();
    }
}

void EngineCore::shutdown() {
    input.cancelClaims();
    input.setTextFocus(nullptr);
    // The outgoing scene gets no onExit() here, because replaceScene() called it when the scene
    // was replaced.
    if (outgoing) retired.push_back(std::move(outgoing));
    if (running) {
        running->onExit();
        retired.push_back(std::move(running));
    }
    // Done while the tables and services still exist, since scene cleanup uses them. The clears
    // below drop what is left, such as work of nodes held elsewhere, without stopping it.
    releaseRetired();
    actions.clear();
    scheduler.clear();
    input.clear();
    // Services last: nodes above may still have used them while being destroyed.
    textures.reset();
    audio.reset();
    store.reset();
    http.reset();
    browser.reset();
    host.reset();
    package.reset();
    catalogue.reset();
    // Only now, with every worker joined, can no completion arrive after the queue is emptied.
    std::lock_guard<std::mutex> lock(postMutex);
    posted.clear();
}

// --- engine ----------------------------------------------------------------------------------

Engine& Engine::get() {
    static Engine instance;
    return instance;
}

Engine::Engine() : impl_(std::make_unique<Impl>(*this)) {}

Engine::~Engine() {
    // Called while impl_ is still set: unique_ptr::reset() nulls the pointer before deleting, so a
    // node destructor that reached the engine from there would find no core.
    impl_->shutdown();
    impl_.reset();
}

void Engine::reset() {
    Engine& e = get();
    // Scenes are destroyed while the old services still answer their destructors.
    e.impl_->shutdown();
    // The Engine object stays the same, so references from get() remain valid. The frame counter
    // and a replaced wall clock go with the old core.
    e.impl_.reset();
    e.impl_ = std::make_unique<Impl>(e);
    // These fields live outside the core and must be put back by hand to match their initial
    // values in engine.h; a new field there needs a line here too.
    e.windowSize_ = {800, 480};
    e.frameInterval_ = 1.0 / 60.0;
    e.time_ = 0;
    e.showStats_ = e.hasView_ = e.quit_ = false;
    e.loopRunning_ = true;
    e.viewTitle_.clear();
    e.observer_ = nullptr;
}

long long Engine::wallClockSeconds() const {
    // Setting an empty function brings the system clock back.
    if (impl_->wallClock) return impl_->wallClock();
    return static_cast<long long>(std::time(nullptr));
}

void Engine::setWallClock(std::function<long long()> clock) { impl_->wallClock = std::move(clock); }

void Engine::runFirstScene(Ref<Scene> scene) { replaceScene(std::move(scene), Transition{}); }

void Engine::replaceScene(Ref<Scene> scene, Transition t) {
    if (!scene) return;
    Impl& c = *impl_;
    // Asking for the scene that already runs does nothing, and the observer is not told.
    if (scene == c.running) return;
    if (observer_) observer_->sceneChange(sceneName(*scene), t);
    // A replacement during a transition first ends that transition.
    if (c.outgoing) {
        c.retired.push_back(std::move(c.outgoing));
        c.transition = {};
    }
    c.input.cancelClaims();
    // running is null during the old scene's onExit(), so runningScene() returns null there.
    Ref<Scene> old = std::move(c.running);
    if (old && old->running()) old->onExit();
    c.running = std::move(scene);
    if (!c.running->running()) c.running->onEnter();
    // A transition needs an old scene, a kind and a positive duration. Otherwise, as with fade(0)
    // or the first scene, the change is immediate.
    if (old && t.kind != TransitionKind::None && t.duration > 0) {
        c.outgoing = std::move(old);
        c.transition = t;
        c.transitionElapsed = 0;
        // Asked for during frame 10, the transition first advances in frame 11, so the rest of
        // frame 10 does not shorten it.
        c.transitionReadyFrom = c.readyFrame();
    } else {
        c.transition = {};
        if (old) c.retired.push_back(std::move(old));
    }
    // The old scene is destroyed at the next safe point (end of this input event or frame),
    // never inside one of its own callbacks.
}

Scene* Engine::runningScene() const { return impl_->running.get(); }
Scene* Engine::outgoingScene() const { return impl_->outgoing.get(); }
bool Engine::inTransition() const { return impl_->outgoing != nullptr; }

float Engine::transitionProgress() const {
    const Impl& c = *impl_;
    // The duration test also guards the division below.
    if (!c.outgoing || c.transition.duration <= 0) return 1.0f;
    double p = c.transitionElapsed / c.transition.duration;
    // A long last frame can overshoot the duration, so the result is capped at 1.
    return static_cast<float>(p > 1 ? 1 : p);
}

Transition Engine::currentTransition() const { return impl_->outgoing ? impl_->transition : Transition{}; }

void Engine::tick(double dt) {
    Impl& c = *impl_;
    if (dt < 0) dt = 0;
    // Frees scenes replaced since the last frame, before any callback of this one runs.
    c.releaseRetired();
    // The flag and the counter are both set before any work runs, so readyFrame() yields the next
    // frame for whatever that work starts.
    c.inTick = true;
    ++c.frame;
    time_ += dt;

    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(c.postMutex);
        // The queue is swapped out under the lock and run without it. A callback may therefore
        // call post(), which would otherwise deadlock, and what it posts waits for the next tick.
        work.swap(c.posted);
    }
    for (auto& fn : work) fn();

    c.scheduler.step(dt, c.frame);
    c.actions.step(dt, c.frame);

    if (c.outgoing && c.transitionReadyFrom <= c.frame) {
        c.transitionElapsed += dt;
        // A 0.5 s transition started in frame 10 with a dt of 0.25 ends in frame 12. Its old scene
        // is retired here and released at the end of the same tick.
        if (c.transitionElapsed >= c.transition.duration - kTimeEpsilon) {
            c.retired.push_back(std::move(c.outgoing));
            c.transition = {};
        }
    }
    c.inTick = false;
    c.releaseRetired();
}

void Engine::quit() {
    // Repeated calls are ignored, so the observer hears of quitting once.
    if (quit_) return;
    quit_ = true;
    if (observer_) observer_->quit();
}

void Engine::post(std::function<void()> fn) {
    // An empty function is refused here because tick() calls each entry without checking it.
    if (!fn) return;
    std::lock_guard<std::mutex> lock(impl_->postMutex);
    impl_->posted.push_back(std::move(fn));
}

InputSink& Engine::input() { return impl_->input; }

void Engine::setTextFocus(TextInputTarget* target) { impl_->input.setTextFocus(target); }

void Engine::clearTextFocus(TextInputTarget* target) {
    if (impl_->input.textFocus() == target) impl_->input.setTextFocus(nullptr);
}

TextInputTarget* Engine::textFocus() const { return impl_->input.textFocus(); }

// --- services --------------------------------------------------------------------------------

Audio& Engine::audio() {
    // The default is made on first use, and again if the service was reset or set to null. The
    // other accessors follow the same pattern.
    if (!impl_->audio) impl_->audio = makeSilentAudio();
    return *impl_->audio;
}

KeyValueStore& Engine::store() {
    if (!impl_->store) impl_->store = makeMemoryStore();
    return *impl_->store;
}

Catalogue& Engine::catalogue() {
    if (!impl_->catalogue) impl_->catalogue = std::make_unique<Catalogue>();
    return *impl_->catalogue;
}

HttpClient& Engine::http() {
    if (!impl_->http) impl_->http = makeOfflineHttp();
    return *impl_->http;
}

Browser& Engine::browser() {
    if (!impl_->browser) impl_->browser = makeNoBrowser();
    return *impl_->browser;
}

HostBridge& Engine::host() {
    if (!impl_->host) impl_->host = makeNoHost();
    return *impl_->host;
}

TextureCache& Engine::textures() {
    if (!impl_->textures) impl_->textures = std::make_unique<TextureCache>();
    return *impl_->textures;
}

Package& Engine::package() {
    if (!impl_->package) impl_->package = std::make_unique<Package>();
    return *impl_->package;
}

// Each setter destroys the previous service at once, so references obtained earlier from the
// accessor must not be kept across it.
void Engine::setAudio(std::unique_ptr<Audio> s) { impl_->audio = std::move(s); }
void Engine::setStore(std::unique_ptr<KeyValueStore> s) { impl_->store = std::move(s); }
void Engine::setHttp(std::unique_ptr<HttpClient> s) { impl_->http = std::move(s); }
void Engine::setBrowser(std::unique_ptr<Browser> s) { impl_->browser = std::move(s); }
void Engine::setHost(std::unique_ptr<HostBridge> s) { impl_->host = std::move(s); }

}  // namespace eng
