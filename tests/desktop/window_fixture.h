#pragma once
// A real SDL window on a private Xvfb display, with the engine reset around each test, and
// helpers to read back what the window shows in world coordinates.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/desktop_runner.h"
#include "engine/core/geometry.h"
#include "engine/resources/texture.h"
#include "engine/scene/layer.h"

namespace desktoptest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// "red", "green", "blue", "black", "white": which colour dominates (or "other").
std::string colourName(Rgb c);

eng::Ref<eng::Texture> solidTexture(const std::string& name, int w, int h, eng::Color4 c);
// A scene with one layer whose background is a full-window solid sprite of colour `c`.
eng::Ref<eng::Scene> solidScene(eng::Color4 c);

class WindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 192;
    void SetUp() override;
    void TearDown() override;
    // Opens the window; tests that need a different renderer call it again before drawing.
    void openWindow(bool software = false);
    // Draws the engine's frame and reads it back.
    void capture();
    // The pixel at world point (x, y) (origin bottom left) of the last capture.
    Rgb at(float x, float y) const;
    Rgb atPercent(float px, float py) const { return at(kWidth * px / 100.0f, kHeight * py / 100.0f); }
    // Ticks the engine `seconds` of game time in frame intervals.
    void advance(double seconds);
    // Pushes an event into SDL's real queue and lets the runner handle it.
    void push(SDL_Event e);
    void pushMouse(Uint32 type, int x, int y);

    std::unique_ptr<eng::sdl::DesktopRunner> runner_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace desktoptest
