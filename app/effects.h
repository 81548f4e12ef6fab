#pragma once
// The scene effects shared by every scene: frame animations from numbered pictures, endless
// blink and pulse, the press bump, stopping a blink, and two integer helpers. Where scenes differ
// (z-order, how the first frame is found, anchor, filtering) they pass a FrameAnimStyle.

#include "engine/core/geometry.h"

namespace eng {
class Node;
class Sprite;
}

namespace game {

struct FrameAnimStyle {
    int z = 3;
    // Take the first frame from the texture cache (it must be preloaded) instead of loading it.
    bool firstFrameFromCache = false;
    // Set the anchor to the centre explicitly and switch the first frame to linear filtering.
    bool centreAnchor = false;
    bool antiAlias = false;
};

// Main-menu sparkles: first frame from the cache, z 3.
inline constexpr FrameAnimStyle kMenuAnimStyle{3, true, false, false};
// Level map of game 655: loaded first frame, centred, anti-aliased, z 3.
inline constexpr FrameAnimStyle kGate655AnimStyle{3, false, true, true};
// Play scene of game 655: as above at z 2.
inline constexpr FrameAnimStyle kGame655AnimStyle{2, false, true, true};
// Play scene of game 658 (the endless animation): as the level map, z 3.
inline constexpr FrameAnimStyle kGame658AnimStyle{3, false, true, true};

// One pass of frames base1.png .. base<count>.png, delay seconds each, at `position` (points),
// scaled by `scale` in the design sense; the sprite keeps the last frame and removes itself at the
// end, so the effect lasts count * delay seconds and leaves nothing behind. Returns the sprite
// (owned by `layer`; gone once the pass ends).
eng::Sprite* runAnimOnce(eng::Node& layer, eng::Size win, const char* name, int count, eng::Vec2 position,
                         float scale, float delay, const FrameAnimStyle& style);
// The same at (px %, py %) of the window.
eng::Sprite* runAnimOnce(eng::Node& layer, eng::Size win, const char* name, int count, int px, int py,
                         float scale, float delay, const FrameAnimStyle& style);
// Endless passes; after each pass the sprite goes back to the frame it showed before. The sprite
// stays until removed: keep the returned pointer to stop or remove it.
eng::Sprite* runAnimRepeatForever(eng::Node& layer, eng::Size win, const char* name, int count,
                                  eng::Vec2 position, float scale, float delay,
                                  const FrameAnimStyle& style = kGame658AnimStyle);

// Hides and shows the node twice a second, forever.
void blink(eng::Node& node);
// Swells by `factor` over 0.6 s and back, forever, from whatever scale the node has.
void scaleBigToSmallRepeat(eng::Node& node, float factor = 1.1f);
// A 0.1 s press bump (x1.2 and back) that ends at the scale the node had.
void buttonScale(eng::Node& node);
// Sets the design scale f first, then the same bump.
void scaleOnce(eng::Node& node, eng::Size win, float f);
// Stops every action of the node, then shows it / hides it.
void stopBlink(eng::Node& node);
void stopBlinkAndHidden(eng::Node& node);

// a + rand() % (b - a + 1): a random integer in [a, b]. The caller passes a <= b.
int range_random(int a, int b);
// The level after `id`, capped at the game's last level.
inline int getNextId(int id, int lastLevel) { return id < lastLevel ? id + 1 : lastLevel; }

}  // namespace game
