#pragma once
// The feedback form: an edit box of at most 500 characters, a commit button that posts the text
// once to the maker's endpoint, and a cancel button and back sprite to the menu. After the commit
// the form is locked and a dialog shows whose only button (or the back key) leaves. The reply is
// not awaited: a failed request looks the same as a sent one.

#include <string>

#include "engine/input/events.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/services/http.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/widget.h"

// The comment as an application/x-www-form-urlencoded value: space becomes '+', ASCII letters,
// digits and "*-._" stay, every other byte becomes %XX (upper-case hex).
std::string formEncode(const std::string& utf8);

class CommentSence : public eng::Layer, public eng::EditBoxDelegate {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<CommentSence> create();
    bool init();
    ~CommentSence() override;

    // Tags: 1 commit, 2 cancel, 3 the dialog's back button; acts on touch-ended only.
    void onButtonClicked(eng::Widget* sender, eng::WidgetTouch type);
    // The hidden dialog shown after the commit.
    void initDialog();
    // Posts the edit box's text to the feedback endpoint; the reply is ignored.
    void commitRequest();
    // Static: the request may complete after the scene has gone, so it reaches nothing of it.
    static void onHttpRequestCompleted(const eng::HttpResponse& response);

    void editBoxEditingDidBegin(eng::EditBox* box) override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    void editBoxReturn(eng::EditBox* box) override;

    void keyback();
    bool touchBegan(const eng::Touch& touch) override;
    void keyReleased(eng::KeyCode key) override;
    void update(float dt);

private:
    void backToMenu();
    bool dialogShowing() const;

    eng::Size winSize_;
    eng::Sprite* backSprite_ = nullptr;
    eng::EditBox* editBox_ = nullptr;
    eng::Button* commitBtn_ = nullptr;
    eng::Layout* dialog_ = nullptr;
};

// The path of the feedback endpoint on the web host, and the fixed start of its body.
inline constexpr const char* kCommentPath = "/app/addComment.php";
inline constexpr const char* kCommentBodyPrefix = "packge=com.brenvik.pellorinvasko&comment=";
