#pragma once
// The platform quiz game's level map: five window widths of background that the player drags
// sideways, with fifteen level icons; open ones (at most one past the highest finished level)
// show their number. A tap (not a drag) on an open icon starts that level; on a closed one it
// plays the error sound. Stars twinkle at random places of the screen.

#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"
#include "engine/ui/scroll_view.h"

namespace eng {
class Sprite;
}

class Game655GateSence : public eng::Layer, public eng::ScrollViewDelegate {
public:
    static constexpr int kLevelCount = 15;

    // The level to bring into view when the map is built.
    static int gateId;

    static eng::Ref<eng::Scene> createScene(int gateId);
    // Null only when the layer cannot be built.
    static eng::Ref<Game655GateSence> create();
    bool init();
    ~Game655GateSence() override;

    // The content offset the map glides to on arrival for `level`: one window width per three
    // levels (levels 1-3 and any level out of range stay on the first screen).
    static float initialOffsetX(int level, float windowWidth);

    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView*) override {}

    bool touchBegan(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    void keyReleased(eng::KeyCode key) override;
    void keyback();

    // A one-pass star (or any numbered frames) at (x %, y %) of the screen, above the map.
    void runAnimOnce(const char* name, int count, int x, int y, float scale, float delay);
    // Every 0.1 s: one star at a random place.
    void update(float dt);

private:
    eng::Size winSize;
    int finishGateId = 0;
    eng::Sprite* backBtn = nullptr;
    eng::ScrollView* scrollView = nullptr;
    std::vector<eng::Sprite*> iconList;
    float scrollOffsetX = 0;
    float touchBeganX = 0;
    float touchEndedX = 0;
    float touchBeganSceneX = 0;  // where the touch began on the screen
};
