/*
 * Keeps the committed text and the unfinished composition as two UTF-8 strings and shows them
 * joined in one label, with a second label as placeholder and a stretched pixel as caret. Edits
 * change the strings and then go through refresh(), which works out the placeholder's visibility,
 * the scroll position and the caret anew. Focus has two halves, editing_ here and the engine's
 * text focus, and the caret shows only when both name this box. Touches, the Enter key and leaving
 * the scene all lead to beginEditing() or endEditing(), which keep the two halves in step and tell
 * the delegate last.
 */
#include "engine/ui/edit_box.h"

#include <algorithm>
#include <vector>

#include "engine/input/events.h"
#include "engine/resources/text.h"
#include "engine/resources/texture.h"
#include "engine/runtime/engine.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace eng {

namespace {

constexpr float kPadding = 8;  // points between the frame and the text

// Length in bytes of the well-formed UTF-8 character at s[i], or 0 when the bytes there are not one.
size_t charLength(const std::string& s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so C3 A9 is a two-byte character
    // once A9 passes the continuation test below. A stray continuation byte gives 0, and so does a
    // character cut off by the end of the string.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

Ref<Texture> whitePixel() {
    // One texture serves the carets of all boxes. Being one white pixel, it lets the sprite's
    // scale act as its size in points and its colour as the caret's colour.
    static const Ref<Texture> pixel = std::make_shared<Texture>("editbox_caret", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return pixel;
}

}  // namespace

size_t utf8Length(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

Ref<EditBox> EditBox::make(Size size, const std::string& background) {
    auto box = std::make_shared<EditBox>();
    if (!background.empty()) {
        box->background_ = Sprite::fromFile(background);
        box->background_->setAnchor({0, 0});
        box->background_->setNineSlice(true);
        // Order -1 puts the frame behind the labels; the size is set afterwards so that
        // setContentSize() stretches the frame too.
        box->addChild(box->background_, -1);
    }
    box->setContentSize(size);
    return box;
}

EditBox::EditBox() {
    setAnchor({0.5f, 0.5f});
    textLabel_ = Label::systemFont("", font_, fontSize_);
    placeholderLabel_ = Label::systemFont("", placeholderFont_, placeholderFontSize_);
    for (Label* l : {textLabel_.get(), placeholderLabel_.get()}) {
        // With the anchor at the top left, a label that gains lines grows downwards from a fixed
        // top edge, which the arithmetic in refresh() relies on.
        l->setAnchor({0, 1});
        l->setAlignment(HAlign::Left, VAlign::Top);
    }
    placeholderLabel_->setColor(placeholderColor_);
    caret_ = Sprite::fromTexture(whitePixel());
    caret_->setAnchor({0, 1});
    caret_->setVisible(false);
    addChild(placeholderLabel_);
    addChild(textLabel_);
    addChild(caret_, 1);
    refresh();
}

EditBox::~EditBox() {
    // Only a box that took the focus can hold it; an idle one never touches the engine here.
    if (editing_) Engine::get().clearTextFocus(this);
}

void EditBox::setContentSize(Size s) {
    Widget::setContentSize(s);
    if (background_) background_->setContentSize(s);
    const Size inner(std::max(0.0f, s.width - 2 * kPadding), std::max(0.0f, s.height - 2 * kPadding));
    if (textLabel_) {
        // Wrap at the inner width; the height grows with the text (refresh() scrolls it).
        textLabel_->setDimensions(Size(inner.width, 0));
        placeholderLabel_->setDimensions(Size(inner.width, 0));
        placeholderLabel_->setPosition(kPadding, s.height - kPadding);
        refresh();
    }
}

void EditBox::setText(const std::string& utf8) {
    text_.clear();
    composition_.clear();
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = charLength(utf8, i);
        if (n == 0) { ++i; continue; }
        if (maxLength_ > 0 && utf8Length(text_) >= size_t(maxLength_)) break;
        text_.append(utf8, i, n);
        i += n;
    }
    refresh();
}

void EditBox::setFont(const std::string& family, float size) {
    font_ = family;
    fontSize_ = size;
    textLabel_->setFont(font_, fontSize_);
    refresh();
}

void EditBox::setFontSize(float size) { setFont(font_, size); }

void EditBox::setFontColor(Color3 c) {
    fontColor_ = c;
    textLabel_->setColor(c);
    caret_->setColor(c);
}

void EditBox::setPlaceholder(const std::string& utf8) {
    placeholder_ = utf8;
    placeholderLabel_->setText(utf8);
    refresh();
}

void EditBox::setPlaceholderFont(const std::string& family, float size) {
    placeholderFont_ = family;
    placeholderFontSize_ = size;
    placeholderLabel_->setFont(family, size);
}

void EditBox::setPlaceholderFontColor(Color3 c) {
    placeholderColor_ = c;
    placeholderLabel_->setColor(c);
}

// Text already in the box is not shortened; the new limit takes effect at the next setText() or
// insertText().
void EditBox::setMaxLength(int characters) { maxLength_ = characters; }

void EditBox::setEnabled(bool on) {
    Widget::setEnabled(on);
    if (!on) endEditing();
}

void EditBox::beginEditing() {
    // A box whose editing_ is still set but whose focus has gone elsewhere passes this test, so it
    // can take the focus back.
    if (!enabled_ || !running() || (editing_ && engine().textFocus() == this)) return;
    editing_ = true;
    engine().setTextFocus(this);
    refresh();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!editing_) return;
    // Cleared before the delegate is called, so a nested endEditing() returns at once. The
    // composition is dropped, not committed.
    editing_ = false;
    composition_.clear();
    engine().clearTextFocus(this);
    refresh();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& utf8) {
    if (!enabled_) return;
    const bool hadComposition = !composition_.empty();
    composition_.clear();  // committed text replaces the composition
    size_t length = utf8Length(text_);
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = charLength(utf8, i);
        const bool control = n == 1 && static_cast<unsigned char>(utf8[i]) < 0x20;
        if (n == 0 || control) {  // malformed bytes and control characters are not text
            i += n ? n : 1;
            continue;
        }
        // With a limit of 5 and "abcd" in the box, inserting "x", a line feed and "y" adds the x,
        // skips the line feed and stops at the y.
        if (maxLength_ > 0 && length >= size_t(maxLength_)) break;
        text_.append(utf8, i, n);
        ++length;
        changed = true;
        i += n;
    }
    if (changed) notifyChanged();
    else if (hadComposition) refresh();
}

void EditBox::setComposition(const std::string& utf8) {
    if (!enabled_) return;
    // The composition is not held to the length limit and is not reported to the delegate; it is
    // display only until insertText() commits something.
    composition_ = utf8;
    refresh();
}

void EditBox::deleteBackward() {
    if (!enabled_ || text_.empty() || !composition_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: for 61 C3
    // A9, cut moves from 2 to 1 and "a" remains.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.erase(cut);
    notifyChanged();
}

void EditBox::notifyChanged() {
    // The display is brought up to date first, so a delegate that looks at the box sees the new
    // state.
    refresh();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::refresh() {
    const std::string shown = displayedText();
    textLabel_->setText(shown);
    placeholderLabel_->setVisible(shown.empty());
    // Text taller than the box scrolls up so that its last line stays in view (children are
    // clipped to the box).
    const float innerHeight = std::max(0.0f, contentSize().height - 2 * kPadding);
    // In a box 40 high the inner height is 24; text 60 high overflows by 36, so the label's top
    // goes to 40 - 8 + 36 = 68 and its bottom rests on the padding at 8.
    const float overflow = std::max(0.0f, textLabel_->contentSize().height - innerHeight);
    const float labelTop = contentSize().height - kPadding + overflow;
    textLabel_->setPosition(kPadding, labelTop);
    // editing_ is tested first, so the refresh() made by the constructor does not reach for the
    // engine.
    const bool focused = editing_ && Engine::get().textFocus() == this;
    caret_->setVisible(focused);
    if (!focused) return;
    // The caret stands after the last character shown.
    const TextLayout& layout = textLabel_->layout();
    const float lineHeight = layout.lineHeight > 0 ? layout.lineHeight : fontSize_;
    float x = 0, top = 0;
    if (!layout.lines.empty() && !shown.empty()) {
        const TextLine& last = layout.lines.back();
        x = last.x + last.width;
        top = last.top;
    }
    // The pixel becomes a bar 2 points wide and one line high. Line tops are measured down from
    // the label's top, hence the subtraction: with labelTop 68 and a last line at 40, the caret's
    // top is at 28.
    caret_->setScale(2, lineHeight);
    caret_->setPosition(kPadding + x + 1, labelTop - top);
}

bool EditBox::clipRect(Rect& local) const {
    local = Rect(0, 0, contentSize().width, contentSize().height);
    return true;
}

void EditBox::widgetTouchEnded(const Touch& t) {
    Widget::widgetTouchEnded(t);
    if (enabled_ && hitTest(t.location)) beginEditing();
}

void EditBox::onEnter() {
    Widget::onEnter();
    if (outsideListener_) return;
    // onEnter() runs on each entry to a scene, and this flag keeps the listeners from being added
    // twice.
    outsideListener_ = true;
    // A tap outside the box ends editing; the listener never claims the touch.
    auto outside = std::make_shared<TouchListener>();
    outside->onBegan = [this](const Touch& t) {
        if (editing_ && !hitTest(t.location)) endEditing();
        return false;
    };
    addTouchListener(outside);
    // Enter finishes the text: the delegate hears "return", then editing ends.
    auto keys = std::make_shared<KeyListener>();
    keys->onPressed = [this](KeyCode k) {
        if (k != KeyCode::Enter || !editing_ || engine().textFocus() != this) return;
        // The delegate is called while editing() is still true; if it ends editing itself, the
        // call below does nothing.
        if (delegate_) delegate_->editBoxReturn(this);
        endEditing();
    };
    addKeyListener(keys);
}

void EditBox::onExit() {
    endEditing();
    Widget::onExit();
}

}  // namespace eng
