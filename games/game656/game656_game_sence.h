#pragma once
// The character fill-in play scene: a question, one to four answer slots and up to 21 candidate
// characters from the catalogue. Candidates are typed into the lowest empty slot and slots are
// cleared by touching them; a full answer is judged on the third half-second tick. A right answer
// on a new level earns 10 coins and stores the level; the help shows the answer for 50 coins.
// Coins change, and are stored, only when a flying coin picture arrives, so a scene left before
// that writes no coins.

#include <map>
#include <string>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Game656GameSence : public eng::Layer {
public:
    static constexpr int kLastLevel = 140;
    static constexpr int kLevelsPerPage = 28;
    static constexpr int kMaxAnswers = 4;
    static constexpr int kMaxSelects = 21;
    static constexpr int kRightCoins = 10;
    static constexpr int kHelpCoins = 50;

    // The level being played; written by createScene and kept after the scene is gone.
    static int id;

    static eng::Ref<eng::Scene> createScene(int level);
    // Null only when the layer cannot be built.
    static eng::Ref<Game656GameSence> create();
    bool init();

    // The half-second tick: counts ticks while judging (judges on the third) and after solving
    // (leaves for the next level's page on the fifth).
    void update(float dt);
    bool touchBegan(const eng::Touch& touch) override;
    // The back key leaves at once, in every state.
    void keyReleased(eng::KeyCode key) override;
    // Leaves for the level-select page that holds this level.
    void keyback();

    void addTargetFontBgAndLabel();
    void addSelectFontBgAndLabel();

    // The lowest empty answer slot (1 to answerCount), or 0 when every slot is filled.
    int getCanUseTargetLabelTag() const;
    // True when every answer slot is filled (also for a level without slots).
    bool isAnswerFinish() const;
    // Types the candidate whose background is `sprite` into the lowest empty slot; the candidate
    // stays and can be typed again.
    void addOneFontFormSelectToTarget(eng::Sprite* sprite);
    // Clears the answer slot whose background is `sprite`.
    void fontBackToSelectFromTarget(eng::Sprite* sprite);
    // The slots' texts equal the expected answer, byte for byte.
    bool isAnswerRight() const;
    // The right (tag 0) or wrong (tag 1) picture; showIsRightCallback runs when it has blinked.
    void showIsRight(bool right);
    void showIsRightCallback(eng::Node* node);
    void showResult();

    // A coin picture from (startX, startY) to (endX, endY) tagged `amount`; money changes and is
    // stored only in playPointAnimamFinishCallback, when it arrives.
    void playPointAnimam(float startX, float startY, float endX, float endY, bool add, int amount);
    void playPointAnimamFinishCallback(eng::Node* node);
    // Opens the help panel with the whole answer and charges the help.
    void showHelp();

private:
    void judgeAnswer();
    void helpButtonTouched();
    void closeHelp();
    void flyCoinsToMoneyLabel(bool add, int amount);
    // No board or back-button touch is taken while judging, with the help open, or once solved.
    bool isBusy() const { return isGameOver || isAnswerChecking || isHelpShown; }
    eng::Vec2 percentAt(float px, float py) const;
    // A sprite anchored at its centre, scaled in design units, added to the layer.
    eng::Sprite* addSprite(const std::string& file, eng::Vec2 position, float scale, bool smooth, int z = 0);
    // A system-font "Arial" label anchored at its centre, scaled 0.5 in design units.
    eng::Label* addLabel(const std::string& text, float fontSize, eng::Vec2 position, eng::Color3 color);

    eng::Size winSize;
    int answerCount = 0;
    int selectCount = 0;
    std::map<int, std::string> answerFontMap;
    std::map<int, std::string> selectFontMap;
    eng::Sprite* backButton = nullptr;
    int finishGateId = 0;
    bool isHelpShown = false;
    bool isAnswerChecking = false;
    bool isGameOver = false;
    bool isHelpUsed = false;
    int tickCount = 0;
    int money = 0;
    eng::Label* moneyLabel = nullptr;
    eng::Sprite* helpButton = nullptr;
    std::map<int, eng::Sprite*> targetFontBgMap;
    std::map<int, eng::Sprite*> selectFontBgMap;
    std::map<int, eng::Label*> targetFontLabelMap;
    std::map<int, eng::Label*> selectFontLabelMap;
    eng::Sprite* helpPanel = nullptr;
    eng::Label* helpLabel = nullptr;
};
