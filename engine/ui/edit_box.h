#pragma once
// EditBox: a one-field text editor. A nine-slice background picture from the package frames it;
// the text shows in a system font (wrapping inside the box), a placeholder shows while it is
// empty. A tap inside takes the text focus (Engine::setTextFocus): committed text, the
// input-method composition and Backspace then reach it; Enter, a tap outside, disabling or
// leaving the scene end editing. The length limit counts Unicode characters (code points), not
// bytes; text beyond it is refused character by character.
//
// The delegate is not owned: it must outlive the box or be cleared (the scene that owns the
// box is the usual delegate). setText() does not call textChanged.

#include <string>

#include "engine/input/text_input.h"
#include "engine/ui/widget.h"

namespace eng {

class EditBox;
class Label;
class Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) { (void)box; (void)text; }
    virtual void editBoxReturn(EditBox* box) { (void)box; }
};

enum class EditBoxInputMode : int { Any = 0, EmailAddress = 1, Numeric = 2, PhoneNumber = 3, Url = 4, Decimal = 5, SingleLine = 6 };

class EditBox : public Widget, public TextInputTarget {
public:
    // A box of `size` points framed by the nine-slice picture `background` (bare package name;
    // a missing picture leaves the box unframed).
    static Ref<EditBox> make(Size size, const std::string& background);
    EditBox();
    ~EditBox() override;
    const char* kind() const override { return "editbox"; }

    void setText(const std::string& utf8);  // truncated to the maximum length
    const std::string& getText() const { return text_; }
    // What the box shows now: the text followed by the composition in progress.
    std::string displayedText() const { return text_ + composition_; }
    const std::string& composition() const { return composition_; }

    void setFont(const std::string& family, float size);
    void setFontSize(float size);
    const std::string& fontName() const { return font_; }
    float fontSize() const { return fontSize_; }
    void setFontColor(Color3 c);
    void setPlaceholder(const std::string& utf8);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholderFont(const std::string& family, float size);
    void setPlaceholderFontColor(Color3 c);
    // Characters (code points) accepted in all; <= 0 means no limit.
    void setMaxLength(int characters);
    int maxLength() const { return maxLength_; }
    void setInputMode(EditBoxInputMode m) { inputMode_ = m; }
    EditBoxInputMode inputMode() const { return inputMode_; }
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }
    EditBoxDelegate* delegate() const { return delegate_; }

    // Disabling ends editing and refuses input until enabled again.
    void setEnabled(bool on);
    bool editing() const { return editing_; }
    // Takes the text focus (nothing when disabled or not in a running scene).
    void beginEditing();
    void endEditing();

    // The labels, for tests and dumps.
    const Label* textLabel() const { return textLabel_.get(); }
    const Label* placeholderLabel() const { return placeholderLabel_.get(); }

    // TextInputTarget
    void insertText(const std::string& utf8) override;
    void setComposition(const std::string& utf8) override;
    void deleteBackward() override;

    void setContentSize(Size s) override;
    bool clipRect(Rect& local) const override;  // the text stays inside the frame
    void onEnter() override;
    void onExit() override;

protected:
    void widgetTouchEnded(const Touch&) override;

private:
    void refresh();
    void notifyChanged();

    Ref<Sprite> background_;
    Ref<Label> textLabel_, placeholderLabel_;
    Ref<Sprite> caret_;
    std::string text_, composition_, placeholder_;
    std::string font_ = "Arial", placeholderFont_ = "Arial";
    float fontSize_ = 20, placeholderFontSize_ = 20;
    Color3 fontColor_{255, 255, 255}, placeholderColor_{128, 128, 128};
    int maxLength_ = 0;
    EditBoxInputMode inputMode_ = EditBoxInputMode::Any;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false, outsideListener_ = false;
};

// Number of code points in UTF-8 text (a stray continuation byte counts as nothing).
size_t utf8Length(const std::string& utf8);

}  // namespace eng
