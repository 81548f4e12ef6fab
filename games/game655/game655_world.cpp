/*
 * Scales map pixels to window points separately on each axis, then divides by 40 for metres; body
 * centres are derived from the sprite centres, so the two stay aligned.
 */
#include "games/game655/game655_world.h"

#include <algorithm>

namespace game655 {

namespace {
float sx(eng::Size win) { return win.width / 800.0f; }
float sy(eng::Size win) { return win.height / 480.0f; }
}  // namespace

b2Vec2 boxHalfExtents(eng::Size win, float w, float h) {
    return {w / kPointsPerMetre * sx(win) * 0.5f, h / kPointsPerMetre * sy(win) * 0.5f};
}

b2Vec2 rectCentre(eng::Size win, float x, float y, float w, float h) {
    eng::Vec2 p = rectCentrePoints(win, x, y, w, h);
    return {p.x / kPointsPerMetre, p.y / kPointsPerMetre};
}

eng::Vec2 rectCentrePoints(eng::Size win, float x, float y, float w, float h) {
    return {(x + w / 2) * sx(win), (y + h / 2) * sy(win)};
}

// The mean of the scaled half-width and half-height: in an 800 x 480 window a 40 x 48 rectangle
// gives (1 + 1.2) / 4 = 0.55.
float heroRadius(eng::Size win, float w, float h) {
    return ((w / kPointsPerMetre) * sx(win) + (h / kPointsPerMetre) * sy(win)) / 4;
}

// In an 800-wide window over a 2000-wide level, x = 100 is raised to 400 and gives offset 0, while
// x = 1900 is cut to 1600 and gives -1200.
eng::Vec2 scrollOffsetFor(eng::Vec2 p, eng::Size win, eng::Size mapSize) {
    float x = std::max(p.x, win.width / 2), y = std::max(p.y, win.height / 2);
    if (mapSize.width > win.width) x = std::min(x, mapSize.width - win.width / 2);
    if (mapSize.height > win.height) y = std::min(y, mapSize.height - win.height / 2);
    return {win.width / 2 - x, win.height / 2 - y};
}

}  // namespace game655
