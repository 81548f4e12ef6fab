/*
 * Builds the feedback form, turns the typed text into a form-encoded body and posts it. The edit
 * box reports changes to the layer as its delegate, which decides whether the commit button is
 * enabled; the button handler then sends the text, locks both and shows the dialog. From then on
 * the dialog's visibility is the form's state: the handlers ask dialogShowing() before they act,
 * apart from the back key. init() must set winSize_ before it places nodes, and build the edit box
 * and dialog before a handler can use them.
 */
#include "scenes/comment_sence.h"

#include "app/design.h"
#include "app/game_util.h"
#include "app/scene_shape.h"
#include "app/web_settings.h"
#include "engine/data/catalogue.h"
#include "engine/runtime/engine.h"
#include "engine/services/audio.h"
#include "scenes/menu_sence.h"

namespace {
constexpr int kCommitTag = 1, kCancelTag = 2, kDialogBackTag = 3;
constexpr float kEditFontSize = 30;
constexpr int kMaxCommentLength = 500;
constexpr const char* kEditFont = "Marker Felt";
}  // namespace

std::string formEncode(const std::string& utf8) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, where each input byte turns into three characters.
    out.reserve(utf8.size() * 3);
    for (char c : utf8) {
        // A plain char may be signed, so a UTF-8 byte such as 0xC3 could be negative and byte >> 4
        // would index before kHex. As unsigned it gives 12 and 3, hence "%C3"; "a é" becomes
        // "a+%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           c == '*' || c == '-' || c == '.' || c == '_';
        if (plain) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

eng::Ref<eng::Scene> CommentSence::createScene() { return game::sceneWithLayer<CommentSence>(); }

eng::Ref<CommentSence> CommentSence::create() { return game::createLayer<CommentSence>(); }

// The box outlives the layer's own destructor body by a moment: it must not call back into it.
CommentSence::~CommentSence() {
    if (editBox_) editBox_->setDelegate(nullptr);
}

bool CommentSence::init() {
    game::seedRandom();
    // No music here, whatever the sound flag says.
    eng::Audio& audio = eng::engine().audio();
    if (audio.isMusicPlaying()) audio.stopMusic();
    winSize_ = eng::engine().windowSize();

    // Puts a node at (px %, py %) of the window and hands it to the layer; the raw pointers kept
    // in members rely on that child link.
    auto place = [this](eng::Ref<eng::Node> node, float px, float py, float scale, int z) {
        node->setPosition(game::percentPos(winSize_, px, py));
        game::setDesignScale(*node, winSize_, scale);
        addChild(node, z);
    };
    place(game::loadedSprite("comment_bg.png"), 50, 50, 1, -1);
    eng::Ref<eng::Sprite> back = game::loadedSprite("btn_fallback4.png");
    backSprite_ = back.get();
    place(back, 93, 90, 1, 0);
    place(game::loadedSprite("comment_title.png"), 50, 72, 0.5f, 0);

    eng::Ref<eng::EditBox> box = eng::EditBox::make({528, 228}, "comment_editbox_bg.png");
    box->setFont(kEditFont, kEditFontSize);
    box->setFontColor({0, 0, 0});
    box->setPlaceholder(eng::engine().catalogue().text("please_input"));
    box->setPlaceholderFont(kEditFont, kEditFontSize);
    box->setPlaceholderFontColor({128, 128, 128});
    box->setMaxLength(kMaxCommentLength);
    box->setInputMode(eng::EditBoxInputMode::Any);
    box->setDelegate(this);
    editBox_ = box.get();
    place(box, 50, 40, 1, 0);

    auto button = [this, &place](const char* picture, int tag, float px, float py) {
        eng::Ref<eng::Button> b = eng::Button::fromFiles(picture);
        b->setTag(tag);
        b->setTouchHandler([this](eng::Widget* sender, eng::WidgetTouch type) { onButtonClicked(sender, type); });
        place(b, px, py, 0.75f, 0);
        return b.get();
    };
    commitBtn_ = button("comment_btn_commit.png", kCommitTag, 35, 10);
    // The box starts empty, so commit stays off until editBoxTextChanged() sees text.
    commitBtn_->setEnabled(false);
    button("comment_btn_cancel.png", kCancelTag, 65, 10);

    initDialog();

    game::enableSceneListeners(*this);
    schedule([this](float dt) { update(dt); }, 2.0f, "update");
    return true;
}

// Children are placed in the layout's own units and scaled with it, so they need no percentPos:
// 480 / 100 * 42 puts the picture at y = 201.6, a little below the dimmer's centre at 240.
void CommentSence::initDialog() {
    eng::Ref<eng::Layout> dialog = eng::Layout::make({game::kDesignWidth, game::kDesignHeight});
    dialog->setPosition(winSize_.width * 0.5f, winSize_.height * 0.5f);
    game::setDesignScale(*dialog, winSize_, 1);
    dialog->setAnchor({0.5f, 0.5f});
    dialog->setVisible(false);

    eng::Ref<eng::Sprite> dimmer = game::loadedSprite("resultbg.png");
    dimmer->setPosition(400, 240);
    dialog->addChild(dimmer);
    eng::Ref<eng::Sprite> picture = game::loadedSprite("comment_dialog_bg.png");
    picture->setPosition(400, 480.0f / 100 * 42);
    picture->setScale(0.9f);
    dialog->addChild(picture);
    eng::Ref<eng::Button> back = eng::Button::fromFiles("comment_btn_back.png");
    back->setTag(kDialogBackTag);
    back->setTouchHandler([this](eng::Widget* sender, eng::WidgetTouch type) { onButtonClicked(sender, type); });
    back->setPosition(400, 480.0f / 100 * 22);
    back->setScale(0.9f);
    dialog->addChild(back);

    dialog_ = dialog.get();
    addChild(dialog);
}

// False too before initDialog() has run, when dialog_ is still null.
bool CommentSence::dialogShowing() const { return dialog_ && dialog_->visible(); }

void CommentSence::onButtonClicked(eng::Widget* sender, eng::WidgetTouch type) {
    if (type != eng::WidgetTouch::Ended || !sender) return;
    switch (sender->tag()) {
        case kCommitTag:
            if (dialogShowing()) return;
            game::playEffect("ef_btn.mp3");
            // The text is read here, before the box is locked; disabling commit and showing the
            // dialog right after keeps a second tap from posting again.
            commitRequest();
            commitBtn_->setEnabled(false);
            editBox_->setEnabled(false);
            dialog_->setVisible(true);
            break;
        case kCancelTag:
            if (!dialogShowing()) backToMenu();
            break;
        case kDialogBackTag:
            if (dialogShowing()) backToMenu();
            break;
        default:
            break;
    }
}

void CommentSence::commitRequest() {
    eng::HttpRequest request;
    request.method = "POST";
    request.url = game::settings::webAddress(kCommentPath);
    request.body = std::string(kCommentBodyPrefix) + formEncode(editBox_->getText());
    eng::engine().http().send(std::move(request), &CommentSence::onHttpRequestCompleted);
}

void CommentSence::onHttpRequestCompleted(const eng::HttpResponse&) {}

void CommentSence::editBoxEditingDidBegin(eng::EditBox* box) { box->setFontSize(kEditFontSize); }

// Deleting the last character turns commit off again. Nothing is trimmed: a lone space counts as
// text.
void CommentSence::editBoxTextChanged(eng::EditBox* box, const std::string&) {
    commitBtn_->setEnabled(!box->getText().empty());
}

void CommentSence::editBoxReturn(eng::EditBox*) {}

void CommentSence::backToMenu() {
    game::playEffect("ef_btn.mp3");
    eng::engine().replaceScene(MenuSence::createScene(), eng::fade(1.0f));
}

// Does not ask about the dialog, so the back key leaves from the form and from the dialog alike.
void CommentSence::keyback() { backToMenu(); }

void CommentSence::keyReleased(eng::KeyCode key) {
    if (game::isBackKey(key)) keyback();
}

bool CommentSence::touchBegan(const eng::Touch& touch) {
    // While the dialog shows, its own button is the one to leave by, so the sprite is ignored.
    // Unlike the buttons, the sprite acts as soon as the touch begins.
    if (!dialogShowing() && game::hits(backSprite_, touch.location)) backToMenu();
    return true;
}

void CommentSence::update(float) {}
