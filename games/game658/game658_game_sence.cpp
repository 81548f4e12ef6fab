/*
 * Runs one level of the picture quiz, from building the layer to leaving for another scene. The
 * level number travels in the static id, and init uses it to find the item, lay out the pictures
 * and read the balance. A touch then leads to an aid or to an answer, and an answer closes the
 * level to both and starts a blinking mark that ends in the result panel. Coin sprites fly
 * alongside that chain with their amount in the tag, and the balance on screen and in the store
 * follows when they land.
 */
#include "games/game658/game658_game_sence.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/design.h"
#include "app/effects.h"
#include "app/game_util.h"
#include "app/progress.h"
#include "app/scene_shape.h"
#include "engine/actions/action.h"
#include "engine/data/catalogue.h"
#include "engine/resources/texture.h"
#include "engine/runtime/engine.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/services/audio.h"
#include "levelselect/game658_gate_sence.h"

using eng::Vec2;
using game::playEffect;

int Game658GameSence::id = 1;
std::map<int, Game658ChengYu> Game658GameSence::allObjMap = Game658GameSence::create_allObjMap();

// The map starts empty and init loads it whenever it finds it empty, so a catalogue that yields no
// items is read again on the next build.
std::map<int, Game658ChengYu> Game658GameSence::create_allObjMap() { return {}; }

namespace {

using game::numberedName;
using game::setSmooth;

std::string itemPicture(int itemId) { return game::numberedPicture("game658_pic", itemId); }

// Fills the item table from "game658_obj_1" .. "game658_obj_336". A key the catalogue lacks and
// the value "null" leave their id without an item.
void loadItems(std::map<int, Game658ChengYu>& items) {
    const eng::Catalogue& catalogue = eng::engine().catalogue();
    for (int n = 1; n <= Game658GameSence::kLastLevel; ++n) {
        std::string key = numberedName("game658_obj_", n, "");
        if (!catalogue.has(key)) continue;
        std::string value = catalogue.text(key);
        if (value == "null") continue;
        // The catalogue number is both the map key and the item's id, so a gap in the catalogue
        // does not shift the levels after it.
        items.emplace(n, Game658ChengYu::fromCatalogueValue(n, value));
    }
}

}  // namespace

eng::Ref<eng::Scene> Game658GameSence::createScene(int level) {
    // Must be set before the layer is built, because init reads the level from this static.
    id = level;
    return game::sceneWithLayer<Game658GameSence>();
}

eng::Ref<Game658GameSence> Game658GameSence::create() { return game::createLayer<Game658GameSence>(); }

int Game658GameSence::getNextId() { return game::getNextId(id, kLastLevel); }

// With n = 0 the loop body never runs, so an empty vector's data() is not touched and there is no
// modulo by zero.
void Game658GameSence::randomArrayOrder(int* values, int n) {
    for (int i = 0; i < n; ++i) {
        int j = std::rand() % n;
        if (j != i) std::swap(values[i], values[j]);
    }
}

bool Game658GameSence::init() {
    game::seedRandom();
    game::startSceneMusic("game658_bgmusic_game.mp3");

    winSize = eng::engine().windowSize();
    if (allObjMap.empty()) loadItems(allObjMap);
    auto item = allObjMap.find(id);
    // A std::map keeps its nodes in place, so the pointer holds as long as the entry does. A level
    // without an item still builds, with empty text and its wrong pictures drawn from all other
    // items.
    currentItem = item == allObjMap.end() ? nullptr : &item->second;

    selectedId = 0;
    answered = false;
    deleteCount = 0;
    // A null handSprite means that no hint has been shown, which hintAction and answerAt test. The
    // result buttons stay null until addResultSprites creates them.
    handSprite = resultMainBtn = resultRetryBtn = resultNextBtn = nullptr;
    // The store is read once here. Landing coins change the money copy and write it back, while
    // finishGateId keeps its value from the start of the level.
    money = game::progress::money658.get();
    finishGateId = game::progress::finishGateId658.get();

    auto background = game::loadedSprite("game658_gamebg.png");
    background->setPosition(winSize.width / 2, winSize.height / 2);
    game::setDesignScale(*background, winSize, 1);
    addChild(background, -1);

    backBtn = addSprite("game658_btn_fallback.png", percentAt(93, 91.5f), 1, false).get();
    addSprite("game658_point.png", percentAt(30, 78), 0.5f);
    // Both numbers in the bar take only their x from percentAt and share this y, 0.782 of the
    // window height: 375.36 at a height of 480.
    float barY = winSize.height / 1000 * 782;
    addLabel(std::to_string(id), 44, {percentAt(32, 0).x, barY}, {255, 255, 255});
    addSprite("game658_right.png", percentAt(70, 78), 0.5f);
    moneyLabel = addLabel(std::to_string(money), 44, {percentAt(72, 0).x, barY}, {255, 255, 255});
    addLabel(currentItem ? currentItem->text : "", 64, percentAt(38, 50), {0, 0, 0});
    answerBtn = addSprite("game658_btn_answer.png", percentAt(85, 50), 0.8f).get();
    deleteBtn = addSprite("game658_btn_delete.png", percentAt(70, 50), 0.8f).get();

    // Needs id, currentItem and the loaded item map, so it comes after all three are set.
    addAnswer();

    game::enableSceneListeners(*this);
    schedule([this](float dt) { update(dt); }, 1.0f, "update");
    return true;
}

void Game658GameSence::update(float) {}

Vec2 Game658GameSence::percentAt(float px, float py) const { return game::percentPos(winSize, px, py); }

// Callers may drop the returned Ref and keep a raw pointer, relying on the layer to hold the
// sprite as its child.
eng::Ref<eng::Sprite> Game658GameSence::addSprite(const std::string& file, Vec2 position, float scale, bool smooth) {
    auto sprite = game::loadedSprite(file);
    sprite->setPosition(position);
    sprite->setAnchor({0.5f, 0.5f});
    game::setDesignScale(*sprite, winSize, scale);
    if (smooth) setSmooth(*sprite);
    addChild(sprite);
    return sprite;
}

eng::Label* Game658GameSence::addLabel(const std::string& text, float fontSize, Vec2 position, eng::Color3 color) {
    return game::addCentredLabel(*this, winSize, text, fontSize, position, color);
}

void Game658GameSence::addAnswer() {
    initAnswerIds();
    answerList.clear();
    for (size_t i = 0; i < answerIds.size(); ++i) {
        // Five pictures stand in a row at 38, 50, 62, 74 and 86 percent of the width.
        auto picture = addSprite(itemPicture(answerIds[i]), percentAt(38 + 12 * float(i), 15), 0.47f);
        // The item id in the tag is how the methods below tell the pictures apart, and it later
        // becomes selectedId.
        picture->setTag(answerIds[i]);
        answerList.push_back(picture.get());
    }
}

// If level 7 shares its group only with 8 and 9, the list starts as 7, gains 8 and 9 in random
// order, takes two ids from the other items and is then shuffled. No id can appear twice, since
// each k goes into one list and the level itself is skipped.
void Game658GameSence::initAnswerIds() {
    answerIds.assign(1, id);
    std::vector<int> sameGroup, others;
    for (int k = 1; k <= kLastLevel; ++k) {
        auto item = allObjMap.find(k);
        if (k == id || item == allObjMap.end()) continue;
        // Items without a group all have the empty string here, so they count as one group
        // together.
        if (currentItem && item->second.group == currentItem->group) sameGroup.push_back(k);
        else others.push_back(k);
    }
    // Shuffled before the front is taken, so a group with more than four other items offers
    // different ones from build to build.
    randomArrayOrder(sameGroup.data(), int(sameGroup.size()));
    for (size_t i = 0; i < sameGroup.size() && answerIds.size() < 5; ++i) answerIds.push_back(sameGroup[i]);
    // A short group is filled up from the other items, so the level still offers five pictures.
    if (answerIds.size() < 5) {
        randomArrayOrder(others.data(), int(others.size()));
        for (size_t i = 0; i < others.size() && answerIds.size() < 5; ++i) answerIds.push_back(others[i]);
    }
    // Without this last shuffle the right picture would stand first in the row every time.
    randomArrayOrder(answerIds.data(), int(answerIds.size()));
}

// An id that has no picture in the row counts as not visible.
bool Game658GameSence::isAnswerVisible(int itemId) const {
    for (eng::Sprite* picture : answerList)
        if (picture->tag() == itemId) return picture->visible();
    return false;
}

// The picture stays in answerList and is only made invisible, so code that walks the list has to
// check visibility.
void Game658GameSence::hiddenAnswer(int itemId) {
    for (eng::Sprite* picture : answerList) {
        if (picture->tag() == itemId) {
            picture->setVisible(false);
            return;
        }
    }
}

bool Game658GameSence::hasVisibleWrongAnswer() const {
    for (eng::Sprite* picture : answerList)
        if (picture->tag() != id && picture->visible()) return true;
    return false;
}

void Game658GameSence::showRightAnswer() {
    for (eng::Sprite* picture : answerList) {
        if (picture->tag() != id) continue;
        Vec2 at = picture->position();
        // The hand is shifted from the picture's centre in proportion to the window: at 800 by 480
        // it gets 13 added to x and 43 taken from y.
        Vec2 handAt{at.x + winSize.width / 800 * 13, at.y - winSize.height / 480 * 43};
        handSprite = game::runAnimRepeatForever(*this, winSize, "game658_handanim_", 2, handAt, 0.5f, 0.3f);
        return;
    }
}

// The order of the tests decides which target wins where they overlap. The result buttons come
// first because they appear close to the picture row, and the pictures come last and only until an
// answer is given. The delete and answer buttons still match after that, but their actions return
// at once.
bool Game658GameSence::touchBegan(const eng::Touch& touch) {
    // hits() takes the point in world space and converts it into each node's parent.
    Vec2 p = touch.location;
    auto holds = [p](const eng::Sprite* button) { return game::hits(button, p); };
    if (holds(resultMainBtn)) keyback();
    else if (holds(resultRetryBtn)) replay();
    else if (holds(resultNextBtn)) next();
    else if (holds(backBtn)) keyback();
    else if (holds(deleteBtn)) deleteAction();
    else if (holds(answerBtn)) hintAction();
    else if (!answered) answerAt(p);
    return true;
}

void Game658GameSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

void Game658GameSence::keyback() {
    playEffect("ef_btn.mp3");
    // Opens the page that holds this level: 21 gives 20 / 21 + 1 = 1, 22 gives page 2 and 336
    // gives page 16. The true asks level select to start its own music in place of the quiz music.
    eng::engine().replaceScene(Game658GateSence::createScene((id - 1) / kLevelsPerPage + 1, true), eng::fadeDown(1.0f));
}

void Game658GameSence::notEnoughCoins() {
    playEffect("game658_wrong.mp3");
    // The earlier blink is stopped first, so that quick repeated taps do not run several blinks on
    // one label.
    game::stopBlink(*moneyLabel);
    moneyLabel->runAction(eng::blink(1.0f, 2));
}

void Game658GameSence::deleteAction() {
    if (answered) return;
    if (money < 2) {
        notEnoughCoins();
        return;
    }
    // With a short catalogue fewer than four wrong pictures may exist; the draw below must find one.
    if (deleteCount >= 4 || !hasVisibleWrongAnswer()) {
        playEffect("ef_wrong.mp3");
        return;
    }
    int count = int(answerIds.size());
    int candidate;
    // Draws again until it hits a wrong picture that is still visible. The check above ensures
    // that one exists, so the loop can end: with five pictures and three already removed, one id
    // in five fits.
    do candidate = answerIds[std::rand() % count];
    while (candidate == id || !isAnswerVisible(candidate));
    playEffect("ef_btn.mp3");
    hiddenAnswer(candidate);
    ++deleteCount;
    flyCoinToCount(deleteBtn->position(), false, 2);
}

void Game658GameSence::hintAction() {
    if (answered) return;
    // A hint costs 10 coins. This test comes before the one for an existing hand, so a player
    // short of coins sees the balance blink in either case.
    if (money <= 9) {
        notEnoughCoins();
        return;
    }
    // One hint per level: the hand pointer is never reset before the scene is built again.
    if (handSprite) {
        playEffect("game658_wrong.mp3");
        return;
    }
    playEffect("ef_btn.mp3");
    showRightAnswer();
    flyCoinToCount(answerBtn->position(), false, 10);
}

void Game658GameSence::answerAt(Vec2 p) {
    for (eng::Sprite* picture : answerList) {
        // Pictures removed by the delete aid are still in the list and must not take the touch.
        if (!picture->visible() || !game::hits(picture, p)) continue;
        playEffect("ef_btn.mp3");
        // Set before the mark starts blinking, so further touches can neither answer again nor buy
        // an aid in the meantime.
        answered = true;
        selectedId = picture->tag();
        if (handSprite && handSprite->visible()) game::stopBlinkAndHidden(*handSprite);
        bool right = selectedId == id;
        Vec2 at = picture->position();
        // Coins move only on a level beyond the finished one: with finishGateId 11, level 12 earns
        // 1 or costs 5, while replaying level 11 changes nothing.
        if (id > finishGateId) flyCoinToCount(at, right, right ? 1 : 5);
        resultBlink(at.x, at.y, right);
        return;
    }
}

void Game658GameSence::playPointAnimam(float x0, float y0, float x1, float y1, bool gain, int amount) {
    auto coin = game::loadedSprite(game::numberedPicture(gain ? "game658_point_add" : "game658_point_rm", amount));
    coin->setPosition(x0, y0);
    coin->setAnchor({0.5f, 0});
    game::setDesignScale(*coin, winSize, 0.25f);
    // The landing callback sees only this number and not the gain flag, so an amount has to be one
    // of its cases: 1 is a gain, and 2, 5 and 10 are losses.
    coin->setTag(amount);
    setSmooth(*coin);
    addChild(coin);
    // The coin rises for 1.0 s and then flies to the balance for 0.5 s, so the change takes effect
    // 1.5 s after the touch.
    coin->runAction(eng::sequence({
        eng::moveTo(1.0f, {x0, y0 + winSize.height / 480 * 50}),
        eng::moveTo(0.5f, {x1, y1}),
        eng::callback([this](eng::Node* node) { playPointAnimamFinishCallback(node); }),
    }));
}

void Game658GameSence::flyCoinToCount(Vec2 from, bool gain, int amount) {
    Vec2 to = moneyLabel->position();
    playPointAnimam(from.x, from.y, to.x, to.y, gain, amount);
}

void Game658GameSence::playPointAnimamFinishCallback(eng::Node* coin) {
    // Read before the removal, which may free the coin.
    int amount = coin->tag();
    coin->removeFromParent(true);
    playEffect("game658_money.mp3");
    // The balance is used as stored, so a corrupt store may put it at either end of int: the
    // change saturates there instead of overflowing.
    switch (amount) {
        // Only a right answer on a level beyond the finished one sends a coin of 1, so its landing
        // also records that level as finished.
        case 1:
            if (money < INT_MAX) money += 1;
            updateMoneyLabel(money);
            game::progress::finishGateId658.set(id);
            game::progress::money658.set(money);
            break;
        case 2:
        case 5:
        case 10:
            // A loss stops at zero: 12 - 10 leaves 2, while 3 coins less 5 leave 0. A negative
            // stored balance also becomes 0.
            money = money > amount ? money - amount : 0;
            updateMoneyLabel(money);
            game::progress::money658.set(money);
            break;
        default: break;
    }
}

void Game658GameSence::updateMoneyLabel(int n) { moneyLabel->setText(std::to_string(n)); }

void Game658GameSence::resultBlink(float x, float y, bool right) {
    playEffect(right ? "game658_answer_right.mp3" : "game658_answer_wrong.mp3");
    auto mark = addSprite(right ? "game658_answer_right.png" : "game658_answer_wrong.png", {x, y}, 0.4f);
    // The tag carries the result to resultBlinkCallback, which ignores other values.
    mark->setTag(right ? 1 : 2);
    // The mark blinks for 1.55 s and the answer's coin is due after 1.5 s, so the coins and the
    // finished level are normally stored before the next button can appear.
    mark->runAction(eng::sequence({
        eng::blink(1.55f, 3),
        eng::callback([this](eng::Node* node) { resultBlinkCallback(node); }),
    }));
}

void Game658GameSence::resultBlinkCallback(eng::Node* mark) {
    int tag = mark->tag();
    mark->removeFromParent(true);
    if (tag != 1 && tag != 2) return;
    bool success = tag == 1;
    // One of four success or three failure sounds, drawn only while the sound is on.
    if (GameUtil::isSoundOpen) {
        // The remainder plus one gives the file number: a draw of 7 picks success sound 4 or
        // failure sound 2.
        int r = std::rand();
        playEffect(success ? numberedName("game658_gate_success", r % 4 + 1, ".mp3")
                           : numberedName("game658_gate_fail", r % 3 + 1, ".mp3"));
    }
    addResultSprites(success);
}

void Game658GameSence::addResultSprites(bool success) {
    const char* panel = !success ? "game658_result_fail.png"
                        : id == kLastLevel ? "game658_result_finish.png"
                                           : "game658_result_success.png";
    addSprite(panel, {winSize.width * 0.5f, percentAt(0, 40).y}, 0.8f);
    resultMainBtn = addSprite("game658_btn_main.png", percentAt(35, 20), 1).get();
    resultRetryBtn = addSprite("game658_btn_retry.png", percentAt(50, 20), 1).get();
    // After a wrong answer or on the last level there is nothing to go on to, so the button is
    // left out and its pointer stays null.
    if (success && id != kLastLevel) resultNextBtn = addSprite("game658_btn_start.png", percentAt(65, 20), 1).get();
    addLabel(currentItem ? currentItem->text : "", 50, percentAt(50, 51), {0, 0, 0});
    // Shows the picture the player chose, which after a wrong answer is not the right one.
    addSprite(itemPicture(selectedId), percentAt(50, 37), 0.3f);
    auto mark = addSprite(success ? "game658_answer_right.png" : "game658_answer_wrong.png", percentAt(50, 45), 0.4f);
    game::blink(*mark);
}

void Game658GameSence::leaveForLevel(int level, eng::Transition transition) {
    if (GameUtil::isSoundOpen) {
        // Stopping comes first, or it would cut off the click that follows.
        eng::engine().audio().stopAllEffects();
        playEffect("ef_btn.mp3");
    }
    // The new scene starts afresh and reads coins and finished level from the store, so a coin
    // still in flight is lost.
    eng::engine().replaceScene(createScene(level), transition);
}

void Game658GameSence::replay() { leaveForLevel(id, eng::fade(1.0f)); }

void Game658GameSence::next() { leaveForLevel(getNextId(), eng::rotoZoom(1.0f)); }
