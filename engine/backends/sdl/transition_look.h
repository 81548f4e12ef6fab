#pragma once
// How each scene transition looks, as pieces of the two scene pictures placed in the window.
// The renderer draws both scenes into pictures of the window's size and then draws the pieces
// in order. Independent of SDL so that the geometry can be checked on its own.

#include <vector>

#include "engine/core/geometry.h"
#include "engine/runtime/transition.h"

namespace eng::sdl {

enum class PieceSource { Outgoing, Incoming, Black };

struct TransitionPiece {
    PieceSource source = PieceSource::Incoming;
    Rect from;          // the part of the source picture, in world points (ignored for Black)
    Vec2 corners[4];    // where it goes, world points: bottom-left, bottom-right, top-right, top-left
    uint8_t alpha = 255;
};

// Tile grid of the fade-down look and column count of the split look.
inline constexpr int kFadeDownRows = 12, kFadeDownColumns = 16, kSplitColumns = 3;

// The pieces for `kind` at `progress` (0..1, clamped) in a world of size `world`, in drawing
// order, over a black window. None (or progress 1) gives the incoming scene alone.
std::vector<TransitionPiece> transitionPieces(TransitionKind kind, float progress, Size world);

}  // namespace eng::sdl
