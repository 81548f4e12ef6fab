// What the desktop window shows: sprites at their places (y up), transforms, tint and opacity,
// clipping, filtering, texture re-upload, the software fallback, opaque pictures drawn without
// blending, and Chinese text with ink.

#include <gtest/gtest.h>

#include "engine/backends/sdl/renderer.h"
#include "engine/render/draw_list.h"
#include "engine/runtime/engine.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "tests/desktop/window_fixture.h"

namespace desktoptest {
namespace {

using namespace eng;

// Runs with the OpenGL renderer (what the launcher uses) and with the software fallback, which
// must draw the same picture.
class DesktopRender : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (GetParam()) openWindow(true);
        scene_ = Scene::make();
        layer_ = Layer::make();
        scene_->addChild(layer_);
    }
    Sprite* add(Ref<Texture> tex, Vec2 at) {
        auto s = Sprite::fromTexture(std::move(tex));
        s->setPosition(at);
        Sprite* raw = s.get();
        layer_->addChild(s);
        return raw;
    }
    void show() {
        engine().runFirstScene(scene_);
        capture();
    }
    Ref<Scene> scene_;
    Ref<Layer> layer_;
};

TEST_P(DesktopRender, UsesTheRequestedRenderer) {
    EXPECT_EQ(runner_->renderer()->name(), GetParam() ? "software" : "opengl");
}

TEST_P(DesktopRender, SpritesLandWhereTheWorldSaysWithYUp) {
    add(solidTexture("red", 20, 20, {255, 0, 0, 255}), {40, 30});     // near the bottom left
    add(solidTexture("blue", 20, 20, {0, 0, 255, 255}), {280, 160});  // near the top right
    show();
    EXPECT_EQ(colourName(at(40, 30)), "red");
    EXPECT_EQ(colourName(at(280, 160)), "blue");
    EXPECT_EQ(colourName(at(40, 160)), "black");
    EXPECT_EQ(colourName(at(280, 30)), "black");
    // Edges: the 20-point square spans 30..50 in x.
    EXPECT_EQ(colourName(at(31, 30)), "red");
    EXPECT_EQ(colourName(at(52, 30)), "black");
}

TEST_P(DesktopRender, RotationScaleTintAndOpacityApply) {
    Sprite* bar = add(solidTexture("white-bar", 80, 10, {255, 255, 255, 255}), {80, 96});
    bar->setRotation(90);  // now 10 wide, 80 tall
    Sprite* tinted = add(solidTexture("white", 10, 10, {255, 255, 255, 255}), {240, 96});
    tinted->setScale(4);
    tinted->setColor({0, 255, 0});
    tinted->setOpacity(128);
    show();
    EXPECT_EQ(colourName(at(80, 96 + 30)), "white");
    EXPECT_EQ(colourName(at(80 + 20, 96)), "black");
    const Rgb half = at(240 + 15, 96 - 15);
    EXPECT_NEAR(half.g, 128, 12);
    EXPECT_LE(half.r, 8);
    EXPECT_EQ(colourName(at(240 + 25, 96)), "black");  // scaled to 40: 220..260
}

TEST_P(DesktopRender, ClipRectanglesCutQuads) {
    auto tex = solidTexture("white", 4, 4, {255, 255, 255, 255});
    DrawList list;
    list.pushClip(Rect(100, 50, 60, 40));
    list.addImage(tex.get(), Rect(0, 0, 320, 192), 0, 0, 4, 4, Affine{}, {255, 255, 255, 255});
    list.popClip();
    runner_->renderer()->clear();
    runner_->renderer()->drawList(list);
    ASSERT_TRUE(runner_->renderer()->readPixels(pixels_, width_, height_));
    EXPECT_EQ(colourName(at(130, 70)), "white");
    EXPECT_EQ(colourName(at(95, 70)), "black");
    EXPECT_EQ(colourName(at(130, 95)), "black");
    EXPECT_EQ(colourName(at(130, 45)), "black");
}

TEST_P(DesktopRender, FilteringFollowsTheTexture) {
    // An 8 × 1 picture, black then white halves, stretched to 200 points: nearest keeps a hard
    // edge, linear blends across the middle. SDL's software renderer only filters nearest.
    auto make = [](bool smooth) {
        std::vector<uint8_t> px(8 * 4, 255);
        for (size_t i = 0; i < 16; ++i)
            if (i % 4 != 3) px[i] = 0;
        auto t = std::make_shared<Texture>("edge", 8, 1, std::move(px));
        t->setAntiAlias(smooth);
        return t;
    };
    Sprite* hard = add(make(false), {160, 140});
    hard->setScale(25, 40);
    Sprite* soft = add(make(true), {160, 52});
    soft->setScale(25, 40);
    show();
    EXPECT_LE(at(150, 140).r, 5);
    EXPECT_GE(at(200, 140).r, 250);
    // SDL's software mapping lands texels up to a texel off; the OpenGL one is exact.
    if (GetParam()) return;
    EXPECT_GE(at(170, 140).r, 250);
    EXPECT_GT(at(155, 52).r, 40);
    EXPECT_LT(at(165, 52).r, 215);
    // Switching the filter of a picture already on the GPU takes effect at the next frame.
    hard->texture()->setAntiAlias(true);
    soft->texture()->setAntiAlias(false);
    capture();
    EXPECT_GT(at(155, 140).r, 40);
    EXPECT_LE(at(155, 52).r, 5);
}

TEST_P(DesktopRender, ChangedPixelsUploadAgainAndUnchangedOnesDoNot) {
    auto tex = solidTexture("changing", 16, 16, {255, 0, 0, 255});
    add(tex, {160, 96});
    show();
    const size_t first = runner_->renderer()->uploads();
    capture();
    EXPECT_EQ(runner_->renderer()->uploads(), first);
    EXPECT_EQ(colourName(at(160, 96)), "red");
    std::vector<uint8_t> blue(16 * 16 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    tex->replacePixels(16, 16, blue);
    capture();
    EXPECT_EQ(runner_->renderer()->uploads(), first + 1);
    EXPECT_EQ(colourName(at(160, 96)), "blue");
}

// Opaque pictures at full opacity skip blending; faded ones, pictures with transparent pixels and
// translucent solids still blend. The frame must be the one blending everything draws.
TEST_P(DesktopRender, OpaquePicturesDrawTheSameWithoutBlending) {
    Sprite* back = add(solidTexture("back", 8, 8, {0, 0, 200, 255}), {160, 96});
    back->setScale(kWidth / 8.0f, kHeight / 8.0f);
    Sprite* opaque = add(solidTexture("opaque", 40, 40, {200, 0, 0, 255}), {50, 96});
    Sprite* faded = add(solidTexture("faded", 40, 40, {200, 0, 0, 255}), {120, 96});
    faded->setOpacity(128);
    // Left half clear, right half red.
    std::vector<uint8_t> px(40 * 40 * 4, 0);
    for (size_t row = 0; row < 40; ++row)
        for (size_t col = 20; col < 40; ++col) {
            px[(row * 40 + col) * 4] = 200;
            px[(row * 40 + col) * 4 + 3] = 255;
        }
    auto holed = std::make_shared<Texture>("holed", 40, 40, std::move(px));
    add(holed, {190, 96});
    show();
    struct Probe {
        float x, y;
        Rgb want;
    };
    const Probe probes[] = {
        {10, 10, {0, 0, 200}},     // background alone
        {50, 96, {200, 0, 0}},     // opaque picture at full opacity
        {120, 96, {100, 0, 100}},  // the same faded to 128 over the background
        {180, 96, {0, 0, 200}},    // clear pixels show the background
        {200, 96, {200, 0, 0}},    // opaque pixels of that picture
    };
    for (const Probe& p : probes) {
        const Rgb got = at(p.x, p.y);
        EXPECT_NEAR(got.r, p.want.r, 3) << p.x << "," << p.y;
        EXPECT_NEAR(got.g, p.want.g, 3) << p.x << "," << p.y;
        EXPECT_NEAR(got.b, p.want.b, 3) << p.x << "," << p.y;
    }
    EXPECT_TRUE(runner_->renderer()->isOpaque(*back->texture()));
    EXPECT_FALSE(runner_->renderer()->isOpaque(*holed));

    // Pixel for pixel what blending every batch draws.
    const std::vector<uint8_t> unblended = pixels_;
    runner_->renderer()->setUnblendOpaque(false);
    capture();
    runner_->renderer()->setUnblendOpaque(true);
    EXPECT_EQ(unblended, pixels_);

    // New pixels with a hole are found at the re-upload: the picture blends from then on.
    opaque->texture()->replacePixels(40, 40, std::vector<uint8_t>(40 * 40 * 4, 0));
    capture();
    EXPECT_EQ(colourName(at(50, 96)), "blue");
}

// The clear is skipped only under an opaque picture that replaces every pixel: each background
// below, drawn over the leftovers of white frames, must give the frame an always-cleared window
// shows.
TEST_P(DesktopRender, ClearIsSkippedOnlyUnderAFullWindowOpaquePicture) {
    Sprite* leftover = add(solidTexture("white", 8, 8, {255, 255, 255, 255}), {160, 96});
    leftover->setScale(kWidth / 8.0f, kHeight / 8.0f);
    std::vector<uint8_t> holed(8 * 8 * 4, 255);
    holed[3] = 0;  // one clear pixel in the top-left corner
    for (size_t i = 0; i < holed.size(); i += 4) holed[i] = holed[i + 1] = 0;
    struct Case {
        const char* name;
        Ref<Texture> picture;
        float scaleX, rotation;
        uint8_t opacity;
        bool edgeIsBlack;  // the window's left edge stays uncovered
    };
    const Case cases[] = {
        {"exact cover", solidTexture("blue", 8, 8, {0, 0, 255, 255}), kWidth / 8.0f, 0, 255, false},
        {"short of the edges", solidTexture("blue", 8, 8, {0, 0, 255, 255}), (kWidth - 8) / 8.0f, 0, 255, true},
        {"rotated", solidTexture("blue", 8, 8, {0, 0, 255, 255}), kWidth / 8.0f, 3, 255, false},
        {"faded", solidTexture("blue", 8, 8, {0, 0, 255, 255}), kWidth / 8.0f, 0, 200, false},
        {"transparent pixel", std::make_shared<Texture>("holed", 8, 8, holed), kWidth / 8.0f, 0, 255, false},
    };
    engine().runFirstScene(scene_);
    for (const Case& c : cases) {
        Sprite* background = add(c.picture, {160, 96});
        background->setScale(c.scaleX, kHeight / 8.0f);
        background->setRotation(c.rotation);
        background->setOpacity(c.opacity);
        std::vector<uint8_t> frames[2];
        for (bool skipping : {true, false}) {
            runner_->renderer()->setUnblendOpaque(skipping);
            background->setVisible(false);
            leftover->setVisible(true);
            capture();  // both buffers of the window hold white
            capture();
            background->setVisible(true);
            leftover->setVisible(false);
            capture();
            frames[skipping] = pixels_;
        }
        runner_->renderer()->setUnblendOpaque(true);
        EXPECT_EQ(frames[true], frames[false]) << c.name;
        EXPECT_EQ(colourName(at(1, 96)), c.edgeIsBlack ? "black" : "blue") << c.name;
        layer_->removeChild(background);
    }
}

TEST_P(DesktopRender, ChineseLabelHasInkInsideItsBox) {
    auto label = Label::systemFont("汉字测试", "Arial", 40);
    label->setPosition(160, 96);
    label->setColor({255, 255, 255});
    Label* raw = label.get();
    layer_->addChild(label);
    show();
    const Rect box = raw->worldBoundingBox();
    ASSERT_GT(box.size.width, 100);
    // Every quarter of the box (one character each) has ink; nothing is drawn outside it.
    for (int quarter = 0; quarter < 4; ++quarter) {
        int ink = 0;
        for (float x = box.minX() + quarter * box.size.width / 4; x < box.minX() + (quarter + 1) * box.size.width / 4; x += 1)
            for (float y = box.minY(); y < box.maxY(); y += 1) ink += at(x, y).r > 128;
        EXPECT_GT(ink, 40) << "character " << quarter << " drew nothing";
    }
    int outside = 0;
    for (float x = 0; x < kWidth; x += 2)
        for (float y = 0; y < kHeight; y += 2)
            if (!Rect(box.minX() - 2, box.minY() - 2, box.size.width + 4, box.size.height + 4).contains({x, y}))
                outside += at(x, y).r > 128;
    EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopRender, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Software" : "OpenGL"; });

}  // namespace
}  // namespace desktoptest
