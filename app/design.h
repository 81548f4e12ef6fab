#pragma once
// The design-size convention: positions are percentages of the window, scales are relative to a
// design size of 800 x 480. Every scene places and scales its nodes through these helpers.

#include "engine/core/geometry.h"

namespace eng {
class Node;
}

namespace game {

inline constexpr float kDesignWidth = 800.0f;
inline constexpr float kDesignHeight = 480.0f;

// (px %, py %) of the window: x = width / 100 * px, y = height / 100 * py.
inline eng::Vec2 percentPos(eng::Size win, float px, float py) {
    return {win.width / 100.0f * px, win.height / 100.0f * py};
}

// A length along x in design points: width / 800 * f (offsets, the swipe threshold).
inline float designX(eng::Size win, float f) { return win.width / kDesignWidth * f; }

// Scale x = width / 800 * fx, scale y = height / 480 * fy.
void setDesignScale(eng::Node& node, eng::Size win, float fx, float fy);
inline void setDesignScale(eng::Node& node, eng::Size win, float f) { setDesignScale(node, win, f, f); }

}  // namespace game
