#pragma once
// The paged level selection that games 656, 657 and 658 share: a grid of level icons, one page at
// a time. A level is open when it is at most one past the game's finished level; the next level to
// play pulses. Page turns (buttons or a horizontal swipe of more than 20 design points) build a new
// scene of the same class without restarting the music. Each game differs only by its
// LevelSelectGame data.

#include <vector>

#include "app/progress.h"
#include "engine/input/events.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

struct LevelSelectGame {
    int total;    // levels in all
    int perPage;  // levels a page
    int columns;  // of the icon grid; rows = perPage / columns
    // Cell (c, r), counted from the top left, lies at (iconX0 + iconDX * c %, iconY0 - iconDY * r %).
    float iconX0, iconDX, iconY0, iconDY;
    float iconScale;
    const char* openIcon;
    const char* closedIcon;
    float numberFontSize;
    float numberDx;  // x offset of the number from the icon, in design points
    // Page dots at (dotX0 + dotDX * i %, dotY %); none when showPageDots is false.
    bool showPageDots;
    float dotX0, dotDX, dotY;
    const char* background;
    const char* music;
    const game::StoredInt* finishGateId;
    // The class statics: the page to show and whether the build restarts the music.
    int* curentPageNo;
    bool* changeBgMusic;
    // The class's own createScene (page turns build the next page with it).
    eng::Ref<eng::Scene> (*createScene)(int page, bool changeBgMusic);
    // The game's play scene on a level; null while the game has none (a tap then only clicks).
    eng::Ref<eng::Scene> (*openPlayScene)(int level);
};

class LevelSelectSence : public eng::Layer {
public:
    explicit LevelSelectSence(const LevelSelectGame& game) : game_(game) {}
    bool init();

    void initCurrentPageObj();
    // Cell on the page (from 1), level number, icon scale.
    void addSpriteIcon(int cell, int level, float scale);
    void addPageIcon(int current, int count);
    // Back to the game chooser on the game chosen last.
    void keyback();

    bool touchBegan(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    void keyReleased(eng::KeyCode key) override;
    void update(float dt);

    const LevelSelectGame& game() const { return game_; }

private:
    void turnPage(int page, bool fromLeft);

    const LevelSelectGame& game_;
    eng::Size winSize_;
    int finishGateId_ = 0;
    int pageCount_ = 0;
    std::vector<eng::Sprite*> iconList_;
    float touchBeganX_ = 0;
    float touchEndedX_ = 0;
    eng::Sprite* backBtn_ = nullptr;
    eng::Sprite* prevBtn_ = nullptr;
    eng::Sprite* nextBtn_ = nullptr;
};
