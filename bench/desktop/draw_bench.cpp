// One frame of N transformed sprites (position, rotation, scale, opacity, one shared picture) at
// 1200 × 720 in the launcher's renderer. BM_SceneGraph draws the scene through our path:
// collectDrawList, vertex conversion, SDL_RenderGeometry. BM_RawSdl draws the same quads from
// vertices prepared once, with one SDL_RenderGeometry call. Both clear, read one pixel back (so
// the frame is really rasterised inside the timing) and present. BM_DrawListOnly is the scene
// graph's CPU part alone. Run under a display: xvfb-run -a -s "-screen 0 1280x800x24" bench_desktop

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "engine/backends/sdl/desktop_runner.h"
#include "engine/backends/sdl/renderer.h"
#include "engine/render/draw_list.h"
#include "engine/resources/texture.h"
#include "engine/runtime/engine.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace {

using namespace eng;

constexpr int kWidth = 1200, kHeight = 720;

// The window and the one picture shared by the benchmarks; main() releases both by hand before it
// returns.
struct Stage {
    std::unique_ptr<sdl::DesktopRunner> runner;
    Ref<Texture> picture;
};

// Built on the first call and the same object afterwards. main() makes that first call before any
// benchmark runs, so opening the window is never timed; if the window can't open, the process
// exits with 1.
Stage& stage() {
    static Stage s = [] {
        Stage st;
        sdl::DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        // Only the variable's presence counts: any value, even an empty one, selects the software
        // option.
        options.software = std::getenv("BENCH_SOFTWARE") != nullptr;
        st.runner = std::make_unique<sdl::DesktopRunner>(options);
        std::string error;
        if (!st.runner->open(GLContextAttributes{}, error)) {
            std::fprintf(stderr, "bench_desktop: cannot open a window (%s); run it under xvfb-run -a\n", error.c_str());
            std::exit(1);
        }
        std::vector<uint8_t> px(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Four bytes per pixel, row by row: pixel x = 1, y = 2 starts at byte (2 * 32 + 1)
                // * 4 = 260.
                uint8_t* p = &px[size_t(y * 32 + x) * 4];
                p[0] = uint8_t(x * 8);
                p[1] = uint8_t(y * 8);
                p[2] = 160;
                // Opaque strictly inside radius 16 around (16, 16): (16, 1) gives 225 and is
                // drawn, (0, 16) gives exactly 256 and is transparent.
                p[3] = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 256 ? 255 : 0;  // a round sprite
            }
        st.picture = std::make_shared<Texture>("bench_sprite", 32, 32, std::move(px));
        return st;
    }();
    return s;
}

Ref<Scene> makeScene(int count) {
    auto scene = Scene::make();
    auto layer = Layer::make();
    // The fixed seed gives the same scene for the same count, so the benchmarks compare identical
    // sprites from run to run.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), angle(0, 360), scale(0.5f, 1.5f);
    for (int i = 0; i < count; ++i) {
        auto s = Sprite::fromTexture(stage().picture);
        s->setPosition(x(rng), y(rng));
        s->setRotation(angle(rng));
        s->setScale(scale(rng));
        // Opacity cycles from 128 to 255 and starts over at i = 128, so nearly all sprites need
        // blending.
        s->setOpacity(uint8_t(128 + i % 128));
        layer->addChild(s);
    }
    scene->addChild(layer);
    return scene;
}

// Ends a timed frame. SDL may queue draw calls, and the readback forces them to finish; it has to
// come before the present, after which the back buffer's content is no longer defined.
void finishFrame(SDL_Renderer* r) {
    uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    SDL_RenderPresent(r);
    benchmark::DoNotOptimize(pixel[0]);
}

void BM_SceneGraph(benchmark::State& state) {
    Stage& st = stage();
    // The scene is built before the loop, so creating nodes stays out of the timing.
    auto scene = makeScene(int(state.range(0)));
    sdl::Renderer& r = *st.runner->renderer();
    for (auto _ : state) {
        r.drawScene(*scene);
        finishFrame(r.sdl());
    }
    // Counts sprites, not frames, so the reported rate is sprites per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RawSdl(benchmark::State& state) {
    Stage& st = stage();
    auto scene = makeScene(int(state.range(0)));
    sdl::Renderer& r = *st.runner->renderer();
    // The same quads, converted once to what SDL draws.
    DrawList list;
    collectDrawList(*scene, list);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // SDL wants texture coordinates from 0 to 1, and the picture is 32 x 32, so a quad coordinate
    // of 32 becomes 1.
    const float invW = 1.0f / 32, invH = 1.0f / 32;
    for (const Quad& q : list.quads) {
        const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v1, q.v1, q.v0, q.v0};
        const int base = int(vertices.size());
        // Scene y grows upwards and SDL's downwards, so each corner is flipped: y = 700 lands at
        // 720 - 700 = 20.
        for (int i = 0; i < 4; ++i)
            vertices.push_back(SDL_Vertex{SDL_FPoint{q.corners[i].x, kHeight - q.corners[i].y},
                                          SDL_Color{q.color.r, q.color.g, q.color.b, q.color.a},
                                          SDL_FPoint{us[i] * invW, vs[i] * invH}});
        // Two triangles share the diagonal from corner 0 to corner 2; the second quad has base 4
        // and adds 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    // Fetched ahead of the loop so that preparing the texture is not timed.
    SDL_Texture* tex = r.gpuTexture(*st.picture);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r.sdl(), 0, 0, 0, 255);
        SDL_RenderClear(r.sdl());
        // One call can draw every quad only because all sprites use the same texture.
        SDL_RenderGeometry(r.sdl(), tex, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
        finishFrame(r.sdl());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DrawListOnly(benchmark::State& state) {
    auto scene = makeScene(int(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        // Without the clear, quads would pile up from one iteration to the next; reusing the list
        // also avoids building a new one each time.
        list.clear();
        collectDrawList(*scene, list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The fixed cost of clearing, reading back and presenting with no sprites, which the drawing
// benchmarks also carry.
void BM_EmptyFrame(benchmark::State& state) {
    sdl::Renderer& r = *stage().runner->renderer();
    for (auto _ : state) {
        r.clear();
        finishFrame(r.sdl());
    }
}

// Wall time is used because waiting for the renderer may not show up as CPU time of this thread.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawSdl)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneGraph)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawListOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Checked before stage(), so a mistyped option ends the run without opening a window.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    stage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The stage is a static that would otherwise be destroyed only after main() returns. Releasing
    // it here fixes the order: engine first, then the picture, and the runner with its renderer
    // last.
    Engine::reset();
    stage().picture.reset();
    stage().runner.reset();
    return 0;
}
