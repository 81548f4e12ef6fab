/*
 * Runs one level of a platform quiz: a Box2D hero walks and jumps through a tile map, opens
 * question boxes, and wins at the door once enough right answers have given the key. init() builds
 * HUD, world and map in that order and starts two schedules: update4Physics() steps the world and
 * scrolls the layer after the hero, while update() counts seconds and turns heroState into a
 * result. heroState is 0 in play, 1 after a fall and 2 at the door. Contacts arrive inside the
 * world step, so a touched box is noted there and removed afterwards.
 */
#include "games/game655/game655_game_sence.h"

#include <algorithm>
#include <cstdint>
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
#include "engine/tilemap/tile_map.h"
#include "games/game655/game655_gate_sence.h"
#include "games/game655/game655_world.h"

using eng::Vec2;
using game::playEffect;
using game655::kPointsPerMetre;

// The current level is static: createScene() sets it before the layer is built, and init() reads
// it.
int Game655GameSence::id = 1;

namespace {

// This is -180/pi: Box2D angles are radians counter-clockwise, sprite rotation is degrees the
// other way, so pi/2 becomes -90.
constexpr float kRadiansToSpriteDegrees = -57.29578f;
constexpr float kTileSize = 40.0f;

struct AnswerPlace {
    const char* plate;
    float x, y, textX;
};
// Plates A-D: picture, centre in percent of the window, x of the answer text in percent.
constexpr AnswerPlace kAnswerPlaces[4] = {
    {"game655_answer_1.png", 35, 38, 36.5f},
    {"game655_answer_2.png", 65, 38, 66.5f},
    {"game655_answer_3.png", 35, 20, 36.5f},
    {"game655_answer_4.png", 65, 20, 66.5f},
};
const char* const kAnswerKeys[4] = {"game655_answerA_", "game655_answerB_", "game655_answerC_", "game655_answerD_"};

// Null for bodies without a picture, such as roads and the door.
eng::Sprite* spriteOf(b2Body* body) {
    return body ? reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer) : nullptr;
}

// The definition keeps a pointer to the shape, which must live until CreateFixture() has copied
// it. Every fixture has category 1 and accepts all, so bodies of different groups can meet;
// groupIndex also tells BeginContact() what was touched.
b2FixtureDef fixtureOf(const b2Shape& shape, float density, float friction, bool sensor, int group) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    def.friction = friction;
    def.restitution = 0;
    def.isSensor = sensor;
    def.filter.categoryBits = 0x0001;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = static_cast<int16>(group);
    return def;
}

}  // namespace

eng::Ref<eng::Scene> Game655GameSence::createScene(int level) {
    id = level;
    return game::sceneWithLayer<Game655GameSence>();
}

eng::Ref<Game655GameSence> Game655GameSence::create() { return game::createLayer<Game655GameSence>(); }

// The world goes first: its bodies refer to sprites that the layer's children still hold.
Game655GameSence::~Game655GameSence() { world.reset(); }

bool Game655GameSence::init() {
    game::seedRandom();
    game::startSceneMusic("game655_bgmusic_game.mp3");

    winSize = eng::engine().windowSize();
    const float W = winSize.width, H = winSize.height;
    catalogue = &eng::engine().catalogue();
    finishGateId = game::progress::finishGateId655.get();
    // Sizes and speeds are given for an 800 x 480 window and scaled: at 1600 x 960 the map is 6400
    // x 3200 and moveSpeed is 7.
    mapSize = {W / 800 * 3200, H / 480 * 1600};
    moveSpeed = W / 800 * 3.5f;
    groundVyMin = H / 480 * -0.5f;
    groundVyMax = H / 480 * 0.5f;

    buildHud();
    initPhysics();
    loadTmxObjs();

    if (id == 1) {
        // Level 1 waits on this hint: physics and countdown stand still until it is tapped.
        tipSprite = addCentred("game655_msg_tishi.png", percentAt(50, 45), 1, 1, 3);
        isStarted = false;
    } else {
        isStarted = true;
    }

    game::enableSceneListeners(*this);
    schedule([this](float dt) { update(dt); }, 1.0f, "update");
    schedule([this](float dt) { update4Physics(dt); }, kPhysicsInterval, "update4Physics");
    return true;
}

Vec2 Game655GameSence::percentAt(float px, float py) const { return game::percentPos(winSize, px, py); }

// The layer owns the sprite as its child; the returned pointer is good only until the sprite is
// removed, so holders must clear theirs then.
eng::Sprite* Game655GameSence::addCentred(const std::string& file, Vec2 at, float fx, float fy, int z) {
    auto sprite = game::loadedSprite(file);
    sprite->setPosition(at);
    sprite->setAnchor({0.5f, 0.5f});
    game::setDesignScale(*sprite, winSize, fx, fy);
    game::setSmooth(*sprite);
    addChild(sprite, z);
    return sprite.get();
}

eng::Label* Game655GameSence::addText(const std::string& text, float fontSize, Vec2 at, float scale, eng::Color3 color,
                                      int z) {
    return game::addCentredLabel(*this, winSize, text, fontSize, at, color, scale, z);
}

void Game655GameSence::hudSprite(Hud slot, const char* file, Vec2 at, float scale, int z) {
    eng::Sprite* sprite = addCentred(file, at, scale, scale, z);
    // Taken during init(), before any scrolling, so it is the place on screen where
    // setSceneScrollPosition() keeps the node.
    hud[slot] = {sprite, sprite->position()};
}

void Game655GameSence::hudLabel(Hud slot, int value, Vec2 at) {
    eng::Label* label = addText(std::to_string(value), 44, at, 0.5f, {255, 255, 255}, 3);
    hud[slot] = {label, label->position()};
}

void Game655GameSence::buildHud() {
    const float W = winSize.width, H = winSize.height;
    auto background = game::loadedSprite("game655_gamebg.png");
    background->setPosition(W * 0.5f, H * 0.5f);
    game::setDesignScale(*background, winSize, 1);
    addChild(background, -1);
    hud[kBackground] = {background.get(), background->position()};

    hudSprite(kLevelBadge, "game655_game_gate.png", {W / 1000 * 90, H / 100 * 91}, 0.45f, 3);
    hudLabel(kLevelLabel, id, {W / 1000 * 105, H / 1000 * 911});
    hudSprite(kTimeIcon, "game655_game_time.png", {W / 1000 * 90, H / 100 * 81}, 0.45f, 3);
    hudLabel(kTimeLabel, remainingTime, {W / 1000 * 105, H / 1000 * 811});
    hudSprite(kRightIcon, "game655_game_right.png", {W / 1000 * 90, H / 100 * 71}, 0.45f, 3);
    hudLabel(kRightLabel, rightCount, {W / 1000 * 105, H / 1000 * 711});
    hudSprite(kBackBtn, "btn_fallback.png", percentAt(93, 91), 1, 3);
    hudSprite(kBottomBar, "game655_game_bottom_bg.png", percentAt(50, 8), 1, 3);
    hudSprite(kLeftBtn, "game655_gamebtn_left.png", percentAt(8, 8), 0.65f, 3);
    hudSprite(kRightBtn, "game655_gamebtn_right.png", percentAt(20, 8), 0.65f, 3);
    hudSprite(kJumpBtn, "game655_gamebtn_jump.png", percentAt(92, 8), 0.65f, 3);
    hudSprite(kKeyBg, "game655_gamebtn_keybg.png", percentAt(50, 8), 1, 3);
    auto key = game::loadedSprite("game655_key.png");
    key->setVisible(false);
    key->setPosition(percentAt(50, 8));
    key->setAnchor({0.5f, 0.5f});
    game::setDesignScale(*key, winSize, 1);
    game::setSmooth(*key);
    addChild(key, 3);
    hud[kKeySprite] = {key.get(), key->position()};
}

// --- the world -----------------------------------------------------------------------------------

void Game655GameSence::initPhysics() {
    // Gravity grows with the window height like the jump speed, -10 at 480 and -20 at 960, which
    // keeps the timing of a jump the same.
    world = std::make_unique<b2World>(b2Vec2(0, winSize.height / 480 * -10));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    world->SetContactListener(this);
}

void Game655GameSence::loadTmxObjs() {
    eng::Ref<eng::TileMap> map = eng::TileMap::fromFile(game::numberedName("game655_gate", id, ".tmx"));
    eng::TileLayer* roads = nullptr;
    eng::TileLayer* eats = nullptr;
    if (map) {
        game::setDesignScale(*map, winSize, 1);
        addChild(map, 0, 1);
        tileMap = map.get();
        roads = map->layer("roads");
        eats = map->layer("eats");
    }
    if (roads) {
        mapColumns = int(roads->layerSize().width);
        mapRows = int(roads->layerSize().height);
    }
    // Counts question boxes column by column, each column from the top. askNumber() gets this
    // count, so adding or moving a box in the map can change which question the others ask.
    int k = 0;
    for (int i = 0; i < mapColumns; ++i) {
        for (int j = 0; j < mapRows; ++j) {
            // Tile rows count down from the top while y grows upwards: with 40 rows, row 0 lies at
            // y = 1560 and row 39 at 0.
            float x = kTileSize * i, y = kTileSize * (mapRows - 1 - j);
            if (roads->tileGid(i, j) != 0) addRoad(x, y, kTileSize, kTileSize);
            if (eats && eats->tileGid(i, j) != 0) {
                // The tile's picture gives way to a sprite of its own, which can vanish with its
                // body when the hero takes the box.
                eats->removeTile(i, j);
                addAsk(game655::askNumber(id, k), x, y, 35, 35);
                ++k;
            }
        }
    }
    // A level that is missing puts the hero below the bottom edge: it falls out at the first step.
    addHero(200, mapRows * kTileSize - 1480, 50, 67);
    if (!map) return;
    for (const eng::MapObject& object : map->objects("objs"))
        if (object.name == "door") addDoor(object.x, object.y, object.width, object.height);
}

b2Body* Game655GameSence::addStaticBox(float x, float y, float w, float h, bool sensor, int group,
                                       eng::Sprite* sprite) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = game655::rectCentre(winSize, x, y, w, h);
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&def);
    b2Vec2 half = game655::boxHalfExtents(winSize, w, h);
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2FixtureDef fixture = fixtureOf(box, 1, 0, sensor, group);
    body->CreateFixture(&fixture);
    return body;
}

void Game655GameSence::addRoad(float x, float y, float w, float h) { addStaticBox(x, y, w, h, false, kGroupRoad, nullptr); }

void Game655GameSence::addAsk(int n, float x, float y, float w, float h) {
    eng::Sprite* box = addCentred("game655_game_ask.png", game655::rectCentrePoints(winSize, x, y, w, h), 0.5f, 0.5f, 2);
    // The tag carries the question number to BeginContact(). As a sensor the box reports the touch
    // without blocking the hero.
    box->setTag(n);
    addStaticBox(x, y, w, h, true, kGroupAsk, box);
}

void Game655GameSence::addDoor(float x, float y, float w, float h) { addStaticBox(x, y, w, h, true, kGroupDoor, nullptr); }

void Game655GameSence::addHero(float x, float y, float w, float h) {
    eng::Sprite* hero = addCentred("game655_hero_right_1.png", game655::rectCentrePoints(winSize, x, y, w, h), 1, 1, 2);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true;
    // Keeps the round body from rolling, since its angle is copied to the sprite.
    def.fixedRotation = true;
    def.position = game655::rectCentre(winSize, x, y, w, h);
    def.userData.pointer = reinterpret_cast<uintptr_t>(hero);
    heroBody = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = game655::heroRadius(winSize, w, h);
    // Box2D mixes friction as the root of the product; roads have 0, so sqrt(1 * 0) = 0 and
    // touching a road does not drag on the hero.
    b2FixtureDef fixture = fixtureOf(circle, 0.5f, 1, false, kGroupHero);
    heroBody->CreateFixture(&fixture);
    runRightAnim();
}

// --- hero and physics step -------------------------------------------------------------------------

eng::Sprite* Game655GameSence::heroSprite() const { return spriteOf(heroBody); }

void Game655GameSence::runWalkAnim(const char* frames) {
    eng::Sprite* hero = heroSprite();
    if (!hero) return;
    auto animation = std::make_shared<eng::Animation>();
    for (int i = 1; i <= 4; ++i) animation->addFrameFromFile(game::numberedPicture(frames, i));
    animation->setDelayPerFrame(0.1f);
    animation->setRestoreOriginalFrame(true);
    hero->stopAllActions();
    hero->runAction(eng::repeatForever(eng::animate(animation)));
}

void Game655GameSence::runLeftAnim() { runWalkAnim("game655_hero_left_"); }

void Game655GameSence::runRightAnim() { runWalkAnim("game655_hero_right_"); }

void Game655GameSence::jump() {
    canJump = false;
    stepsSinceJump = 0;
    playEffect("game655_ef_jump.mp3");
    scaleOnce(*hud[kJumpBtn].node, 0.65f);
    // Keeps the sideways speed. At height 480 a speed of 9 against gravity 10 peaks after 0.9 s at
    // 9 * 9 / 20, about 4 m.
    heroBody->SetLinearVelocity({heroBody->GetLinearVelocity().x, winSize.height / 480 * 9});
}

void Game655GameSence::update4Physics(float) {
    if (!isStarted || isGameOver) return;
    // A fixed step whatever the frame time; 8 and 3 are the velocity and position iterations.
    // BeginContact() runs inside this call, while the world is locked against creating or
    // destroying bodies.
    world->Step(kWorldStep, 8, 3);

    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        eng::Sprite* sprite = spriteOf(body);
        if (!sprite) continue;
        b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        sprite->setRotation(body->GetAngle() * kRadiansToSpriteDegrees);
    }

    // Steering stops once the hero has fallen or reached the door, so a fall is handled once.
    if (heroState == 0) {
        b2Vec2 v = heroBody->GetLinearVelocity();
        if (moveDir == 0) {
            if (v.x != 0) heroBody->SetLinearVelocity({0, v.y});
        } else {
            // Only x is replaced; v.y is kept so that gravity and jumps go on.
            heroBody->SetLinearVelocity({moveDir == 1 ? -moveSpeed : moveSpeed, v.y});
        }
        int n = stepsSinceJump++;
        // Standing is judged by vertical speed, within 0.5 either way at height 480. For the first
        // kJumpLockSteps steps after a jump, canJump keeps the false set by jump().
        if (n >= kJumpLockSteps) canJump = groundVyMin <= v.y && v.y <= groundVyMax;
        if (isHeroOutScreen()) runHeroDeadAnim();
    }

    // Removed here because the step is over and the loop above no longer walks the body list.
    if (pendingAskBody) {
        removeBody(pendingAskBody);
        pendingAskBody = nullptr;
    }
    // Comes last, so that the HUD and a panel opened in this very step are placed for the hero's
    // new position.
    if (eng::Sprite* hero = heroSprite()) setSceneScrollPosition(hero->position());
}

bool Game655GameSence::isHeroOutScreen() const {
    eng::Sprite* hero = heroSprite();
    return hero && hero->position().y <= 0;
}

void Game655GameSence::runHeroDeadAnim() {
    playEffect("game655_ef_die.mp3");
    heroState = 1;
    heroBody->SetLinearVelocity({0, 0});
    eng::Sprite* hero = heroSprite();
    if (!hero) return;
    hero->setVisible(false);
    runAnimOnce("o", 4, hero->position().x, hero->position().y, 1.0f, 0.15f);
}

void Game655GameSence::removeBody(b2Body* body) {
    eng::Sprite* sprite = spriteOf(body);
    if (!sprite) return;
    // The link is cleared and the body destroyed before the sprite goes, so no body points to a
    // removed sprite.
    body->GetUserData().pointer = 0;
    world->DestroyBody(body);
    sprite->removeFromParent(true);
}

void Game655GameSence::setSceneScrollPosition(Vec2 p) {
    layerOffset = game655::scrollOffsetFor(p, winSize, mapSize);
    setPosition(layerOffset);
    auto follow = [this](const Placed& placed) {
        // HUD nodes are children of the moving layer, so the offset is taken off again: with the
        // layer at x = -300, a button saved at 90 goes to 390 and shows at 90. Empty panel slots
        // are skipped.
        if (placed.node) placed.node->setPosition(placed.saved - layerOffset);
    };
    for (int i = 0; i < kHudCount; ++i)
        if (i != kBottomBar) follow(hud[i]);
    follow(hud[kBottomBar]);
    for (const Placed& placed : askPanelSprites) follow(placed);
    for (const Placed& placed : askPanelLabels) follow(placed);
}

// --- touches and keys ---------------------------------------------------------------------------

bool Game655GameSence::touchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.location;
    // The order of the tests matters: result panel, back button, hint, question panel, then the
    // controls. Each stage returns, so a touch meant for a panel never reaches the controls
    // beneath it.
    if (isGameOver) {
        if (game::hits(resultMainBtn, p)) keyback();
        else if (game::hits(resultRetryBtn, p)) leaveForLevel(id);
        else if (game::hits(resultNextBtn, p)) leaveForLevel(game::getNextId(id, kLastLevel));
        return true;
    }
    if (game::hits(hud[kBackBtn].node, p)) {
        keyback();
        return true;
    }
    if (tipSprite && game::hits(tipSprite, p)) {
        playEffect("game655_msg_tishi.mp3");
        tipSprite->removeFromParent(true);
        tipSprite = nullptr;
        isStarted = true;
        return true;
    }
    if (!isStarted) return true;
    if (askPanelOpen) {
        // Slot 0 is the panel's background, so plates start at 1. While a chosen answer blinks,
        // answerEnabled is off and further taps do nothing.
        for (int n = 1; n <= 4; ++n) {
            if (!game::hitsVisible(askPanelSprites[n].node, p)) continue;
            if (answerEnabled) userSelectAnswer(n);
            break;
        }
        return true;
    }
    if (game::hits(hud[kLeftBtn].node, p)) {
        playEffect("game655_buttonclick.mp3");
        scaleOnce(*hud[kLeftBtn].node, 0.65f);
        // 1 is left, 2 is right and 0 stands still; update4Physics() applies it at each step.
        moveDir = 1;
        runLeftAnim();
    } else if (game::hits(hud[kRightBtn].node, p)) {
        playEffect("game655_buttonclick.mp3");
        scaleOnce(*hud[kRightBtn].node, 0.65f);
        moveDir = 2;
        runRightAnim();
    } else if (game::hits(hud[kJumpBtn].node, p) && canJump) {
        jump();
    }
    return true;
}

void Game655GameSence::touchEnded(const eng::Touch& touch) {
    if (isGameOver || !isStarted || askPanelOpen) return;
    // Only a touch that ends on a walk button stops the hero, so letting go of the jump button
    // leaves him walking.
    if (game::hits(hud[kLeftBtn].node, touch.location) || game::hits(hud[kRightBtn].node, touch.location)) moveDir = 0;
}

void Game655GameSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

void Game655GameSence::keyback() {
    playEffect("ef_btn.mp3");
    // Ends the countdown, so no result can appear while the scene is fading away.
    unschedule("update");
    eng::engine().replaceScene(Game655GateSence::createScene(id), eng::fadeDown(1.0f));
}

void Game655GameSence::leaveForLevel(int level) {
    playEffect("game655_buttonclick.mp3");
    eng::engine().replaceScene(createScene(level), eng::splitColumns(1.0f));
}

// --- question boxes and the door ------------------------------------------------------------------

void Game655GameSence::BeginContact(b2Contact* contact) {
    if (!isStarted || isGameOver) return;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // Box2D does not fix which side is the hero, so both are tested here and below.
    if (a->GetBody() != heroBody && b->GetBody() != heroBody) return;
    int groupA = a->GetFilterData().groupIndex, groupB = b->GetFilterData().groupIndex;
    if (groupA == kGroupDoor || groupB == kGroupDoor) {
        // Contact begins once per touch: a hero who gets the key while already at the door must
        // leave it and come back.
        if (heroState != 0 || !hasKey) return;
        playEffect("game655_ef_win.mp3");
        heroState = 2;
        heroBody->SetLinearVelocity({0, 0});
        moveDir = 0;
        return;
    }
    if (groupA != kGroupAsk && groupB != kGroupAsk) return;
    // The scene holds one panel and one box to remove: a box met while another is being asked
    // (the stopped hero falling onto one below, two in one step) stays for a later touch.
    if (askPanelOpen || pendingAskBody) return;
    b2Body* box = groupA == kGroupAsk ? a->GetBody() : b->GetBody();
    eng::Sprite* boxSprite = spriteOf(box);
    if (!boxSprite) return;
    playEffect("game655_ef_eat.mp3");
    heroBody->SetLinearVelocity({0, 0});
    moveDir = 0;
    currentAskId = boxSprite->tag();
    showAskInfo(currentAskId);
    // The body cannot be destroyed inside the step; update4Physics() does it right after, so the
    // box is gone whatever the answer.
    pendingAskBody = box;
}

Vec2 Game655GameSence::answerPlace(int n) const {
    if (n < 1 || n > 4) return {0, 0};
    return percentAt(kAnswerPlaces[n - 1].x, kAnswerPlaces[n - 1].y);
}

// Slot 0 holds the background and the question, slots 1 to 4 the plates and their answers.
// Positions are saved as places on screen; the scroll at the end of the same step shifts the nodes
// by the layer's offset.
void Game655GameSence::showAskInfo(int n) {
    const float W = winSize.width, H = winSize.height;
    askPanelOpen = true;
    moveDir = 0;
    eng::Sprite* background = addCentred("game655_ask_bg.png", percentAt(50, 45), 0.8f, 0.8f, 3);
    askPanelSprites[0] = {background, background->position()};

    auto question = eng::Label::systemFont(catalogue->text(game::numberedName("game655_ask_", n, "")), "Arial", 48);
    question->setDimensions({800, 400});
    question->setAlignment(eng::HAlign::Left, eng::VAlign::Top);
    question->setPosition(W / 100 * 50.5f, H / 100 * 51.2f);
    game::setDesignScale(*question, winSize, 0.5f);
    question->setColor({0, 0, 0});
    addChild(question, 3);
    askPanelLabels[0] = {question.get(), question->position()};

    for (int i = 1; i <= 4; ++i) {
        const AnswerPlace& place = kAnswerPlaces[i - 1];
        eng::Sprite* plate = addCentred(place.plate, answerPlace(i), 0.5f, 0.7f, 3);
        askPanelSprites[i] = {plate, plate->position()};
        std::string text = catalogue->text(game::numberedName(kAnswerKeys[i - 1], n, ""));
        eng::Label* label = addText(text, 40, {W / 1000 * (10 * place.x + 15), place.y * H / 100}, 0.5f, {0, 0, 0}, 3);
        askPanelLabels[i] = {label, label->position()};
    }
}

bool Game655GameSence::isAnswerRight(int n) const {
    return catalogue->number(game::numberedName("game655_right_", currentAskId, "")) == n;
}

void Game655GameSence::userSelectAnswer(int n) {
    // Blocks a second answer until infoClose() turns it on again after the mark has blinked.
    answerEnabled = false;
    bool right = isAnswerRight(n);
    if (GameUtil::isSoundOpen) {
        playEffect(right ? game::numberedName("game655_answer_right", std::rand() % 3 + 1, ".mp3")
                         : game::numberedName("game655_answer_wrong", std::rand() % 2 + 1, ".mp3"));
    }
    // The mark is in no followed list, so its screen place is turned into a layer place once,
    // here.
    Vec2 at = answerPlace(n) - layerOffset;
    eng::Sprite* mark = addCentred(right ? "game655_answer_right.png" : "game655_answer_wrong.png", at, 0.6f, 0.6f, 3);
    // The tag brings the result to the callback, which gets only the node.
    mark->setTag(right ? 1 : 0);
    mark->runAction(eng::sequence({
        eng::blink(1.5f, 4),
        eng::callback([this](eng::Node* node) { userSelectAnswerCallBack(node); }),
    }));
    if (!right) return;
    eng::Sprite* flying = addCentred("game655_game_ask.png", at, 0.7f, 0.7f, 3);
    // Its 1.0 + 0.5 seconds match the 1.5 s blink, so the box reaches the icon as the count goes
    // up.
    flying->runAction(eng::sequence({
        eng::moveTo(1.0f, {at.x, at.y + winSize.height / 480 * 50}),
        eng::moveTo(0.5f, hud[kRightIcon].node->position()),
        eng::removeSelf(),
    }));
}

void Game655GameSence::userSelectAnswerCallBack(eng::Node* mark) {
    bool right = mark->tag() == 1;
    mark->removeFromParent(true);
    infoClose();
    if (!right) return;
    playEffect("game655_ef_add.mp3");
    ++rightCount;
    updateRightLabel(rightCount);
    // Tested for equality, so the key is given once and further right answers pass by.
    if (rightCount != kRightAnswersForKey) return;
    eng::Node* key = hud[kKeySprite].node;
    key->setVisible(true);
    game::blink(*key);
    hasKey = true;
    playEffect("game655_info.mp3");
    Vec2 from = heroSprite() ? heroSprite()->position() : Vec2{0, 0};
    eng::Sprite* message = addCentred("game655_info.png", from, 0.5f, 0.5f, 3);
    message->runAction(eng::sequence({
        eng::moveTo(1.0f, {from.x, from.y + winSize.height / 480 * 50}),
        eng::fadeOut(1.5f),
        eng::removeSelf(),
    }));
}

void Game655GameSence::infoClose() {
    askPanelOpen = false;
    answerEnabled = true;
    for (auto* panel : {&askPanelSprites, &askPanelLabels}) {
        for (Placed& placed : *panel) {
            if (placed.node) placed.node->removeFromParent(true);
            // Empties the slot, or the next scroll would move a removed node.
            placed = {};
        }
    }
}

void Game655GameSence::updateRightLabel(int n) { static_cast<eng::Label*>(hud[kRightLabel].node)->setText(std::to_string(n)); }

// --- countdown and result -------------------------------------------------------------------------

void Game655GameSence::update(float) {
    if (isGameOver || !isStarted) return;
    // Time also runs while a question is open; only the hint and the end of the game hold it.
    --remainingTime;
    updateTimeLabel(remainingTime);
    if (remainingTime <= 60) {
        playEffect("game655_time_warn.mp3");
        // Running out of time is tested first: a hero who reaches the door in the last second
        // still loses if this tick brings 0.
        if (remainingTime == 0) {
            isWin = false;
            isGameOver = true;
            showResult(false);
        }
    }
    if (isGameOver) return;
    if (heroState == 2) {
        // Saved progress only goes up, so replaying level 3 with 5 finished leaves 5.
        if (id > finishGateId) game::progress::finishGateId655.set(id);
        isWin = true;
        isGameOver = true;
        showResult(true);
    } else if (heroState == 1) {
        isWin = false;
        isGameOver = true;
        showResult(false);
    }
}

void Game655GameSence::updateTimeLabel(int n) { static_cast<eng::Label*>(hud[kTimeLabel].node)->setText(std::to_string(n)); }

void Game655GameSence::showResult(bool success) {
    const float W = winSize.width, H = winSize.height;
    // Physics stops once isGameOver is set, so the layer no longer scrolls and converting from
    // screen to layer place once is enough.
    auto place = [this](const char* file, Vec2 onScreen) { return addCentred(file, onScreen - layerOffset, 1, 1, 3); };
    place("game655_resultbg.png", {W * 0.5f, H * 0.5f});
    // The last level has its own picture and sound and gets no next button.
    bool finished = success && id == kLastLevel;
    playEffect(!success ? "game655_game_fail.mp3" : finished ? "game655_game_finish.mp3" : "game655_game_success.mp3");
    place(!success ? "game655_game_fail.png" : finished ? "game655_game_finish.png" : "game655_game_success.png",
          {W * 0.5f, H / 100 * 45});
    resultMainBtn = place("btn_main.png", percentAt(32, 36));
    resultRetryBtn = place("btn_retry.png", percentAt(50, 36));
    if (success && !finished) resultNextBtn = place("btn_start.png", percentAt(68, 36));
}

// --- shared effects -------------------------------------------------------------------------------

void Game655GameSence::scaleOnce(eng::Node& node, float f) { game::scaleOnce(node, winSize, f); }

void Game655GameSence::runAnimOnce(const char* name, int count, float x, float y, float scale, float delay) {
    game::runAnimOnce(*this, winSize, name, count, Vec2{x, y}, scale, delay, game::kGame655AnimStyle);
}
