// One frame of the engine with N sprites that each run actions: the update step (schedules and
// actions) and the draw-list traversal, measured separately. A second update case keeps the
// same tree but lets only 1 % of the sprites act, to show that a frame costs what is active.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/action.h"
#include "engine/render/draw_list.h"
#include "engine/resources/texture.h"
#include "engine/runtime/engine.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

using namespace eng;

namespace {

// A running scene of `count` sprites in rows of 100 groups; every `activeEvery`-th sprite runs
// a pulse, a move and a blink for ever, and every layer-level group schedules an update.
Ref<Scene> buildScene(int count, int activeEvery) {
    Engine::reset();
    auto tex = std::make_shared<Texture>("b.png", 16, 16, std::vector<uint8_t>(16 * 16 * 4, 255));
    auto scene = Scene::make();
    auto layer = Layer::make();
    scene->addChild(layer);
    Ref<Node> group;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) {
            group = Node::make();
            layer->addChild(group, i % 3);
            group->schedule([](float) {}, 0.033f, "update");
        }
        auto s = Sprite::fromTexture(tex);
        s->setPosition(float(i % 800), float(i / 800 % 480));
        group->addChild(s, i % 5);
        if (i % activeEvery) continue;
        s->runAction(repeatForever(sequence({scaleBy(0.6f, 1.1f, 1.1f), scaleByReverse(0.6f, 1.1f, 1.1f)})));
        s->runAction(repeatForever(sequence({moveTo(1.0f, {10, 10}), moveTo(1.0f, {700, 400})})));
        s->runAction(repeatForever(blink(1.0f, 2)));
    }
    engine().runFirstScene(scene);
    engine().tick(0.025);
    return scene;
}

void BM_FrameUpdate(benchmark::State& state) {
    auto scene = buildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) engine().tick(0.025);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::reset();
}

void BM_DrawList(benchmark::State& state) {
    auto scene = buildScene(static_cast<int>(state.range(0)), 1);
    // The first frame's blink hid every sprite; draw them all.
    for (auto& group : scene->mainLayer()->children())
        for (auto& sprite : group->children()) sprite->setVisible(true);
    DrawList list;
    for (auto _ : state) {
        list.clear();
        collectDrawList(*scene, list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::reset();
}

}  // namespace

BENCHMARK(BM_FrameUpdate)->ArgNames({"sprites", "activeEvery"})->Args({1000, 1})->Args({10000, 1})->Args({10000, 100})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawList)->ArgName("sprites")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
