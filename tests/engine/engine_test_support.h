#pragma once
// Shared fixture: a fresh engine per test, in-memory textures and frame stepping.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/texture.h"
#include "engine/runtime/engine.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace enginetest {

inline constexpr double kFrame = 0.025;

inline std::shared_ptr<eng::Texture> texture(const std::string& name, int w, int h) {
    return std::make_shared<eng::Texture>(name, w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255));
}

// Counts live instances so tests can see destruction.
struct Counted : eng::Layer {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Engine::reset(); }
    void TearDown() override { eng::Engine::reset(); }
    eng::Engine& e() { return eng::engine(); }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) e().tick(dt);
    }
    // A running scene whose main layer is returned.
    template <class L = eng::Layer>
    std::shared_ptr<L> runScene() {
        auto scene = eng::Scene::make();
        auto layer = std::make_shared<L>();
        scene->addChild(layer);
        e().runFirstScene(scene);
        return layer;
    }
};

}  // namespace enginetest
