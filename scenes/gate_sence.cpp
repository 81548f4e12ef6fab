/*
 * Shows the games as a horizontal list and turns a selection into that game's level scene. The
 * entry to centre travels through the static itemNo, since the layer is created without arguments;
 * init() reads it, while a new choice goes to the stored savedItemNo, which the menu reads back
 * when it is built. selectedItemEvent() maps the list index to a scene, with pageOfNextLevel()
 * picking the page from the stored progress. The list length comes from LoadingSence::objNum, so
 * that number and the cases in the handler have to agree.
 */
#include "scenes/gate_sence.h"

#include <algorithm>

#include "app/design.h"
#include "app/game_util.h"
#include "app/progress.h"
#include "app/scene_shape.h"
#include "engine/runtime/engine.h"
#include "engine/ui/widget.h"
#include "games/game655/game655_gate_sence.h"
#include "levelselect/game656_gate_sence.h"
#include "levelselect/game657_gate_sence.h"
#include "levelselect/game658_gate_sence.h"
#include "scenes/loading_sence.h"
#include "scenes/menu_sence.h"

int GateSence::itemNo = 1;
bool GateSence::changeBgMusic = true;

eng::Ref<eng::Scene> GateSence::createScene(int item, bool changeMusic) {
    // Must be set before the layer is created: init() centres the list on it.
    itemNo = item;
    changeBgMusic = changeMusic;
    return game::sceneWithLayer<GateSence>();
}

eng::Ref<GateSence> GateSence::create() { return game::createLayer<GateSence>(); }

bool GateSence::init() {
    game::seedRandom();
    game::startSceneMusic("bgmusic_gate.mp3");
    winSize_ = eng::engine().windowSize();

    eng::Ref<eng::Sprite> background = game::cachedSprite("gatebg.png");
    background->setPosition(game::percentPos(winSize_, 50, 50));
    game::setDesignScale(*background, winSize_, 1);
    addChild(background, -1);

    eng::Ref<eng::Sprite> back = game::loadedSprite("btn_fallback4.png");
    back->setPosition(game::percentPos(winSize_, 93, 90));
    game::setDesignScale(*back, winSize_, 1);
    addChild(back);
    backBtn_ = back.get();

    eng::Ref<eng::ListView> list = eng::ListView::make(eng::ListDirection::Horizontal);
    list->setBounce(true);
    list->setContentSize({800, 350});
    game::setDesignScale(*list, winSize_, 1);
    list->setItemsMargin(20);
    list->setAnchor({0.5f, 0.5f});
    list->setPosition(winSize_.width * 0.5f, winSize_.height / 100 * 42);
    list->setScrollBarInset(7, 7);
    list->setSelectionHandler([this](eng::ListView* sender, eng::ListEvent event) { selectedItemEvent(sender, event); });
    list->setScrollHandler(
        [this](eng::ListView* sender, eng::ScrollEvent event) { selectedItemEventScrollView(sender, event); });
    addChild(list);
    listView_ = list.get();

    for (int i = 1; i <= LoadingSence::objNum; ++i) {
        eng::Ref<eng::Button> button = eng::Button::fromFiles(game::numberedPicture("gate", i));
        button->setScale(0.8f, 0.8f);
        button->setNineSlice(true);
        // The button's scale does not change its contentSize(), so the item takes 0.8 of that size
        // to fit the button as drawn.
        eng::Ref<eng::Layout> item = eng::Layout::make(button->contentSize() * 0.8f);
        button->setPosition(item->contentSize().width * 0.5f, item->contentSize().height * 0.5f);
        item->addChild(button);
        listView_->pushBackItem(item);
    }
    // A stored entry outside the list centres the nearest one.
    if (listView_->itemCount() > 0) {
        const int last = static_cast<int>(listView_->itemCount()) - 1;
        // With four entries, itemNo 9 is clamped to 4 and jumps to index 3, while 0 becomes 1 and
        // jumps to index 0; the 0.5 anchors centre the item in the view.
        listView_->jumpToItem(static_cast<size_t>(std::clamp(itemNo, 1, last + 1) - 1), {0.5f, 0.5f}, {0.5f, 0.5f});
    }

    game::enableSceneListeners(*this);
    schedule([this](float dt) { update(dt); }, 0.2f, "update");
    return true;
}

// Levels count from 1, so 1 is taken off before the division: with 30 levels, 10 a page, finished
// 9 gives level 10 and page 1, finished 10 gives level 11 and page 2. From finished 30 on it stays
// at page 3. perPage must not be 0.
int GateSence::pageOfNextLevel(int finished, int total, int perPage) {
    // Compared before adding, so that a stored INT_MAX cannot overflow.
    const int next = finished < total ? finished + 1 : total;
    return (next - 1) / perPage + 1;
}

void GateSence::selectedItemEvent(eng::ListView* sender, eng::ListEvent event) {
    if (event != eng::ListEvent::SelectionEnded) return;
    const int index = sender->currentSelectedIndex();
    game::playEffect("ef_btn.mp3");
    // List indexes start at 0, stored entries at 1.
    game::progress::savedItemNo.set(index + 1);

    eng::Ref<eng::Scene> next;
    auto paged = [](const LevelSelectGame& g) { return pageOfNextLevel(g.finishGateId->get(), g.total, g.perPage); };
    switch (index) {
    case 0:
        // One level per "page": the next level to play, or the last one when all are finished.
        next = Game655GateSence::createScene(
            pageOfNextLevel(game::progress::finishGateId655.get(), Game655GateSence::kLevelCount, 1));
        break;
    case 1: next = Game656GateSence::createScene(paged(Game656GateSence::data), true); break;
    case 2: next = Game657GateSence::createScene(paged(Game657GateSence::data), true); break;
    case 3: next = Game658GateSence::createScene(paged(Game658GateSence::data), true); break;
    // An entry without a case clicks and is stored, yet the chooser stays; a further game needs
    // its own case above.
    default: return;
    }
    eng::engine().replaceScene(next, eng::fade(1.0f));
}

void GateSence::selectedItemEventScrollView(eng::ListView*, eng::ScrollEvent) {}

void GateSence::keyback() {
    game::playEffect("ef_btn.mp3");
    eng::engine().replaceScene(MenuSence::createScene(), eng::fade(1.0f));
}

bool GateSence::touchBegan(const eng::Touch&) { return true; }

void GateSence::touchEnded(const eng::Touch& touch) {
    if (game::hits(backBtn_, touch.location)) keyback();
}

void GateSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

void GateSence::update(float) {}
