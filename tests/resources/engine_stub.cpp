// TEMPORARY: a minimal frame loop (post + tick, package, textures) for the resource and data
// tests, used only while the engine's own runtime is not in the tree. CMake drops this file as
// soon as engine/runtime/engine.cpp exists.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/resources/package.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"

namespace eng {

struct Engine::Impl {
    std::mutex postMutex;
    std::deque<std::function<void()>> posted;
    Package package;
    std::unique_ptr<TextureCache> textures = std::make_unique<TextureCache>();
};

namespace {
std::unique_ptr<Engine>& instance() {
    static std::unique_ptr<Engine> engine;
    return engine;
}
}  // namespace

Engine::Engine() : impl_(std::make_unique<Impl>()) {}
Engine::~Engine() = default;

Engine& Engine::get() {
    if (!instance()) instance().reset(new Engine());
    return *instance();
}

void Engine::reset() { instance().reset(new Engine()); }

void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(impl_->postMutex);
    impl_->posted.push_back(std::move(fn));
}

void Engine::tick(double dt) {
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(impl_->postMutex);
        due.swap(impl_->posted);
    }
    for (auto& fn : due) fn();
    time_ += dt;
}

Package& Engine::package() { return impl_->package; }
TextureCache& Engine::textures() { return *impl_->textures; }

}  // namespace eng
