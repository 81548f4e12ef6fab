/*
 * Maps each transition kind to a fixed lower-case name in static storage, which the caller must
 * not free.
 */
#include "engine/runtime/transition.h"

namespace eng {

const char* transitionName(TransitionKind k) {
    switch (k) {
        case TransitionKind::None: return "none";
        case TransitionKind::Fade: return "fade";
        case TransitionKind::FadeDown: return "fade-down";
        case TransitionKind::SplitColumns: return "split-columns";
        case TransitionKind::SlideInLeft: return "slide-in-left";
        case TransitionKind::SlideInRight: return "slide-in-right";
        case TransitionKind::RotoZoom: return "roto-zoom";
    }
    // Reached only for a value outside the enumerators, such as a bad cast.
    return "none";
}

}  // namespace eng
