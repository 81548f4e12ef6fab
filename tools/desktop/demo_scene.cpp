/*
 * Builds the demo out of generated textures and keeps it running as a chain of scenes.
 * DemoApp::launch starts scene 0; makeDemoScene wraps a DemoLayer, whose build fills it and sets a
 * timer. When the timer fires, advance asks makeDemoScene for the next index and hands it to the
 * engine with a transition. The index is the state passed from scene to scene, and it decides both
 * the colours and the transition.
 */
#include "tools/desktop/demo_scene.h"

#include <vector>

#include "engine/input/events.h"
#include "engine/resources/texture.h"
#include "engine/runtime/engine.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace demo {

using namespace eng;

namespace {

Ref<Texture> solid(const char* name, int w, int h, Color4 c) {
    // Four bytes per pixel in the order red, green, blue, alpha: a 64 x 64 square takes 16384
    // bytes.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return std::make_shared<Texture>(name, w, h, std::move(px));
}

// advance indexes this with index_ % 6, so the divisor must change along with the number of
// entries.
const Transition kCycle[] = {fade(1), fadeDown(1), splitColumns(1), slideInLeft(1), slideInRight(1), rotoZoom(1)};

class DemoLayer : public Layer {
public:
    explicit DemoLayer(int index) : index_(index) {}

    void build() {
        const Size w = engine().windowSize();
        auto back = Sprite::fromTexture(solid("demo_backdrop", 16, 16, {20, 30, 170, 255}));
        back->setPosition(w.width / 2, w.height / 2);
        // Stretches the small texture over the window: at 1200 x 720 the factors are 75 and 45.
        back->setScale(w.width / 16, w.height / 16);
        addChild(back, -1);

        const Color4 red{220, 40, 40, 255}, green{40, 200, 60, 255};
        const bool even = index_ % 2 == 0;
        auto left = Sprite::fromTexture(solid("demo_left", 64, 64, even ? red : green));
        left->setPosition(w.width * 0.25f, w.height * 0.5f);
        left->setScale(w.height * 0.3f / 64);
        left_ = left.get();
        addChild(left);
        auto right = Sprite::fromTexture(solid("demo_right", 64, 64, even ? green : red));
        right->setPosition(w.width * 0.75f, w.height * 0.5f);
        right->setScale(w.height * 0.3f / 64);
        addChild(right);

        auto title = Label::systemFont("拼字游戏 · 成语接龙 · 看图猜词", "Arial", w.height * 0.06f);
        title->setPosition(w.width * 0.5f, w.height * 0.85f);
        title->setColor({255, 240, 160});
        addChild(title);

        enableTouchListener();
        schedule([this](float) { advance(); }, kSceneSeconds, "demo-next");
    }

    bool touchBegan(const Touch& t) override {
        if (left_->worldBoundingBox().contains(t.location)) left_->setRotation(left_->rotation() + 30);
        return true;
    }

private:
    void advance() {
        // Stops the timer before the replacement, so this scene asks for one successor and not
        // another while the transition runs.
        unschedule("demo-next");
        const int next = index_ + 1;
        // Scene 7 leaves with kCycle[1].
        engine().replaceScene(makeDemoScene(next), kCycle[index_ % 6]);
    }

    int index_;
    // Does not own the sprite; it is valid while the sprite remains a child of this layer. build
    // must have set it before a touch arrives.
    Sprite* left_ = nullptr;
};

class DemoApp : public App {
public:
    bool launch() override {
        // 0.025 seconds a frame is 40 frames a second.
        engine().setFrameInterval(0.025);
        engine().setShowStats(false);
        engine().runFirstScene(makeDemoScene(0));
        return true;
    }
    void background() override { engine().stopLoop(); }
    void foreground() override { engine().startLoop(); }
};

}  // namespace

Ref<Scene> makeDemoScene(int index) {
    auto scene = Scene::make();
    auto layer = std::make_shared<DemoLayer>(index);
    scene->addChild(layer);
    // Kept out of the constructor, so the layer is already held by a shared pointer and placed in
    // its scene when it adds children and registers its listener and timer.
    layer->build();
    return scene;
}

std::unique_ptr<App> makeDemoApp() { return std::make_unique<DemoApp>(); }

}  // namespace demo
