#pragma once
// Turns SDL input events into the engine's input: the left mouse button and each touch-screen
// finger become touches (window pixels -> world points, y flipped); Escape, the AC back key and
// Backspace outside a text field become the back key; text and composition go to the focused
// edit box. A mouse release outside the window still ends its touch (SDL captures the mouse
// while a button is held). Mouse events that SDL synthesises from fingers are ignored.

#include <SDL.h>

#include <map>

#include "engine/core/geometry.h"
#include "engine/input/events.h"

namespace eng::sdl {

class InputTranslator {
public:
    // `window` is the window's size in SDL coordinates; `world` the engine's window size.
    // Returns true when the event was input (consumed). The sink is passed each time, so the
    // translator never holds on to an engine that a test has reset.
    bool handle(const SDL_Event& event, InputSink& sink, Size window, Size world);
    // Cancels every touch in progress (the window lost focus or is going away).
    void cancelAll(InputSink& sink);
    bool mouseDown() const { return mouseDown_; }

    static constexpr int kMouseTouchId = 0;

private:
    Vec2 toWorld(float px, float py, Size window, Size world) const;
    int fingerTouch(SDL_FingerID finger, bool create);

    bool mouseDown_ = false;
    Vec2 mouseLast_;
    std::map<SDL_FingerID, int> fingers_;  // finger -> engine touch id
    std::map<int, Vec2> fingerLast_;
    int nextFingerTouch_ = 1;
};

}  // namespace eng::sdl
