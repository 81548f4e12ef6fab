/*
 * Shows one page of a game's levels and handles the way out of it, with everything specific to a
 * game taken from game_. The build corrects the requested page, then adds the icons, page buttons
 * and dots. A touch is judged when it ends, first as a swipe and then as a tap. Turning a page
 * replaces the whole scene, so the page number has to live outside the layer, behind
 * game_.curentPageNo.
 */
#include "levelselect/level_select_sence.h"

#include <algorithm>
#include <string>

#include "app/design.h"
#include "app/effects.h"
#include "app/game_util.h"
#include "app/scene_shape.h"
#include "engine/runtime/engine.h"
#include "engine/scene/label.h"
#include "levelselect/page.h"
#include "scenes/gate_sence.h"

namespace {
constexpr int kScopeSize = 10;
constexpr float kSwipeThreshold = 20;  // design points along x
}  // namespace

bool LevelSelectSence::init() {
    game::seedRandom();
    // Page turns pass false, so the music plays on across them.
    if (*game_.changeBgMusic) game::startSceneMusic(game_.music);
    winSize_ = eng::engine().windowSize();
    // Read before the icons are built, since it decides which of them are open.
    finishGateId_ = game_.finishGateId->get();

    eng::Ref<eng::Sprite> background = game::loadedSprite(game_.background);
    background->setPosition(winSize_.width * 0.5f, winSize_.height * 0.5f);
    game::setDesignScale(*background, winSize_, 1);
    addChild(background, -1);

    eng::Ref<eng::Sprite> back = game::cachedSprite("btn_fallback.png");
    back->setPosition(game::percentPos(winSize_, 93, 90));
    game::setDesignScale(*back, winSize_, 1);
    addChild(back);
    backBtn_ = back.get();

    initCurrentPageObj();

    game::enableSceneListeners(*this);
    schedule([this](float dt) { update(dt); }, 1.0f, "update");
    return true;
}

void LevelSelectSence::initCurrentPageObj() {
    // A page outside the game would show levels that do not exist: show the nearest real page.
    const int pages = Page(1, game_.total, game_.perPage, kScopeSize).getPageCount();
    *game_.curentPageNo = std::clamp(*game_.curentPageNo, 1, std::max(pages, 1));
    const int current = *game_.curentPageNo;

    Page page(current, game_.total, game_.perPage, kScopeSize);
    pageCount_ = page.getPageCount();
    // Page does not shorten a last page that is only partly filled.
    const int cells = std::min(page.getPageRecordCount(), game_.total - page.getPageRecordNo());
    // getPageRecordNo is the number of levels before this page: with 28 a page, cell 1 of page 2
    // is level 28 + 1 = 29.
    for (int cell = 1; cell <= cells; ++cell) addSpriteIcon(cell, page.getPageRecordNo() + cell, game_.iconScale);

    auto pageButton = [this](const char* file, float px, int tag) {
        eng::Ref<eng::Sprite> button = game::loadedSprite(file);
        button->setPosition(game::percentPos(winSize_, px, 8));
        game::setDesignScale(*button, winSize_, 1);
        button->setTag(tag);
        addChild(button);
        return button.get();
    };
    // Each button's tag holds the page it leads to. The first page has no previous button and the
    // last no next one, and the pointer is then null.
    prevBtn_ = current != page.getFirst() ? pageButton("btn_prev2.png", 7, current - 1) : nullptr;
    nextBtn_ = current != page.getLast() ? pageButton("btn_next2.png", 93, current + 1) : nullptr;

    if (game_.showPageDots) addPageIcon(current, pageCount_);
}

void LevelSelectSence::addSpriteIcon(int cell, int level, float scale) {
    const bool closed = !game::progress::isLevelOpen(level, finishGateId_);
    eng::Ref<eng::Sprite> icon = game::loadedSprite(closed ? game_.closedIcon : game_.openIcon);
    eng::Vec2 position{0, 0};
    if (cell >= 1 && cell <= game_.perPage) {
        // Cells count from 1, row by row: with 7 columns, cell 10 is column 2 of row 1, which game
        // 656 places at 14 + 24 = 38 and 75 - 17 = 58 percent.
        const int column = (cell - 1) % game_.columns, row = (cell - 1) / game_.columns;
        position = game::percentPos(winSize_, game_.iconX0 + game_.iconDX * column, game_.iconY0 - game_.iconDY * row);
    }
    icon->setPosition(position);
    game::setDesignScale(*icon, winSize_, scale);
    // touchEnded reads the level to open from this tag.
    icon->setTag(level);
    addChild(icon, 2);
    iconList_.push_back(icon.get());
    // A closed level shows its icon without a number.
    if (closed) return;

    eng::Ref<eng::Label> number = eng::Label::systemFont(std::to_string(level), "Arial", game_.numberFontSize);
    number->setPosition(position.x + game::designX(winSize_, game_.numberDx), position.y);
    game::setDesignScale(*number, winSize_, 0.5f);
    number->setColor({0, 0, 0});
    addChild(number, 2);

    // Icon and number are separate children, so both get the pulse.
    if (game::progress::isNextLevel(level, finishGateId_)) {
        game::scaleBigToSmallRepeat(*icon);
        game::scaleBigToSmallRepeat(*number);
    }
}

void LevelSelectSence::addPageIcon(int current, int count) {
    for (int i = 0; i < count; ++i) {
        // Dots count from 0 and pages from 1.
        eng::Ref<eng::Sprite> dot = game::loadedSprite(i == current - 1 ? "ball_selected.png" : "ball.png");
        dot->setPosition(game::percentPos(winSize_, game_.dotX0 + game_.dotDX * i, game_.dotY));
        game::setDesignScale(*dot, winSize_, 0.5f);
        addChild(dot);
    }
}

void LevelSelectSence::keyback() {
    game::playEffect("ef_btn.mp3");
    eng::engine().replaceScene(GateSence::createScene(game::progress::savedItemNo.get(), true), eng::fadeDown(1.0f));
}

bool LevelSelectSence::touchBegan(const eng::Touch& touch) {
    // Only the start is noted here, since a swipe and a tap cannot be told apart until the touch
    // ends.
    touchBeganX_ = touch.location.x;
    return true;
}

void LevelSelectSence::turnPage(int page, bool fromLeft) {
    game::playEffect("ef_btn.mp3");
    eng::engine().replaceScene(game_.createScene(page, false),
                               fromLeft ? eng::slideInLeft(1.0f) : eng::slideInRight(1.0f));
}

void LevelSelectSence::touchEnded(const eng::Touch& touch) {
    const eng::Vec2 point = touch.location;
    touchEndedX_ = point.x;
    // The swipe distance is scaled to the window, and a move of exactly this length still counts
    // as a tap.
    const float threshold = game::designX(winSize_, kSwipeThreshold);
    const int current = *game_.curentPageNo;
    // A move to the right goes back a page: with a threshold of 20, a touch from x 300 to 340
    // turns page 3 to 2. A swipe past either end only plays a sound, and no swipe goes on to the
    // tap tests.
    if (touchEndedX_ - touchBeganX_ > threshold) {
        if (current < 2) game::playEffect("ef_wrong.mp3");
        else turnPage(current - 1, true);
        return;
    }
    if (touchBeganX_ - touchEndedX_ > threshold) {
        if (current >= pageCount_) game::playEffect("ef_wrong.mp3");
        else turnPage(current + 1, false);
        return;
    }
    if (game::hits(backBtn_, point)) {
        keyback();
        return;
    }
    if (game::hits(prevBtn_, point)) {
        turnPage(prevBtn_->tag(), true);
        return;
    }
    if (game::hits(nextBtn_, point)) {
        turnPage(nextBtn_->tag(), false);
        return;
    }
    for (eng::Sprite* icon : iconList_) {
        if (!game::hits(icon, point)) continue;
        const int level = icon->tag();
        // A closed level answers with a sound and the page stays as it is.
        if (!game::progress::isLevelOpen(level, finishGateId_)) {
            game::playEffect("ef_error.mp3");
            return;
        }
        game::playEffect("ef_btn.mp3");
        // A game may leave openPlayScene null; the tap then only clicks.
        if (game_.openPlayScene) eng::engine().replaceScene(game_.openPlayScene(level), eng::splitColumns(1.0f));
        return;
    }
}

void LevelSelectSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

void LevelSelectSence::update(float) {}
