#pragma once
// The text-input focus: at most one edit box receives committed text, composition and
// deletions. An edit box registers itself with Engine::setTextFocus(this) when it starts
// editing and must clear it (Engine::clearTextFocus(this)) when it stops or is destroyed.

#include <string>

namespace eng {

class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    virtual void insertText(const std::string& utf8) = 0;
    // Input-method text being composed (replaces the previous composition; "" ends it).
    virtual void setComposition(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
};

}  // namespace eng
