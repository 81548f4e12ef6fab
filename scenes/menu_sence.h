#pragma once
// The main menu: pulsing title, sparkles, sound switch, exit, feedback, start and the two buttons
// that reopen the consent dialog. Touches act when they begin, in a fixed button order; while a
// consent dialog shows it takes every touch. The back key quits at once.

#include <map>
#include <vector>

#include "engine/input/events.h"
#include "engine/resources/texture.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

class MenuSence : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<MenuSence> create();
    bool init();

    void addTitleSprite();
    void titleMove(int n);
    void titleMoveCallback(eng::Node* node);
    // Quits 0.2 s later (the consent dialog's final decline).
    void doDelayExit();
    void doDelayExitCallback(eng::Node* node);
    // Counts menu builds in "appUseTime_new"; shows the first consent dialog when it was 0.
    void accordAppUseTimeShowYszc();
    void keyback();

    bool touchBegan(const eng::Touch& touch) override;
    void keyReleased(eng::KeyCode key) override;
    // One sparkle at a random place (every 0.25 s).
    void update(float dt);

private:
    void touchSoundButton();
    // Consent dialogs: built hidden at z 5; showing either one routes every touch to it.
    void initConsentDialogs();
    void setDialogVisible(std::vector<eng::Node*>& nodes, bool& flag, bool visible);
    void showFirstDialog();
    void touchFirstDialog(eng::Vec2 point);
    void touchSecondDialog(eng::Vec2 point);
    // Hands the answer to the host activity; skipped when the host lacks either method.
    void reportConsent(bool agreed);

    eng::Size winSize_;
    eng::Ref<eng::Texture> soundOnTexture_, soundOffTexture_;
    int itemNo_ = 1;  // "savedItemNo" as read at build, passed to the chooser
    eng::Sprite* soundBtn_ = nullptr;
    eng::Sprite* exitBtn_ = nullptr;
    eng::Sprite* startBtn_ = nullptr;
    eng::Sprite* feedbackBtn_ = nullptr;
    eng::Sprite* consentBtn1_ = nullptr;
    eng::Sprite* consentBtn2_ = nullptr;
    std::map<int, eng::Sprite*> titleSprites_;
    bool firstDialogShowing_ = false;
    bool secondDialogShowing_ = false;
    std::vector<eng::Node*> firstDialog_, secondDialog_;
    eng::Node* firstAgreeBtn_ = nullptr;
    eng::Node* firstDeclineBtn_ = nullptr;
    eng::Node* policyLink_ = nullptr;
    eng::Node* agreementLink_ = nullptr;
    eng::Node* secondAgreeBtn_ = nullptr;
    eng::Node* secondExitBtn_ = nullptr;
    bool exiting_ = false;  // the final decline was made: the app ends, no touch acts any more
};
