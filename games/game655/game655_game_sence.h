#pragma once
// One level of the platform quiz game: a hero walks and jumps through a tile-map level under
// Box2D physics, touches question boxes that open a four-choice question, gets the key at the
// tenth right answer and wins at the door with it; falling out or the 600 s countdown loses.
// The scene owns its physics world. The play layer moves to follow the hero, so the on-screen
// nodes (HUD, question panel, result panel) are placed at screen position - layerOffset.

#include <array>
#include <memory>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Catalogue;
class Label;
class Sprite;
class TileMap;
}  // namespace eng

class Game655GameSence : public eng::Layer, public b2ContactListener {
public:
    static constexpr int kLastLevel = 15;
    static constexpr int kLevelTime = 600;
    static constexpr int kRightAnswersForKey = 10;
    static constexpr int kJumpLockSteps = 30;
    static constexpr float kPhysicsInterval = 0.033f;
    static constexpr float kWorldStep = 0.0333f;
    // Filter group indices used as fixture kinds.
    static constexpr int kGroupHero = 0, kGroupRoad = 1, kGroupAsk = 2, kGroupDoor = 4;

    // The level being played, 1 to 15.
    static int id;

    static eng::Ref<eng::Scene> createScene(int level);
    // Null only when the layer cannot be built.
    static eng::Ref<Game655GameSence> create();
    bool init();
    ~Game655GameSence() override;

    bool touchBegan(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    void keyReleased(eng::KeyCode key) override;
    // Stops the one-second tick and goes back to the level map on this level.
    void keyback();

    // The world and its bodies. The add operations take a rectangle in design map pixels,
    // (x, y) its lower-left corner.
    void initPhysics();
    void loadTmxObjs();
    void addRoad(float x, float y, float w, float h);
    void addAsk(int n, float x, float y, float w, float h);
    void addHero(float x, float y, float w, float h);
    void addDoor(float x, float y, float w, float h);

    // Every 0.033 s: one fixed world step, sprites to their bodies, walking speed, jump lock,
    // falling out, the touched box's removal, and the scroll.
    void update4Physics(float dt);
    void setSceneScrollPosition(eng::Vec2 p);
    void runLeftAnim();
    void runRightAnim();
    void runHeroDeadAnim();
    bool isHeroOutScreen() const;
    // Destroys a body that carries a sprite and removes the sprite; others are left alone.
    void removeBody(b2Body* body);

    // Called by the world inside its step; it records the touched box, never destroys bodies.
    void BeginContact(b2Contact* contact) override;
    void showAskInfo(int n);
    void userSelectAnswer(int n);
    bool isAnswerRight(int n) const;
    void userSelectAnswerCallBack(eng::Node* mark);
    void infoClose();
    void updateRightLabel(int n);

    // Every 1.0 s: the countdown, then success or failure.
    void update(float dt);
    void updateTimeLabel(int n);
    void showResult(bool success);

    void scaleOnce(eng::Node& node, float f);
    void runAnimOnce(const char* name, int count, float x, float y, float scale, float delay);

private:
    struct Placed {
        eng::Node* node = nullptr;
        eng::Vec2 saved;
    };
    enum Hud {
        kBackground, kLevelBadge, kLevelLabel, kTimeIcon, kTimeLabel, kRightIcon, kRightLabel, kBackBtn,
        kBottomBar, kLeftBtn, kRightBtn, kJumpBtn, kKeyBg, kKeySprite, kHudCount
    };
    // Question panel slots: 0 the background (sprites) or the question (labels), 1-4 answers A-D.
    static constexpr int kPanelCount = 5;

    void buildHud();
    void hudSprite(Hud slot, const char* file, eng::Vec2 at, float scale, int z);
    void hudLabel(Hud slot, int value, eng::Vec2 at);
    eng::Vec2 percentAt(float px, float py) const;
    // A sprite anchored at its centre with linear filtering, scaled (fx, fy) in design units.
    eng::Sprite* addCentred(const std::string& file, eng::Vec2 at, float fx, float fy, int z);
    eng::Label* addText(const std::string& text, float fontSize, eng::Vec2 at, float scale, eng::Color3 color,
                        int z);
    eng::Vec2 answerPlace(int n) const;
    void jump();
    void leaveForLevel(int level);
    b2Body* addStaticBox(float x, float y, float w, float h, bool sensor, int group, eng::Sprite* sprite);
    eng::Sprite* heroSprite() const;
    void runWalkAnim(const char* frames);

    eng::Size winSize;
    const eng::Catalogue* catalogue = nullptr;
    eng::Size mapSize;
    bool isWin = false;
    bool isGameOver = false;
    bool isStarted = false;
    int remainingTime = kLevelTime;
    int finishGateId = 0;
    int stepsSinceJump = 0;
    eng::Sprite* tipSprite = nullptr;
    eng::Vec2 layerOffset{0, 0};
    std::array<Placed, kHudCount> hud{};
    eng::Sprite* resultMainBtn = nullptr;
    eng::Sprite* resultNextBtn = nullptr;
    eng::Sprite* resultRetryBtn = nullptr;
    bool canJump = true;
    eng::TileMap* tileMap = nullptr;
    std::unique_ptr<b2World> world;
    b2Body* heroBody = nullptr;
    b2Body* pendingAskBody = nullptr;
    int mapColumns = 0, mapRows = 0;
    int heroState = 0;  // 0 playing, 1 dead, 2 at the door
    int moveDir = 0;    // 0 standing, 1 left, 2 right
    float moveSpeed = 0;
    float groundVyMin = 0, groundVyMax = 0;
    bool hasKey = false;
    bool askPanelOpen = false;
    int rightCount = 0;
    bool answerEnabled = true;
    int currentAskId = 0;
    std::array<Placed, kPanelCount> askPanelSprites{};
    std::array<Placed, kPanelCount> askPanelLabels{};
};
