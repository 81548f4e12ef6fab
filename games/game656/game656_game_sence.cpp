/*
 * Runs one level of a puzzle in which the player fills answer slots with characters picked from a
 * grid of candidates. A touch copies a candidate into the first free slot; filling the last one
 * sets isAnswerChecking, and the half-second update then counts ticks until judgeAnswer compares
 * the slots with the catalogue's answer. The blinking mark ends in showIsRightCallback, which
 * either hands control back to the player or sets isGameOver, after which update counts again and
 * leaves for the level pages. Coins, earned or spent, go through a flying sprite, and the balance
 * changes only when it lands.
 */
#include "games/game656/game656_game_sence.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/design.h"
#include "app/effects.h"
#include "app/game_util.h"
#include "app/progress.h"
#include "app/scene_shape.h"
#include "engine/actions/action.h"
#include "engine/data/catalogue.h"
#include "engine/runtime/engine.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "levelselect/game656_gate_sence.h"

using eng::Vec2;
using game::playEffect;

int Game656GameSence::id = 1;

namespace {

// Counted in half-second ticks of a timer that is already running, so the judgement comes 1.0 to
// 1.5 s after the last slot is filled.
constexpr int kJudgeTick = 3;
// The fifth tick comes 2.0 to 2.5 s after the win is recorded, which leaves time for the medal's
// 1.9 s animation.
constexpr int kLeaveTick = 5;
// Tags put on the result mark, so that the callback at the end of its blinking knows which outcome
// it closes.
constexpr int kRightTag = 0;
constexpr int kWrongTag = 1;
constexpr float kButtonScale = 0.55f;

// Percent x of each answer slot, by answer count.
constexpr float kSlotX[Game656GameSence::kMaxAnswers][Game656GameSence::kMaxAnswers] = {
    {51},
    {41, 61},
    {35, 51, 67},
    {35, 46, 57, 68},
};
constexpr float kSlotY = 27;

// "game656_q_%d" and the like: the family's key for a level.
std::string levelKey(const char* family, int level) { return game::numberedName(family, level, ""); }

// "game656_af_%d_%d" and the like: the family's key for item i of a level.
std::string levelItemKey(const char* family, int level, int i) {
    // Level 12, item 3 of "game656_af_" gives "game656_af_12_3". The joined temporary string lives
    // until the whole expression ends, so the pointer from c_str() stays valid during the call.
    return game::numberedName((levelKey(family, level) + "_").c_str(), i, "");
}

}  // namespace

// The level must be stored before the layer is built, because init uses it to form every catalogue
// key.
eng::Ref<eng::Scene> Game656GameSence::createScene(int level) {
    id = level;
    return game::sceneWithLayer<Game656GameSence>();
}

eng::Ref<Game656GameSence> Game656GameSence::create() { return game::createLayer<Game656GameSence>(); }

bool Game656GameSence::init() {
    game::seedRandom();
    game::startSceneMusic("game656_bgmusic_game.mp3");

    winSize = eng::engine().windowSize();
    const eng::Catalogue& catalogue = eng::engine().catalogue();
    money = game::progress::money656.get();
    // Kept as it was on entry and not updated on a win, so the coin reward and the progress update
    // both compare against the same value.
    finishGateId = game::progress::finishGateId656.get();

    // Counts outside the laid-out ranges are clamped: a broken level shows what fits, never more.
    answerCount = std::clamp(catalogue.number(levelKey("game656_an_", id)), 0, kMaxAnswers);
    // Slots and candidates are numbered from 1 throughout, which leaves 0 free to mean "no slot".
    for (int i = 1; i <= answerCount; ++i) answerFontMap[i] = catalogue.text(levelItemKey("game656_af_", id, i));
    selectCount = std::clamp(catalogue.number(levelKey("game656_sn_", id)), 0, kMaxSelects);
    for (int i = 1; i <= selectCount; ++i) selectFontMap[i] = catalogue.text(levelItemKey("game656_sf_", id, i));

    addSprite("game656_gamebg.png", percentAt(50, 50), 1, false, -1);
    addSprite("game656_game_gate.png", percentAt(90, 90), 0.4f, true);
    addLabel(std::to_string(id), 38, percentAt(91, 90.2f), {255, 255, 255});
    addSprite("game656_game_money.png", percentAt(90, 80), 0.4f, true);
    moneyLabel = addLabel(std::to_string(money), 38, percentAt(91, 80.2f), {255, 255, 255});
    helpButton = addSprite("game656_btn_answer.png", percentAt(90, 68), kButtonScale, false);
    backButton = addSprite("game656_btn_back.png", percentAt(90, 56), kButtonScale, false);

    auto question = eng::Label::systemFont(catalogue.text(levelKey("game656_q_", id)), "Arial", 50, {680, 800},
                                           eng::HAlign::Left, eng::VAlign::Top);
    question->setPosition(percentAt(52, 33));
    question->setAnchor({0.5f, 0.5f});
    game::setDesignScale(*question, winSize, 0.5f);
    question->setColor({0, 0, 0});
    addChild(question);

    addTargetFontBgAndLabel();
    addSelectFontBgAndLabel();

    game::enableSceneListeners(*this);
    // This one timer drives both waits, the one before judging and the one before leaving;
    // tickCount is shared, which works because update serves only one of them at a time.
    schedule([this](float dt) { update(dt); }, 0.5f, "update");
    return true;
}

Vec2 Game656GameSence::percentAt(float px, float py) const { return game::percentPos(winSize, px, py); }

eng::Sprite* Game656GameSence::addSprite(const std::string& file, Vec2 position, float scale, bool smooth, int z) {
    auto sprite = game::loadedSprite(file);
    sprite->setPosition(position);
    sprite->setAnchor({0.5f, 0.5f});
    game::setDesignScale(*sprite, winSize, scale);
    if (smooth) game::setSmooth(*sprite);
    addChild(sprite, z);
    return sprite.get();
}

eng::Label* Game656GameSence::addLabel(const std::string& text, float fontSize, Vec2 position, eng::Color3 color) {
    return game::addCentredLabel(*this, winSize, text, fontSize, position, color);
}

void Game656GameSence::addTargetFontBgAndLabel() {
    for (int i = 1; i <= answerCount; ++i) {
        // The row is chosen by the number of answers, so the slots stay centred: three answers use
        // 35, 51 and 67. With no answers the loop does not run and the row index -1 is never used.
        Vec2 at = percentAt(kSlotX[answerCount - 1][i - 1], kSlotY);
        eng::Sprite* background = addSprite("game656_target_font_bg.png", at, 0.3f, true);
        background->setTag(i);
        targetFontBgMap[i] = background;
        eng::Label* label = addLabel("", 80, at, {0, 0, 0});
        label->setTag(i);
        // Visibility is the slot's state: a hidden label means the slot is free, a visible one
        // that it is filled. The slot search and the take-back both rely on this.
        label->setVisible(false);
        targetFontLabelMap[i] = label;
    }
}

void Game656GameSence::addSelectFontBgAndLabel() {
    for (int i = 1; i <= selectCount; ++i) {
        // Three candidates to a row, filled from the left and downwards. Candidate 5 has column 4
        // % 3 = 1 and row 4 / 3 = 1, so it stands at (15, 68).
        Vec2 at = percentAt(9 + 6 * float((i - 1) % 3), 78 - 10 * float((i - 1) / 3));
        eng::Sprite* background = addSprite("game656_select_font_bg.png", at, 0.7f, true);
        background->setTag(i);
        selectFontBgMap[i] = background;
        eng::Label* label = addLabel(selectFontMap[i], 56, at, {255, 255, 255});
        label->setTag(i);
        selectFontLabelMap[i] = label;
    }
}

// The order of the tests matters. The buttons and the help panel come before the general isBusy
// gate, so that the panel can be closed whatever isBusy says; the back button asks isBusy itself,
// and so does helpButtonTouched. Only after the gate can a touch change the answer.
bool Game656GameSence::touchBegan(const eng::Touch& touch) {
    Vec2 p = touch.location;
    if (game::hits(backButton, p)) {
        if (!isBusy()) keyback();
        return true;
    }
    if (game::hits(helpButton, p)) {
        helpButtonTouched();
        return true;
    }
    // helpPanel is null except while the help is on screen, so it is checked before the hit test.
    if (helpPanel && game::hits(helpPanel, p)) {
        closeHelp();
        return true;
    }
    if (isBusy()) return true;
    for (auto& [slot, background] : selectFontBgMap) {
        if (game::hits(background, p)) {
            addOneFontFormSelectToTarget(background);
            return true;
        }
    }
    for (auto& [slot, background] : targetFontBgMap) {
        if (game::hits(background, p)) {
            fontBackToSelectFromTarget(background);
            return true;
        }
    }
    return true;
}

void Game656GameSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

void Game656GameSence::keyback() {
    playEffect("ef_btn.mp3");
    // Pages are numbered from 1, hence the level is made zero-based for the division and 1 is
    // added after it.
    eng::engine().replaceScene(Game656GateSence::createScene((id - 1) / kLevelsPerPage + 1, true),
                               eng::fadeDown(1.0f));
}

// Returns the first slot whose label is hidden, or 0 when all are filled. It also returns 0 when
// the level has no slots, in which case a pick just plays the error sound and no judgement starts.
int Game656GameSence::getCanUseTargetLabelTag() const {
    for (auto& [slot, label] : targetFontLabelMap)
        if (!label->visible()) return slot;
    return 0;
}

bool Game656GameSence::isAnswerFinish() const { return getCanUseTargetLabelTag() == 0; }

// Copies the candidate's text and leaves the candidate in place, so the same one can be used for
// several slots. A slot emptied in the middle is filled again before later free ones.
void Game656GameSence::addOneFontFormSelectToTarget(eng::Sprite* sprite) {
    int candidate = sprite->tag();
    int slot = getCanUseTargetLabelTag();
    if (slot == 0) {
        playEffect("game656_wrong.mp3");
        return;
    }
    playEffect("ef_btn.mp3");
    eng::Label* label = targetFontLabelMap[slot];
    label->setText(selectFontLabelMap[candidate]->text());
    label->setColor({0, 0, 0});
    label->setVisible(true);
    // Tested after the label is shown, since that is what marks the slot as filled. Setting the
    // flag starts the tick count in update, and the blinking lasts until judgeAnswer stops it.
    if (isAnswerFinish()) {
        isAnswerChecking = true;
        for (auto& [i, target] : targetFontLabelMap) game::blink(*target);
    }
}

// Empties the touched slot. Nothing has to be given back to the candidates, because picking never
// removed one.
void Game656GameSence::fontBackToSelectFromTarget(eng::Sprite* sprite) {
    eng::Label* label = targetFontLabelMap[sprite->tag()];
    if (!label->visible()) {
        playEffect("game656_wrong.mp3");
        return;
    }
    playEffect("ef_btn.mp3");
    label->setText("");
    label->setVisible(false);
}

void Game656GameSence::update(float) {
    if (isAnswerChecking) {
        // Equality makes the judgement run once: isAnswerChecking stays set while the mark blinks,
        // so the count goes on past 3 until showIsRightCallback resets it.
        if (++tickCount == kJudgeTick) judgeAnswer();
    } else if (isGameOver) {
        // Here too equality matters, as further ticks during the transition do not ask for another
        // scene.
        if (++tickCount == kLeaveTick) {
            // The page that shows the next level.
            int page = id < 2 ? 1 : (game::getNextId(id, kLastLevel) - 1) / kLevelsPerPage + 1;
            eng::engine().replaceScene(Game656GateSence::createScene(page, true), eng::splitColumns(1.0f));
        }
    }
}

// Leaves isAnswerChecking set; showIsRightCallback clears it once the mark has finished blinking.
void Game656GameSence::judgeAnswer() {
    for (auto& [slot, label] : targetFontLabelMap) game::stopBlink(*label);
    if (isAnswerRight()) {
        playEffect("game656_answer_right.mp3");
        // Coins are paid only for a level beyond the highest one finished on entry, so replaying
        // an old level earns nothing.
        if (finishGateId < id) flyCoinsToMoneyLabel(true, kRightCoins);
        showIsRight(true);
    } else {
        if (GameUtil::isSoundOpen) playEffect(game::numberedName("game656_answer_wrong", std::rand() % 3 + 1, ".mp3"));
        showIsRight(false);
    }
}

// Compares by text, so two candidates showing the same character are interchangeable. A slot
// without an expected text counts as wrong.
bool Game656GameSence::isAnswerRight() const {
    for (auto& [slot, label] : targetFontLabelMap) {
        auto expected = answerFontMap.find(slot);
        if (expected == answerFontMap.end() || label->text() != expected->second) return false;
    }
    return true;
}

void Game656GameSence::showIsRight(bool right) {
    eng::Sprite* mark = addSprite(right ? "game656_answer_right.png" : "game656_answer_wrong.png", percentAt(51, 15),
                                  0.55f, true);
    mark->setTag(right ? kRightTag : kWrongTag);
    mark->runAction(eng::sequence({
        eng::blink(1.6f, 4),
        eng::callback([this](eng::Node* node) { showIsRightCallback(node); }),
    }));
}

// Ends the judging phase about 1.6 s after judgeAnswer. The tag is read before the node is
// removed, because the removal may destroy it, and tickCount returns to 0 so that the wait before
// leaving counts from the start.
void Game656GameSence::showIsRightCallback(eng::Node* node) {
    int tag = node->tag();
    node->removeFromParent(true);
    isAnswerChecking = false;
    tickCount = 0;
    // After a wrong answer the characters stay in their slots. All slots are still full, so the
    // player has to take one back before another pick is accepted and a new judgement can begin.
    if (tag != kRightTag) return;
    isGameOver = true;
    // Progress only moves up: replaying level 3 with 10 levels finished leaves the stored 10
    // alone.
    if (finishGateId < id) game::progress::finishGateId656.set(id);
    if (GameUtil::isSoundOpen) playEffect(game::numberedName("game656_gate_success", std::rand() % 5 + 1, ".mp3"));
    showResult();
}

void Game656GameSence::showResult() {
    addSprite("game656_resultbg.png", {winSize.width / 2, winSize.height / 2}, 1, true, 3);
    auto medal = game::loadedSprite("game656_img_win.png");
    medal->setPosition(percentAt(50, 45));
    medal->setAnchor({0.5f, 0.5f});
    // One factor taken from the width serves both axes, so the medal keeps its proportions while
    // it turns.
    float uniform = winSize.width / game::kDesignWidth * 0.65f;
    medal->setScale(uniform);
    game::setSmooth(*medal);
    addChild(medal, 3);
    // The scaling steps are relative to the scale set above: the medal shrinks to a tenth of it
    // and the reverse step brings it back.
    medal->runAction(eng::sequence({
        eng::rotateBy(0.9f, 360),
        eng::scaleBy(0.5f, 0.1f, 0.1f),
        eng::scaleByReverse(0.5f, 0.1f, 0.1f),
    }));
}

// The coin rises 50 design units in 1 s, then flies to its end point in 0.5 s. Its tag carries the
// amount to playPointAnimamFinishCallback, which books it, so the balance changes 1.5 s after the
// start. A reward thus lands before the result mark's 1.6 s blinking ends.
void Game656GameSence::playPointAnimam(float startX, float startY, float endX, float endY, bool add, int amount) {
    eng::Sprite* coin = addSprite(add ? "game656_point_add10.png" : "game656_point_rm50.png", {startX, startY}, 0.45f,
                                  true, 3);
    coin->setAnchor({0.5f, 0});
    coin->setTag(amount);
    coin->runAction(eng::sequence({
        eng::moveTo(1.0f, {startX, startY + winSize.height / game::kDesignHeight * 50}),
        eng::moveTo(0.5f, {endX, endY}),
        eng::callback([this](eng::Node* node) { playPointAnimamFinishCallback(node); }),
    }));
}

void Game656GameSence::flyCoinsToMoneyLabel(bool add, int amount) {
    Vec2 from = percentAt(51, 15);
    Vec2 to = moneyLabel->position();
    playPointAnimam(from.x, from.y, to.x, to.y, add, amount);
}

// The amount also tells the direction: kRightCoins is added, kHelpCoins is subtracted and another
// value leaves the balance as it is. The two constants must therefore differ, or help would be
// booked as a gain.
void Game656GameSence::playPointAnimamFinishCallback(eng::Node* node) {
    int amount = node->tag();
    node->removeFromParent(true);
    // A stored count near the top of the int range stops there instead of wrapping to a loss.
    if (amount == kRightCoins) money = money > INT_MAX - kRightCoins ? INT_MAX : money + kRightCoins;
    else if (amount == kHelpCoins) money -= kHelpCoins;
    // Keeps the shown and stored balance from going below zero.
    money = std::max(money, 0);
    playEffect("game656_money.mp3");
    moneyLabel->setText(std::to_string(money));
    game::progress::money656.set(money);
}

void Game656GameSence::helpButtonTouched() {
    if (isBusy()) return;
    // The bump starts again from the button's own scale, so quick taps cannot leave it grown.
    helpButton->stopAllActions();
    game::scaleOnce(*helpButton, winSize, kButtonScale);
    if (money < kHelpCoins) {
        playEffect("game656_wrong.mp3");
        // A blink still running from an earlier tap is ended first, so repeated taps do not pile
        // up blinks on the label.
        game::stopBlink(*moneyLabel);
        moneyLabel->runAction(eng::blink(1.0f, 2));
        return;
    }
    if (isHelpUsed) {
        playEffect("game656_wrong.mp3");
        return;
    }
    playEffect("ef_btn.mp3");
    // Nothing here clears this flag again, not even closeHelp, so help can be bought once per
    // visit to the level.
    isHelpUsed = true;
    showHelp();
}

void Game656GameSence::showHelp() {
    helpPanel = addSprite("game656_msg_tishi.png", percentAt(50, 30), 0.9f, true);
    // The whole answer in slot order, one space between two characters.
    std::string answer;
    // Slot 1 gets no leading space, so three characters A, B and C give "A B C". Adding the
    // std::string text to the literal makes the whole term a std::string.
    for (auto& [slot, text] : answerFontMap) answer += (slot > 1 ? " " : "") + text;
    helpLabel = addLabel(answer, 84, percentAt(50, 25), {255, 255, 255});
    flyCoinsToMoneyLabel(false, kHelpCoins);
    isHelpShown = true;
}

// Both nodes are removed and their pointers cleared together, because touchBegan uses helpPanel
// being non-null as the sign that the panel can be touched.
void Game656GameSence::closeHelp() {
    playEffect("ef_btn.mp3");
    helpLabel->removeFromParent(true);
    helpPanel->removeFromParent(true);
    helpLabel = nullptr;
    helpPanel = nullptr;
    isHelpShown = false;
}
