#pragma once
// The idiom board play scene: the characters of the level's idioms shuffled over up to 60 cells;
// four picks in order are checked against the level's idioms, a right idiom leaves the board and
// a wrong one is undone. A 600-second countdown, points per idiom and a paid help; the level is
// won when the board is empty. Progress and points are stored only when a level not finished
// before is won, so a lost or left level never changes what is saved.

#include <map>
#include <string>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Game657GameSence : public eng::Layer {
public:
    static constexpr int kLastLevel = 45;
    static constexpr int kLevelsPerPage = 15;
    static constexpr int kStartTime = 600;

    // The level being played; written by createScene and kept after the scene is gone.
    static int id;

    static eng::Ref<eng::Scene> createScene(int level);
    // Null only when the layer cannot be built.
    static eng::Ref<Game657GameSence> create();
    bool init();

    // Idioms of a level: 3, 6, 9, 12, then 15 from level 11 on (levels below 1 count as 1).
    static int getGateChengYuNum(int level);
    // The first font id of a level: 4 x the idioms of all levels below it, plus 1.
    static int firstFontIdOfLevel(int level);
    // Swaps each position i (1..n) with one drawn from all n (rand() % n + 1), answers and font ids
    // together; exactly one rand() per position, and not Fisher-Yates. Both maps hold keys 1..n.
    static void randomSelectAnswerMapOrder(std::map<int, std::string>& answers, std::map<int, int>& fontIds);

    // The one-second tick: the countdown, and after the end the three ticks before leaving.
    void update(float dt);
    bool touchBegan(const eng::Touch& touch) override;
    void keyReleased(eng::KeyCode key) override;
    void keyback();

    // Board.
    void initData();
    void addSelectFontBg(int count);
    void addSelectFonts();
    void randomSelectAnswerMapOrder();

    // Picking and rounds.
    bool fontIsSelected(int fontId) const;
    // The lowest empty slot (1..4), or 0 when all four are full.
    int getNullIndexFromcurrentSelectFontIdMap() const;
    bool isCurrentSelectFontIdMapFull() const;
    void setNullFromSelectFontMap(int fontId);
    void changeFontBgToSelectState(int position, int slot);
    void changeFontBgToUnSelectState(int position);
    void startValidate();
    void putDataToCurrentSelectPositionIdMap();
    void selectFontAnim();
    // True when the slots, in order, spell one of the level's idioms (texts read from the catalogue).
    bool isRoundRight() const;
    void addRoundMsg(bool right);
    void addRoundMsgCallBack(eng::Node* node);
    // Returns the cells of the slots to their plain look and scale; the slots themselves stay.
    void resetSelectData();
    // True when no cell background is visible.
    bool isGameWin() const;

    // Top bar, points, help and result.
    void updateBelowTimeLabel(int seconds);
    void updatePointLabel(int points);
    void playPointAnimam(float startX, float startY, float endX, float endY, bool add, int amount);
    void playPointAnimamCallBack(eng::Node* node);
    void showHelp();
    // The position of the first visible cell showing `text`, or 0.
    int getFontPositionId(const std::string& text) const;
    void showResult(bool win);

private:
    void backButtonTouched();
    void helpButtonTouched();
    void closeHelp();
    void boardTouched(eng::Vec2 p);
    void win();
    void leaveAfterEnd();
    void clearSlots();
    std::string fontText(int fontId) const;
    eng::Vec2 percentAt(float px, float py) const;
    // A sprite anchored at its centre at `position`, scaled (fx sx, fy sy), added at z 0 unless told.
    eng::Ref<eng::Sprite> addSprite(const std::string& file, eng::Vec2 position, float fx, float fy, bool smooth,
                                    int z = 0);
    eng::Label* addLabel(const std::string& text, float fontSize, eng::Vec2 position, eng::Color3 color, int z = 0);

    eng::Size winSize;
    eng::Sprite* backButton = nullptr;
    bool isWin = false;
    bool isGameOver = false;
    int overTickCount = 0;
    int remainingTime = kStartTime;
    bool isRoundRunning = false;
    bool isHelpShown = false;
    int finishGateId = 0;
    int point = 0;
    eng::Label* pointLabel = nullptr;
    eng::Label* timeLabel = nullptr;
    eng::Sprite* helpButton = nullptr;
    eng::Sprite* helpPanel = nullptr;
    eng::Label* helpLabel = nullptr;
    std::map<int, eng::Sprite*> selectFontBgMap;
    std::map<int, eng::Label*> selectFontLabelMap;
    int firstFontId = 0;
    int lastFontId = 0;
    int fontCount = 0;
    std::map<int, std::string> selectAnswerMap;
    std::map<int, int> selectFontIdMap;
    std::map<int, int> currentSelectFontIdMap;
    std::map<int, int> currentSelectPositionIdMap;
};
