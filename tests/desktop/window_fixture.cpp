/*
 * Drives a real SDL window under the engine so that a test can send input, step time and check
 * single pixels. openWindow() replaces the runner, and events and captures then go through that
 * runner. capture() fills the pixel buffer and its size, and at() reads only that copy, so a test
 * must capture again after a change before it looks. Pushed events are pumped at once, so the
 * runner has had them when the helper returns.
 */
#include "tests/desktop/window_fixture.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.h"
#include "engine/scene/sprite.h"
#include "tests/desktop/xvfb_display.h"

namespace desktoptest {

using namespace eng;

std::string colourName(Rgb c) {
    // Channels from 61 to 149 are neither low nor high, so a half-faded red such as (128, 0, 0) is
    // "other", and so is a mix such as (255, 255, 0).
    auto high = [](int v) { return v >= 150; };
    auto low = [](int v) { return v <= 60; };
    if (low(c.r) && low(c.g) && low(c.b)) return "black";
    if (high(c.r) && high(c.g) && high(c.b)) return "white";
    if (high(c.r) && low(c.g) && low(c.b)) return "red";
    if (low(c.r) && high(c.g) && low(c.b)) return "green";
    if (low(c.r) && low(c.g) && high(c.b)) return "blue";
    return "other";
}

Ref<Texture> solidTexture(const std::string& name, int w, int h, Color4 c) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return std::make_shared<Texture>(name, w, h, std::move(px));
}

Ref<Scene> solidScene(Color4 c) {
    auto scene = Scene::make();
    auto layer = Layer::make();
    const Size w = engine().windowSize();
    auto back = Sprite::fromTexture(solidTexture("backdrop", 8, 8, c));
    back->setPosition(w.width / 2, w.height / 2);
    // With a window size of 320 by 192 the 8 by 8 texture is scaled by 40 and 24.
    back->setScale(w.width / 8, w.height / 8);
    layer->addChild(back);
    scene->addChild(layer);
    return scene;
}

void WindowTest::SetUp() {
    ASSERT_FALSE(ensureDisplay().empty()) << "Xvfb did not start";
    Engine::reset();
    engine().setFrameInterval(0.025);
    openWindow();
}

void WindowTest::TearDown() {
    Engine::reset();  // scenes (and their textures' GPU copies) go before the renderer
    runner_.reset();
}

void WindowTest::openWindow(bool software) {
    Engine::reset();
    runner_.reset();
    sdl::DesktopOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.software = software;
    runner_ = std::make_unique<sdl::DesktopRunner>(options);
    std::string error;
    ASSERT_TRUE(runner_->open(GLContextAttributes{}, error)) << error;
    runner_->pumpEvents();  // the window's own start-up events
}

void WindowTest::capture() {
    ASSERT_TRUE(runner_->capture(pixels_, width_, height_));
    ASSERT_EQ(width_, kWidth);
    ASSERT_EQ(height_, kHeight);
}

Rgb WindowTest::at(float x, float y) const {
    const int px = std::clamp(int(std::floor(x)), 0, width_ - 1);
    // Rows are stored top first, so y is flipped. At height 192, y = 0 gives row 192, which the
    // clamp brings back to 191, the bottom row.
    const int py = std::clamp(int(std::floor(float(height_) - y)), 0, height_ - 1);
    const size_t i = (size_t(py) * size_t(width_) + size_t(px)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

void WindowTest::advance(double seconds) {
    // Rounds to whole ticks, so a quotient a hair under 40 still gives 40.
    const long n = std::lround(seconds / engine().frameInterval());
    for (long i = 0; i < n; ++i) engine().tick(engine().frameInterval());
}

void WindowTest::push(SDL_Event e) {
    SDL_PushEvent(&e);
    runner_->pumpEvents();
}

void WindowTest::pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(runner_->window());
        e.motion.x = x;
        e.motion.y = y;
        // Marks the left button as held, so the motion reads as a drag. Unlike in at(), y counts
        // down from the top of the window.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = SDL_GetWindowID(runner_->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
    runner_->pumpEvents();
}

}  // namespace desktoptest
