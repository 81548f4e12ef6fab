#pragma once
// Scene transitions. The engine only keeps the timing; each backend draws the look.

#include <string>

namespace eng {

enum class TransitionKind {
    None,          // replace at once
    Fade,          // old scene fades to black, new one fades in from black
    FadeDown,      // old scene fades out in tiles, row by row from the top
    SplitColumns,  // old scene splits into columns that move apart, showing the new one
    SlideInLeft,   // new scene slides in from the left
    SlideInRight,  // new scene slides in from the right
    RotoZoom,      // old scene rotates and zooms out, new one rotates and zooms in
};

// "none", "fade", "fade-down", "split-columns", "slide-in-left", "slide-in-right", "roto-zoom"
const char* transitionName(TransitionKind k);

struct Transition {
    TransitionKind kind = TransitionKind::None;
    float duration = 0;  // seconds
};

inline Transition fade(float s) { return {TransitionKind::Fade, s}; }
inline Transition fadeDown(float s) { return {TransitionKind::FadeDown, s}; }
inline Transition splitColumns(float s) { return {TransitionKind::SplitColumns, s}; }
inline Transition slideInLeft(float s) { return {TransitionKind::SlideInLeft, s}; }
inline Transition slideInRight(float s) { return {TransitionKind::SlideInRight, s}; }
inline Transition rotoZoom(float s) { return {TransitionKind::RotoZoom, s}; }

}  // namespace eng
