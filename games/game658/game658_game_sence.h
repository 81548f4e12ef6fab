#pragma once
// The picture quiz play scene: one item's text and up to five pictures (the item's own and others
// of its group, filled from other items when the group is small); delete and hint aids paid in
// coins; coin sprites that change the balance when they arrive; the result panel with main,
// replay and next. Coins and the finished level are stored only when a coin sprite arrives, so a
// scene left before that writes nothing.

#include <map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/runtime/transition.h"
#include "engine/scene/layer.h"
#include "games/game658/game658_cheng_yu.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Game658GameSence : public eng::Layer {
public:
    static constexpr int kLastLevel = 336;
    static constexpr int kLevelsPerPage = 21;

    // The level being played; written by createScene and by the next button.
    static int id;
    // Every catalogue item by id, filled by the first build of the process and kept until exit.
    // An id whose key is missing or whose value is "null" has no entry.
    static std::map<int, Game658ChengYu> allObjMap;
    static std::map<int, Game658ChengYu> create_allObjMap();

    static eng::Ref<eng::Scene> createScene(int level);
    // Null only when the layer cannot be built.
    static eng::Ref<Game658GameSence> create();
    bool init();

    // Shuffles the first n values in place: each position swaps with one drawn from all n
    // (rand() % n), which is the game's own order, not Fisher-Yates.
    static void randomArrayOrder(int* values, int n);
    // min(id + 1, 336).
    static int getNextId();

    bool touchBegan(const eng::Touch& touch) override;
    void keyReleased(eng::KeyCode key) override;
    void keyback();

    void addAnswer();
    // answerIds[0] is the level's item; then up to four of its group, then other items when the
    // group is short; then the whole list is shuffled. Never more pictures than items exist.
    void initAnswerIds();
    bool isAnswerVisible(int itemId) const;
    void hiddenAnswer(int itemId);
    void showRightAnswer();

    // A coin sprite from (x0, y0) to (x1, y1) that gains or loses `amount` when it arrives.
    void playPointAnimam(float x0, float y0, float x1, float y1, bool gain, int amount);
    void playPointAnimamFinishCallback(eng::Node* coin);
    void updateMoneyLabel(int n);
    // The scene's own tick, every 1.0 s; the picture quiz waits on actions, not ticks.
    void update(float dt);
    // The right/wrong mark at (x, y); the result panel follows when its blinking ends.
    void resultBlink(float x, float y, bool right);
    void resultBlinkCallback(eng::Node* mark);
    void addResultSprites(bool success);

private:
    void deleteAction();
    void hintAction();
    // The first visible picture under the world point p is the answer.
    void answerAt(eng::Vec2 p);
    void notEnoughCoins();
    void flyCoinToCount(eng::Vec2 from, bool gain, int amount);
    void replay();
    void next();
    // Replay and next: stop the effects, click, and build this scene again for `level`.
    void leaveForLevel(int level, eng::Transition transition);
    eng::Vec2 percentAt(float px, float py) const;
    bool hasVisibleWrongAnswer() const;
    // A sprite at the default z, anchored at its centre, scaled in design units; smooth switches
    // its texture to linear filtering.
    eng::Ref<eng::Sprite> addSprite(const std::string& file, eng::Vec2 position, float scale, bool smooth = true);
    eng::Label* addLabel(const std::string& text, float fontSize, eng::Vec2 position, eng::Color3 color);

    eng::Size winSize;
    const Game658ChengYu* currentItem = nullptr;  // null when the level has no item
    int finishGateId = 0;
    int money = 0;
    std::vector<int> answerIds;
    std::vector<eng::Sprite*> answerList;
    bool answered = false;
    int selectedId = 0;
    int deleteCount = 0;
    eng::Sprite* handSprite = nullptr;
    eng::Sprite* backBtn = nullptr;
    eng::Sprite* answerBtn = nullptr;
    eng::Sprite* deleteBtn = nullptr;
    eng::Label* moneyLabel = nullptr;
    eng::Sprite* resultMainBtn = nullptr;
    eng::Sprite* resultRetryBtn = nullptr;
    eng::Sprite* resultNextBtn = nullptr;
};
