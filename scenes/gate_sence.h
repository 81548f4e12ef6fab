#pragma once
// The game chooser: one picture per game in a horizontal list centred on entry `itemNo`.
// Selecting an entry stores "savedItemNo" and opens that game's level selection where the player
// left off. The back button (on touch end) and the back key lead to the main menu.

#include "engine/input/events.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/list_view.h"

class GateSence : public eng::Layer {
public:
    static int itemNo;          // 1-based entry to centre
    static bool changeBgMusic;  // stored by createScene; the chooser does not read it

    static eng::Ref<eng::Scene> createScene(int itemNo, bool changeBgMusic);
    static eng::Ref<GateSence> create();
    bool init();

    void selectedItemEvent(eng::ListView* sender, eng::ListEvent event);
    void selectedItemEventScrollView(eng::ListView* sender, eng::ScrollEvent event);
    void keyback();

    // The level-selection page that holds level min(finished + 1, total), perPage levels a page.
    static int pageOfNextLevel(int finished, int total, int perPage);

    bool touchBegan(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    void keyReleased(eng::KeyCode key) override;
    void update(float dt);

private:
    eng::Size winSize_;
    eng::Sprite* backBtn_ = nullptr;
    eng::ListView* listView_ = nullptr;
};
