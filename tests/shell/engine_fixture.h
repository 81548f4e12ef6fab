#pragma once
// A fresh engine over an empty package folder, with a recorder of scene changes, for tests that
// drive game code directly. Nothing of the package is needed: every picture is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/package.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"
#include "engine/scene/layer.h"

class SceneRecorder : public eng::EngineObserver {
public:
    void sceneChange(const std::string& to, eng::Transition t) override { changes.push_back({to, t}); }
    struct Change {
        std::string to;
        eng::Transition transition;
    };
    std::vector<Change> changes;
};

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        eng::Engine::reset();
        packageDir_ = std::filesystem::temp_directory_path() /
                      ("pellorin-shell-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(packageDir_);
        eng::engine().package().setRoot(packageDir_.string());
        eng::engine().setObserver(&recorder_);
    }
    void TearDown() override {
        eng::engine().textures().waitIdle();
        eng::engine().setObserver(nullptr);
        eng::Engine::reset();
        std::filesystem::remove_all(packageDir_);
    }
    // Runs frames of 0.025 s for `seconds` of game time, letting background loads finish first.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.025) {
            eng::engine().textures().waitIdle();
            eng::engine().tick(0.025);
        }
    }
    // A running scene holding one plain layer, for effects to act on.
    eng::Layer& runPlainLayer() {
        eng::Ref<eng::Scene> scene = eng::Scene::make();
        eng::Ref<eng::Layer> layer = eng::Layer::make();
        scene->addChild(layer);
        eng::engine().runFirstScene(scene);
        return *layer;
    }

    std::filesystem::path packageDir_;
    SceneRecorder recorder_;
};
