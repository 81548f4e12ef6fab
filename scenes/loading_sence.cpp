/*
 * Requests the pictures asynchronously and counts the completions until the menu can take over.
 * init() draws the screen, sets the counters and queues the names from pictureList(); each
 * finished load calls loadingCallBack(), which updates the percentage and, at the full count,
 * replaces the scene. Later scenes can then fetch these pictures from the cache.
 */
#include "scenes/loading_sence.h"

#include <cstdio>
#include <memory>

#include "app/design.h"
#include "app/scene_shape.h"
#include "engine/data/catalogue.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"
#include "engine/services/audio.h"
#include "scenes/menu_sence.h"

int LoadingSence::objNum = 4;

namespace {

const char* const kSharedPictures[] = {
    "btn_exit.png", "btn_fallback.png", "btn_main.png", "btn_next.png", "btn_prev.png", "btn_retry.png",
    "btn_sound_close.png", "btn_sound_open.png", "btn_start.png", "btn_start1.png", "ball.png",
    "ball_selected.png", "game_gate.png", "game_time.png", "game_top.png", "gatebg.png", "menubg.png",
    "progess.png", "progessbg.png", "resultbg.png", "resultbg_fail.png", "resultbg_finish.png",
    "resultbg_success.png", "sunshine.png", "yszc_bg.png", "yszc_btn_cancel.png", "yszc_btn_ok.png",
    "yszc_showbtn1.png", "yszc_showbtn2.png", "yszc_blackbg.png", "yszc_btn_back.png",
    "yszc_btn_second_exit.png", "yszc_btn_second_ok.png",
};

const char* const kPreloadedEffects[] = {"ef_btn.mp3", "ef_clock.mp3", "ef_gamebtn.mp3", "ef_wrong.mp3"};

}  // namespace

eng::Ref<eng::Scene> LoadingSence::createScene() { return game::sceneWithLayer<LoadingSence>(); }

eng::Ref<LoadingSence> LoadingSence::create() { return game::createLayer<LoadingSence>(); }

std::vector<std::string> LoadingSence::pictureList() {
    std::vector<std::string> names(std::begin(kSharedPictures), std::end(kSharedPictures));
    for (int i = 1; i <= 3; ++i) names.push_back(game::numberedPicture("bigboom_", i));
    for (int i = 1; i <= 4; ++i) {
        names.push_back(game::numberedPicture("fog_", i));
        names.push_back(game::numberedPicture("star_ani", i));
    }
    for (int i = 1; i <= 4; ++i) names.push_back(game::numberedPicture("title_", i));
    for (int i = 1; i <= objNum; ++i) names.push_back(game::numberedPicture("gate", i));
    return names;
}

bool LoadingSence::init() {
    winSize_ = eng::engine().windowSize();
    eng::Catalogue& catalogue = eng::engine().catalogue();

    // This scene runs before the cache is filled: menubg.png is itself among the names queued
    // below.
    eng::Ref<eng::Sprite> background = game::loadedSprite("menubg.png");
    background->setPosition(game::percentPos(winSize_, 50, 50));
    game::setDesignScale(*background, winSize_, 1);
    addChild(background, -1);

    eng::Ref<eng::Label> text = eng::Label::systemFont(catalogue.text("loading"), "Arial", 30);
    text->setPosition(game::percentPos(winSize_, 50, 55));
    game::setDesignScale(*text, winSize_, 1);
    addChild(text);
    textLabel_ = text.get();

    eng::Ref<eng::Label> percent = eng::Label::systemFont("0%", "Arial", 30);
    percent->setPosition(game::percentPos(winSize_, 50, 45));
    game::setDesignScale(*percent, winSize_, 1);
    addChild(percent);
    percentLabel_ = percent.get();

    // Both counters are set before the first request, because each completion compares them.
    loaded_ = 0;
    // 48 is 33 shared names, 3 bigboom_, 4 fog_, 4 star_ani and 4 title_ pictures. It has to
    // follow pictureList(): too high and the menu never comes, too low and it comes before the
    // last picture.
    total_ = 48 + objNum;
    // Completions reach the scene only while it exists.
    std::weak_ptr<eng::Node> self = weak_from_this();
    for (const std::string& name : pictureList()) {
        eng::engine().textures().loadAsync(name, [self](eng::Texture* texture) {
            // The locked pointer also keeps the scene alive until the callback returns, even when
            // that callback replaces it.
            if (auto node = self.lock()) static_cast<LoadingSence*>(node.get())->loadingCallBack(texture);
        });
    }
    for (const char* effect : kPreloadedEffects) eng::engine().audio().preloadEffect(effect);
    return true;
}

void LoadingSence::loadingCallBack(eng::Texture*) {
    ++loaded_;
    char text[16];
    // The cast cuts off the fraction: with 52 pictures, 1 loaded shows 1% (from 1.92) and 13 show
    // 25%.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(loaded_ / static_cast<float>(total_) * 100));
    percentLabel_->setText(text);
    // Equality holds for a single completion, so the menu is created once.
    if (loaded_ == total_) eng::engine().replaceScene(MenuSence::createScene());
}
