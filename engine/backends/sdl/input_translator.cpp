/*
 * Each SDL event goes through handle(), which reports touches, keys and text to the caller's sink
 * and returns whether it consumed the event. Touches keep state between events: the mouse has a
 * pressed flag, fingers have a map from SDL id to touch id, and both remember their last world
 * position. Moves and releases without a recorded press are refused, so the sink sees them only
 * after a began. cancelAll() uses the remembered positions to close the touches that are still
 * open.
 */
#include "engine/backends/sdl/input_translator.h"

namespace eng::sdl {

// Scales and flips: with a 400x240 window and an 800x480 world, pixel (100, 60) becomes (200,
// 360). A window side of zero or less gives scale 1, which avoids dividing by zero.
Vec2 InputTranslator::toWorld(float px, float py, Size window, Size world) const {
    const float sx = window.width > 0 ? world.width / window.width : 1;
    const float sy = window.height > 0 ? world.height / window.height : 1;
    return {px * sx, world.height - py * sy};
}

// Ids count up from 1 and are not reused, so none equals kMouseTouchId and a finger that returns
// gets a new one. With create false, an unknown finger gives -1.
int InputTranslator::fingerTouch(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    const int id = nextFingerTouch_++;
    fingers_[finger] = id;
    return id;
}

bool InputTranslator::handle(const SDL_Event& e, InputSink& sink, Size window, Size world) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // A second press while the button is held is consumed without another began.
            if (mouseDown_) return true;
            mouseDown_ = true;
            mouseLast_ = toWorld(float(e.button.x), float(e.button.y), window, world);
            sink.touchBegan(kMouseTouchId, mouseLast_);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            mouseLast_ = toWorld(float(e.motion.x), float(e.motion.y), window, world);
            sink.touchMoved(kMouseTouchId, mouseLast_);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
            // The flag is cleared before the callback, so a cancelAll() made from the sink cannot
            // cancel this touch as well.
            mouseDown_ = false;
            mouseLast_ = toWorld(float(e.button.x), float(e.button.y), window, world);
            sink.touchEnded(kMouseTouchId, mouseLast_);
            return true;
        case SDL_FINGERDOWN: {
            // Finger positions are fractions of the window.
            const int id = fingerTouch(e.tfinger.fingerId, true);
            const Vec2 p{e.tfinger.x * world.width, (1 - e.tfinger.y) * world.height};
            fingerLast_[id] = p;
            sink.touchBegan(id, p);
            return true;
        }
        case SDL_FINGERMOTION: {
            const int id = fingerTouch(e.tfinger.fingerId, false);
            if (id < 0) return false;
            const Vec2 p{e.tfinger.x * world.width, (1 - e.tfinger.y) * world.height};
            fingerLast_[id] = p;
            sink.touchMoved(id, p);
            return true;
        }
        case SDL_FINGERUP: {
            const int id = fingerTouch(e.tfinger.fingerId, false);
            if (id < 0) return false;
            fingers_.erase(e.tfinger.fingerId);
            fingerLast_.erase(id);
            sink.touchEnded(id, {e.tfinger.x * world.width, (1 - e.tfinger.y) * world.height});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            KeyCode code = KeyCode::Other;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: code = KeyCode::Back; break;
                case SDLK_BACKSPACE: code = sink.textFieldFocused() ? KeyCode::Backspace : KeyCode::Back; break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: code = KeyCode::Enter; break;
                default: break;
            }
            // Held keys repeat only for editing; a held back key acts once.
            if (down && e.key.repeat && code != KeyCode::Backspace) return true;
            if (down) sink.keyPressed(code);
            else sink.keyReleased(code);
            return true;
        }
        case SDL_TEXTINPUT:
            sink.textInput(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            sink.textEditing(e.edit.text);
            return true;
        default:
            return false;
    }
}

// Fingers still down after this are forgotten: their moves and lifts are refused until a new
// finger-down registers them.
void InputTranslator::cancelAll(InputSink& sink) {
    if (mouseDown_) {
        mouseDown_ = false;
        sink.touchCancelled(kMouseTouchId, mouseLast_);
    }
    for (const auto& [finger, id] : fingers_) sink.touchCancelled(id, fingerLast_[id]);
    fingers_.clear();
    fingerLast_.clear();
}

}  // namespace eng::sdl
