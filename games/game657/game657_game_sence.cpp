/*
 * Runs one timed level of an idiom board, from dealing the shuffled characters to leaving for the
 * level-select page. Touches put font ids into four ordered slots, and the fourth pick starts a
 * round that is judged at once but changes the board only when its message picture has finished
 * moving and blinking. The flags isRoundRunning, isHelpShown and isGameOver decide which touches
 * are taken meanwhile. A one-second tick runs the countdown and, after the end, counts down to the
 * change of scene. Points change in memory as rounds and helps happen and reach the store in
 * win().
 */
#include "games/game657/game657_game_sence.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/design.h"
#include "app/effects.h"
#include "app/game_util.h"
#include "app/progress.h"
#include "app/scene_shape.h"
#include "engine/actions/action.h"
#include "engine/data/catalogue.h"
#include "engine/resources/texture.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/transition.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "levelselect/game657_gate_sence.h"

using eng::Vec2;
using game::playEffect;

int Game657GameSence::id = 1;

namespace {

constexpr int kSlots = 4;
constexpr int kBoardColumns = 12;
// This and kHelpCost also go into the file name of the flying picture in playPointAnimam, so a new
// value needs a picture carrying that number.
constexpr int kPointsPerIdiom = 10;
constexpr int kHelpCost = 30;
constexpr float kHelpButtonScaleX = 0.8f;
constexpr float kHelpButtonScaleY = 0.9f;
constexpr const char* kCellPicture = "game657_select_font_bg.png";
constexpr const char* kWrongSound = "game657_wrong.mp3";
constexpr eng::Color3 kWhite{255, 255, 255};
constexpr eng::Color3 kBlack{0, 0, 0};

using game::numberedName;
using game::setSmooth;

// Points come from the store as they are; earning stops at the integer limit instead of wrapping.
int pointsPlus(int points, int amount) { return points > INT_MAX - amount ? INT_MAX : points + amount; }

// Shows another picture on a cell background; the dump and later swaps see its name.
void showPicture(eng::Sprite& sprite, const std::string& file) {
    sprite.setTexture(eng::engine().textures().load(file));
    sprite.setPictureName(file);
    setSmooth(sprite);
}

}  // namespace

eng::Ref<eng::Scene> Game657GameSence::createScene(int level) {
    // The level must be set before the layer is built, because init() reads id for the top bar and
    // the board.
    id = level;
    return game::sceneWithLayer<Game657GameSence>();
}

eng::Ref<Game657GameSence> Game657GameSence::create() { return game::createLayer<Game657GameSence>(); }

int Game657GameSence::getGateChengYuNum(int level) {
    if (level <= 1) return 3;
    if (level <= 3) return 6;
    if (level <= 6) return 9;
    if (level <= 10) return 12;
    return 15;
}

// Adds up the idioms of the lower levels, four characters to an idiom. For level 4 that is 3 + 6 +
// 6 = 15 idioms, so its first id is 4 * 15 + 1 = 61. For level 1 and below the loop does not run
// and the result is 1.
int Game657GameSence::firstFontIdOfLevel(int level) {
    int idioms = 0;
    for (int below = 1; below < level; ++below) idioms += getGateChengYuNum(below);
    return 4 * idioms + 1;
}

// Both maps are swapped with the same pair of keys, so a text and its font id stay at the same
// position. With n = 12 and a draw of 17, position i trades places with 17 % 12 + 1 = 6. Empty
// maps skip the loop, so there is no division by zero.
void Game657GameSence::randomSelectAnswerMapOrder(std::map<int, std::string>& answers, std::map<int, int>& fontIds) {
    const int n = int(answers.size());
    for (int i = 1; i <= n; ++i) {
        int j = std::rand() % n + 1;
        if (j == i) continue;
        std::swap(answers[i], answers[j]);
        std::swap(fontIds[i], fontIds[j]);
    }
}

void Game657GameSence::randomSelectAnswerMapOrder() { randomSelectAnswerMapOrder(selectAnswerMap, selectFontIdMap); }

bool Game657GameSence::init() {
    game::seedRandom();
    game::startSceneMusic("game657_bgmusic_game.mp3");

    winSize = eng::engine().windowSize();
    isWin = isGameOver = isRoundRunning = isHelpShown = false;
    overTickCount = 0;
    remainingTime = kStartTime;
    helpPanel = nullptr;
    helpLabel = nullptr;
    point = game::progress::point657.get();
    // Read once for the whole scene. A level at or below this value counts as a replay: it earns
    // no points, its help is not charged and win() stores nothing.
    finishGateId = game::progress::finishGateId657.get();

    auto background = game::loadedSprite("game657_gamebg.png");
    background->setPosition(winSize.width / 2, winSize.height / 2);
    game::setDesignScale(*background, winSize, 1);
    addChild(background, -1);

    backButton = addSprite("btn_fallback.png", percentAt(93, 91.5f), 1, 1, false).get();
    addSprite("game657_game_gate.png", percentAt(15, 76), 0.5f, 0.5f, true);
    addLabel(std::to_string(id), 40, percentAt(16.5f, 76.2f), kWhite);
    addSprite("game657_game_money.png", percentAt(38, 76), 0.5f, 0.5f, true);
    pointLabel = addLabel(std::to_string(point), 40, percentAt(39.5f, 76.2f), kWhite);
    addSprite("game657_game_time.png", percentAt(61, 76), 0.5f, 0.5f, true);
    timeLabel = addLabel(std::to_string(remainingTime), 40, percentAt(62.5f, 76.2f), kWhite);
    helpButton =
        addSprite("game657_button_help.png", percentAt(84, 76), kHelpButtonScaleX, kHelpButtonScaleY, true).get();

    initData();

    game::enableSceneListeners(*this);
    schedule([this](float dt) { update(dt); }, 1.0f, "update");
    return true;
}

Vec2 Game657GameSence::percentAt(float px, float py) const { return game::percentPos(winSize, px, py); }

eng::Ref<eng::Sprite> Game657GameSence::addSprite(const std::string& file, Vec2 position, float fx, float fy,
                                                  bool smooth, int z) {
    auto sprite = game::loadedSprite(file);
    sprite->setPosition(position);
    sprite->setAnchor({0.5f, 0.5f});
    game::setDesignScale(*sprite, winSize, fx, fy);
    if (smooth) setSmooth(*sprite);
    addChild(sprite, z);
    return sprite;
}

eng::Label* Game657GameSence::addLabel(const std::string& text, float fontSize, Vec2 position, eng::Color3 color,
                                       int z) {
    return game::addCentredLabel(*this, winSize, text, fontSize, position, color, 0.5f, z);
}

std::string Game657GameSence::fontText(int fontId) const {
    return eng::engine().catalogue().text(numberedName("game657_font_", fontId, ""));
}

// ---- board ---------------------------------------------------------------------------------------

void Game657GameSence::initData() {
    // The level owns a closed run of ids, and each four in a row from firstFontId form one idiom.
    // Level 2 has 6 idioms, so 24 characters with the ids 13 to 36.
    fontCount = 4 * getGateChengYuNum(id);
    firstFontId = firstFontIdOfLevel(id);
    lastFontId = firstFontId + fontCount - 1;
    // Creates the keys 1 to 4 before any touch can arrive; the const methods read the slots with
    // at(), which throws on a missing key.
    clearSlots();
    addSelectFontBg(fontCount);
    addSelectFonts();
}

void Game657GameSence::addSelectFontBg(int count) {
    eng::Ref<eng::Texture> texture = eng::engine().textures().load(kCellPicture);
    for (int p = 1; p <= count; ++p) {
        auto cell = eng::Sprite::fromTexture(texture);
        cell->setPictureName(kCellPicture);
        // Fills rows of twelve. Cell 1 lies at 11%, 18% of the window, cell 13 starts the second
        // row at 11%, 29%, and cell 60 ends the fifth row at 88%, 62%.
        cell->setPosition(percentAt(11.0f + 7.0f * float((p - 1) % kBoardColumns),
                                    18.0f + 11.0f * float((p - 1) / kBoardColumns)));
        cell->setAnchor({0.5f, 0.5f});
        game::setDesignScale(*cell, winSize, 0.5f);
        setSmooth(*cell);
        // The tag is the cell's position, which boardTouched uses to find the font id and the
        // background again.
        cell->setTag(p);
        addChild(cell, 0);
        selectFontBgMap[p] = cell.get();
    }
}

void Game657GameSence::addSelectFonts() {
    for (int p = 1; p <= fontCount; ++p) {
        int fontId = firstFontId + p - 1;
        selectAnswerMap[p] = fontText(fontId);
        selectFontIdMap[p] = fontId;
    }
    // The shuffle has to come between filling the maps and making the labels, since the labels
    // take their text from the shuffled map.
    randomSelectAnswerMapOrder();
    const float oneDesignPoint = winSize.width / game::kDesignWidth;
    for (int p = 1; p <= fontCount; ++p) {
        Vec2 at = selectFontBgMap[p]->position();
        eng::Label* label = addLabel(selectAnswerMap[p], 50, {at.x + oneDesignPoint, at.y}, kBlack);
        label->setTag(p);
        selectFontLabelMap[p] = label;
    }
}

// ---- input ---------------------------------------------------------------------------------------

bool Game657GameSence::touchBegan(const eng::Touch& touch) {
    // The first hit wins, so the buttons and the help panel take a touch before any cell beneath
    // them. With the help open, a touch beside the panel still reaches boardTouched, which refuses
    // it with a sound.
    Vec2 p = touch.location;
    if (game::hits(backButton, p)) backButtonTouched();
    else if (game::hits(helpButton, p)) helpButtonTouched();
    else if (helpPanel && game::hits(helpPanel, p)) closeHelp();
    else boardTouched(p);
    return true;
}

void Game657GameSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

// The back key comes here directly, without the checks of backButtonTouched, so it also leaves
// during a round, with the help open or after the end. The page counts from 1: level 15 gives 14 /
// 15 + 1 = 1 and level 16 gives 15 / 15 + 1 = 2.
void Game657GameSence::keyback() {
    playEffect("ef_btn.mp3");
    eng::engine().replaceScene(Game657GateSence::createScene((id - 1) / kLevelsPerPage + 1, true),
                               eng::fadeDown(1.0f));
}

void Game657GameSence::backButtonTouched() {
    if (!isGameOver && !isRoundRunning && !isHelpShown) keyback();
    else playEffect(kWrongSound);
}

void Game657GameSence::boardTouched(Vec2 p) {
    if (isGameOver) return;
    if (isRoundRunning || isHelpShown) {
        playEffect(kWrongSound);
        return;
    }
    for (int position = 1; position <= fontCount; ++position) {
        eng::Sprite* cell = selectFontBgMap[position];
        // Cells of solved idioms are hidden, not removed, so the visibility test keeps them from
        // being picked again.
        if (!game::hitsVisible(cell, p)) continue;
        playEffect("ef_btn.mp3");
        int t = cell->tag();
        int fontId = selectFontIdMap[t];
        // Touching a picked cell takes the pick back and leaves a gap. The next pick fills the
        // lowest gap: after releasing slot 2 of three picks, the next character becomes the second
        // one, not the third.
        if (fontIsSelected(fontId)) {
            changeFontBgToUnSelectState(t);
            setNullFromSelectFontMap(fontId);
            return;
        }
        int slot = getNullIndexFromcurrentSelectFontIdMap();
        if (slot != 0) {
            currentSelectFontIdMap[slot] = fontId;
            changeFontBgToSelectState(t, slot);
        }
        startValidate();
        return;
    }
}

// ---- picking and rounds --------------------------------------------------------------------------

bool Game657GameSence::fontIsSelected(int fontId) const {
    // Compares ids, not texts, so two cells showing the same character are picked independently.
    for (int s = 1; s <= kSlots; ++s)
        if (currentSelectFontIdMap.at(s) == fontId) return true;
    return false;
}

// Font id 0 marks an empty slot, which works because real ids start at 1.
int Game657GameSence::getNullIndexFromcurrentSelectFontIdMap() const {
    for (int s = 1; s <= kSlots; ++s)
        if (currentSelectFontIdMap.at(s) == 0) return s;
    return 0;
}

bool Game657GameSence::isCurrentSelectFontIdMapFull() const { return getNullIndexFromcurrentSelectFontIdMap() == 0; }

void Game657GameSence::setNullFromSelectFontMap(int fontId) {
    for (int s = 1; s <= kSlots; ++s)
        if (currentSelectFontIdMap[s] == fontId) currentSelectFontIdMap[s] = 0;
}

void Game657GameSence::changeFontBgToSelectState(int position, int slot) {
    // The slot number is part of the picture name, so the cell's background depends on its place
    // in the pick order.
    showPicture(*selectFontBgMap[position], numberedName("game657_select_font_bg", slot, ".png"));
}

void Game657GameSence::changeFontBgToUnSelectState(int position) { showPicture(*selectFontBgMap[position], kCellPicture); }

// Both maps are cleared together. putDataToCurrentSelectPositionIdMap writes a position only for a
// filled slot, so an old position left in an empty slot would make resetSelectData touch a cell of
// an earlier round.
void Game657GameSence::clearSlots() {
    for (int s = 1; s <= kSlots; ++s) {
        currentSelectFontIdMap[s] = 0;
        currentSelectPositionIdMap[s] = 0;
    }
}

void Game657GameSence::startValidate() {
    if (!isCurrentSelectFontIdMapFull()) return;
    // Set before anything is shown and held until addRoundMsgCallBack, so the slots cannot change
    // while the message still has to act on them.
    isRoundRunning = true;
    // Must run before selectFontAnim, which finds the labels to animate through these positions.
    putDataToCurrentSelectPositionIdMap();
    selectFontAnim();
    bool right = isRoundRight();
    // The random draw happens only with the sound on, so a silent run keeps the same later draws.
    if (GameUtil::isSoundOpen)
        playEffect(numberedName(right ? "game657_round_right" : "game657_round_wrong", std::rand() % 3 + 1, ".mp3"));
    addRoundMsg(right);
}

// Turns the picked font ids into board positions. Ids are unique on the board, so a filled slot
// matches one cell; an empty slot holds 0, matches none and keeps its position as it was.
void Game657GameSence::putDataToCurrentSelectPositionIdMap() {
    for (int p = 1; p <= fontCount; ++p)
        for (int s = 1; s <= kSlots; ++s)
            if (selectFontIdMap[p] == currentSelectFontIdMap[s]) currentSelectPositionIdMap[s] = p;
}

void Game657GameSence::selectFontAnim() {
    for (int s = 1; s <= kSlots; ++s) {
        auto label = selectFontLabelMap.find(currentSelectPositionIdMap[s]);
        if (label != selectFontLabelMap.end()) game::scaleBigToSmallRepeat(*label->second, 1.2f);
    }
}

// Compares texts in slot order with each group of four ids; for level 2 the groups start at 13,
// 17, 21, 25, 29 and 33. Because texts count and not ids, the same character taken from another
// idiom's cell is accepted too.
bool Game657GameSence::isRoundRight() const {
    std::string sel[kSlots];
    for (int s = 1; s <= kSlots; ++s) sel[s - 1] = fontText(currentSelectFontIdMap.at(s));
    for (int o = firstFontId; o <= lastFontId; o += 4) {
        bool same = true;
        for (int k = 0; k < kSlots && same; ++k) same = fontText(o + k) == sel[k];
        if (same) return true;
    }
    return false;
}

void Game657GameSence::addRoundMsg(bool right) {
    auto msg = addSprite(right ? "game657_msg_right_bg.png" : "game657_msg_wrong_bg.png", percentAt(50, -10), 0.5f,
                         0.5f, true);
    // The tag carries the verdict to addRoundMsgCallBack, which runs after the move and the blink,
    // 1.75 seconds later.
    msg->setTag(right ? 1 : 0);
    msg->runAction(eng::sequence({
        eng::moveTo(0.75f, percentAt(50, 40)),
        eng::blink(1.0f, 2),
        eng::callback([this](eng::Node* node) { addRoundMsgCallBack(node); }),
    }));
}

void Game657GameSence::addRoundMsgCallBack(eng::Node* node) {
    // The tag and the position are read before the removal, because the node may not outlive it.
    const bool right = node->tag() == 1;
    const Vec2 from = node->position();
    node->removeFromParent(true);
    if (right) {
        for (int s = 1; s <= kSlots; ++s) {
            int p = currentSelectPositionIdMap[s];
            if (p == 0) continue;
            selectFontBgMap[p]->setVisible(false);
            selectFontLabelMap[p]->stopAllActions();
            selectFontLabelMap[p]->setVisible(false);
        }
        if (finishGateId < id) {
            // The total changes here and not when the picture lands, so the win() call below
            // already stores the points of the last idiom.
            point = pointsPlus(point, kPointsPerIdiom);
            updatePointLabel(point);
            Vec2 to = pointLabel->position();
            playPointAnimam(from.x, from.y, to.x, to.y, true, kPointsPerIdiom);
        }
    } else {
        resetSelectData();
    }
    // Comes after the branches above, which still need the slots' positions, and before input is
    // let in again.
    clearSlots();
    isRoundRunning = false;
    // The countdown goes on during a round, so time may have run out before this call-back; a
    // level already lost is then not turned into a win.
    if (isGameWin() && !isGameOver) win();
}

void Game657GameSence::resetSelectData() {
    for (int s = 1; s <= kSlots; ++s) {
        int p = currentSelectPositionIdMap[s];
        // Position 0 means the slot was empty. Without this test the map lookups below would
        // insert a null entry and use it.
        if (p == 0) continue;
        changeFontBgToUnSelectState(p);
        selectFontLabelMap[p]->stopAllActions();
        // The bump may be stopped halfway, so the label is put back to the 0.5 scale it was made
        // with.
        game::setDesignScale(*selectFontLabelMap[p], winSize, 0.5f);
    }
}

bool Game657GameSence::isGameWin() const {
    for (const auto& [position, cell] : selectFontBgMap)
        if (cell->visible()) return false;
    return true;
}

// ---- countdown, points, help, result -------------------------------------------------------------

void Game657GameSence::update(float) {
    if (isGameOver) {
        // Testing for exactly 3 makes the change of scene happen once, even if more ticks follow.
        if (++overTickCount == 3) leaveAfterEnd();
        return;
    }
    // The clock sound depends on the value before the step, so it plays on ten ticks, from 10 down
    // to 1, the last one being the tick that shows 0. Neither a round nor an open help panel
    // pauses the countdown.
    int old = remainingTime;
    remainingTime = old - 1;
    if (old <= 10) playEffect("game657_ticking_clock.mp3");
    updateBelowTimeLabel(remainingTime);
    if (remainingTime == 0) {
        isWin = false;
        isGameOver = true;
        playEffect("game657_game_fail.mp3");
        showResult(false);
    }
}

void Game657GameSence::leaveAfterEnd() {
    // A win shows the page of the next level: winning level 15 opens page 2, losing it opens page
    // 1. Winning level 45 stays at 45, so page 3.
    int shownLevel = std::min(id + (isWin ? 1 : 0), kLastLevel);
    int page = (shownLevel - 1) / kLevelsPerPage + 1;
    eng::engine().replaceScene(Game657GateSence::createScene(std::max(page, 1), true), eng::splitColumns(1.0f));
}

void Game657GameSence::win() {
    isWin = true;
    isGameOver = true;
    // Stores the level and the points together, and only for a level not finished before. The
    // points include what helps have cost on the way.
    if (finishGateId < id) {
        game::progress::finishGateId657.set(id);
        game::progress::point657.set(point);
    }
    if (GameUtil::isSoundOpen) playEffect(numberedName("game657_game_success", std::rand() % 4 + 1, ".mp3"));
    showResult(true);
}

void Game657GameSence::updateBelowTimeLabel(int seconds) { timeLabel->setText(std::to_string(seconds)); }

void Game657GameSence::updatePointLabel(int points) { pointLabel->setText(std::to_string(points)); }

// The picture rises 50 design points in one second, then takes half a second to reach a spot 10
// design points below the target. It is for show: callers change the total themselves, and its
// arrival just plays a sound.
void Game657GameSence::playPointAnimam(float startX, float startY, float endX, float endY, bool add, int amount) {
    const float sy = winSize.height / game::kDesignHeight;
    auto picture = game::loadedSprite(numberedName(add ? "game657_point_add" : "game657_point_rm", amount, ".png"));
    picture->setPosition(startX, startY);
    picture->setAnchor({0.5f, 0.0f});
    game::setDesignScale(*picture, winSize, 0.25f);
    picture->setTag(amount);
    setSmooth(*picture);
    addChild(picture, 1);
    // The arrival call-back comes before the removal: removing with clean-up ends the sequence.
    picture->runAction(eng::sequence({
        eng::moveTo(1.0f, {startX, startY + sy * 50}),
        eng::moveTo(0.5f, {endX, endY - sy * 10}),
        eng::callback([this](eng::Node* node) { playPointAnimamCallBack(node); }),
        eng::removeSelf(),
    }));
}

void Game657GameSence::playPointAnimamCallBack(eng::Node*) { playEffect("game657_money.mp3"); }

void Game657GameSence::helpButtonTouched() {
    if (isGameOver || isRoundRunning) return;
    // A tap during the last bump starts again from the button's own size, so quick taps never grow it.
    helpButton->stopAllActions();
    game::setDesignScale(*helpButton, winSize, kHelpButtonScaleX, kHelpButtonScaleY);
    game::buttonScale(*helpButton);
    // The price is checked before the open panel, so with too few points left a tap blinks the
    // total even while the help is shown. Exactly 30 points are enough. The check also applies on
    // a replay, where the help is not charged.
    if (point < kHelpCost) {
        playEffect(kWrongSound);
        game::stopBlink(*pointLabel);
        pointLabel->runAction(eng::blink(1.0f, 2));
        return;
    }
    if (isHelpShown) {
        playEffect(kWrongSound);
        return;
    }
    playEffect("ef_btn.mp3");
    showHelp();
}

int Game657GameSence::getFontPositionId(const std::string& text) const {
    for (const auto& [position, label] : selectFontLabelMap)
        if (label->visible() && label->text() == text) return position;
    return 0;
}

void Game657GameSence::showHelp() {
    // Takes back a half-made pick first. The positions must be looked up before resetSelectData
    // can restore the cells, and the slots are emptied last.
    putDataToCurrentSelectPositionIdMap();
    resetSelectData();
    clearSlots();

    std::string c[kSlots];
    bool found = false;
    for (int o = firstFontId; o <= lastFontId && !found; o += 4) {
        // Assumes the idiom is complete and drops it as soon as one character has no visible cell.
        // The search stops at the first complete one, so c then holds its four texts.
        found = true;
        for (int k = 0; k < kSlots; ++k) {
            c[k] = fontText(o + k);
            if (getFontPositionId(c[k]) == 0) found = false;
        }
    }
    // With no complete idiom left on the board, no panel opens and nothing is charged.
    if (!found) return;

    helpPanel = addSprite("game657_msg_tishi.png", percentAt(50, 40), 0.9f, 0.9f, true).get();
    auto label = eng::Label::systemFont(c[0] + " " + c[1] + " " + c[2] + " " + c[3], "Arial", 80);
    label->setAnchor({0.5f, 0.5f});
    label->setPosition(percentAt(50, 37));
    game::setDesignScale(*label, winSize, 0.5f);
    label->setColor(kWhite);
    addChild(label, 0);
    helpLabel = label.get();

    if (finishGateId < id) {
        // helpButtonTouched has made sure that point covers the cost, so the total cannot fall
        // below zero on that path.
        point -= kHelpCost;
        updatePointLabel(point);
        Vec2 to = pointLabel->position();
        playPointAnimam(winSize.width / 2, winSize.height / 100 * 20, to.x, to.y, false, kHelpCost);
    }
    isHelpShown = true;
}

// Needs an open panel, which touchBegan checks. The text is a child of the layer and not of the
// panel, so both are removed; the pointers are then nulled because touchBegan tests helpPanel.
void Game657GameSence::closeHelp() {
    playEffect("ef_btn.mp3");
    if (helpLabel) helpLabel->removeFromParent(true);
    helpPanel->removeFromParent(true);
    helpLabel = nullptr;
    helpPanel = nullptr;
    isHelpShown = false;
}

void Game657GameSence::showResult(bool win) {
    const float sx = winSize.width / game::kDesignWidth;
    // Level 3 puts the result above the board at 0 and the flying pictures at 1.
    addSprite("game657_resultbg.png", {winSize.width / 2, winSize.height / 2}, 1, 1, true, 3);
    auto medal = game::loadedSprite(win ? "game657_img_win.png" : "game657_img_lose.png");
    medal->setPosition(percentAt(50, 45));
    medal->setAnchor({0.5f, 0.5f});
    medal->setScale(0.5f * sx);
    setSmooth(*medal);
    addChild(medal, 3);
    // One full turn, then a shrink to a tenth and back, about 1.9 seconds in all. That fits before
    // the third tick after the end, which comes at least two seconds after a win.
    medal->runAction(eng::sequence({
        eng::rotateBy(0.9f, 360),
        eng::scaleBy(0.5f, 0.1f, 0.1f),
        eng::scaleByReverse(0.5f, 0.1f, 0.1f),
    }));
}
