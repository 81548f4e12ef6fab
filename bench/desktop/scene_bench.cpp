// One frame of each of the game's scenes in the launcher's window: Engine::tick(0.025), drawing the
// engine's frame, reading one pixel back (so the rasteriser's work lands inside the timing) and
// presenting. The game is set up as the launcher does it (package, catalogue, the loading scene
// filling the texture cache), with silent audio, offline HTTP and a progress store in a scratch
// folder. Each scene is built with its createScene and settles for 1 s of game time first.
//
// Besides the time, each case reports what its frame draws: quads, SDL_RenderGeometry batches,
// the blended area in window sizes (and how much of it is opaque pictures), texture uploads per
// frame, and the tick and draw parts. BM_Scene draws with the renderer's opaque shortcuts off
// (every batch blended, every frame cleared); BM_SceneOpaqueUnblended draws as the renderer does
// by default (opaque pictures at full opacity unblended, no clear under a full-window one), so
// both sides are measured in one run. BM_FullScreenPicture draws one window-sized picture with and
// without blending and linear filtering, to show what a background costs the rasteriser;
// BM_ShadeOverBackground compares the consent dialog's full-window shade picture with a solid
// quad; BM_Batches the cost of a draw call (70 quads in one call or in 70); BM_BareFrame is
// clear and present alone, with and without the read-back.
//
// Run under a display: xvfb-run -a -s "-screen 0 1280x800x24" bench_scenes

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/backend.h"
#include "engine/backends/sdl/desktop_host.h"
#include "engine/backends/sdl/desktop_runner.h"
#include "engine/backends/sdl/renderer.h"
#include "engine/data/store.h"
#include "engine/render/draw_list.h"
#include "engine/resources/package.h"
#include "engine/resources/texture.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/app.h"
#include "engine/runtime/engine.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "games/game655/game655_game_sence.h"
#include "games/game655/game655_gate_sence.h"
#include "games/game656/game656_game_sence.h"
#include "games/game657/game657_game_sence.h"
#include "games/game658/game658_game_sence.h"
#include "levelselect/game656_gate_sence.h"
#include "levelselect/game657_gate_sence.h"
#include "levelselect/game658_gate_sence.h"
#include "scenes/gate_sence.h"
#include "scenes/menu_sence.h"

#ifndef PELLORIN_PACKAGE
#define PELLORIN_PACKAGE "package"
#endif

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1200, kHeight = 720;
constexpr double kFrame = 0.025;
constexpr double kSettleSeconds = 1.0;

struct Stage {
    std::unique_ptr<App> app;
    std::unique_ptr<sdl::DesktopRunner> runner;
    std::filesystem::path dataDir;
    Ref<Scene> loading;  // the loading scene, kept after it handed over to the menu
};

Stage& stage() {
    static Stage s;
    return s;
}

void tickSettled(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) {
        engine().textures().waitIdle();
        engine().tick(kFrame);
    }
}

// Opens the window and launches the game as the launcher does; then lets the loading scene fill
// the texture cache and hand over to the menu. False (with a line on stderr) when that fails.
bool setUp() {
    Stage& st = stage();
    st.app.reset(createGameApp());
    if (!st.app) {
        std::fprintf(stderr, "bench_scenes: this build has no game\n");
        return false;
    }
    Engine& e = engine();
    e.package().setRoot(PELLORIN_PACKAGE);
    sdl::DesktopOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.software = std::getenv("BENCH_SOFTWARE") != nullptr;
    st.runner = std::make_unique<sdl::DesktopRunner>(options);
    std::string error;
    if (!st.runner->open(st.app->glContextAttributes(), error)) {
        std::fprintf(stderr, "bench_scenes: cannot open a window (%s); run it under xvfb-run -a\n", error.c_str());
        return false;
    }
    std::string scratch = (std::filesystem::temp_directory_path() / "pellorin-bench-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "bench_scenes: cannot make a scratch folder\n");
        return false;
    }
    st.dataDir = scratch;
    e.setStore(std::make_unique<SqliteStore>((st.dataDir / kStoreFileName).string()));
    e.setHost(std::make_unique<sdl::DesktopHost>());
    if (!st.app->launch()) {
        std::fprintf(stderr, "bench_scenes: the game did not start\n");
        return false;
    }
    st.loading = std::static_pointer_cast<Scene>(e.runningScene()->shared_from_this());
    for (int frame = 0; frame < 400 && e.runningScene() == st.loading.get(); ++frame) tickSettled(kFrame);
    if (e.runningScene() == st.loading.get()) {
        std::fprintf(stderr, "bench_scenes: the loading scene never finished\n");
        return false;
    }
    return true;
}

void tearDown() {
    Stage& st = stage();
    engine().textures().waitIdle();
    st.loading.reset();
    Engine::reset();  // scenes and services go while the renderer still exists
    st.app.reset();
    st.runner.reset();
    std::error_code ec;
    if (!st.dataDir.empty()) std::filesystem::remove_all(st.dataDir, ec);
}

void finishFrame(SDL_Renderer* r) {
    uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    SDL_RenderPresent(r);
    benchmark::DoNotOptimize(pixel[0]);
}

// Area of the quad inside the window (and inside its clip rectangle), in square points.
float visibleArea(const Quad& q, const DrawList& list) {
    Rect box{0, 0, float(kWidth), float(kHeight)};
    if (q.clip >= 0) {
        const Rect& c = list.clips[size_t(q.clip)];
        const float x0 = std::max(box.origin.x, c.origin.x), y0 = std::max(box.origin.y, c.origin.y);
        const float x1 = std::min(box.origin.x + box.size.width, c.origin.x + c.size.width);
        const float y1 = std::min(box.origin.y + box.size.height, c.origin.y + c.size.height);
        if (x1 <= x0 || y1 <= y0) return 0;
        box = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // Sutherland-Hodgman against the four edges of the box.
    std::vector<Vec2> poly(q.corners, q.corners + 4), next;
    const float minX = box.origin.x, minY = box.origin.y;
    const float maxX = minX + box.size.width, maxY = minY + box.size.height;
    auto clipAgainst = [&](auto inside, auto cross) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(b)) {
                if (!inside(a)) next.push_back(cross(a, b));
                next.push_back(b);
            } else if (inside(a)) {
                next.push_back(cross(a, b));
            }
        }
        poly.swap(next);
    };
    auto atX = [](float x) {
        return [x](Vec2 a, Vec2 b) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [](float y) {
        return [y](Vec2 a, Vec2 b) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    clipAgainst([&](Vec2 p) { return p.x >= minX; }, atX(minX));
    clipAgainst([&](Vec2 p) { return p.x <= maxX; }, atX(maxX));
    clipAgainst([&](Vec2 p) { return p.y >= minY; }, atY(minY));
    clipAgainst([&](Vec2 p) { return p.y <= maxY; }, atY(maxY));
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// Tells whether a quad is one that blending cannot change: an opaque picture (every pixel at
// alpha 255) at full opacity. Remembers pictures only for its own lifetime (one draw list): a
// texture freed with its scene may give its address to another one.
class OpaqueQuads {
public:
    bool operator()(const Quad& q) { return q.texture && q.color.a == 255 && picture(*q.texture); }

private:
    bool picture(const Texture& tex) {
        auto found = seen_.find(&tex);
        if (found != seen_.end()) return found->second;
        bool opaque = !tex.pixels().empty();
        for (size_t i = 3; opaque && i < tex.pixels().size(); i += 4) opaque = tex.pixels()[i] == 255;
        return seen_[&tex] = opaque;
    }
    std::map<const Texture*, bool> seen_;
};

DrawList runningDrawList() {
    DrawList list;
    if (Scene* scene = engine().runningScene()) collectDrawList(*scene, list);
    return list;
}

// What the running scene's frame draws, from its draw list (the renderer batches the same way:
// consecutive quads with the same texture and clip share one call). "screens" is the area drawn
// in window sizes, all of it blended; "opaque_screens" the part of it that is opaque pictures.
void countDrawing(benchmark::State& state) {
    const DrawList list = runningDrawList();
    double area = 0, opaqueArea = 0;
    int batches = 0;
    OpaqueQuads opaqueQuad;
    for (size_t i = 0; i < list.quads.size(); ++i) {
        const Quad& q = list.quads[i];
        const float a = visibleArea(q, list);
        area += a;
        if (opaqueQuad(q)) opaqueArea += a;
        if (i == 0 || q.texture != list.quads[i - 1].texture || q.clip != list.quads[i - 1].clip) ++batches;
    }
    const double window = double(kWidth) * kHeight;
    state.counters["quads"] = double(list.quads.size());
    state.counters["batches"] = batches;
    state.counters["screens"] = area / window;
    state.counters["opaque_screens"] = opaqueArea / window;
}

// Turns blending off for the cached pictures the running scene draws only as opaque quads (the
// renderer's own unblending does the same per batch; this counts them). The pictures are held
// until restoreBlending() puts blending back.
struct Unblended {
    std::vector<Ref<Texture>> pictures;
};

Unblended unblendOpaquePictures(sdl::Renderer& r) {
    const DrawList list = runningDrawList();
    std::map<const Texture*, bool> onlyOpaque;
    OpaqueQuads opaqueQuad;
    for (const Quad& q : list.quads) {
        if (!q.texture) continue;
        auto entry = onlyOpaque.emplace(q.texture, true).first;
        entry->second = entry->second && opaqueQuad(q);
    }
    Unblended out;
    for (const auto& [tex, opaque] : onlyOpaque) {
        Ref<Texture> held = opaque ? engine().textures().find(tex->name()) : nullptr;
        if (held.get() != tex) continue;  // not the cache's picture: its lifetime is not ours to hold
        if (SDL_Texture* gpu = r.gpuTexture(*held); gpu && SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_NONE) == 0)
            out.pictures.push_back(held);
    }
    return out;
}

void restoreBlending(sdl::Renderer& r, const Unblended& unblended) {
    for (const Ref<Texture>& t : unblended.pictures)
        if (SDL_Texture* gpu = r.gpuTexture(*t)) SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
}

// Builds the scene, settles it and measures frames of it.
// Without `unblendOpaque`, the renderer blends every batch and clears every frame.
void measureScene(benchmark::State& state, const std::function<Ref<Scene>()>& build, bool unblendOpaque) {
    Engine& e = engine();
    sdl::Renderer& r = *stage().runner->renderer();
    r.setUnblendOpaque(unblendOpaque);
    e.replaceScene(build());
    tickSettled(kSettleSeconds);
    r.drawEngineFrame();  // uploads the pictures the scene shows before the timing starts
    finishFrame(r.sdl());
    const Unblended unblended = unblendOpaque ? unblendOpaquePictures(r) : Unblended{};
    const size_t uploadsBefore = r.uploads();
    double tickSeconds = 0, drawSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        e.tick(kFrame);
        const Clock::time_point t1 = Clock::now();
        r.drawEngineFrame();
        finishFrame(r.sdl());
        const Clock::time_point t2 = Clock::now();
        tickSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = double(state.iterations());
    state.counters["tick_ms"] = tickSeconds * 1000 / frames;
    state.counters["draw_ms"] = drawSeconds * 1000 / frames;
    state.counters["uploads"] = double(r.uploads() - uploadsBefore) / frames;
    countDrawing(state);
    if (unblendOpaque) state.counters["unblended"] = double(unblended.pictures.size());
    restoreBlending(r, unblended);
    r.setUnblendOpaque(true);
    e.textures().waitIdle();
}

struct SceneCase {
    const char* name;
    std::function<Ref<Scene>()> build;
};

std::vector<SceneCase> sceneCases() {
    auto withStored = [](const char* key, int value, std::function<Ref<Scene>()> build) {
        return [key, value, build] {
            engine().store().setInt(key, value);
            return build();
        };
    };
    return {
        {"EmptyScene", [] { return Scene::make(); }},
        // The loading scene as it shows, without its loads (they were done at set-up).
        {"LoadingSence", [] { return stage().loading; }},
        {"MenuSence", withStored("appUseTime_new", 1, [] { return MenuSence::createScene(); })},
        {"MenuSence/consent", withStored("appUseTime_new", 0, [] { return MenuSence::createScene(); })},
        {"GateSence", [] { return GateSence::createScene(1, true); }},
        {"Game655GateSence", [] { return Game655GateSence::createScene(1); }},
        {"Game656GateSence", [] { return Game656GateSence::createScene(1, true); }},
        {"Game657GateSence", [] { return Game657GateSence::createScene(1, true); }},
        {"Game658GateSence", [] { return Game658GateSence::createScene(1, true); }},
        {"Game655GameSence/level1", [] { return Game655GameSence::createScene(1); }},
        {"Game656GameSence/level1", [] { return Game656GameSence::createScene(1); }},
        // From level 11 on every board holds 15 idioms (60 cells), as most levels do.
        {"Game657GameSence/level11", [] { return Game657GameSence::createScene(11); }},
        {"Game658GameSence/level1", [] { return Game658GameSence::createScene(1); }},
    };
}

// The menu's background picture (opaque, 800 x 480) stretched over the whole window through our
// renderer, with SDL's blending on or off and linear or nearest filtering (range(0): blend,
// range(1): linear): what one full-screen background costs the rasteriser.
void BM_FullScreenPicture(benchmark::State& state) {
    sdl::Renderer& r = *stage().runner->renderer();
    Ref<Texture> source = engine().textures().find("menubg.png");
    if (!source) {
        state.SkipWithError("menubg.png is not in the package");
        return;
    }
    // Our own copy, so the game's texture keeps its settings.
    auto copy = std::make_shared<Texture>("bench_fullscreen", source->width(), source->height(), source->pixels());
    copy->setAntiAlias(state.range(1) != 0);
    SDL_SetTextureBlendMode(r.gpuTexture(*copy), state.range(0) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    auto scene = Scene::make();
    auto picture = Sprite::fromTexture(copy);
    picture->setAnchor({0, 0});
    picture->setPosition(0, 0);
    picture->setScaleX(float(kWidth) / float(copy->width()));
    picture->setScaleY(float(kHeight) / float(copy->height()));
    scene->addChild(picture);
    DrawList list;
    collectDrawList(*scene, list);
    r.setUnblendOpaque(state.range(0) == 0);  // the renderer would unblend an opaque picture itself
    for (auto _ : state) {
        r.clear();  // always, as drawScene does unless the picture is opaque and unblended
        r.drawList(list);
        finishFrame(r.sdl());
    }
    r.setUnblendOpaque(true);
    state.counters["screens"] = list.quads.empty() ? 0.0 : visibleArea(list.quads[0], list) / (double(kWidth) * kHeight);
}

// The consent dialog's shade over the menu's background: the shade picture ("yszc_blackbg.png",
// stretched over the window as the menu draws it) against one solid quad of the picture's
// centre colour (range(0): 1 solid). Both blend; the solid quad fetches and filters no texels.
void BM_ShadeOverBackground(benchmark::State& state) {
    sdl::Renderer& r = *stage().runner->renderer();
    Ref<Texture> background = engine().textures().find("menubg.png");
    Ref<Texture> shade = engine().textures().find("yszc_blackbg.png");
    if (!background || !shade || shade->pixels().empty()) {
        state.SkipWithError("menubg.png or yszc_blackbg.png is not in the package");
        return;
    }
    const Rect window{0, 0, float(kWidth), float(kHeight)};
    const Color4 white{255, 255, 255, 255};
    DrawList list;
    list.addImage(background.get(), window, 0, 0, float(background->width()), float(background->height()), Affine{},
                  white);
    if (state.range(0)) {
        const size_t centre = (size_t(shade->height() / 2) * size_t(shade->width()) + size_t(shade->width() / 2)) * 4;
        const uint8_t* px = &shade->pixels()[centre];
        list.addSolid(window, Affine{}, Color4{px[0], px[1], px[2], px[3]});
    } else {
        list.addImage(shade.get(), window, 0, 0, float(shade->width()), float(shade->height()), Affine{}, white);
    }
    for (auto _ : state) {
        r.clear();
        r.drawList(list);
        finishFrame(r.sdl());
    }
}

// 70 small quads (a 10 x 7 grid of 48-point cells, like a board of cells and their labels)
// drawn from one picture, so in one SDL_RenderGeometry call, against the same quads alternating
// between two pictures, so in 70 calls (range(0): 1 alternating): what a draw call costs.
void BM_Batches(benchmark::State& state) {
    sdl::Renderer& r = *stage().runner->renderer();
    static const Ref<Texture> pictures[2] = {
        std::make_shared<Texture>("bench_cell_a", 32, 32, std::vector<uint8_t>(32 * 32 * 4, 200)),
        std::make_shared<Texture>("bench_cell_b", 32, 32, std::vector<uint8_t>(32 * 32 * 4, 120)),
    };
    DrawList list;
    for (int i = 0; i < 70; ++i) {
        const Rect cell{float(100 + (i % 10) * 100), float(60 + (i / 10) * 90), 48, 48};
        const Texture* tex = pictures[state.range(0) ? i % 2 : 0].get();
        list.addImage(tex, cell, 0, 0, 32, 32, Affine{}, Color4{255, 255, 255, 255});
    }
    for (auto _ : state) {
        r.clear();
        r.drawList(list);
        finishFrame(r.sdl());
    }
}

// The frame's fixed part without any scene: clear and present, with and without the one-pixel
// read-back the scene cases do (range(0)), to show what the read-back adds to every case.
void BM_BareFrame(benchmark::State& state) {
    sdl::Renderer& r = *stage().runner->renderer();
    for (auto _ : state) {
        r.clear();
        if (state.range(0))
            finishFrame(r.sdl());
        else
            r.present();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!setUp()) {
        tearDown();
        return 1;
    }
    for (const bool unblendOpaque : {false, true}) {
        for (const SceneCase& c : sceneCases()) {
            const std::string name = std::string(unblendOpaque ? "BM_SceneOpaqueUnblended/" : "BM_Scene/") + c.name;
            benchmark::RegisterBenchmark(name.c_str(), [build = c.build, unblendOpaque](benchmark::State& s) {
                measureScene(s, build, unblendOpaque);
            })->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("BM_ShadeOverBackground", BM_ShadeOverBackground)
        ->ArgName("solid")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Batches", BM_Batches)
        ->ArgName("alternating")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_BareFrame", BM_BareFrame)
        ->ArgName("readback")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_FullScreenPicture", BM_FullScreenPicture)
        ->ArgNames({"blend", "linear"})
        ->Args({1, 1})
        ->Args({0, 1})
        ->Args({1, 0})
        ->Args({0, 0})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    return 0;
}
