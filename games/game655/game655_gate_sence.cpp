/*
 * Builds a sideways-scrolling map of level icons and turns a tap on an open one into the start of
 * that level. createScene stores the level before the layer exists, because init reads it to
 * choose the screen to glide to. scrollViewDidScroll records the map's offset, and the touch
 * methods subtract it to turn window positions into map positions, which is where the icons lie.
 * The finished level read once in init decides both which icons look open and which accept a tap,
 * so the two agree.
 */
#include "games/game655/game655_gate_sence.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/design.h"
#include "app/effects.h"
#include "app/game_util.h"
#include "app/progress.h"
#include "app/scene_shape.h"
#include "engine/runtime/engine.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "games/game655/game655_game_sence.h"
#include "scenes/gate_sence.h"

using eng::Vec2;
using game::playEffect;

int Game655GateSence::gateId = 1;

namespace {

// Centre of each level icon in percent of the window; x beyond 100 lies on later screens.
constexpr Vec2 kIconPlaces[Game655GateSence::kLevelCount] = {
    {35, 52},  {60, 33},  {85, 55},  {125, 38}, {169, 70}, {175, 33}, {242, 65}, {279, 57},
    {290, 17}, {327, 34}, {343, 67}, {390, 55}, {413, 45}, {450, 25}, {485, 45},
};

}  // namespace

eng::Ref<eng::Scene> Game655GateSence::createScene(int level) {
    gateId = level;
    return game::sceneWithLayer<Game655GateSence>();
}

eng::Ref<Game655GateSence> Game655GateSence::create() { return game::createLayer<Game655GateSence>(); }

// The view holds this layer as its delegate, so the link is cut here and a late scroll report
// cannot reach a destroyed layer. The pointer is still null if init never got as far as making the
// view.
Game655GateSence::~Game655GateSence() {
    if (scrollView) scrollView->setDelegate(nullptr);
}

// Integer division groups the levels by three: level 4 gives 3 / 3 = 1 and so -W, level 15 gives
// 14 / 3 = 4 and so -4 W. The offset is negative because the map moves left to show what lies to
// its right.
float Game655GateSence::initialOffsetX(int level, float windowWidth) {
    if (level < 4 || level > kLevelCount) return 0;
    return -windowWidth * float((level - 1) / 3);
}

bool Game655GateSence::init() {
    game::seedRandom();
    game::startSceneMusic("game655_bgmusic_gate.mp3");

    winSize = eng::engine().windowSize();
    const float W = winSize.width, H = winSize.height;
    finishGateId = game::progress::finishGateId655.get();
    scrollOffsetX = touchBeganX = touchEndedX = 0;

    auto map = eng::Layer::make();
    // The content is 4 W wider than the 5 W view made below, which matches the furthest glide, -4
    // W for levels 13 to 15.
    map->setContentSize({9 * W, H});
    for (int i = 1; i <= 5; ++i) {
        auto background = game::loadedSprite(game::numberedName("game655_gatebg", i, ".jpg"));
        // The centres fall at 0.5 W, 1.5 W and so on up to 4.5 W, so the five pictures stand edge
        // to edge, one per screen.
        background->setPosition(W / 100 * (100 * i - 50), H * 0.5f);
        background->setAnchor({0.5f, 0.5f});
        game::setDesignScale(*background, winSize, 1);
        game::setSmooth(*background);
        map->addChild(background, -1);
    }

    auto view = eng::ScrollView::make({5 * W, H}, map);
    view->setBounceable(false);
    view->setDelegate(this);
    addChild(view, -1);
    scrollView = view.get();
    float startX = initialOffsetX(gateId, W);
    if (startX != 0) view->setContentOffsetInDuration({startX, 0}, 1.0f);

    iconList.clear();
    for (int c = 1; c <= kLevelCount; ++c) {
        bool open = game::progress::isLevelOpen(c, finishGateId);
        auto icon = game::loadedSprite(open ? "game655_gate_open.png" : "game655_gate_close.png");
        // The place is in the map's coordinates, since icon and number are both children of the
        // map and scroll with it: 125 % puts level 4 a quarter of the way into the second screen.
        Vec2 at = game::percentPos(winSize, kIconPlaces[c - 1].x, kIconPlaces[c - 1].y);
        icon->setPosition(at);
        icon->setAnchor({0.5f, 0.5f});
        game::setDesignScale(*icon, winSize, 0.5f);
        game::setSmooth(*icon);
        // The tag carries the level number that touchEnded reads back from the icon it hits.
        icon->setTag(c);
        map->addChild(icon, 1);
        iconList.push_back(icon.get());
        if (!open) continue;
        auto number = eng::Label::systemFont(std::to_string(c), "Arial", 50);
        number->setAnchor({0.5f, 0.5f});
        number->setPosition(at);
        game::setDesignScale(*number, winSize, 0.5f);
        number->setColor({0, 0, 0});
        map->addChild(number, 1);
    }

    auto back = game::loadedSprite("btn_fallback.png");
    back->setPosition(game::percentPos(winSize, 93, 90));
    game::setDesignScale(*back, winSize, 1);
    // Added to the layer and not to the map, so the button stays put while the map scrolls and is
    // tested with the plain window position.
    addChild(back);
    backBtn = back.get();

    game::enableSceneListeners(*this);
    schedule([this](float dt) { update(dt); }, 0.1f, "update");
    return true;
}

void Game655GateSence::scrollViewDidScroll(eng::ScrollView* view) { scrollOffsetX = view->contentOffset().x; }

void Game655GateSence::runAnimOnce(const char* name, int count, int x, int y, float scale, float delay) {
    game::runAnimOnce(*this, winSize, name, count, x, y, scale, delay, game::kGate655AnimStyle);
}

void Game655GateSence::update(float) {
    // The star's place falls within 5 to 95 % across and 5 to 80 % up, both ends included.
    int x = std::rand() % 91 + 5;
    int y = std::rand() % 76 + 5;
    runAnimOnce("game655_img_star", 4, x, y, 1.0f, 0.2f);
}

bool Game655GateSence::touchBegan(const eng::Touch& touch) {
    // With the map scrolled to -800, a touch at window x 100 is at map x 900.
    touchBeganX = touch.location.x - scrollOffsetX;
    touchBeganSceneX = touch.location.x;
    return true;
}

void Game655GateSence::touchEnded(const eng::Touch& touch) {
    Vec2 p = touch.location;
    if (game::hits(backBtn, p)) {
        keyback();
        return;
    }
    touchEndedX = p.x - scrollOffsetX;
    // A drag moves the map with the finger, so the map point under it barely changes: the
    // finger's own travel tells a drag too. A tap keeps both the finger and the map still.
    const float slop = game::designX(winSize, 5);
    // Either test alone would miss a case. A finger going from 100 to 160 while the map follows
    // from 0 to 60 stays at map x 100, and only the finger's travel shows the drag. A still finger
    // over a map that is gliding shows up only in the map distance.
    if (std::fabs(touchEndedX - touchBeganX) > slop || std::fabs(p.x - touchBeganSceneX) > slop) return;
    // Only x needs converting, because the map scrolls sideways and its height is that of the
    // window.
    Vec2 onMap{touchEndedX, p.y};
    for (eng::Sprite* icon : iconList) {
        if (!icon->boundingBox().contains(onMap)) continue;
        int level = icon->tag();
        if (!game::progress::isLevelOpen(level, finishGateId)) {
            playEffect("game655_wrong.mp3");
            return;
        }
        playEffect("game655_buttonclick.mp3");
        eng::engine().replaceScene(Game655GameSence::createScene(level), eng::fade(1.0f));
        return;
    }
}

void Game655GateSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

void Game655GateSence::keyback() {
    playEffect("ef_btn.mp3");
    eng::engine().replaceScene(GateSence::createScene(game::progress::savedItemNo.get(), true), eng::fade(1.0f));
}
