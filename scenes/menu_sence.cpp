/*
 * Runs the main menu: sound, exit, consent, feedback and start buttons under a self-repeating
 * title animation, with stars added by a timer. init() builds the two consent dialogs hidden, then
 * decides from the stored use count whether to show the first. Touches go through touchBegan(),
 * which hands them to a showing dialog before it looks at the menu's own buttons. Declining the
 * first dialog leads to the second, which ends in consent or a delayed exit; the outcome goes to
 * the host activity through the bridge. The sound flag lives in GameUtil, so it outlasts the
 * scene.
 */
#include "scenes/menu_sence.h"

#include <cstdlib>
#include <limits>

#include "app/design.h"
#include "app/effects.h"
#include "app/game_util.h"
#include "app/progress.h"
#include "app/scene_shape.h"
#include "app/web_settings.h"
#include "engine/actions/action.h"
#include "engine/data/catalogue.h"
#include "engine/scene/label.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"
#include "engine/services/audio.h"
#include "engine/services/browser.h"
#include "engine/services/host_bridge.h"
#include "scenes/comment_sence.h"
#include "scenes/gate_sence.h"

namespace {
constexpr const char* kMenuMusic = "bgmusic_menu.mp3";
constexpr const char* kSoundOnPicture = "btn_sound_open.png";
constexpr const char* kSoundOffPicture = "btn_sound_close.png";
constexpr int kTitleCount = 4;
constexpr const char* kPrivacyPolicyPath = "/html/yszc/yszc_pellorin.html";
constexpr const char* kUserAgreementPath = "/html/yhxy/yhxy_pellorin.html";
}  // namespace

eng::Ref<eng::Scene> MenuSence::createScene() { return game::sceneWithLayer<MenuSence>(); }

eng::Ref<MenuSence> MenuSence::create() { return game::createLayer<MenuSence>(); }

bool MenuSence::init() {
    game::seedRandom();
    game::startSceneMusic(kMenuMusic);
    winSize_ = eng::engine().windowSize();

    eng::TextureCache& textures = eng::engine().textures();
    // Both pictures are in LoadingSence's list, so they are looked up in the cache here;
    // touchSoundButton() swaps between them.
    soundOnTexture_ = textures.find(kSoundOnPicture);
    soundOffTexture_ = textures.find(kSoundOffPicture);
    itemNo_ = game::progress::savedItemNo.get();

    // A cached picture at (px %, py %), design-scaled by `scale`.
    auto place = [this](eng::Ref<eng::Sprite> sprite, float px, float py, float scale, int z) {
        sprite->setPosition(game::percentPos(winSize_, px, py));
        game::setDesignScale(*sprite, winSize_, scale);
        addChild(sprite, z);
        return sprite.get();
    };
    place(game::cachedSprite("menubg.png"), 50, 50, 1, -1);
    soundBtn_ = place(game::cachedSprite(GameUtil::isSoundOpen ? kSoundOnPicture : kSoundOffPicture), 6, 90, 1, 2);
    exitBtn_ = place(game::cachedSprite("btn_exit.png"), 94, 90, 1, 2);
    startBtn_ = place(game::cachedSprite("btn_start1.png"), 50, 22, 0.7f, 2);
    game::scaleBigToSmallRepeat(*startBtn_);

    addTitleSprite();

    // comment_showbtn.png is not in LoadingSence's list, hence loadedSprite() rather than
    // cachedSprite().
    feedbackBtn_ = place(game::loadedSprite("comment_showbtn.png"), 95, 50, 0.3f, 0);
    game::scaleBigToSmallRepeat(*feedbackBtn_);

    firstDialogShowing_ = false;
    secondDialogShowing_ = false;
    consentBtn1_ = place(game::cachedSprite("yszc_showbtn1.png"), 5, 50, 0.3f, 0);
    game::scaleBigToSmallRepeat(*consentBtn1_);
    consentBtn2_ = place(game::cachedSprite("yszc_showbtn2.png"), 5, 40, 0.3f, 0);
    game::scaleBigToSmallRepeat(*consentBtn2_);

    initConsentDialogs();
    // The dialogs have to exist by now: showing an empty list would set firstDialogShowing_ with
    // nothing to tap, and touchBegan() would swallow the touches.
    accordAppUseTimeShowYszc();

    game::enableSceneListeners(*this);
    schedule([this](float dt) { update(dt); }, 0.25f, "update");
    return true;
}

void MenuSence::addTitleSprite() {
    for (int n = 1; n <= kTitleCount; ++n) {
        eng::Ref<eng::Sprite> title = game::cachedSprite(game::numberedPicture("title_", n));
        // Titles 1 to 4 stand at 26, 42, 58 and 74 % of the width.
        title->setPosition(game::percentPos(winSize_, static_cast<float>((n - 1) * 16 + 26), 70));
        game::setDesignScale(*title, winSize_, 0.55f);
        // titleMoveCallback() works out the next title from this tag, which equals the key in
        // titleSprites_.
        title->setTag(n);
        title->setRotation(0);
        addChild(title, 3);
        titleSprites_[n] = title.get();
    }
    titleMove(1);
}

// One title at a time swells by 1.2 and shrinks back, 0.5 s each way, then its callback starts the
// next; after title 4 comes 1 again, so a round takes about 4 s. An unknown number ends the chain.
void MenuSence::titleMove(int n) {
    auto found = titleSprites_.find(n);
    if (found == titleSprites_.end()) return;
    found->second->runAction(eng::sequence({eng::scaleBy(0.5f, 1.2f, 1.2f), eng::scaleByReverse(0.5f, 1.2f, 1.2f),
                                            eng::callback([this](eng::Node* node) { titleMoveCallback(node); })}));
}

void MenuSence::titleMoveCallback(eng::Node* node) {
    const int tag = node->tag();
    titleMove(tag == kTitleCount ? 1 : tag + 1);
}

void MenuSence::doDelayExit() {
    // From here touchBegan() ignores taps, so none can start a scene change during the 0.2 s wait.
    // The back key still quits at once.
    exiting_ = true;
    // Hidden nodes still run actions, so the dialog's own exit button carries the delay.
    eng::Node* carrier = secondExitBtn_ ? secondExitBtn_ : this;
    carrier->runAction(eng::sequence(
        {eng::delay(0.2f), eng::callback([this](eng::Node* node) { doDelayExitCallback(node); })}));
}

void MenuSence::doDelayExitCallback(eng::Node*) { eng::engine().quit(); }

// Runs each time the menu is built, so a return from another scene counts as well. The old value
// decides: stored 0 becomes 1 and shows the dialog, stored 1 becomes 2 and does not.
void MenuSence::accordAppUseTimeShowYszc() {
    const int uses = game::progress::appUseTime.get();
    // The count stops at the largest int rather than wrap round to a due consent.
    game::progress::appUseTime.set(uses < std::numeric_limits<int>::max() ? uses + 1 : uses);
    if (uses == 0) showFirstDialog();
}

// Both dialogs are flat lists of layer children, not containers, so a whole list has to be shown
// or hidden together. The pointers kept for buttons and links are what the touch methods test.
void MenuSence::initConsentDialogs() {
    constexpr int kDialogZ = 5;
    constexpr eng::Color3 kBlack{0, 0, 0}, kBlue{0, 0, 255};
    const eng::Catalogue& catalogue = eng::engine().catalogue();
    // Each node goes into its dialog's list hidden; the dialogs draw in the order they are added.
    auto add = [this](std::vector<eng::Node*>& nodes, eng::Ref<eng::Node> node, float px, float py, float sx,
                      float sy) {
        node->setPosition(game::percentPos(winSize_, px, py));
        game::setDesignScale(*node, winSize_, sx, sy);
        node->setVisible(false);
        addChild(node, kDialogZ);
        nodes.push_back(node.get());
        return node.get();
    };
    auto picture = [&](std::vector<eng::Node*>& nodes, const char* file, float px, float py, float sx, float sy) {
        return add(nodes, game::cachedSprite(file), px, py, sx, sy);
    };
    // A text of the catalogue at design scale 0.5; `box` 0 x 0 is the text's own size.
    auto text = [&](std::vector<eng::Node*>& nodes, const char* key, float size, float px, float py,
                    eng::Color3 color, eng::Size box = {0, 0}) {
        eng::Ref<eng::Label> label = eng::Label::systemFont(catalogue.text(key), "Arial", size, box,
                                                            eng::HAlign::Left, eng::VAlign::Top);
        label->setColor(color);
        return add(nodes, label, px, py, 0.5f, 0.5f);
    };

    picture(firstDialog_, "yszc_blackbg.png", 50, 50, 1, 1);
    picture(firstDialog_, "yszc_bg.png", 51, 42, 0.46f, 0.7f);
    text(firstDialog_, "yszc_yyxy_title", 60, 50, 69, kBlack);
    // The box is measured before scaling: 690 x 500 at 0.5 covers 345 x 250 design points.
    text(firstDialog_, "yszc_yyxy_content", 38, 50, 33, kBlack, {690, 500});
    // This row is split into four labels so that the two blue ones can be hit on their own.
    text(firstDialog_, "yszc_yyxy_dianjichakan", 38, 34, 28, kBlack);
    policyLink_ = text(firstDialog_, "yszc_title", 38, 45, 28, kBlue);
    text(firstDialog_, "yszc_yyxy_ji", 38, 53, 28, kBlack);
    agreementLink_ = text(firstDialog_, "yhxy_title", 38, 61, 28, kBlue);
    firstDeclineBtn_ = picture(firstDialog_, "yszc_btn_cancel.png", 37, 11, 0.5f, 0.5f);
    firstAgreeBtn_ = picture(firstDialog_, "yszc_btn_ok.png", 63, 11, 0.5f, 0.5f);

    picture(secondDialog_, "yszc_blackbg.png", 50, 50, 1, 1);
    picture(secondDialog_, "yszc_bg.png", 51, 39, 0.46f, 0.4f);
    text(secondDialog_, "second_yszc_yhxy_title", 60, 50, 53, kBlack);
    text(secondDialog_, "second_yszc_yyxy_content", 38, 50, 35, kBlack, {710, 200});
    secondExitBtn_ = picture(secondDialog_, "yszc_btn_second_exit.png", 37, 25, 0.5f, 0.5f);
    secondAgreeBtn_ = picture(secondDialog_, "yszc_btn_second_ok.png", 63, 25, 0.5f, 0.5f);
}

// Nodes and flag change together: the flag is what makes touchBegan() send touches to the dialog.
void MenuSence::setDialogVisible(std::vector<eng::Node*>& nodes, bool& flag, bool visible) {
    for (eng::Node* node : nodes) node->setVisible(visible);
    flag = visible;
}

void MenuSence::showFirstDialog() { setDialogVisible(firstDialog_, firstDialogShowing_, true); }

// Agreeing closes the dialog and reports at once; declining reports nothing yet and passes to the
// second dialog. The two links open a page in the browser and leave the dialog standing.
void MenuSence::touchFirstDialog(eng::Vec2 point) {
    if (game::hitsVisible(firstAgreeBtn_, point)) {
        game::playEffect("ef_btn.mp3");
        setDialogVisible(firstDialog_, firstDialogShowing_, false);
        reportConsent(true);
    } else if (game::hitsVisible(firstDeclineBtn_, point)) {
        game::playEffect("ef_btn.mp3");
        setDialogVisible(firstDialog_, firstDialogShowing_, false);
        setDialogVisible(secondDialog_, secondDialogShowing_, true);
    } else if (game::hitsVisible(policyLink_, point)) {
        game::playEffect("ef_btn.mp3");
        eng::engine().browser().open(game::settings::webAddress(kPrivacyPolicyPath));
    } else if (game::hitsVisible(agreementLink_, point)) {
        game::playEffect("ef_btn.mp3");
        eng::engine().browser().open(game::settings::webAddress(kUserAgreementPath));
    }
}

// Either button closes the dialog and reports an answer; refusing also resets the use count and
// starts the exit. A tap elsewhere leaves the dialog open.
void MenuSence::touchSecondDialog(eng::Vec2 point) {
    if (game::hitsVisible(secondAgreeBtn_, point)) {
        game::playEffect("ef_btn.mp3");
        setDialogVisible(secondDialog_, secondDialogShowing_, false);
        reportConsent(true);
    } else if (game::hitsVisible(secondExitBtn_, point)) {
        game::playEffect("ef_btn.mp3");
        setDialogVisible(secondDialog_, secondDialogShowing_, false);
        reportConsent(false);
        // Back to 0 so the first dialog shows again at the next launch.
        game::progress::appUseTime.set(0);
        doDelayExit();
    }
}

// Passes the answer to the Java side: a static method without arguments returns the activity, and
// the boolean goes to a method of that object. If a method or the activity is not found, the
// answer is dropped silently and the caller carries on.
void MenuSence::reportConsent(bool agreed) {
    eng::HostBridge& host = eng::engine().host();
    const eng::HostMethod activityOf =
        host.findStaticMethod(game::settings::kHostActivityClass, "rtnActivity", "()Ljava/lang/Object;");
    const eng::HostMethod answer =
        host.findMethod(game::settings::kHostActivityClass, "isUserAgreeYszc", "(Z)V");
    if (!activityOf || !answer) return;
    const eng::HostObject activity = host.callStaticObject(activityOf);
    if (!activity) return;
    host.callVoidBool(activity, answer, agreed);
}

void MenuSence::keyback() { eng::engine().quit(); }

void MenuSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

// Brings flag, music and button picture into line. Turning sound on has to start the menu music
// here, since init() does not run again for this scene.
void MenuSence::touchSoundButton() {
    eng::Audio& audio = eng::engine().audio();
    if (GameUtil::isSoundOpen) {
        GameUtil::isSoundOpen = false;
        if (audio.isMusicPlaying()) audio.stopMusic();
        soundBtn_->setTexture(soundOffTexture_);
        soundBtn_->setPictureName(kSoundOffPicture);
        return;
    }
    // Switching sound on: the click plays although the flag is still off.
    audio.playEffect("ef_btn.mp3", false, 1.0f, 0.0f, 1.0f);
    GameUtil::isSoundOpen = true;
    audio.setMusicVolume(0.5f);
    audio.playMusic(kMenuMusic, true);
    soundBtn_->setTexture(soundOnTexture_);
    soundBtn_->setPictureName(kSoundOnPicture);
}

bool MenuSence::touchBegan(const eng::Touch& touch) {
    const eng::Vec2 point = touch.location;
    if (exiting_) return true;
    // A showing dialog is modal: it takes the touch and returns, so buttons behind it cannot
    // react.
    if (firstDialogShowing_) {
        touchFirstDialog(point);
        return true;
    }
    if (secondDialogShowing_) {
        touchSecondDialog(point);
        return true;
    }
    if (game::hitsVisible(soundBtn_, point)) {
        touchSoundButton();
    } else if (game::hits(exitBtn_, point)) {
        eng::engine().quit();
    } else if (game::hitsVisible(consentBtn1_, point) || game::hitsVisible(consentBtn2_, point)) {
        game::playEffect("ef_btn.mp3");
        // Reopens the same first dialog on a later visit, so declining here can also end in the
        // exit and a reset count.
        showFirstDialog();
    } else if (game::hitsVisible(feedbackBtn_, point)) {
        game::playEffect("ef_btn.mp3");
        eng::engine().replaceScene(CommentSence::createScene(), eng::fade(1.0f));
    } else if (game::hits(startBtn_, point)) {
        // Ends the star timer, so no new stars start while the scene fades out.
        unschedule("update");
        // Comes before the click, or the click would be silenced too.
        eng::engine().audio().stopAllEffects();
        game::playEffect("ef_btn.mp3");
        eng::engine().replaceScene(GateSence::createScene(itemNo_, true), eng::fade(1.0f));
    }
    return true;
}

void MenuSence::update(float) {
    // Gives 10..90 across and, on the next line, 20..80 up, so the stars keep away from the edges.
    const int px = std::rand() % 81 + 10;
    const int py = std::rand() % 61 + 20;
    game::runAnimOnce(*this, winSize_, "star_ani", 4, px, py, 0.95f, 0.2f, game::kMenuAnimStyle);
}
