#pragma once
// The platform game's conversions between the level's design-size map pixels, the window's
// points and Box2D's metres (40 points a metre), and the view that follows the hero. Map pixels
// are scaled by W / 800 across and H / 480 up before they become points.

#include <box2d/box2d.h>

#include "engine/core/geometry.h"

namespace game655 {

inline constexpr float kPointsPerMetre = 40.0f;
inline constexpr int kAsksPerLevel = 20;

// Half-extents in metres of a box body over the map rectangle of size (w, h).
b2Vec2 boxHalfExtents(eng::Size win, float w, float h);
// Centre in metres of the map rectangle (x, y, w, h), (x, y) its lower-left corner.
b2Vec2 rectCentre(eng::Size win, float x, float y, float w, float h);
// The same centre in points, where the rectangle's sprite goes.
eng::Vec2 rectCentrePoints(eng::Size win, float x, float y, float w, float h);
// Radius in metres of the hero's circle for a sprite rectangle of size (w, h).
float heroRadius(eng::Size win, float w, float h);
// Question number of the k-th (from 0) question tile of level `level`.
inline int askNumber(int level, int k) { return (level - 1) * kAsksPerLevel + k + 1; }
// The play layer's position that shows point p of the level as near the window centre as the
// level's bounds (mapSize) allow.
eng::Vec2 scrollOffsetFor(eng::Vec2 p, eng::Size win, eng::Size mapSize);

}  // namespace game655
