#include "engine/backends/sdl/transition_look.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

TransitionPiece whole(PieceSource src, Size world, Vec2 offset = {0, 0}, uint8_t alpha = 255) {
    TransitionPiece p;
    p.source = src;
    p.from = Rect(0, 0, world.width, world.height);
    p.corners[0] = Vec2(0, 0) + offset;
    p.corners[1] = Vec2(world.width, 0) + offset;
    p.corners[2] = Vec2(world.width, world.height) + offset;
    p.corners[3] = Vec2(0, world.height) + offset;
    p.alpha = alpha;
    return p;
}

// The rectangle `r` of the source, placed at the same rectangle moved by `offset`.
TransitionPiece part(PieceSource src, const Rect& r, Vec2 offset, uint8_t alpha) {
    TransitionPiece p;
    p.source = src;
    p.from = r;
    p.corners[0] = Vec2(r.minX(), r.minY()) + offset;
    p.corners[1] = Vec2(r.maxX(), r.minY()) + offset;
    p.corners[2] = Vec2(r.maxX(), r.maxY()) + offset;
    p.corners[3] = Vec2(r.minX(), r.maxY()) + offset;
    p.alpha = alpha;
    return p;
}

uint8_t toAlpha(float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// The whole scene scaled by `scale` and turned by `degrees` (clockwise) about the centre.
TransitionPiece turned(PieceSource src, Size world, float scale, float degrees) {
    TransitionPiece p = whole(src, world);
    const float rad = -degrees * float(M_PI) / 180.0f;  // clockwise on screen = negative in y-up
    const float c = std::cos(rad) * scale, s = std::sin(rad) * scale;
    const Vec2 centre(world.width * 0.5f, world.height * 0.5f);
    for (Vec2& v : p.corners) {
        Vec2 d = v - centre;
        v = Vec2(centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y);
    }
    return p;
}

}  // namespace

std::vector<TransitionPiece> transitionPieces(TransitionKind kind, float progress, Size world) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    const float w = world.width, h = world.height;
    std::vector<TransitionPiece> out;
    if (kind == TransitionKind::None || t >= 1.0f) {
        out.push_back(whole(PieceSource::Incoming, world));
        return out;
    }
    switch (kind) {
        case TransitionKind::Fade:
            // Through black: the old scene darkens in the first half, the new one brightens in the second.
            if (t < 0.5f) {
                out.push_back(whole(PieceSource::Outgoing, world));
                out.push_back(whole(PieceSource::Black, world, {0, 0}, toAlpha(t * 2)));
            } else {
                out.push_back(whole(PieceSource::Incoming, world));
                out.push_back(whole(PieceSource::Black, world, {0, 0}, toAlpha((1 - t) * 2)));
            }
            break;
        case TransitionKind::FadeDown: {
            // Each row of tiles fades over half the duration; the top row starts first, the bottom
            // row finishes last.
            out.push_back(whole(PieceSource::Incoming, world));
            const float tileW = w / kFadeDownColumns, tileH = h / kFadeDownRows;
            for (int row = 0; row < kFadeDownRows; ++row) {  // row 0 = top
                const float start = 0.5f * float(row) / float(kFadeDownRows - 1);
                const uint8_t alpha = toAlpha(1.0f - (t - start) * 2.0f);
                if (alpha == 0) continue;
                const float y = h - (row + 1) * tileH;
                for (int col = 0; col < kFadeDownColumns; ++col)
                    out.push_back(part(PieceSource::Outgoing, Rect(col * tileW, y, tileW, tileH), {0, 0}, alpha));
            }
            break;
        }
        case TransitionKind::SplitColumns: {
            // Columns of the old scene move apart, alternately up and down, speeding up.
            out.push_back(whole(PieceSource::Incoming, world));
            const float colW = w / kSplitColumns, shift = t * t * h;
            for (int col = 0; col < kSplitColumns; ++col) {
                const float dy = (col % 2 == 0) ? shift : -shift;
                out.push_back(part(PieceSource::Outgoing, Rect(col * colW, 0, colW, h), {0, dy}, 255));
            }
            break;
        }
        case TransitionKind::SlideInLeft:
            out.push_back(whole(PieceSource::Outgoing, world));
            out.push_back(whole(PieceSource::Incoming, world, {-(1 - t) * w, 0}));
            break;
        case TransitionKind::SlideInRight:
            out.push_back(whole(PieceSource::Outgoing, world));
            out.push_back(whole(PieceSource::Incoming, world, {(1 - t) * w, 0}));
            break;
        case TransitionKind::RotoZoom:
            // First half: the old scene turns twice and shrinks away; second half: the new one
            // grows in while turning back.
            if (t < 0.5f) {
                const float q = t * 2;
                out.push_back(turned(PieceSource::Outgoing, world, 1 - q, 720.0f * q));
            } else {
                const float q = (t - 0.5f) * 2;
                out.push_back(turned(PieceSource::Incoming, world, q, 720.0f * (1 - q)));
            }
            break;
        case TransitionKind::None:
            break;
    }
    return out;
}

}  // namespace eng::sdl
