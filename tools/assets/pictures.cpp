// Picture recipes. Each recipe draws in design units (the size the picture has on the
// 800 x 480 design screen at the scale the game shows it), so a recipe's numbers read as
// screen sizes. One palette: cream paper, jade green, vermilion and gold accents.
#include "builder.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pellorin::assets {
namespace {

using namespace palette;

// ---------------------------------------------------------------- shared pieces

// Builds a path in unit coordinates (-1..1) around (cx, cy) with radius r.
void unitPath(Canvas& c, double cx, double cy, double r, const std::function<void(cairo_t*)>& build) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, r, r);
    build(cr);
    // The path is not part of the saved state, so it survives the restore. The scale does not, so
    // a line width set afterwards is in design units and is not multiplied by r.
    cairo_restore(cr);
}

// White glyph strokes with a darker outline, as on every icon button.
void iconStroke(Canvas& c, double cx, double cy, double r, double width, Rgba outline,
                const std::function<void(cairo_t*)>& build) {
    // The path is built twice because cairo_stroke clears it. The first stroke is 1.9 times as
    // wide, so 0.45 of the width shows as outline on either side of the white line: a width of 10
    // gives a 4.5 unit rim.
    unitPath(c, cx, cy, r, build);
    cairo_set_line_width(c.cr(), width * 1.9);
    c.setColor(outline);
    cairo_stroke(c.cr());
    unitPath(c, cx, cy, r, build);
    cairo_set_line_width(c.cr(), width);
    c.setColor(white);
    cairo_stroke(c.cr());
}

// For closed shapes. The outline is stroked first, centred on the edge, and the fill then covers
// its inner half, so about half of outlineWidth stays visible outside the shape.
void iconFill(Canvas& c, double cx, double cy, double r, double outlineWidth, Rgba outline, Rgba fill,
              const std::function<void(cairo_t*)>& build) {
    unitPath(c, cx, cy, r, build);
    cairo_set_line_width(c.cr(), outlineWidth);
    c.setColor(outline);
    cairo_stroke_preserve(c.cr());
    c.setColor(fill);
    cairo_fill(c.cr());
}

// A raised, glossy rounded face: the look of every button.
void raisedFace(Canvas& c, double x, double y, double w, double h, double r, Rgba color) {
    // The lowest 8 % of the height becomes the visible side of the button. With h = 100 the face
    // is 92 high and the darker slab behind it sits 8 lower. textButton and roundButton centre
    // their content on these 92 %.
    double depth = h * 0.08;
    c.softShadow(x, y + depth, w, h - depth, r, h * 0.07, 0.35);
    c.fillRoundRect(x, y + depth, w, h - depth, r, darker(color, 0.35));
    c.roundRectPath(x, y, w, h - depth, r);
    c.fillPathVertical(y, y + h - depth, lighter(color, 0.25), color);
    // Gloss on the upper half.
    c.roundRectPath(x + w * 0.04, y + (h - depth) * 0.06, w * 0.92, (h - depth) * 0.42, r * 0.8);
    // White that fades from 45 % to 5 % opacity, laid over the face gradient. The shape lies
    // inside the face by a small margin, so the highlight does not touch the rim.
    c.fillPathVertical(y, y + (h - depth) * 0.5, {1, 1, 1, 0.45}, {1, 1, 1, 0.05});
    c.roundRectPath(x, y, w, h - depth, r);
    // The rim is stroked last, over both the face and its gloss, which keeps the edge crisp. It
    // stays at least one unit wide on small buttons.
    c.strokePath(std::max(1.0, h * 0.025), darker(color, 0.3));
}

// The margin m is 8 % of the shorter side, with 0.6 m above and 1.0 m below, where the shadow
// falls. A canvas of 200 x 80 gives m = 6.4 and a body of 187.2 x 69.76.
void textButton(Canvas& c, const std::string& label, Rgba color) {
    double m = std::min(c.w(), c.h()) * 0.08;
    double x = m, y = m * 0.6, w = c.w() - 2 * m, h = c.h() - 1.6 * m;
    raisedFace(c, x, y, w, h, h * 0.42, color);
    // The face without its lower side, matching the 8 % depth in raisedFace. Text centred on the
    // full height would sit too low.
    double faceH = h * 0.92;
    c.text(label, Font::Sans, true, faceH * 0.55, c.w() / 2, y + faceH * 0.5, white, w * 0.84, faceH * 0.045,
           darker(color, 0.45));
}

// Draws the round body and leaves the symbol to the callback, which gets a centre and a radius.
// With d = 100 the face is 92 high, so its middle is 46 below the top and the symbol radius is 30.
void roundButton(Canvas& c, Rgba color, const std::function<void(Canvas&, double, double, double)>& glyph) {
    double d = std::min(c.w(), c.h()) * 0.86;
    double x = (c.w() - d) / 2, y = (c.h() - d) / 2 - d * 0.02;
    raisedFace(c, x, y, d, d, d / 2, color);
    glyph(c, c.w() / 2, y + d * 0.46, d * 0.3);
}

void glyphBack(Canvas& c, double cx, double cy, double r, Rgba outline) {
    // Shaft and arrowhead are two separate lines in one path. The head is one polyline through its
    // tip, so the corner there is joined instead of showing two line ends.
    iconStroke(c, cx, cy, r, r * 0.28, outline, [](cairo_t* cr) {
        cairo_move_to(cr, 0.75, 0);
        cairo_line_to(cr, -0.7, 0);
        cairo_move_to(cr, -0.1, -0.6);
        cairo_line_to(cr, -0.72, 0);
        cairo_line_to(cr, -0.1, 0.6);
    });
}

void glyphChevron(Canvas& c, double cx, double cy, double r, bool right, Rgba outline) {
    // Mirrors the x coordinates: the tip lies at +0.7 for right and -0.7 for left. The y values
    // are symmetric and need no change.
    double s = right ? 1 : -1;
    iconFill(c, cx, cy, r, r * 0.2, outline, white, [s](cairo_t* cr) {
        cairo_move_to(cr, -0.45 * s, -0.75);
        cairo_line_to(cr, 0.7 * s, 0);
        cairo_line_to(cr, -0.45 * s, 0.75);
        cairo_close_path(cr);
    });
}

void glyphPower(Canvas& c, double cx, double cy, double r, Rgba outline) {
    iconStroke(c, cx, cy, r, r * 0.26, outline, [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        // Angles run clockwise from the right because y points down. Leaving 0.75 radians free on
        // both sides of the top opens a gap of about 86 degrees for the vertical bar.
        cairo_arc(cr, 0, 0.08, 0.7, -M_PI / 2 + 0.75, 3 * M_PI / 2 - 0.75);
        cairo_move_to(cr, 0, -0.85);
        cairo_line_to(cr, 0, -0.1);
    });
}

// The cone is the same in both states and ends at x = 0.02, so the sound waves or the cross fit to
// its right within the same unit square.
void glyphSpeaker(Canvas& c, double cx, double cy, double r, bool on, Rgba outline) {
    iconFill(c, cx, cy, r, r * 0.18, outline, white, [](cairo_t* cr) {
        cairo_move_to(cr, -0.85, -0.28);
        cairo_line_to(cr, -0.45, -0.28);
        cairo_line_to(cr, 0.02, -0.7);
        cairo_line_to(cr, 0.02, 0.7);
        cairo_line_to(cr, -0.45, 0.28);
        cairo_line_to(cr, -0.85, 0.28);
        cairo_close_path(cr);
    });
    if (on) {
        iconStroke(c, cx, cy, r, r * 0.16, outline, [](cairo_t* cr) {
            // A new sub-path before each arc keeps cairo from joining it to the previous point
            // with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.05, 0, 0.4, -0.8, 0.8);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.05, 0, 0.75, -0.8, 0.8);
        });
    } else {
        // The off state ignores the outline colour passed in and uses deep vermilion, so the cross
        // stands out from the cone.
        iconStroke(c, cx, cy, r, r * 0.18, vermilionDeep, [](cairo_t* cr) {
            cairo_move_to(cr, 0.3, -0.35);
            cairo_line_to(cr, 0.85, 0.35);
            cairo_move_to(cr, 0.85, -0.35);
            cairo_line_to(cr, 0.3, 0.35);
        });
    }
}

void glyphLock(Canvas& c, double cx, double cy, double r, Rgba body, Rgba outline) {
    // The shackle comes first: its legs reach y = 0.05 while the body starts at 0, so the body
    // hides their ends. The right leg continues the arc, the left one is a line of its own.
    unitPath(c, cx, cy, r, [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -0.2, 0.42, M_PI, 2 * M_PI);
        cairo_line_to(cr, 0.42, 0.05);
        cairo_move_to(cr, -0.42, 0.05);
        cairo_line_to(cr, -0.42, -0.2);
    });
    cairo_set_line_width(c.cr(), r * 0.22);
    c.setColor(outline);
    cairo_stroke(c.cr());
    unitPath(c, cx, cy, r, [](cairo_t* cr) { cairo_rectangle(cr, -0.7, 0.0, 1.4, 0.95); });
    c.setColor(body);
    cairo_fill_preserve(c.cr());
    cairo_set_line_width(c.cr(), r * 0.08);
    c.setColor(outline);
    cairo_stroke(c.cr());
    // The keyhole is a circle with a narrow slot below it, both in the outline colour and placed
    // on top of the finished body.
    c.fillCircle(cx, cy + r * 0.4, r * 0.14, outline);
    unitPath(c, cx, cy, r, [](cairo_t* cr) { cairo_rectangle(cr, -0.05, 0.4, 0.1, 0.3); });
    c.setColor(outline);
    cairo_fill(c.cr());
}

void glyphTick(Canvas& c, double cx, double cy, double r, Rgba outline) {
    iconStroke(c, cx, cy, r, r * 0.3, outline, [](cairo_t* cr) {
        // One polyline, so the corner at the bottom of the tick is a proper join. Drawn as two
        // lines it would show a notch there.
        cairo_move_to(cr, -0.65, 0.0);
        cairo_line_to(cr, -0.18, 0.5);
        cairo_line_to(cr, 0.7, -0.5);
    });
}

void glyphCross(Canvas& c, double cx, double cy, double r, Rgba outline) {
    iconStroke(c, cx, cy, r, r * 0.3, outline, [](cairo_t* cr) {
        cairo_move_to(cr, -0.55, -0.55);
        cairo_line_to(cr, 0.55, 0.55);
        cairo_move_to(cr, 0.55, -0.55);
        cairo_line_to(cr, -0.55, 0.55);
    });
}

// The dark disc is shifted down by a tenth of the radius to give the coin thickness, so the
// drawing reaches 1.1 r below the centre. Callers need to leave that room.
void drawCoin(Canvas& c, double cx, double cy, double r) {
    c.fillCircle(cx, cy + r * 0.1, r, goldDeep);
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    // The gradient centre lies up and to the left of the coin's own centre, which puts the
    // highlight there. Its radius of 1.4 r is larger than the coin so that the far edge is still
    // covered.
    c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.4, hex(0xFFE7A0), gold);
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r * 0.72, 0, 2 * M_PI);
    c.strokePath(r * 0.1, goldDeep);
    // Square hole of an old Chinese coin.
    cairo_rectangle(c.cr(), cx - r * 0.22, cy - r * 0.22, r * 0.44, r * 0.44);
    c.strokePath(r * 0.12, goldDeep);
}

// The white disc covers the inner 78 % of the blue one, leaving a ring. Both hands go into one
// path and one stroke, and the red hub then hides where they meet.
void drawClock(Canvas& c, double cx, double cy, double r) {
    c.fillCircle(cx, cy, r, skyDeep);
    c.fillCircle(cx, cy, r * 0.78, white);
    cairo_move_to(c.cr(), cx, cy);
    cairo_line_to(c.cr(), cx, cy - r * 0.55);
    cairo_move_to(c.cr(), cx, cy);
    cairo_line_to(c.cr(), cx + r * 0.4, cy + r * 0.1);
    c.strokePath(r * 0.14, ink);
    c.fillCircle(cx, cy, r * 0.1, vermilion);
}

// The pole is stroked before the cloth is filled, so the cloth's left edge, at -0.3 r, overlaps
// half of the pole around -0.35 r and leaves no gap.
void drawFlag(Canvas& c, double cx, double cy, double r) {
    c.fillCircle(cx, cy, r, vermilion);
    cairo_move_to(c.cr(), cx - r * 0.35, cy + r * 0.6);
    cairo_line_to(c.cr(), cx - r * 0.35, cy - r * 0.6);
    c.strokePath(r * 0.14, white);
    cairo_move_to(c.cr(), cx - r * 0.3, cy - r * 0.6);
    cairo_line_to(c.cr(), cx + r * 0.55, cy - r * 0.35);
    cairo_line_to(c.cr(), cx - r * 0.3, cy - r * 0.05);
    cairo_close_path(c.cr());
    c.setColor(gold);
    cairo_fill(c.cr());
}

void drawTickBadge(Canvas& c, double cx, double cy, double r) {
    c.fillCircle(cx, cy, r, jade);
    glyphTick(c, cx, cy, r * 0.6, jadeDeep);
}

void drawStar(Canvas& c, double cx, double cy, double outer, double inner, int points, double rotation, Rgba fill,
              Rgba edge, double edgeWidth) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < points * 2; ++i) {
        // Alternates between the outer and inner radius at 2 * points corners, spaced pi / points
        // apart. Five points give ten corners 36 degrees apart; subtracting pi / 2 puts the first
        // tip at the top when rotation is 0.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    c.setColor(fill);
    // With an edge width of 0 the edge colour is not used, which is why several callers pass an
    // empty colour. The preserving fill keeps the path for the stroke.
    if (edgeWidth > 0) {
        cairo_fill_preserve(cr);
        c.strokePath(edgeWidth, edge);
    } else {
        cairo_fill(cr);
    }
}

// Cream paper panel with a jade frame and a soft shadow.
void paperPanel(Canvas& c, double x, double y, double w, double h, double r, Rgba frame = jade) {
    // Insets, shadow and line widths scale with the corner radius, not with the panel size. With r
    // = 20 the frame is 4.4 wide and the thin inner line lies 9 inside the edge. The shadow
    // spreads past the given box, so callers leave a margin.
    c.softShadow(x, y + r * 0.2, w, h, r, r * 0.5, 0.45);
    c.fillRoundRect(x, y, w, h, r, frame);
    c.roundRectPath(x + r * 0.22, y + r * 0.22, w - r * 0.44, h - r * 0.44, r * 0.8);
    c.fillPathVertical(y, y + h, cream, paper);
    c.roundRectPath(x + r * 0.45, y + r * 0.45, w - r * 0.9, h - r * 0.9, r * 0.6);
    c.strokePath(std::max(1.0, r * 0.06), mix(frame, cream, 0.45));
    // Corner knots.
    double k = r * 0.5;
    for (int i = 0; i < 4; ++i) {
        // The index picks the corner: an even i is left and an odd one right, while 0 and 1 are at
        // the top and 2 and 3 at the bottom.
        double kx = (i % 2 == 0) ? x + r * 0.8 : x + w - r * 0.8;
        double ky = (i < 2) ? y + r * 0.8 : y + h - r * 0.8;
        cairo_rectangle(c.cr(), kx - k / 2, ky - k / 2, k, k);
        c.strokePath(std::max(1.0, r * 0.07), mix(frame, cream, 0.3));
    }
}

// Title ribbon: a vermilion banner with folded ends.
void ribbon(Canvas& c, double cx, double cy, double w, double h, const std::string& label, Rgba color = vermilion) {
    // The tails are drawn before the banner, which then covers their inner ends. They reach w / 2
    // + 0.48 h from the centre: for w = 220 and h = 42 that is about 130 units on either side, so
    // w must be chosen narrower than the canvas.
    cairo_t* cr = c.cr();
    double tail = h * 0.6;
    for (int side = -1; side <= 1; side += 2) {
        // The tail starts a fifth of its length inside the banner edge, so no gap shows at the
        // rounded corners.
        double ex = cx + side * (w / 2 - tail * 0.2);
        cairo_move_to(cr, ex, cy - h * 0.3);
        cairo_line_to(cr, ex + side * tail, cy - h * 0.3);
        // This point lies nearer the banner than the two tail ends and cuts the notch into the
        // ribbon.
        cairo_line_to(cr, ex + side * tail * 0.6, cy + h * 0.15);
        cairo_line_to(cr, ex + side * tail, cy + h * 0.6);
        cairo_line_to(cr, ex, cy + h * 0.6);
        cairo_close_path(cr);
        c.setColor(darker(color, 0.3));
        cairo_fill(cr);
    }
    c.softShadow(cx - w / 2, cy - h / 2 + h * 0.1, w, h, h * 0.2, h * 0.12, 0.3);
    c.roundRectPath(cx - w / 2, cy - h / 2, w, h, h * 0.2);
    c.fillPathVertical(cy - h / 2, cy + h / 2, lighter(color, 0.2), color);
    c.roundRectPath(cx - w / 2 + h * 0.08, cy - h / 2 + h * 0.08, w - h * 0.16, h - h * 0.16, h * 0.15);
    c.strokePath(std::max(1.0, h * 0.04), gold);
    // The label may take 86 % of the banner width; longer text is shrunk by Canvas::text instead
    // of running into the gold line.
    c.text(label, Font::Sans, true, h * 0.58, cx, cy, white, w * 0.86, h * 0.05, darker(color, 0.45));
}

// Soft clouds, mountains and hills for the scene backgrounds.
void cloud(Canvas& c, double cx, double cy, double s, double alpha) {
    // The four shapes are filled one after another, so their overlaps are denser than alpha: two
    // layers at 0.6 give 1 - 0.4 * 0.4 = 0.84. That makes the middle of the cloud thicker than its
    // rim.
    Rgba col{1, 1, 1, alpha};
    c.fillCircle(cx, cy, s * 0.5, col);
    c.fillCircle(cx - s * 0.55, cy + s * 0.15, s * 0.36, col);
    c.fillCircle(cx + s * 0.55, cy + s * 0.12, s * 0.4, col);
    c.fillRoundRect(cx - s * 0.9, cy + s * 0.05, s * 1.85, s * 0.42, s * 0.2, col);
}

// Fills the area between a wavy line and bottomY. The height depends on x alone, not on x0, so the
// same stretch of x gives the same outline up to the sampling step.
void ridge(Canvas& c, double x0, double x1, double baseY, double amp, double freq, double phase, Rgba top, Rgba bottom,
           double bottomY) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x0, bottomY);
    for (double x = x0; x <= x1 + 1; x += 4) {
        // The three weights add up to 1, so the line stays within baseY - amp and baseY + amp. The
        // factors 2.3 and 5.1 keep the waves from repeating in step.
        double y = baseY - amp * (0.55 * std::sin(x * freq + phase) + 0.3 * std::sin(x * freq * 2.3 + phase * 1.7) +
                                  0.15 * std::sin(x * freq * 5.1 + phase * 0.3));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, x1, bottomY);
    cairo_close_path(cr);
    // The gradient starts at baseY - amp, the highest point the line can reach, so even a crest
    // lies inside its range.
    c.fillPathVertical(baseY - amp, bottomY, top, bottom);
}

// The colours and layout choices that tell one background from another. seed drives the positions
// of clouds, sun and ridges, so a different seed gives a different landscape in the same colours.
struct Theme {
    Rgba skyTop, skyBottom, far, near;
    uint32_t seed;
    bool sun;
};

// Paints from back to front: sky, sun, clouds, then three ridges that overlap one another
// downwards. horizon is a fraction of the height: at 0.62 on 480 units the ridges are centred on y
// = 273.6, 336 and 403.2.
void scenery(Canvas& c, const Theme& t, double horizon = 0.62) {
    double W = c.w(), H = c.h();
    cairo_rectangle(c.cr(), 0, 0, W, H);
    c.fillPathVertical(0, H, t.skyTop, t.skyBottom);
    Rng rng(t.seed);
    // The sun takes a number from the generator before the clouds do. Switching it on or off
    // therefore also moves the clouds and ridges drawn after it.
    if (t.sun) {
        double sx = W * rng.range(0.65, 0.85), sy = H * 0.2;
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), sx, sy, H * 0.2, 0, 2 * M_PI);
        // The halo fades to full transparency at its own edge, so no circle shows against the sky.
        // The small disc on top is the sun itself.
        c.fillPathRadial(sx, sy, H * 0.2, {1, 0.95, 0.75, 0.8}, {1, 0.9, 0.6, 0});
        c.fillCircle(sx, sy, H * 0.07, {1, 0.88, 0.55, 0.95});
    }
    for (int i = 0; i < 5; ++i) cloud(c, rng.range(0, W), rng.range(H * 0.08, H * 0.35), rng.range(H * 0.08, H * 0.14), 0.6);
    // The far ridge is mixed towards the lower sky colour, which makes it look hazy and distant.
    // The nearer ones use the theme colours more directly.
    ridge(c, 0, W, H * (horizon - 0.05), H * 0.12, 0.011, rng.range(0, 6), mix(t.far, t.skyBottom, 0.35),
          mix(t.far, t.skyBottom, 0.6), H);
    ridge(c, 0, W, H * (horizon + 0.08), H * 0.09, 0.017, rng.range(0, 6), t.far, mix(t.far, t.near, 0.5), H);
    ridge(c, 0, W, H * (horizon + 0.22), H * 0.05, 0.008, rng.range(0, 6), t.near, darker(t.near, 0.15), H);
}

// A light paper area where the game puts its texts and tiles.
void contentSheet(Canvas& c, double x, double y, double w, double h) {
    c.softShadow(x, y + 4, w, h, 18, 8, 0.25);
    c.roundRectPath(x, y, w, h, 18);
    // An opacity of 0.9 lets a little of the scenery show through while keeping dark text readable
    // on top.
    c.setColor({1, 0.97, 0.89, 0.9});
    cairo_fill(c.cr());
    c.roundRectPath(x + 6, y + 6, w - 12, h - 12, 14);
    c.strokePath(2, mix(jade, cream, 0.4));
}

void lattice(Canvas& c, double x, double y, double w, double h, Rgba color) {
    // A band of the classic window lattice pattern.
    cairo_t* cr = c.cr();
    double step = h;
    // Cells are squares of side h, and one is started as long as its left edge lies inside the
    // band. A band of 800 x 18 gets 45 cells; the last starts at 792 and runs 10 units past the
    // end, where the picture edge cuts it.
    for (double px = x; px < x + w; px += step) {
        cairo_rectangle(cr, px + step * 0.15, y + h * 0.15, step * 0.7, h * 0.7);
        cairo_move_to(cr, px + step * 0.5, y + h * 0.15);
        cairo_line_to(cr, px + step * 0.5, y + h * 0.85);
        cairo_move_to(cr, px + step * 0.15, y + h * 0.5);
        cairo_line_to(cr, px + step * 0.85, y + h * 0.5);
    }
    // The whole band is one path and one stroke, so crossing lines of a translucent colour do not
    // turn darker where they meet.
    c.strokePath(std::max(1.0, h * 0.08), color);
}

// ---------------------------------------------------------------- shell pictures

const Theme kMenuTheme{hex(0x9ED9E8), hex(0xFFF1D2), hex(0x6FB59A), hex(0x3E8E6E), 11, true};

void menuBackground(Canvas& c, const PictureArgs&) {
    scenery(c, kMenuTheme, 0.66);
    // A pavilion on the right hill: stone base, red pillars, a roof with upturned eaves.
    cairo_t* cr = c.cr();
    // The middle and ground line of the pavilion: on 800 x 480 this is (688, 352.8). Its parts are
    // measured upwards from py, so moving the building means changing these two values alone.
    double px = c.w() * 0.86, py = c.h() * 0.735;
    c.fillRoundRect(px - 44, py - 8, 88, 10, 3, hex(0xB9AFA0));
    for (int i = -1; i <= 1; i += 2) c.fillRoundRect(px + i * 28 - 3.5, py - 42, 7, 36, 2, vermilionDeep);
    c.fillRoundRect(px - 30, py - 44, 60, 5, 2, vermilion);
    // y is the eaves line, half the half-width and rise the height to the peak. The tips extend 8
    // units further out and 6 units up, so half = 46 makes a roof 108 units wide.
    auto roof = [&](double y, double half, double rise, Rgba color) {
        cairo_move_to(cr, px - half - 8, y - 6);
        cairo_curve_to(cr, px - half + 4, y, px - half * 0.5, y - rise * 0.35, px, y - rise);
        cairo_curve_to(cr, px + half * 0.5, y - rise * 0.35, px + half - 4, y, px + half + 8, y - 6);
        cairo_line_to(cr, px + half - 2, y + 3);
        cairo_line_to(cr, px - half + 2, y + 3);
        cairo_close_path(cr);
        c.setColor(color);
        cairo_fill(cr);
    };
    // The order matters: the lower roof covers the pillar tops, the upper storey stands on it, and
    // the second roof hides the top of that storey.
    roof(py - 44, 46, 22, jadeDeep);
    c.fillRoundRect(px - 16, py - 70, 32, 8, 2, vermilionDeep);
    roof(py - 66, 28, 16, jadeDeep);
    c.fillCircle(px, py - 83, 3, gold);
    // Drifting petals.
    Rng rng(77);
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, c.w()), y = rng.range(0, c.h() * 0.9), s = rng.range(2.5, 5);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, M_PI));
        // A unit circle is turned and squashed to 60 %, giving an oval petal. The state is
        // restored before the fill, which works because the path already holds the transformed
        // points.
        cairo_scale(cr, s, s * 0.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        c.setColor({1, 0.72, 0.78, 0.75});
        cairo_fill(cr);
    }
    lattice(c, 0, c.h() - 18, c.w(), 18, {0.55, 0.3, 0.15, 0.5});
}

void chooserBackground(Canvas& c, const PictureArgs&) {
    // Built without a named theme since no other picture shares these colours. The two lattice
    // bands are 22 units high and sit flush with the top and bottom edges.
    scenery(c, {hex(0xF6D9A8), hex(0xFFF4DF), hex(0xD9A46A), hex(0xB9793F), 23, true}, 0.7);
    lattice(c, 0, 0, c.w(), 22, {0.62, 0.18, 0.1, 0.55});
    lattice(c, 0, c.h() - 22, c.w(), 22, {0.62, 0.18, 0.1, 0.55});
}

void dimmer(Canvas& c, const PictureArgs&) {
    // Paint covers the whole surface without needing a path. The picture stays translucent, so the
    // game screen beneath it shows through darkened.
    c.setColor({0.08, 0.05, 0.03, 0.6});
    cairo_paint(c.cr());
}

void blackDimmer(Canvas& c, const PictureArgs&) {
    c.setColor({0, 0, 0, 0.55});
    cairo_paint(c.cr());
}

void titleCharacter(Canvas& c, const PictureArgs& a) {
    static const char* kChars[] = {"诗", "词", "乐", "园"};
    // The file number 1 to 4 picks the character. Clamping keeps the index inside the array: 0
    // gives the first character and 9 the last.
    const std::string ch = kChars[std::clamp(a.number, 1, 4) - 1];
    double W = c.w(), H = c.h(), cx = W / 2, cy = H / 2, s = std::min(W, H);
    cairo_t* cr = c.cr();
    // Diamond of red paper, as on a spring couplet.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + s * 0.02);
    // What follows is drawn as an upright square around the origin and appears as a diamond. A
    // side of 0.62 s makes a diagonal of about 0.88 s, which still fits the canvas with its
    // shadow.
    cairo_rotate(cr, M_PI / 4);
    double d = s * 0.62;
    c.softShadow(-d / 2, -d / 2, d, d, s * 0.06, s * 0.05, 0.45);
    c.roundRectPath(-d / 2, -d / 2, d, d, s * 0.06);
    c.fillPathRadial(-d * 0.2, -d * 0.2, d, lighter(vermilion, 0.15), vermilionDeep);
    c.roundRectPath(-d / 2 + s * 0.025, -d / 2 + s * 0.025, d - s * 0.05, d - s * 0.05, s * 0.05);
    c.strokePath(s * 0.018, gold);
    // The rotation must be undone before the text is drawn, or the character would be tilted by 45
    // degrees as well.
    cairo_restore(cr);
    c.text(ch, Font::Serif, true, s * 0.62, cx, cy, ink, s * 0.8, s * 0.035, hex(0xFFE7A8));
}

void sparkleFrame(Canvas& c, const PictureArgs& a) {
    // Size and glow rise up to frame 3 and fall again in frame 4, so the frames played in a loop
    // give a pulse rather than a jump from large to small.
    static const double kSize[] = {0.35, 0.75, 1.0, 0.55};
    static const double kGlow[] = {0.3, 0.7, 0.9, 0.4};
    int i = std::clamp(a.number, 1, 4) - 1;
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 2;
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r * 0.9 * kSize[i], 0, 2 * M_PI);
    c.fillPathRadial(cx, cy, r * 0.9 * kSize[i], {1, 0.95, 0.7, kGlow[i]}, {1, 0.9, 0.5, 0});
    // A small inner radius makes the four rays long and thin. The turn of 0.2 radians per frame
    // makes the sparkle rotate slightly while it pulses.
    drawStar(c, cx, cy, r * 0.95 * kSize[i], r * 0.16 * kSize[i], 4, i * 0.2, {1, 0.97, 0.8, 1}, {}, 0);
    // A second, shorter star turned by 45 degrees fills the gaps between the long rays.
    drawStar(c, cx, cy, r * 0.5 * kSize[i], r * 0.1 * kSize[i], 4, M_PI / 4 + i * 0.2, {1, 1, 1, 0.9}, {}, 0);
}

void mapTwinkleFrame(Canvas& c, const PictureArgs& a) {
    static const double kSize[] = {0.4, 0.8, 1.0, 0.6};
    int i = std::clamp(a.number, 1, 4) - 1;
    // The frame size is worked into r at once, so glow, star and edge shrink together. In frame 1
    // the picture uses 40 % of the available radius.
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 2 * kSize[i];
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    c.fillPathRadial(cx, cy, r, {1, 1, 0.8, 0.7}, {1, 0.85, 0.3, 0});
    drawStar(c, cx, cy, r * 0.9, r * 0.38, 5, i * 0.3, hex(0xFFE27A), goldDeep, r * 0.06);
}

void fogFrame(Canvas& c, const PictureArgs& a) {
    // The frame number is part of the seed, so the puffs lie in other places in each frame and the
    // fog seems to churn.
    Rng rng(100 + a.number);
    // Later frames are denser and larger: frame 1 has an opacity of 0.24 and a size factor of 0.9,
    // frame 3 has 0.36 and 1.1. The number is not clamped here.
    double alpha = 0.18 + 0.06 * a.number;
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(c.w() * 0.2, c.w() * 0.8), y = rng.range(c.h() * 0.35, c.h() * 0.65);
        double r = rng.range(c.h() * 0.2, c.h() * 0.35) * (0.8 + 0.1 * a.number);
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), x, y, r, 0, 2 * M_PI);
        // Fading to zero at the rim lets overlapping puffs blend without visible circles.
        c.fillPathRadial(x, y, r, {1, 1, 1, alpha}, {1, 1, 1, 0});
    }
}

void boomFrame(Canvas& c, const PictureArgs& a) {
    int i = std::clamp(a.number, 1, 3);
    double cx = c.w() / 2, cy = c.h() / 2, R = std::min(c.w(), c.h()) / 2;
    // The explosion grows from 0.6 R in frame 1 through 0.8 R to the full radius in frame 3.
    double r = R * (0.4 + 0.2 * i);
    Rng rng(40 + i);
    for (int k = 0; k < 9; ++k) {
        // Nine puffs are spread evenly around the centre, 40 degrees apart, then shifted by up to
        // 0.2 radians so the ring does not look regular.
        double ang = k * 2 * M_PI / 9 + rng.range(-0.2, 0.2);
        double pr = r * rng.range(0.3, 0.45);
        double px = cx + std::cos(ang) * r * 0.6, py = cy + std::sin(ang) * r * 0.6;
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), px, py, pr, 0, 2 * M_PI);
        // Frames turn redder and fainter: the green part of the core goes 0.70, 0.55, 0.40 and its
        // opacity 1.0, 0.75, 0.5.
        c.fillPathRadial(px, py, pr, {1, 0.85 - 0.15 * i, 0.4, 1.0 - 0.25 * (i - 1)},
                         {0.9, 0.35, 0.15, 0.6 - 0.15 * (i - 1)});
    }
    // The bright flash in the middle belongs to the first two frames; by the third just the smoke
    // is left.
    if (i < 3) drawStar(c, cx, cy, r * 0.7, r * 0.3, 8, 0.2 * i, {1, 0.96, 0.7, 0.95}, {}, 0);
}

void sunshine(Canvas& c, const PictureArgs&) {
    double cx = c.w() / 2, cy = c.h() / 2, R = std::min(c.w(), c.h()) / 2;
    cairo_t* cr = c.cr();
    for (int k = 0; k < 16; ++k) {
        // Sixteen rays start 22.5 degrees apart and are 7.5 degrees wide, so the gaps are twice as
        // wide as the rays.
        double a0 = k * 2 * M_PI / 16, a1 = a0 + M_PI / 24;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, R, a0, a1);
        cairo_close_path(cr);
    }
    // The wedges form one path and share one gradient, which fades out at R. The rays therefore
    // end softly instead of at a hard circle.
    c.fillPathRadial(cx, cy, R, {1, 0.95, 0.7, 0.8}, {1, 0.9, 0.5, 0});
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, R * 0.35, 0, 2 * M_PI);
    c.fillPathRadial(cx, cy, R * 0.35, {1, 1, 0.9, 0.9}, {1, 0.9, 0.6, 0});
}

void progressBar(Canvas& c, const PictureArgs& a) {
    // Two files share this recipe and the name decides which is drawn. The string has to match the
    // spelling in the recipe table exactly, or the track would be painted as the green bar.
    bool track = a.base == "progessbg";
    double h = c.h();
    // A corner radius of half the height gives round ends. The inset of one unit keeps the
    // smoothed edge from being cut off at the border of the image.
    c.roundRectPath(1, 1, c.w() - 2, h - 2, h / 2 - 1);
    if (track) {
        c.setColor(hex(0x6B4A33, 0.55));
        cairo_fill(c.cr());
    } else {
        c.fillPathVertical(0, h, jadeLight, jade);
        // A pale strip in the upper part gives the bar its gloss; it is shorter than the bar so it
        // does not reach into the round ends.
        c.roundRectPath(h * 0.3, h * 0.15, c.w() - h * 0.6, h * 0.3, h * 0.15);
        c.setColor({1, 1, 1, 0.4});
        cairo_fill(c.cr());
    }
}

// Dark translucent pill with an emblem at its left: holds a white number label.
void hudBadge(Canvas& c, const std::function<void(Canvas&, double, double, double)>& emblem) {
    double h = c.h() * 0.86, y = (c.h() - h) / 2, x = c.w() * 0.03;
    double w = c.w() * 0.94;
    // The pill begins 0.3 h to the right of the emblem's left edge, so the emblem covers its start
    // and seems to sit on it. A canvas 50 high gives h = 43 and an emblem radius of 21.5.
    c.roundRectPath(x + h * 0.3, y + h * 0.08, w - h * 0.3, h * 0.84, h * 0.42);
    c.setColor({0.18, 0.1, 0.05, 0.55});
    cairo_fill_preserve(c.cr());
    c.strokePath(std::max(1.0, h * 0.05), {1, 0.9, 0.6, 0.8});
    emblem(c, x + h / 2, y + h / 2, h * 0.5);
}

// These adapters give the drawing helpers the signature that hudBadge expects. The coin is reduced
// to 0.92 because its lower disc reaches 1.1 r: 0.92 * 1.1 is about 1.01, so it stays level with
// the other emblems.
void emblemFlag(Canvas& c, double cx, double cy, double r) { drawFlag(c, cx, cy, r); }
void emblemClock(Canvas& c, double cx, double cy, double r) { drawClock(c, cx, cy, r); }
void emblemCoin(Canvas& c, double cx, double cy, double r) { drawCoin(c, cx, cy, r * 0.92); }
void emblemTick(Canvas& c, double cx, double cy, double r) { drawTickBadge(c, cx, cy, r); }

void topBar(Canvas& c, const PictureArgs&) {
    cairo_rectangle(c.cr(), 0, 0, c.w(), c.h());
    c.fillPathVertical(0, c.h(), hex(0x7A3B22, 0.85), hex(0x4E2414, 0.85));
    // The lattice fills the lower 30 % of the bar, which leaves the upper part plain.
    lattice(c, 0, c.h() * 0.7, c.w(), c.h() * 0.3, {1, 0.85, 0.5, 0.4});
}

// The panel starts 26 units below the top while the 44 unit ribbon spans y = 10 to 54. The ribbon
// thus overlaps the panel's upper edge, and the panel's reduced height makes room for it.
void resultPanelTitled(Canvas& c, const std::string& title, Rgba color) {
    double m = 10;
    paperPanel(c, m, m + 16, c.w() - 2 * m, c.h() - 2 * m - 16, 22);
    ribbon(c, c.w() / 2, m + 22, c.w() * 0.5, 44, title, color);
}

// The three outcomes differ in title and colour alone; a change of layout belongs in
// resultPanelTitled.
void resultSuccessPanel(Canvas& c, const PictureArgs&) { resultPanelTitled(c, "成功", vermilion); }
void resultFailPanel(Canvas& c, const PictureArgs&) { resultPanelTitled(c, "失败", hex(0x7B6E66)); }
void resultFinishPanel(Canvas& c, const PictureArgs&) { resultPanelTitled(c, "通关", gold); }

void consentPanel(Canvas& c, const PictureArgs&) {
    // Just the empty paper. The margin of 6 units leaves some room for the shadow that paperPanel
    // spreads around the box.
    paperPanel(c, 6, 6, c.w() - 12, c.h() - 12, 18);
}

void shieldGlyph(Canvas& c, double cx, double cy, double r) {
    iconFill(c, cx, cy, r * 1.1, r * 0.12, jadeDeep, white, [](cairo_t* cr) {
        cairo_move_to(cr, 0, -0.85);
        // The right side runs from the top notch to the lower tip and the left side back again
        // with mirrored x values. A change to one half has to be repeated in the other to keep the
        // shield symmetric.
        cairo_curve_to(cr, 0.35, -0.65, 0.6, -0.62, 0.75, -0.6);
        cairo_curve_to(cr, 0.75, 0.1, 0.45, 0.6, 0, 0.9);
        cairo_curve_to(cr, -0.45, 0.6, -0.75, 0.1, -0.75, -0.6);
        cairo_curve_to(cr, -0.6, -0.62, -0.35, -0.65, 0, -0.85);
        cairo_close_path(cr);
    });
    glyphTick(c, cx, cy + r * 0.05, r * 0.5, jadeDeep);
}

void documentGlyph(Canvas& c, double cx, double cy, double r) {
    iconFill(c, cx, cy, r * 1.1, r * 0.12, goldDeep, white, [](cairo_t* cr) {
        cairo_move_to(cr, -0.6, -0.85);
        // The top edge stops at 0.3 and slopes down to 0.65, which gives the sheet its cut-off
        // corner.
        cairo_line_to(cr, 0.3, -0.85);
        cairo_line_to(cr, 0.65, -0.5);
        cairo_line_to(cr, 0.65, 0.85);
        cairo_line_to(cr, -0.6, 0.85);
        cairo_close_path(cr);
    });
    for (int i = 0; i < 3; ++i) {
        // Three text lines at -0.25 r, 0.13 r and 0.51 r around the centre. They are collected
        // into one path and stroked together after the loop.
        double y = cy - r * 0.25 + i * r * 0.38;
        cairo_move_to(c.cr(), cx - r * 0.38, y);
        cairo_line_to(c.cr(), cx + r * 0.45, y);
    }
    c.strokePath(r * 0.12, goldDeep);
}

void bubbleGlyph(Canvas& c, double cx, double cy, double r) {
    iconFill(c, cx, cy, r * 1.1, r * 0.12, vermilionDeep, white, [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        // The squash to 72 % applies to the arc alone. The tail point after the restore is in the
        // plain unit square again.
        cairo_scale(cr, 1, 0.72);
        // The arc runs clockwise from the lower left over the top to the lower right and leaves a
        // gap at the bottom. The line to the tail point and the closing line fill that gap with
        // the pointed end of the bubble.
        cairo_arc(cr, 0, -0.1, 0.85, M_PI * 0.62, M_PI * 2.38);
        cairo_restore(cr);
        cairo_line_to(cr, -0.55, 0.85);
        cairo_close_path(cr);
    });
    for (int i = -1; i <= 1; ++i) c.fillCircle(cx + i * r * 0.42, cy - r * 0.08, r * 0.12, vermilionDeep);
}

void commentTitle(Canvas& c, const PictureArgs&) { ribbon(c, c.w() / 2, c.h() / 2, c.w() * 0.78, c.h() * 0.8, "意见反馈"); }

void editBox(Canvas& c, const PictureArgs&) {
    // The translucent brown plate starts 2 units lower than the white one and shows beneath it as
    // a thin shadow.
    c.fillRoundRect(2, 4, c.w() - 4, c.h() - 4, 16, {0.3, 0.2, 0.1, 0.25});
    c.fillRoundRect(2, 2, c.w() - 4, c.h() - 6, 16, hex(0xFFFDF6));
    c.roundRectPath(3, 3, c.w() - 6, c.h() - 8, 15);
    c.strokePath(3, jade);
}

void thanksDialog(Canvas& c, const PictureArgs&) {
    // The panel's shadow reaches outside the box it is given, which is why it is inset by 8 units
    // here.
    paperPanel(c, 8, 8, c.w() - 16, c.h() - 16, 20);
    // The lower part stays free for the dialog's back button.
    c.text("感谢您的反馈!", Font::Sans, true, c.h() * 0.13, c.w() / 2, c.h() * 0.3, jadeDeep, c.w() * 0.8);
    c.text("我们会认真阅读每一条意见", Font::Sans, false, c.h() * 0.07, c.w() / 2, c.h() * 0.5, ink, c.w() * 0.8);
}

void commentBackground(Canvas& c, const PictureArgs&) {
    // No sun is drawn, and a horizon of 0.78 keeps the hills low, so most of the area behind the
    // sheet is plain sky.
    scenery(c, {hex(0xCDE8F0), hex(0xFFF4E0), hex(0x9CC7B5), hex(0x6FA890), 31, false}, 0.78);
    // The sheet is centred across the screen: 112 + 576 + 112 = 800.
    contentSheet(c, 112, 92, 576, 326);
}

// Drawn further down with the platform game's pictures; the chooser card uses them too.
void drawTile(Canvas& c, int gid, double x, double y, double s);
void heroFrame(Canvas& c, const PictureArgs& a);

// The chooser's game cards.
void gameCard(Canvas& c, const PictureArgs& a) {
    static const char* kTitles[] = {"闯关答题", "诗词填字", "成语消消", "看字识图"};
    static const uint32_t kColors[] = {0x2E9E7A, 0xD0542F, 0x3F7FB8, 0x8A4F9E};
    // The same index picks title, colour and illustration, so the two arrays and the switch below
    // must keep the same order.
    int i = std::clamp(a.number, 1, 4) - 1;
    Rgba color = hex(kColors[i]);
    double W = c.w(), H = c.h();
    cairo_t* cr = c.cr();
    c.softShadow(8, 12, W - 16, H - 20, 22, 8, 0.45);
    c.fillRoundRect(6, 6, W - 12, H - 14, 22, darker(color, 0.25));
    c.roundRectPath(10, 10, W - 20, H - 22, 18);
    c.fillPathVertical(10, H, cream, paper);
    // Illustration window.
    double ix = 22, iy = 22, iw = W - 44, ih = H * 0.6;
    c.roundRectPath(ix, iy, iw, ih, 14);
    cairo_save(cr);
    // Preserving the path lets the gradient below fill the window just set as the clip. From here
    // up to the matching restore, drawing cannot leave the rounded window.
    cairo_clip_preserve(cr);
    c.fillPathVertical(iy, iy + ih, lighter(color, 0.65), lighter(color, 0.3));
    double icx = ix + iw / 2, icy = iy + ih / 2;
    switch (i) {
        case 0: {  // the hero below a question box, on a strip of ground
            // The ground tiles are 40 units high, so a row starting here ends exactly at the
            // bottom of the window.
            double ground = iy + ih - 40;
            ridge(c, ix, ix + iw, ground - 10, ih * 0.1, 0.03, 1.0, jadeLight, lighter(jade, 0.2), ground + 2);
            // The first tile is the left end piece and the others are plain ones. The row may run
            // past the right side, where the clip cuts it.
            for (double tx = ix; tx < ix + iw; tx += 40) drawTile(c, tx == ix ? 2 : 1, tx, ground, 40);
            drawTile(c, 9, icx + 6, iy + ih * 0.22, 44);
            cairo_save(cr);
            cairo_translate(cr, icx - 64, ground - 88);
            cairo_scale(cr, 1.3, 1.3);
            // The base name matters: heroFrame mirrors the figure when it finds "left" in it.
            // Number 1 selects the first frame, the one with the legs apart.
            PictureArgs hero{"game655_hero_right_", 1, ""};
            heroFrame(c, hero);
            cairo_restore(cr);
            drawFlag(c, ix + iw - 30, ground - 22, 18);
            drawStar(c, ix + 30, iy + 30, 14, 6, 5, 0, hex(0xFFE27A), goldDeep, 1.5);
            break;
        }
        case 1: {  // a writing grid holding a character
            double s = ih * 0.62;
            c.fillRoundRect(icx - s / 2, icy - s / 2, s, s, 6, white);
            cairo_rectangle(cr, icx - s / 2, icy - s / 2, s, s);
            c.strokePath(3, vermilion);
            // The dash pattern stays set on the context after a stroke. It has to be cleared
            // below, or the window frame and other later strokes would be dashed too.
            const double dash[] = {6, 5};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_move_to(cr, icx, icy - s / 2);
            cairo_line_to(cr, icx, icy + s / 2);
            cairo_move_to(cr, icx - s / 2, icy);
            cairo_line_to(cr, icx + s / 2, icy);
            c.strokePath(1.5, lighter(vermilion, 0.3));
            cairo_set_dash(cr, nullptr, 0, 0);
            c.text("诗", Font::Serif, true, s * 0.78, icx, icy, ink);
            break;
        }
        case 2: {  // four tiles spelling an idiom
            static const char* kIdiom[] = {"一", "心", "一", "意"};
            double s = ih * 0.36;
            for (int k = 0; k < 4; ++k) {
                // The index is split into column k % 2 and row k / 2. Tiles end 4 units before the
                // centre lines or start 4 units after them, which leaves a gap of 8.
                double tx = icx + ((k % 2) ? 4 : -s - 4), ty = icy + ((k / 2) ? 4 : -s - 4);
                c.fillRoundRect(tx, ty + 3, s, s, 10, darker(color, 0.3));
                // The second tile is gold, as if it had been picked; the others are cream.
                c.fillRoundRect(tx, ty, s, s, 10, k == 1 ? gold : cream);
                c.text(kIdiom[k], Font::Serif, true, s * 0.68, tx + s / 2, ty + s / 2, ink);
            }
            break;
        }
        // The index is clamped to 0..3, so this branch is card 4 and no other.
        default: {  // a framed picture
            double s = ih * 0.66;
            c.fillRoundRect(icx - s / 2 - 6, icy - s / 2 - 6, s + 12, s + 12, 10, goldDeep);
            c.fillRoundRect(icx - s / 2, icy - s / 2, s, s, 6, white);
            c.text("🐼", Font::Emoji, false, s * 0.62, icx, icy, ink);
            break;
        }
    }
    // Lifts the clip. The frame is stroked after it, since inside the clip the outer half of the
    // line would be lost.
    cairo_restore(cr);
    c.roundRectPath(ix, iy, iw, ih, 14);
    c.strokePath(3, darker(color, 0.2));
    // The title band takes what is left under the window: with H = 300 the window is 180 high, the
    // band starts at 216 and is 54 high.
    double bandY = iy + ih + 14, bandH = H - bandY - 30;
    c.fillRoundRect(ix, bandY + 3, iw, bandH, 16, darker(color, 0.3));
    c.fillRoundRect(ix, bandY, iw, bandH, 16, color);
    c.text(kTitles[i], Font::Sans, true, bandH * 0.56, W / 2, bandY + bandH / 2, white, iw * 0.9, 3,
           darker(color, 0.4));
}

void pageDot(Canvas& c, const PictureArgs& a) {
    // Selected and unselected dots share the shape and the shadow; the exact base name decides
    // between red and pale.
    bool selected = a.base == "ball_selected";
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) * 0.4;
    c.fillCircle(cx, cy + r * 0.12, r, {0.2, 0.1, 0.05, 0.3});
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    if (selected)
        c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.5, hex(0xFF9C80), vermilion);
    else
        c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.5, white, hex(0xD9CBB0));
}

// ---------------------------------------------------------------- level icons

// An open level icon keeps its middle light: the game writes the level number on it in black.
void levelIcon(Canvas& c, bool open, Rgba color) {
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) * 0.44;
    c.fillCircle(cx, cy + r * 0.1, r, {0.2, 0.1, 0.05, 0.35});
    // A closed icon is grey whatever colour is passed in.
    Rgba ring = open ? color : hex(0x9A938B);
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    c.fillPathRadial(cx - r * 0.4, cy - r * 0.4, r * 1.8, lighter(ring, 0.35), darker(ring, 0.15));
    cairo_new_sub_path(c.cr());
    // The inner disc covers 74 % of the radius and leaves the coloured ring around it. The path is
    // built again below for the dark line, because the gradient fill consumes it.
    cairo_arc(c.cr(), cx, cy, r * 0.74, 0, 2 * M_PI);
    if (open)
        c.fillPathRadial(cx - r * 0.2, cy - r * 0.3, r, white, cream);
    else
        c.fillPathRadial(cx - r * 0.2, cy - r * 0.3, r, hex(0xE4E0DA), hex(0xB8B2AA));
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r * 0.74, 0, 2 * M_PI);
    c.strokePath(r * 0.05, darker(ring, 0.25));
    if (open) {
        for (int k = 0; k < 8; ++k) {
            double ang = k * M_PI / 4;
            // The studs sit at 0.87 r, halfway between the inner disc at 0.74 r and the rim at r.
            c.fillCircle(cx + std::cos(ang) * r * 0.87, cy + std::sin(ang) * r * 0.87, r * 0.05, {1, 1, 1, 0.8});
        }
    } else {
        // The lock is raised by a twentieth of the radius, as its body hangs lower than its
        // shackle rises.
        glyphLock(c, cx, cy - r * 0.05, r * 0.5, hex(0xF2C25A), hex(0x5E544B));
    }
}

// The games differ in ring colour. iconClosed serves several of them, since levelIcon ignores the
// colour of a closed level.
void iconOpen655(Canvas& c, const PictureArgs&) { levelIcon(c, true, gold); }
void iconClosed(Canvas& c, const PictureArgs&) { levelIcon(c, false, gold); }
void iconOpen656(Canvas& c, const PictureArgs&) { levelIcon(c, true, vermilion); }
void iconOpen657(Canvas& c, const PictureArgs&) { levelIcon(c, true, hex(0x3F7FB8)); }
void iconOpen658(Canvas& c, const PictureArgs&) { levelIcon(c, true, plum); }

// The frame of the level choosers with pages: the ribbon spans y = 15 to 57 and the sheet starts
// at 72, so they do not touch. The sheet is centred, 30 + 740 + 30 = 800.
void pagedBackground(Canvas& c, const Theme& t, const std::string& title, Rgba titleColor) {
    scenery(c, t, 0.7);
    contentSheet(c, 30, 72, 740, 348);
    ribbon(c, c.w() / 2, 36, 220, 42, title, titleColor);
}

void gatebg656(Canvas& c, const PictureArgs&) {
    // The theme and title colours repeat those of this game's card in the chooser, so a change of
    // colour concerns both places.
    pagedBackground(c, {hex(0xF7D2B8), hex(0xFFF2E0), hex(0xD98A6A), hex(0xB0573A), 56, true}, "诗词填字", hex(0xD0542F));
}
void gatebg657(Canvas& c, const PictureArgs&) {
    pagedBackground(c, {hex(0xB8D8F0), hex(0xFFF4E0), hex(0x7FA8CF), hex(0x4D7FAF), 57, false}, "成语消消", hex(0x3F7FB8));
}
void gatebg658(Canvas& c, const PictureArgs&) {
    pagedBackground(c, {hex(0xDCC6EC), hex(0xFFF3E6), hex(0xA985C2), hex(0x7C5A99), 58, true}, "看字识图", plum);
}

// ---------------------------------------------------------------- buttons

Rgba buttonColor(const std::string& base) {
    // Searches for words inside the name, and the order of the tests decides:
    // "yszc_btn_second_exit" turns red, "game656_btn_answer" gold, and "btn_retry" falls through
    // to jade.
    if (base.find("cancel") != std::string::npos || base.find("exit") != std::string::npos ||
        base.find("delete") != std::string::npos)
        return vermilion;
    if (base.find("start") != std::string::npos || base.find("next") != std::string::npos ||
        base.find("answer") != std::string::npos || base.find("help") != std::string::npos)
        return gold;
    return jade;
}

// Links the base name of a button picture to the words on it.
struct Label {
    const char* base;
    const char* text;
};

// A recipe that uses labelButton needs a row here under exactly the same base name. Without one
// labelButton would find no match and leave the picture empty.
const Label kButtonLabels[] = {
    {"btn_main", "主菜单"},           {"btn_retry", "重玩"},           {"btn_start", "下一关"},
    {"btn_start1", "开始"},           {"yszc_btn_ok", "同意"},         {"yszc_btn_cancel", "不同意"},
    {"yszc_btn_second_ok", "同意"},   {"yszc_btn_second_exit", "退出"}, {"yszc_btn_back", "返回"},
    {"comment_btn_commit", "提交"},   {"comment_btn_cancel", "取消"},   {"comment_btn_back", "返回"},
    {"game656_btn_answer", "提示"},   {"game656_btn_back", "返回"},     {"game657_button_help", "提示"},
    {"game658_btn_answer", "提示"},   {"game658_btn_delete", "删除"},   {"game658_btn_main", "主菜单"},
    {"game658_btn_retry", "重玩"},    {"game658_btn_start", "下一关"},
};

void labelButton(Canvas& c, const PictureArgs& a) {
    for (const Label& l : kButtonLabels)
        if (a.base == l.base) {
            Rgba color = buttonColor(a.base);
            // By its name this button would come out gold, because it contains "start"; it is made
            // red instead.
            if (a.base == "btn_start1") color = vermilion;
            textButton(c, l.text, color);
            return;
        }
}

void backButton(Canvas& c, const PictureArgs&) {
    // The lambda adds the outline colour, which roundButton does not pass on. Position and radius
    // come from roundButton, so the symbol follows the size of the face.
    roundButton(c, jade, [](Canvas& cc, double x, double y, double r) { glyphBack(cc, x, y, r, jadeDeep); });
}
void exitButton(Canvas& c, const PictureArgs&) {
    roundButton(c, vermilion, [](Canvas& cc, double x, double y, double r) { glyphPower(cc, x, y, r, vermilionDeep); });
}
void soundButton(Canvas& c, const PictureArgs& a) {
    // "open" in the name means sound on. The other file gets the grey face and the crossed-out
    // speaker.
    bool on = a.base == "btn_sound_open";
    roundButton(c, on ? jade : hex(0x9A938B), [on](Canvas& cc, double x, double y, double r) {
        glyphSpeaker(cc, x, y, r, on, on ? jadeDeep : hex(0x5E544B));
    });
}
void arrowButton(Canvas& c, const PictureArgs& a) {
    // rfind with position 0 is a prefix test, so "btn_next" and "btn_next2" point right while the
    // "btn_prev" names point left.
    bool right = a.base.rfind("btn_next", 0) == 0;
    roundButton(c, gold, [right](Canvas& cc, double x, double y, double r) {
        // Most of the chevron's area lies behind its centre: the corners average (-0.45 + 0.7 -
        // 0.45) / 3, about -0.07. The nudge towards the tip makes it look centred on the button.
        glyphChevron(cc, x + (right ? r * 0.1 : -r * 0.1), y, r * 0.9, right, goldDeep);
    });
}
void privacyButton(Canvas& c, const PictureArgs&) {
    roundButton(c, jade, [](Canvas& cc, double x, double y, double r) { shieldGlyph(cc, x, y, r); });
}
void agreementButton(Canvas& c, const PictureArgs&) {
    roundButton(c, gold, [](Canvas& cc, double x, double y, double r) { documentGlyph(cc, x, y, r); });
}
void feedbackButton(Canvas& c, const PictureArgs&) {
    roundButton(c, vermilion, [](Canvas& cc, double x, double y, double r) { bubbleGlyph(cc, x, y, r); });
}

// Each badge is the shared pill with another emblem. The recipe table decides which pictures use
// it, so one badge can serve several games.
void badgeLevel(Canvas& c, const PictureArgs&) { hudBadge(c, emblemFlag); }
void badgeTime(Canvas& c, const PictureArgs&) { hudBadge(c, emblemClock); }
void badgeCoin(Canvas& c, const PictureArgs&) { hudBadge(c, emblemCoin); }
void badgeRight(Canvas& c, const PictureArgs&) { hudBadge(c, emblemTick); }

// ---------------------------------------------------------------- marks, coins, results

void rightMark(Canvas& c, const PictureArgs&) {
    // 42 % of the shorter side leaves room for the shadow below and for the outer half of the
    // white ring, which adds 0.05 r.
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) * 0.42;
    c.fillCircle(cx, cy + r * 0.08, r, {0.1, 0.2, 0.1, 0.35});
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.6, jadeLight, jade);
    // The gradient fill has used up the circle, so it is built again for the ring.
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    c.strokePath(r * 0.1, white);
    glyphTick(c, cx, cy, r * 0.62, jadeDeep);
}

void wrongMark(Canvas& c, const PictureArgs&) {
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) * 0.42;
    c.fillCircle(cx, cy + r * 0.08, r, {0.2, 0.05, 0.05, 0.35});
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    // The gradient centre is up and left, and its radius of 1.6 r covers the far side of the disc,
    // as in rightMark. The two marks should stay alike in size and differ in colour and symbol.
    c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.6, hex(0xFF9A84), vermilion);
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    c.strokePath(r * 0.1, white);
    glyphCross(c, cx, cy, r * 0.62, vermilionDeep);
}

// "+10" or "-50" with a coin: the flying amount pictures.
void coinAmount(Canvas& c, const PictureArgs& a) {
    size_t at = a.base.rfind("_point_");
    // "_point_" has 7 characters, so "game656_point_add" leaves "add". The amount was already
    // split off as a.number: a file ending in "add10" becomes "+10", one ending in "rm50" becomes
    // "-50".
    std::string rest = at == std::string::npos ? a.base : a.base.substr(at + 7);
    bool gain = rest.rfind("add", 0) == 0;
    std::string label = (gain ? "+" : "-") + std::to_string(a.number);
    double H = c.h(), W = c.w();
    // The coin takes the left square of H x H, and the text is centred in the remaining W - H. The
    // width limit is slightly smaller than that space, so a long amount shrinks before it reaches
    // the coin.
    drawCoin(c, H * 0.5, H * 0.5, H * 0.36);
    c.text(label, Font::Sans, true, H * 0.62, H + (W - H) / 2, H * 0.5, gain ? gold : vermilion, W - H * 1.05,
           H * 0.06, gain ? darker(goldDeep, 0.3) : vermilionDeep);
}

void medal(Canvas& c, bool win, const std::string& label) {
    double cx = c.w() / 2, cy = c.h() / 2, R = std::min(c.w(), c.h()) / 2;
    Rgba main = win ? gold : hex(0x8C857E);
    if (win) {
        cairo_t* cr = c.cr();
        for (int k = 0; k < 12; ++k) {
            // Twelve rays start 30 degrees apart and are nearly 13 degrees wide. A lost round has
            // no rays and a grey medal.
            double a0 = k * M_PI / 6, a1 = a0 + M_PI / 14;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, R, a0, a1);
            cairo_close_path(cr);
        }
        c.fillPathRadial(cx, cy, R, {1, 0.95, 0.6, 0.9}, {1, 0.85, 0.4, 0});
    }
    double r = R * 0.62;
    c.fillCircle(cx, cy + r * 0.08, r, {0.2, 0.1, 0.05, 0.4});
    // Sixteen points with an inner radius of 82 % give the medal its toothed rim. The plain disc
    // drawn next covers the middle up to 0.8 r.
    drawStar(c, cx, cy, r, r * 0.82, 16, 0, darker(main, 0.2), {}, 0);
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r * 0.8, 0, 2 * M_PI);
    c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.5, lighter(main, 0.5), main);
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r * 0.66, 0, 2 * M_PI);
    c.strokePath(r * 0.05, darker(main, 0.3));
    if (win) drawStar(c, cx, cy - r * 0.22, r * 0.26, r * 0.11, 5, 0, vermilion, darker(vermilion, 0.3), r * 0.02);
    // A win shows a small star above the label. The label stays at the same place without it, so
    // the texts line up between win and loss.
    c.text(label, Font::Sans, true, r * 0.36, cx, cy + r * 0.28, win ? vermilionDeep : hex(0x4A433D), r * 1.1);
}

void medalWin656(Canvas& c, const PictureArgs&) { medal(c, true, "过关"); }
void medalWin657(Canvas& c, const PictureArgs&) { medal(c, true, "胜利"); }
void medalLose657(Canvas& c, const PictureArgs&) { medal(c, false, "失败"); }

// Full-screen veil with a soft light where the result picture turns (45 % up the screen);
// it serves a win and a loss alike.
void resultGlow(Canvas& c, const PictureArgs&) {
    c.setColor({0.08, 0.05, 0.03, 0.55});
    cairo_paint(c.cr());
    // y runs downwards, so 0.55 of the height from the top is 45 % up from the bottom.
    double cx = c.w() / 2, cy = c.h() * 0.55, r = c.h() * 0.5;
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
    c.fillPathRadial(cx, cy, r, {1, 0.95, 0.8, 0.4}, {1, 0.9, 0.7, 0});
}

// Full-screen result backdrop: a dim veil and a paper card for the title and buttons.
void resultBackdrop(Canvas& c, const PictureArgs&) {
    c.setColor({0.08, 0.05, 0.03, 0.5});
    cairo_paint(c.cr());
    // Centred across the screen: 170 + 460 + 170 = 800. The fixed numbers, like the blossom
    // positions below, suppose a design screen 800 wide.
    paperPanel(c, 170, 140, 460, 212, 24);
    // A row of blossoms above the title; the same backdrop serves success and failure.
    for (int k = -2; k <= 2; ++k) {
        // Five blossoms 46 units apart, from x = 308 to 492, centred on 400.
        double x = 400 + k * 46, y = 182;
        for (int p = 0; p < 5; ++p) {
            double a = p * 2 * M_PI / 5 - M_PI / 2;
            // For negative k the remainder is -1, which still counts as true, so the colours
            // alternate evenly on both sides of the middle.
            c.fillCircle(x + std::cos(a) * 7, y + std::sin(a) * 7, 6, k % 2 ? hex(0xF6A5B4) : hex(0xF2C25A));
        }
        c.fillCircle(x, y, 4, k % 2 ? vermilion : goldDeep);
    }
}

// ---------------------------------------------------------------- platform game 655

void tileTop(Canvas& c, double x, double y, double s, int kind) {
    // 0 plain grass top, 1 left end, 2 right end
    c.setColor(hex(0x9A6A3E));
    cairo_rectangle(c.cr(), x, y, s, s);
    cairo_fill(c.cr());
    // The seed depends on the kind, so the three grass tiles have different pebbles, but a given
    // tile looks the same wherever it is drawn.
    Rng rng(5 + kind);
    for (int i = 0; i < 5; ++i) c.fillCircle(x + rng.range(4, s - 4), y + rng.range(s * 0.45, s - 4), 2.2, hex(0x7E5230));
    // An end piece is rounded on its open side only: the shape runs on past the joined edge.
    double gx = kind == 1 ? x + 3 : x - 10, gw = kind == 0 ? s + 20 : s + 7;
    c.roundRectPath(gx, y, gw, s * 0.38, 6);
    c.fillPathVertical(y, y + s * 0.38, hex(0x8FD463), hex(0x4E9E3A));
    cairo_t* cr = c.cr();
    // Small teeth 5 units wide form the lower fringe of the grass. The limits keep them inside the
    // tile and 2 units away from a rounded end.
    for (double px = std::max(gx + 2, x); px < std::min(gx + gw - 2, x + s); px += 5) {
        cairo_move_to(cr, px, y + s * 0.36);
        cairo_line_to(cr, px + 2.5, y + s * 0.46);
        cairo_line_to(cr, px + 5, y + s * 0.36);
    }
    c.setColor(hex(0x4E9E3A));
    cairo_fill(cr);
}

// Draws one map tile by its number, 1 to 32, into a square of side s. Other numbers leave the
// square untouched. Both the tile sheet and the chooser card use it, so a change shows in both.
void drawTile(Canvas& c, int gid, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, s, s);
    // The clip lets the tiles draw past their square, which several do so that neighbours join.
    // The restore at the end removes it and is reached from every case.
    cairo_clip(cr);
    // A stone-like block with a bevelled look, shared by tiles 5 and 31, which add their own
    // details on top.
    auto block = [&](Rgba base, double r) {
        c.roundRectPath(x + 1, y + 1, s - 2, s - 2, r);
        c.fillPathVertical(y, y + s, lighter(base, 0.2), darker(base, 0.1));
        c.roundRectPath(x + 1, y + 1, s - 2, s - 2, r);
        c.strokePath(1.5, darker(base, 0.35));
    };
    switch (gid) {
        case 1: tileTop(c, x, y, s, 0); break;
        case 2: tileTop(c, x, y, s, 1); break;
        case 3: tileTop(c, x, y, s, 2); break;
        case 4: {
            c.setColor(hex(0x9A6A3E));
            // Paint fills the clip region, which here is the tile itself.
            cairo_paint(cr);
            Rng rng(9);
            for (int i = 0; i < 6; ++i) c.fillCircle(x + rng.range(4, s - 4), y + rng.range(4, s - 4), 2.2, hex(0x7E5230));
            break;
        }
        case 5: block(hex(0x9AA3A8), 4); cairo_move_to(cr, x + 6, y + s * 0.5); cairo_line_to(cr, x + s * 0.45, y + s * 0.55); c.strokePath(1, hex(0x6A7378)); break;
        case 6: {
            c.setColor(hex(0xB5542F));
            cairo_paint(cr);
            for (int row = 0; row < 4; ++row) {
                double off = (row % 2) ? s / 4 : 0;
                // Bricks are half a tile wide and alternate rows shift by a quarter. Starting half
                // a tile early fills the left edge: with s = 40 the shifted row begins at x - 10
                // and its first brick is cut by the clip. The pattern repeats every tile, so walls
                // join.
                for (double bx = x - s / 2 + off; bx < x + s; bx += s / 2) {
                    cairo_rectangle(cr, bx + 1, y + row * s / 4 + 1, s / 2 - 2, s / 4 - 2);
                }
            }
            c.setColor(hex(0xD06A40));
            cairo_fill(cr);
            break;
        }
        case 7: {
            // The plank covers little more than the upper half of the tile; the rest stays
            // transparent.
            c.roundRectPath(x, y + 2, s, s * 0.55, 4);
            c.fillPathVertical(y, y + s * 0.6, hex(0xD9A35E), hex(0xA8733A));
            cairo_move_to(cr, x + s / 3, y + 2);
            cairo_line_to(cr, x + s / 3, y + s * 0.57);
            cairo_move_to(cr, x + 2 * s / 3, y + 2);
            cairo_line_to(cr, x + 2 * s / 3, y + s * 0.57);
            c.strokePath(1.5, hex(0x7A4E24));
            c.fillCircle(x + 5, y + 8, 1.6, hex(0x5A3A1A));
            c.fillCircle(x + s - 5, y + 8, 1.6, hex(0x5A3A1A));
            break;
        }
        case 8: {
            c.setColor(hex(0x9A6A3E));
            cairo_paint(cr);
            Rng rng(13);
            for (int i = 0; i < 5; ++i) c.fillCircle(x + rng.range(6, s - 6), y + rng.range(6, s - 6), rng.range(3, 5.5), hex(0xA9A9A0));
            break;
        }
        case 9: {
            c.roundRectPath(x + 1, y + 1, s - 2, s - 2, 5);
            c.fillPathVertical(y, y + s, hex(0xFFD36A), hex(0xE39A22));
            c.roundRectPath(x + 1, y + 1, s - 2, s - 2, 5);
            c.strokePath(2, hex(0x9A5A12));
            // The index gives the corner: k % 2 selects left or right, k / 2 top or bottom.
            for (int k = 0; k < 4; ++k) c.fillCircle(x + ((k % 2) ? s - 5 : 5), y + ((k / 2) ? s - 5 : 5), 1.8, hex(0x9A5A12));
            c.text("?", Font::Sans, true, s * 0.72, x + s / 2, y + s / 2, white, 0, 1.6, hex(0x9A5A12));
            break;
        }
        case 10: case 11: case 12: case 13: {
            // A 2 x 2 door: draw the whole door and let the clip keep this quarter.
            double dx = x - ((gid == 11 || gid == 13) ? s : 0), dy = y - ((gid >= 12) ? s : 0);
            // For s = 40 the arch centre is 42 below the top of the door and the outer radius 36,
            // so the arch begins 6 units below the top.
            double dw = 2 * s, dh = 2 * s, archY = dy + dw / 2 + 2;
            cairo_move_to(cr, dx + 4, dy + dh);
            // The path already has a point at the bottom left, so cairo joins it to the start of
            // the arc with a line. That line is the left side of the door frame.
            cairo_arc(cr, dx + dw / 2, archY, dw / 2 - 4, M_PI, 2 * M_PI);
            cairo_line_to(cr, dx + dw - 4, dy + dh);
            cairo_close_path(cr);
            c.setColor(hex(0x6B3A1E));
            cairo_fill(cr);
            // The same outline, 6 units further in, makes the door leaf and leaves the dark shape
            // visible as a frame.
            cairo_move_to(cr, dx + 10, dy + dh);
            cairo_arc(cr, dx + dw / 2, archY, dw / 2 - 10, M_PI, 2 * M_PI);
            cairo_line_to(cr, dx + dw - 10, dy + dh);
            cairo_close_path(cr);
            c.fillPathVertical(dy, dy + dh, hex(0xC0392B), hex(0x8E2418));
            cairo_move_to(cr, dx + dw / 2, dy + 12);
            cairo_line_to(cr, dx + dw / 2, dy + dh);
            c.strokePath(2, hex(0x5A1A10));
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 2; ++col)
                    c.fillCircle(dx + dw * (0.3 + col * 0.4), dy + dh * (0.4 + row * 0.15), 2.2, gold);
            c.fillCircle(dx + dw / 2 - 6, dy + dh * 0.62, 3, gold);
            c.fillCircle(dx + dw / 2 + 6, dy + dh * 0.62, 3, gold);
            break;
        }
        case 14: {
            // The two darker balls lie behind the lighter one, and the strip at the bottom closes
            // the gaps between them at ground level.
            c.fillCircle(x + s * 0.3, y + s * 0.7, s * 0.28, hex(0x3F8F3A));
            c.fillCircle(x + s * 0.7, y + s * 0.68, s * 0.3, hex(0x3F8F3A));
            c.fillCircle(x + s * 0.5, y + s * 0.52, s * 0.3, hex(0x56AA48));
            c.fillRoundRect(x + 2, y + s * 0.75, s - 4, s * 0.25, 4, hex(0x3F8F3A));
            break;
        }
        case 15: {
            static const uint32_t kPetals[] = {0xF26D8C, 0xFFD23F, 0xB58CF0};
            for (int k = 0; k < 3; ++k) {
                // Three flowers at 22 %, 50 % and 78 % of the width; the middle one sits a little
                // lower, so the heads do not form a straight row.
                double fx = x + s * (0.22 + 0.28 * k), fy = y + s * (0.55 + 0.08 * (k % 2));
                cairo_move_to(cr, fx, fy);
                cairo_line_to(cr, fx, y + s);
                c.strokePath(2, hex(0x3F8F3A));
                for (int p = 0; p < 5; ++p) {
                    double ang = p * 2 * M_PI / 5;
                    c.fillCircle(fx + std::cos(ang) * 4.5, fy + std::sin(ang) * 4.5, 3.4, hex(kPetals[k]));
                }
                c.fillCircle(fx, fy, 2.5, hex(0xFFF3B0));
            }
            break;
        }
        case 16: {
            c.fillRoundRect(x + s * 0.45, y + s * 0.45, s * 0.1, s * 0.55, 1, hex(0x7A4E24));
            c.roundRectPath(x + s * 0.1, y + s * 0.15, s * 0.8, s * 0.36, 4);
            c.fillPathVertical(y, y + s * 0.5, hex(0xE3B26E), hex(0xB07C3E));
            glyphChevron(c, x + s * 0.52, y + s * 0.33, s * 0.14, true, hex(0x7A4E24));
            break;
        }
        case 17: case 18: case 19: {
            Rgba w{1, 1, 1, 0.95};
            // The three cloud parts share this line as the top of their flat base, so 17, 18 and
            // 19 placed side by side form one cloud: left end, middle, right end.
            double cy = y + s * 0.6;
            if (gid == 17) {
                c.fillCircle(x + s * 0.75, cy - s * 0.05, s * 0.3, w);
                c.fillRoundRect(x + s * 0.35, cy, s * 0.65, s * 0.3, s * 0.15, w);
            } else if (gid == 18) {
                c.fillCircle(x + s * 0.5, cy - s * 0.18, s * 0.38, w);
                cairo_rectangle(cr, x, cy, s, s * 0.3);
                c.setColor(w);
                cairo_fill(cr);
            } else {
                c.fillCircle(x + s * 0.25, cy - s * 0.05, s * 0.3, w);
                c.fillRoundRect(x, cy, s * 0.65, s * 0.3, s * 0.15, w);
            }
            break;
        }
        case 20: {
            c.fillCircle(x + s * 0.5, y + s * 0.6, s * 0.46, hex(0x2F7D3A));
            c.fillCircle(x + s * 0.38, y + s * 0.45, s * 0.3, hex(0x4FA34A));
            c.fillCircle(x + s * 0.65, y + s * 0.5, s * 0.25, hex(0x43963F));
            break;
        }
        case 21: {
            // The trunk runs over the full height of the tile, so several can be stacked under the
            // leaves of tile 20.
            c.roundRectPath(x + s * 0.38, y, s * 0.24, s, 3);
            c.fillPathVertical(y, y + s, hex(0x8A5A30), hex(0x6A4020));
            break;
        }
        case 22: {
            cairo_move_to(cr, x + 3, y + s);
            cairo_curve_to(cr, x + 3, y + s * 0.45, x + s * 0.4, y + s * 0.35, x + s * 0.6, y + s * 0.42);
            cairo_curve_to(cr, x + s * 0.85, y + s * 0.5, x + s - 3, y + s * 0.7, x + s - 3, y + s);
            cairo_close_path(cr);
            c.fillPathVertical(y + s * 0.35, y + s, hex(0xB5B8B0), hex(0x7E827A));
            break;
        }
        case 23: {
            for (int k = 0; k < 5; ++k) {
                double bx = x + s * (0.2 + 0.15 * k);
                cairo_move_to(cr, bx - 3, y + s);
                // The tips lean outwards by (k - 2) * 1.5, from 3 units left to 3 right, which
                // fans the blades out from the middle.
                cairo_line_to(cr, bx + (k - 2) * 1.5, y + s * (0.45 + 0.06 * (k % 2)));
                cairo_line_to(cr, bx + 3, y + s);
            }
            c.setColor(hex(0x5DAA45));
            cairo_fill(cr);
            break;
        }
        case 24: {
            for (int k = 0; k < 2; ++k) c.fillRoundRect(x + s * (0.15 + 0.5 * k), y + s * 0.3, s * 0.2, s * 0.7, 2, hex(0xE6C89A));
            // The rails run the whole width of the tile while the posts stand inside it, so
            // neighbouring tiles form one continuous fence.
            c.fillRoundRect(x, y + s * 0.45, s, s * 0.12, 2, hex(0xD2AE78));
            c.fillRoundRect(x, y + s * 0.72, s, s * 0.12, 2, hex(0xD2AE78));
            break;
        }
        case 25: case 26: {
            bool surface = gid == 25;
            // The surface tile leaves its upper quarter free and overshoots at the bottom, where
            // the clip cuts it. The filled tile covers the whole square.
            cairo_rectangle(cr, x, y + (surface ? s * 0.25 : 0), s, s);
            c.fillPathVertical(y, y + s, hex(0x5EC3E8, 0.85), hex(0x2A83B8, 0.9));
            if (surface) {
                cairo_move_to(cr, x, y + s * 0.3);
                // The sine passes through two full waves over the width of the tile, so it ends at
                // the height where it began and the next tile continues it.
                for (double px = x; px <= x + s; px += 2) cairo_line_to(cr, px, y + s * 0.28 + 2.5 * std::sin((px - x) / s * 4 * M_PI));
                c.strokePath(2, {1, 1, 1, 0.8});
            } else {
                c.fillRoundRect(x + s * 0.2, y + s * 0.4, s * 0.3, 2, 1, {1, 1, 1, 0.4});
            }
            break;
        }
        case 27: case 28: {
            bool surface = gid == 27;
            // Works like tiles 25 and 26: 27 is the surface with a free upper quarter, 28 the
            // filled body below it.
            cairo_rectangle(cr, x, y + (surface ? s * 0.25 : 0), s, s);
            c.fillPathVertical(y, y + s, hex(0xFFB03A), hex(0xD4401E));
            if (surface) {
                for (int k = 0; k < 3; ++k) c.fillCircle(x + s * (0.2 + 0.3 * k), y + s * 0.32, s * 0.08, hex(0xFFE08A));
            }
            break;
        }
        case 29: {
            c.fillRoundRect(x + s * 0.4, y + s * 0.5, s * 0.2, s * 0.5, 3, hex(0xF5E9D0));
            // The curve rises from the left rim to the right one, and closing the path draws the
            // flat underside of the cap.
            cairo_move_to(cr, x + s * 0.1, y + s * 0.6);
            cairo_curve_to(cr, x + s * 0.1, y + s * 0.15, x + s * 0.9, y + s * 0.15, x + s * 0.9, y + s * 0.6);
            cairo_close_path(cr);
            c.setColor(vermilion);
            cairo_fill(cr);
            c.fillCircle(x + s * 0.35, y + s * 0.4, s * 0.07, white);
            c.fillCircle(x + s * 0.62, y + s * 0.35, s * 0.08, white);
            break;
        }
        case 30: {
            cairo_move_to(cr, x + s * 0.5, y + s * 0.1);
            cairo_line_to(cr, x + s * 0.78, y + s * 0.55);
            cairo_line_to(cr, x + s * 0.5, y + s * 0.95);
            cairo_line_to(cr, x + s * 0.22, y + s * 0.55);
            cairo_close_path(cr);
            c.fillPathVertical(y, y + s, hex(0xC9F2FF), hex(0x62B6E8));
            cairo_move_to(cr, x + s * 0.5, y + s * 0.1);
            cairo_line_to(cr, x + s * 0.5, y + s * 0.95);
            c.strokePath(1, {1, 1, 1, 0.8});
            break;
        }
        case 31: block(hex(0xBFE8F5), 5); c.fillRoundRect(x + 6, y + 6, s * 0.35, 3, 1.5, {1, 1, 1, 0.8}); break;
        case 32: {
            c.setColor(hex(0xEBCF8E));
            cairo_paint(cr);
            Rng rng(21);
            // Fourteen small grains from a fixed seed, so the tile has the same pattern wherever
            // it appears.
            for (int i = 0; i < 14; ++i) c.fillCircle(x + rng.range(2, s - 2), y + rng.range(2, s - 2), 1, hex(0xC9A868));
            break;
        }
        default: break;
    }
    cairo_restore(cr);
}

void tileset(Canvas& c, const PictureArgs&) {
    // Eight tiles per row, 40 units each, which makes a sheet of 320 x 160. Tile 10 has index 9
    // and lands in column 1, row 1, at (40, 40). The numbers start at 1, so the position uses gid
    // - 1.
    for (int gid = 1; gid <= 32; ++gid) drawTile(c, gid, ((gid - 1) % 8) * 40.0, ((gid - 1) / 8) * 40.0, 40);
}

// One window width of the level map's panorama; the five pieces join seamlessly.
void mapPanorama(Canvas& c, const PictureArgs& a) {
    // The level positions in hundredths of a screen: x counts in steps of 8 units, y in steps of
    // 4.8 units up from the bottom. The first level, (35, 52), lies at x = 280 and y = 480 - 249.6
    // = 230.4.
    static const double kX[] = {35, 60, 85, 125, 169, 175, 242, 279, 290, 327, 343, 390, 413, 450, 485};
    static const double kY[] = {52, 33, 55, 38, 70, 33, 65, 57, 17, 34, 67, 55, 45, 25, 45};
    cairo_t* cr = c.cr();
    // The whole landscape is drawn for each piece and shifted, so that one window of it falls on
    // the canvas: piece 2 shows x = 800 to 1600.
    double offset = (a.number - 1) * 800.0;
    cairo_save(cr);
    cairo_translate(cr, -offset, 0);
    double W = 4000, H = 480;
    cairo_rectangle(cr, 0, 0, W, H);
    c.fillPathVertical(0, H, hex(0x9FD8EE), hex(0xE9F6E4));
    // The seed must not depend on the piece number. The pieces fit together because the same
    // random values are drawn in the same order in all of them; a branch on a.number that draws
    // numbers would break the joins.
    Rng rng(655);
    for (int i = 0; i < 22; ++i) cloud(c, rng.range(0, W), rng.range(25, 150), rng.range(30, 55), 0.75);
    // Flocks of birds and far pagodas on the hazy ridge.
    for (int flock = 0; flock < 6; ++flock) {
        // Flocks start about 640 units apart with some random shift, and the four birds of a flock
        // follow one another at 22 units.
        double fx = 300 + flock * 640 + rng.range(-80, 80), fy = rng.range(50, 130);
        for (int b = 0; b < 4; ++b) {
            double bx = fx + b * 22 + rng.range(-5, 5), by = fy + (b % 2) * 10 + rng.range(-4, 4), w = rng.range(5, 8);
            cairo_move_to(cr, bx - w, by - w * 0.4);
            cairo_curve_to(cr, bx - w * 0.5, by - w * 0.8, bx - w * 0.2, by - w * 0.3, bx, by);
            cairo_curve_to(cr, bx + w * 0.2, by - w * 0.3, bx + w * 0.5, by - w * 0.8, bx + w, by - w * 0.4);
        }
        c.strokePath(1.6, hex(0x4A5A66, 0.7));
    }
    // The ridges begin 10 units before the panorama and end 10 after it, which keeps their
    // vertical side edges out of view.
    ridge(c, -10, W + 10, 250, 60, 0.0042, 0.5, hex(0xA7CDBF), hex(0xC9E2D3), H);
    ridge(c, -10, W + 10, 330, 45, 0.0071, 2.0, hex(0x86C28F), hex(0x6BAF74), H);
    ridge(c, -10, W + 10, 420, 25, 0.0037, 4.0, hex(0x5FA860), hex(0x4D9450), H);
    // Trees along the ridge.
    for (int i = 0; i < 40; ++i) {
        // Trunks start between y = 380 and 460, in front of the nearest ridge. The crowns are
        // drawn after the trunk and hide its upper end.
        double tx = rng.range(0, W), ty = rng.range(380, 460), ts = rng.range(12, 22);
        c.fillRoundRect(tx - 2, ty, 4, ts, 1, hex(0x6A4020));
        c.fillCircle(tx, ty - ts * 0.2, ts * 0.7, hex(0x3D8A45));
        c.fillCircle(tx - ts * 0.25, ty - ts * 0.45, ts * 0.45, hex(0x52A356));
    }
    // The dotted trail through the fifteen levels.
    cairo_move_to(cr, kX[0] * 8, H - kY[0] * 4.8);
    for (int i = 1; i < 15; ++i) {
        double x0 = kX[i - 1] * 8, y0 = H - kY[i - 1] * 4.8, x1 = kX[i] * 8, y1 = H - kY[i] * 4.8;
        // Both control points lie at the middle x, at the heights of the two ends. The curve
        // therefore leaves and reaches a level horizontally, and the sections meet without a kink.
        double mx = (x0 + x1) / 2;
        cairo_curve_to(cr, mx, y0, mx, y1, x1, y1);
    }
    cairo_set_line_width(cr, 16);
    c.setColor(hex(0xE9D3A0, 0.9));
    // The broad pale trail is stroked first and the path is kept for the narrow dotted line on
    // top.
    cairo_stroke_preserve(cr);
    const double dash[] = {1, 22};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 7);
    c.setColor(hex(0xB8894E));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Pads under the level icons.
    for (int i = 0; i < 15; ++i) {
        double x = kX[i] * 8, y = H - kY[i] * 4.8;
        cairo_save(cr);
        cairo_translate(cr, x, y + 22);
        // Flattens a circle of radius 40 to an oval 14 units high on either side of its centre,
        // placed 22 below the level point. It looks like a shadow on the ground.
        cairo_scale(cr, 1, 0.35);
        cairo_arc(cr, 0, 0, 40, 0, 2 * M_PI);
        cairo_restore(cr);
        c.setColor({0.2, 0.3, 0.1, 0.3});
        cairo_fill(cr);
    }
    // A pagoda at the end of the trail.
    double px = 3930, py = 250;
    for (int level = 0; level < 4; ++level) {
        // Every storey is 12 units narrower than the one below and 34 higher: the widths are 70,
        // 58, 46 and 34.
        double lw = 70 - level * 12, ly = py - level * 34;
        c.fillRoundRect(px - lw / 2 + 8, ly - 26, lw - 16, 26, 2, vermilionDeep);
        cairo_move_to(cr, px - lw / 2 - 10, ly - 22);
        cairo_line_to(cr, px + lw / 2 + 10, ly - 22);
        cairo_line_to(cr, px + lw / 2 - 6, ly - 36);
        // The four points form a roof that is wider at the eaves than at the top and overlaps the
        // walls of its own storey.
        cairo_line_to(cr, px - lw / 2 + 6, ly - 36);
        cairo_close_path(cr);
        c.setColor(jadeDeep);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void playBackground655(Canvas& c, const PictureArgs&) {
    // Shares the horizon idea of the other play screens but adds no content sheet, as tiles and
    // hero are drawn over the open landscape.
    scenery(c, {hex(0x8FD3F0), hex(0xE6F6F2), hex(0xA9D1C2), hex(0x86BFA6), 6552, true}, 0.72);
}

void bottomBar(Canvas& c, const PictureArgs&) {
    // The bar starts 6 units below the top of the image, and the light line at y = 4 to 8 covers
    // that edge. The first 4 units stay transparent.
    cairo_rectangle(c.cr(), 0, 6, c.w(), c.h() - 6);
    c.fillPathVertical(0, c.h(), hex(0x5A3A22, 0.55), hex(0x2E1C10, 0.75));
    cairo_rectangle(c.cr(), 0, 4, c.w(), 4);
    c.setColor(hex(0xE8C88A, 0.8));
    cairo_fill(c.cr());
}

void walkButton(Canvas& c, const PictureArgs& a) {
    // The full base name is compared, so the left button is simply the case that does not match.
    bool right = a.base == "game655_gamebtn_right";
    roundButton(c, jade, [right](Canvas& cc, double x, double y, double r) {
        // The nudge towards the tip balances the chevron on the round face, as in arrowButton.
        glyphChevron(cc, x + (right ? r * 0.12 : -r * 0.12), y, r * 1.05, right, jadeDeep);
    });
}

void jumpButton(Canvas& c, const PictureArgs&) {
    roundButton(c, vermilion, [](Canvas& cc, double x, double y, double r) {
        iconFill(cc, x, y, r * 1.05, r * 0.2, vermilionDeep, white, [](cairo_t* cr) {
            // The arrow is one closed outline, starting at the tip and going round clockwise, so
            // fill and outline follow the same shape.
            cairo_move_to(cr, 0, -0.8);
            cairo_line_to(cr, 0.75, 0.1);
            cairo_line_to(cr, 0.3, 0.1);
            cairo_line_to(cr, 0.3, 0.75);
            cairo_line_to(cr, -0.3, 0.75);
            cairo_line_to(cr, -0.3, 0.1);
            cairo_line_to(cr, -0.75, 0.1);
            cairo_close_path(cr);
        });
    });
}

void keySlot(Canvas& c, const PictureArgs&) {
    c.roundRectPath(3, 3, c.w() - 6, c.h() - 6, 12);
    c.setColor({0.1, 0.06, 0.03, 0.5});
    // The fill keeps the path, so the light border follows the same rounded shape. A dark, half
    // transparent middle makes the slot look empty.
    cairo_fill_preserve(c.cr());
    c.strokePath(2.5, hex(0xE8C88A));
}

void keyPicture(Canvas& c, const PictureArgs&) {
    cairo_t* cr = c.cr();
    double s = c.w();
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    // The key is laid out along the x axis and turned by -45 degrees, which puts the round grip at
    // the lower left and the bit at the upper right.
    cairo_rotate(cr, -M_PI / 4);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -s * 0.2, 0, s * 0.18, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    // The inner circle is the hole in the grip. The fill rule set below decides that it stays
    // open.
    cairo_arc_negative(cr, -s * 0.2, 0, s * 0.08, 2 * M_PI, 0);
    cairo_rectangle(cr, -s * 0.04, -s * 0.05, s * 0.42, s * 0.1);
    cairo_rectangle(cr, s * 0.22, s * 0.04, s * 0.06, s * 0.1);
    cairo_rectangle(cr, s * 0.31, s * 0.04, s * 0.06, s * 0.13);
    cairo_restore(cr);
    // Set after the restore, because the fill rule belongs to the saved state and would be lost
    // with it. It is put back to winding at the end, so later fills on this canvas behave as
    // usual.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    c.setColor(goldDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    c.fillPathVertical(0, s, hex(0xFFE9A0), gold);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void tipPanel(Canvas& c, const PictureArgs&) {
    paperPanel(c, 6, 20, c.w() - 12, c.h() - 26, 20);
    ribbon(c, c.w() / 2, 26, 200, 40, "游戏说明");
    const char* lines[] = {"按左右键行走,按跳跃键跳起", "碰到问号箱,回答问题", "答对十题得到钥匙", "带着钥匙走进大门就过关!"};
    // The lines stand 38 units apart at y = 82, 120, 158 and 196. The last one, which names the
    // goal, is bold. The width limit shrinks a line that would touch the frame.
    for (int i = 0; i < 4; ++i) c.text(lines[i], Font::Sans, i == 3, 22, c.w() / 2, 82 + i * 38, ink, c.w() - 60);
    // Measured from the bottom edge, so it stays at the foot of the panel if the image height
    // changes.
    c.text("点击开始", Font::Sans, true, 20, c.w() / 2, c.h() - 34, vermilion);
}

void questionBox(Canvas& c, const PictureArgs&) {
    double s = c.w();
    // Uses the colours of tile 9, since both stand for the same box; a new look needs a change in
    // both places.
    c.roundRectPath(1.5, 1.5, s - 3, s - 3, 5);
    c.fillPathVertical(0, s, hex(0xFFD36A), hex(0xE39A22));
    c.roundRectPath(1.5, 1.5, s - 3, s - 3, 5);
    c.strokePath(2, hex(0x9A5A12));
    c.text("?", Font::Sans, true, s * 0.75, s / 2, s / 2, white, 0, 1.5, hex(0x9A5A12));
}

// The hero: a child in a jade jacket with a red headband. Frame n sets the leg swing.
void heroFrame(Canvas& c, const PictureArgs& a) {
    // The figure is drawn facing right. For the left frames x is mirrored to width - x, so both
    // directions share one set of coordinates.
    bool left = a.base.find("left") != std::string::npos;
    // Contact, passing, opposite contact, passing.
    static const double kSwing[] = {1.0, 0.0, -1.0, 0.0};
    static const double kBob[] = {0.0, -1.5, 0.0, -1.5};
    // The file number 1 to 4 selects a step of the walk. Numbers outside that range take the
    // nearest frame.
    int f = std::clamp(a.number, 1, 4) - 1;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    if (left) {
        cairo_translate(cr, c.w(), 0);
        cairo_scale(cr, -1, 1);
    }
    // Positions below are fixed design units around x = 25. bob moves the upper body up by 1.5 in
    // the two passing frames, and sw sets how far legs and arms reach.
    double cx = 25, bob = kBob[f], sw = kSwing[f];
    // Legs: the far leg first, darker.
    for (int side = -1; side <= 1; side += 2) {
        double hipX = cx + side * 4, hipY = 48 + bob;
        // The legs swing in opposite directions. In frame 1 the far foot goes from 21 to 14 and
        // the near one from 29 to 36. The foot height of 61 ignores the bob, so the feet stay on
        // the ground while the body moves.
        double footX = hipX + side * sw * 7;
        cairo_move_to(cr, hipX, hipY);
        cairo_line_to(cr, footX, 61);
        c.strokePath(6, side < 0 ? hex(0x2C2B45) : hex(0x3B3A5A));
        c.fillRoundRect(footX - 4, 59.5, 10, 5, 2.5, hex(0x5A3A22));
    }
    // Body.
    c.roundRectPath(cx - 11, 31 + bob, 22, 20, 7);
    // The gradient range is fixed and does not follow the bob; the shift of 1.5 units in a range
    // of 20 hardly shows.
    c.fillPathVertical(31, 51, jadeLight, jade);
    c.fillRoundRect(cx - 11, 44 + bob, 22, 4, 1.5, gold);
    // Arms swing opposite the legs.
    cairo_move_to(cr, cx + 1, 35 + bob);
    // The minus sign moves the visible arm backwards while the near leg goes forwards: in frame 1
    // the hand is at 19 and the foot at 36.
    cairo_line_to(cr, cx + 1 - sw * 7, 46 + bob);
    c.strokePath(5, jadeDeep);
    // Head.
    c.fillCircle(cx, 20 + bob, 12, hex(0xFFD9B5));
    cairo_new_sub_path(cr);
    // The arc covers the upper part of the head, and closing it draws a straight line across the
    // forehead. The headband is drawn next and hides part of that line.
    cairo_arc(cr, cx, 19 + bob, 12.5, M_PI * 1.05, M_PI * 1.95);
    cairo_close_path(cr);
    c.setColor(hex(0x2B2220));
    cairo_fill(cr);
    c.fillRoundRect(cx - 12.5, 13 + bob, 25, 4, 2, vermilion);
    // The knot of the band sits at the back of the head, on the left of a figure that faces right.
    // Eye, cheek and mouth lie to the right of the centre.
    c.fillRoundRect(cx - 16, 13 + bob, 6, 9, 2, vermilion);
    c.fillCircle(cx + 5, 21 + bob, 1.8, ink);
    c.fillCircle(cx + 9, 25 + bob, 2.2, {1, 0.5, 0.5, 0.5});
    cairo_move_to(cr, cx + 3, 27 + bob);
    cairo_curve_to(cr, cx + 5, 29 + bob, cx + 7, 29 + bob, cx + 9, 27 + bob);
    c.strokePath(1.2, ink);
    cairo_restore(cr);
}

void deathPuff(Canvas& c, const PictureArgs& a) {
    int f = std::clamp(a.number, 1, 4);
    double cx = c.w() / 2, cy = c.h() / 2, R = std::min(c.w(), c.h()) / 2;
    // The ring grows while it fades: the radius goes from 0.47 R to 0.98 R and the opacity from
    // 1.0 to 0.4 over the four frames.
    double r = R * (0.3 + 0.17 * f), alpha = 1.0 - 0.2 * (f - 1);
    for (int k = 0; k < 8; ++k) {
        // Eight puffs, 45 degrees apart. The added 0.2 radians per frame turn the ring a little as
        // it spreads.
        double ang = k * M_PI / 4 + f * 0.2;
        double px = cx + std::cos(ang) * r * 0.7, py = cy + std::sin(ang) * r * 0.7;
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), px, py, r * 0.36, 0, 2 * M_PI);
        c.fillPathRadial(px, py, r * 0.36, {0.97, 0.95, 1, alpha}, {0.55, 0.5, 0.65, alpha * 0.6});
    }
    // The star appears in frames 1 and 2 and is gone afterwards. Its fill fades with the puffs.
    if (f <= 2) drawStar(c, cx, cy, r * 0.5, r * 0.2, 5, f * 0.5, hex(0xFFE27A, alpha), goldDeep, 1);
}

void askPanel(Canvas& c, const PictureArgs&) {
    paperPanel(c, 4, 4, c.w() - 8, c.h() - 8, 20);
    // A small title tag inside the top of the panel. Its text is centred on y = 23, the middle of
    // a tag that spans 10 to 36.
    c.fillRoundRect(c.w() / 2 - 70, 10, 140, 26, 13, vermilion);
    c.text("答题", Font::Sans, true, 17, c.w() / 2, 23, white);
}

void answerPlate(Canvas& c, const PictureArgs& a) {
    static const char* kLetters[] = {"A", "B", "C", "D"};
    static const uint32_t kColors[] = {0x2E9E7A, 0x3F7FB8, 0xD0842F, 0x8A4F9E};
    // Numbers 1 to 4 become the letters A to D with their own colours. The rest of the plate stays
    // free for the answer text.
    int i = std::clamp(a.number, 1, 4) - 1;
    Rgba color = hex(kColors[i]);
    double h = c.h() - 6, w = c.w() - 6;
    c.softShadow(3, 5, w, h - 2, h * 0.4, 4, 0.3);
    c.roundRectPath(3, 3, w, h, h * 0.4);
    c.fillPathVertical(3, 3 + h, white, hex(0xF6EBD2));
    c.roundRectPath(3, 3, w, h, h * 0.4);
    c.strokePath(2.5, color);
    // The letter disc is placed half a plate height from the left edge, so it sits in the round
    // end of the plate with equal space around it.
    double r = h * 0.36;
    c.fillCircle(3 + h * 0.5, 3 + h / 2, r, color);
    c.text(kLetters[i], Font::Sans, true, r * 1.3, 3 + h * 0.5, 3 + h / 2, white);
}

void keyMessage(Canvas& c, const PictureArgs&) { ribbon(c, c.w() / 2, c.h() / 2, c.w() * 0.8, c.h() * 0.75, "获得钥匙!", gold); }

void resultTitle(Canvas& c, const std::string& label, Rgba color) {
    // The centre is above the middle because the tails hang below the banner: they reach 0.4 + 0.6
    // * 0.7 = 0.82 of the height, while the top edge is at 0.05.
    ribbon(c, c.w() / 2, c.h() * 0.4, c.w() * 0.78, c.h() * 0.7, label, color);
}
void title655Success(Canvas& c, const PictureArgs&) { resultTitle(c, "过关成功", vermilion); }
void title655Finish(Canvas& c, const PictureArgs&) { resultTitle(c, "全部通关", gold); }
void title655Fail(Canvas& c, const PictureArgs&) { resultTitle(c, "闯关失败", hex(0x7B6E66)); }

// ---------------------------------------------------------------- fill-in game 656

void playBackground656(Canvas& c, const PictureArgs&) {
    scenery(c, {hex(0xF7D2B8), hex(0xFFF2E0), hex(0xD98A6A), hex(0xB0573A), 6561, true}, 0.8);
    // Candidate block at the left, question sheet in the middle, side bar at the right.
    contentSheet(c, 36, 70, 168, 360);
    // The two sheets stay clear of each other: the left one ends at 36 + 168 = 204 and this one
    // starts at 218. It ends at 654, leaving the right side open.
    contentSheet(c, 218, 56, 436, 240);
}

void writingGrid(Canvas& c, const PictureArgs&) {
    // Margins, line widths and dashes are fractions of the shorter side, so the grid keeps its
    // look at whatever size the image is made.
    double s = std::min(c.w(), c.h()), m = s * 0.06;
    c.softShadow(m, m + 2, s - 2 * m, s - 2 * m, s * 0.08, s * 0.05, 0.3);
    c.fillRoundRect(m, m, s - 2 * m, s - 2 * m, s * 0.08, white);
    c.roundRectPath(m, m, s - 2 * m, s - 2 * m, s * 0.08);
    c.strokePath(s * 0.04, vermilion);
    const double dash[] = {s * 0.06, s * 0.05};
    cairo_set_dash(c.cr(), dash, 2, 0);
    cairo_move_to(c.cr(), s / 2, m * 2);
    cairo_line_to(c.cr(), s / 2, s - m * 2);
    cairo_move_to(c.cr(), m * 2, s / 2);
    cairo_line_to(c.cr(), s - m * 2, s / 2);
    c.strokePath(s * 0.015, lighter(vermilion, 0.35));
    // Back to solid lines, since the dash pattern would otherwise stay on the canvas.
    cairo_set_dash(c.cr(), nullptr, 0, 0);
}

void candidateTile(Canvas& c, const PictureArgs&) {
    double s = std::min(c.w(), c.h());
    // A square button face without a label; it leaves 5 % at the sides and 4 % above and below for
    // the shadow.
    raisedFace(c, s * 0.05, s * 0.04, s * 0.9, s * 0.92, s * 0.2, jade);
}

void helpPanelDark(Canvas& c, const PictureArgs&) {
    c.softShadow(6, 8, c.w() - 12, c.h() - 14, 18, 6, 0.4);
    c.roundRectPath(6, 6, c.w() - 12, c.h() - 14, 18);
    c.fillPathVertical(0, c.h(), hex(0x2F6F5A), hex(0x1B4A3B));
    c.roundRectPath(11, 11, c.w() - 22, c.h() - 24, 14);
    c.strokePath(2, gold);
    // The tab starts at the top edge, 6 units above the panel, and hangs over it. Its text is
    // centred on half its height of 22.
    c.fillRoundRect(c.w() / 2 - 36, 0, 72, 22, 11, gold);
    c.text("提示", Font::Sans, true, 14, c.w() / 2, 11, ink);
}

// ---------------------------------------------------------------- idiom game 657

void playBackground657(Canvas& c, const PictureArgs&) {
    scenery(c, {hex(0xB8D8F0), hex(0xFFF4E0), hex(0x7FA8CF), hex(0x4D7FAF), 6571, false}, 0.8);
    // The dark strip at the top and the sheet below share their left and right edges at 40 and
    // 760, so they read as one column.
    c.fillRoundRect(40, 92, 720, 44, 22, {0.15, 0.2, 0.35, 0.45});
    contentSheet(c, 40, 150, 720, 320);
}

void boardCell(Canvas& c, const PictureArgs& a) {
    static const uint32_t kPick[] = {0xF3B63F, 0x7FD1B0, 0x8CC8F0, 0xD3A6E8};
    double s = std::min(c.w(), c.h());
    // The plain file has number 0 and gets a cream face. Numbers 1 to 4 pick one of four colours,
    // and the block further down adds a badge with the number.
    Rgba face = a.number == 0 ? hex(0xFFF3D6) : hex(kPick[std::clamp(a.number, 1, 4) - 1]);
    c.softShadow(s * 0.06, s * 0.09, s * 0.88, s * 0.86, s * 0.14, s * 0.04, 0.3);
    c.fillRoundRect(s * 0.06, s * 0.08, s * 0.88, s * 0.88, s * 0.14, hex(0xB08A5A));
    c.roundRectPath(s * 0.06, s * 0.04, s * 0.88, s * 0.86, s * 0.14);
    c.fillPathVertical(0, s, lighter(face, 0.4), face);
    c.roundRectPath(s * 0.1, s * 0.08, s * 0.8, s * 0.78, s * 0.11);
    c.strokePath(s * 0.02, {0.55, 0.4, 0.2, 0.45});
    // The badge shows the order in which a cell was picked without relying on colour alone. It
    // sits in the upper right corner, away from the middle of the cell.
    if (a.number > 0) {
        c.fillCircle(s * 0.8, s * 0.2, s * 0.14, vermilion);
        c.text(std::to_string(a.number), Font::Sans, true, s * 0.18, s * 0.8, s * 0.2, white);
    }
}

void roundMessage(Canvas& c, bool right) {
    double W = c.w(), H = c.h();
    Rgba color = right ? jade : vermilion;
    c.softShadow(6, 8, W - 12, H - 14, H * 0.3, 6, 0.35);
    c.roundRectPath(6, 6, W - 12, H - 14, H * 0.3);
    c.fillPathVertical(0, H, lighter(color, 0.2), darker(color, 0.1));
    c.roundRectPath(11, 11, W - 22, H - 24, H * 0.26);
    c.strokePath(2, gold);
    if (right)
        glyphTick(c, H * 0.55, H / 2 - 2, H * 0.25, darker(color, 0.4));
    else
        glyphCross(c, H * 0.55, H / 2 - 2, H * 0.22, darker(color, 0.4));
    c.text(right ? "正确!" : "错误!", Font::Sans, true, H * 0.45, W / 2 + H * 0.25, H / 2 - 2, white, W - H * 1.4, 2,
           darker(color, 0.4));
}
void roundRight(Canvas& c, const PictureArgs&) { roundMessage(c, true); }
void roundWrong(Canvas& c, const PictureArgs&) { roundMessage(c, false); }

// ---------------------------------------------------------------- picture quiz 658

void playBackground658(Canvas& c, const PictureArgs&) {
    scenery(c, {hex(0xDCC6EC), hex(0xFFF3E6), hex(0xA985C2), hex(0x7C5A99), 6581, true}, 0.82);
    // Centred across the screen, 140 + 520 + 140 = 800.
    contentSheet(c, 140, 180, 520, 120);
}

void pointingHand(Canvas& c, const PictureArgs& a) {
    // Frame 2 is raised by 4 units; switching between the frames makes the hand tap.
    double lift = a.number == 2 ? 4 : 0;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, c.w() * 0.5, c.h() * 0.5 + 2 - lift);
    // The outline is laid out on a width of 66 units around the origin and scaled to the canvas.
    double s = c.w() / 66.0;
    cairo_scale(cr, s, s);
    // Finger pointing up, palm below.
    cairo_move_to(cr, -4, -24);
    cairo_curve_to(cr, -4, -29, 4, -29, 4, -24);
    cairo_line_to(cr, 4, -4);
    cairo_curve_to(cr, 8, -7, 13, -5, 13, -1);
    cairo_curve_to(cr, 17, -3, 21, -1, 20, 4);
    cairo_line_to(cr, 18, 16);
    cairo_curve_to(cr, 16, 24, 8, 26, 0, 26);
    cairo_curve_to(cr, -10, 26, -16, 20, -18, 12);
    cairo_line_to(cr, -21, 2);
    cairo_curve_to(cr, -22, -2, -16, -4, -13, 0);
    cairo_line_to(cr, -4, 6);
    cairo_close_path(cr);
    // After the restore the line width of 2.2 is in design units and independent of the hand's
    // scale. The path already holds the scaled points.
    cairo_restore(cr);
    c.setColor(hex(0x8A5A3A));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    c.fillPathVertical(0, c.h(), hex(0xFFE6CC), hex(0xF7C9A0));
}

void resultPanel658(Canvas& c, const std::string& title, Rgba color) {
    // The panel begins at y = 24 and the ribbon covers y = 8 to 52, so the title lies across the
    // panel's upper edge.
    paperPanel(c, 8, 24, c.w() - 16, c.h() - 32, 24);
    ribbon(c, c.w() / 2, 30, c.w() * 0.5, 44, title, color);
}
void result658Success(Canvas& c, const PictureArgs&) { resultPanel658(c, "答对了", vermilion); }
void result658Finish(Canvas& c, const PictureArgs&) { resultPanel658(c, "全部通关", gold); }
void result658Fail(Canvas& c, const PictureArgs&) { resultPanel658(c, "答错了", hex(0x7B6E66)); }

void emojiCard(Canvas& c, const PictureArgs& a) {
    double s = std::min(c.w(), c.h()), m = s * 0.05;
    c.softShadow(m, m + 2, s - 2 * m, s - 2 * m, s * 0.14, s * 0.04, 0.3);
    c.roundRectPath(m, m, s - 2 * m, s - 2 * m, s * 0.14);
    c.fillPathVertical(0, s, white, hex(0xFFF1D6));
    c.roundRectPath(m, m, s - 2 * m, s - 2 * m, s * 0.14);
    c.strokePath(s * 0.035, jade);
    // Without an emoji for this item the card shows the item number in a pale tone. That happens
    // when the table was not given, could not be read or has no entry for the id.
    if (!a.emoji.empty())
        c.text(a.emoji, Font::Emoji, false, s * 0.56, s / 2, s / 2, ink, s * 0.74);
    else
        c.text(std::to_string(a.number), Font::Sans, true, s * 0.3, s / 2, s / 2, hex(0xB0A898));
}

// ---------------------------------------------------------------- recipe table

using DrawFn = void (*)(Canvas&, const PictureArgs&);

// Ties a name in the manifest to a drawing function. Where sx and sy are below 1, the design units
// are fewer than the pixels: an image 200 pixels wide shown at 0.5 is drawn 100 units wide.
struct Recipe {
    const char* base;  // name without extension; numbered families end before the number
    bool numbered;
    double sx, sy;     // the scale the game shows the picture at
    DrawFn draw;
};

// A picture in the manifest must have a row here, or main stops before drawing. The spelling of
// base must match the file name as it is, odd ones included. One base may appear twice, as a
// single file and as a numbered family, like game657_select_font_bg.
const Recipe kRecipes[] = {
    {"menubg", false, 1, 1, menuBackground},
    {"gatebg", false, 1, 1, chooserBackground},
    {"btn_exit", false, 1, 1, exitButton},
    {"btn_fallback", false, 1, 1, backButton},
    {"btn_fallback4", false, 1, 1, backButton},
    {"game658_btn_fallback", false, 1, 1, backButton},
    {"btn_main", false, 1, 1, labelButton},
    {"btn_retry", false, 1, 1, labelButton},
    {"btn_start", false, 1, 1, labelButton},
    {"btn_start1", false, 0.7, 0.7, labelButton},
    {"btn_next", false, 1, 1, arrowButton},
    {"btn_prev", false, 1, 1, arrowButton},
    {"btn_next2", false, 1, 1, arrowButton},
    {"btn_prev2", false, 1, 1, arrowButton},
    {"btn_sound_open", false, 1, 1, soundButton},
    {"btn_sound_close", false, 1, 1, soundButton},
    {"ball", false, 0.5, 0.5, pageDot},
    {"ball_selected", false, 0.5, 0.5, pageDot},
    {"game_gate", false, 0.5, 0.5, badgeLevel},
    {"game_time", false, 0.5, 0.5, badgeTime},
    {"game_top", false, 1, 1, topBar},
    {"progess", false, 1, 1, progressBar},
    {"progessbg", false, 1, 1, progressBar},
    {"resultbg", false, 1, 1, dimmer},
    {"resultbg_success", false, 1, 1, resultSuccessPanel},
    {"resultbg_fail", false, 1, 1, resultFailPanel},
    {"resultbg_finish", false, 1, 1, resultFinishPanel},
    {"sunshine", false, 1, 1, sunshine},
    {"bigboom_", true, 1, 1, boomFrame},
    {"fog_", true, 1, 1, fogFrame},
    {"star_ani", true, 0.95, 0.95, sparkleFrame},
    {"title_", true, 0.55, 0.55, titleCharacter},
    {"gate", true, 0.8, 0.8, gameCard},
    {"yszc_blackbg", false, 1, 1, blackDimmer},
    {"yszc_bg", false, 0.46, 0.7, consentPanel},
    {"yszc_btn_ok", false, 0.5, 0.5, labelButton},
    {"yszc_btn_cancel", false, 0.5, 0.5, labelButton},
    {"yszc_btn_second_ok", false, 0.5, 0.5, labelButton},
    {"yszc_btn_second_exit", false, 0.5, 0.5, labelButton},
    {"yszc_btn_back", false, 0.5, 0.5, labelButton},
    {"yszc_showbtn1", false, 0.3, 0.3, privacyButton},
    {"yszc_showbtn2", false, 0.3, 0.3, agreementButton},
    {"comment_showbtn", false, 0.3, 0.3, feedbackButton},
    {"comment_bg", false, 1, 1, commentBackground},
    {"comment_title", false, 0.5, 0.5, commentTitle},
    {"comment_editbox_bg", false, 1, 1, editBox},
    {"comment_btn_commit", false, 0.75, 0.75, labelButton},
    {"comment_btn_cancel", false, 0.75, 0.75, labelButton},
    {"comment_dialog_bg", false, 0.9, 0.9, thanksDialog},
    {"comment_btn_back", false, 0.9, 0.9, labelButton},
    // platform quiz game
    {"game655_gatebg", true, 1, 1, mapPanorama},
    {"game655_gate_open", false, 0.5, 0.5, iconOpen655},
    {"game655_gate_close", false, 0.5, 0.5, iconClosed},
    {"game655_img_star", true, 1, 1, mapTwinkleFrame},
    {"game655_gamebg", false, 1, 1, playBackground655},
    {"game655_game_gate", false, 0.45, 0.45, badgeLevel},
    {"game655_game_time", false, 0.45, 0.45, badgeTime},
    {"game655_game_right", false, 0.45, 0.45, badgeRight},
    {"game655_game_bottom_bg", false, 1, 1, bottomBar},
    {"game655_gamebtn_left", false, 0.65, 0.65, walkButton},
    {"game655_gamebtn_right", false, 0.65, 0.65, walkButton},
    {"game655_gamebtn_jump", false, 0.65, 0.65, jumpButton},
    {"game655_gamebtn_keybg", false, 1, 1, keySlot},
    {"game655_key", false, 1, 1, keyPicture},
    {"game655_msg_tishi", false, 1, 1, tipPanel},
    {"game655_game_ask", false, 0.5, 0.5, questionBox},
    {"game655_hero_left_", true, 1, 1, heroFrame},
    {"game655_hero_right_", true, 1, 1, heroFrame},
    {"o", true, 1, 1, deathPuff},
    {"game655_ask_bg", false, 0.8, 0.8, askPanel},
    {"game655_answer_", true, 0.5, 0.7, answerPlate},
    {"game655_answer_right", false, 0.6, 0.6, rightMark},
    {"game655_answer_wrong", false, 0.6, 0.6, wrongMark},
    {"game655_info", false, 0.5, 0.5, keyMessage},
    {"game655_resultbg", false, 1, 1, resultBackdrop},
    {"game655_game_success", false, 1, 1, title655Success},
    {"game655_game_finish", false, 1, 1, title655Finish},
    {"game655_game_fail", false, 1, 1, title655Fail},
    {"game655_tiles", false, 1, 1, tileset},
    // fill-in game
    {"game656_gatebg", false, 1, 1, gatebg656},
    {"game656_gateicon", false, 0.55, 0.55, iconOpen656},
    {"game656_gateicon_close", false, 0.55, 0.55, iconClosed},
    {"game656_gamebg", false, 1, 1, playBackground656},
    {"game656_game_gate", false, 0.4, 0.4, badgeLevel},
    {"game656_game_money", false, 0.4, 0.4, badgeCoin},
    {"game656_btn_answer", false, 0.55, 0.55, labelButton},
    {"game656_btn_back", false, 0.55, 0.55, labelButton},
    {"game656_target_font_bg", false, 0.3, 0.3, writingGrid},
    {"game656_select_font_bg", false, 0.7, 0.7, candidateTile},
    {"game656_answer_right", false, 0.55, 0.55, rightMark},
    {"game656_answer_wrong", false, 0.55, 0.55, wrongMark},
    {"game656_resultbg", false, 1, 1, resultGlow},
    {"game656_img_win", false, 0.65, 0.65, medalWin656},
    {"game656_point_add", true, 0.45, 0.45, coinAmount},
    {"game656_point_rm", true, 0.45, 0.45, coinAmount},
    {"game656_msg_tishi", false, 0.9, 0.9, helpPanelDark},
    // idiom game
    {"game657_gatebg", false, 1, 1, gatebg657},
    {"game657_gate_open", false, 0.65, 0.65, iconOpen657},
    {"game657_gate_close", false, 0.65, 0.65, iconClosed},
    {"game657_gamebg", false, 1, 1, playBackground657},
    {"game657_game_gate", false, 0.5, 0.5, badgeLevel},
    {"game657_game_money", false, 0.5, 0.5, badgeCoin},
    {"game657_game_time", false, 0.5, 0.5, badgeTime},
    {"game657_button_help", false, 0.8, 0.9, labelButton},
    {"game657_select_font_bg", false, 0.5, 0.5, boardCell},
    {"game657_select_font_bg", true, 0.5, 0.5, boardCell},
    {"game657_msg_right_bg", false, 0.5, 0.5, roundRight},
    {"game657_msg_wrong_bg", false, 0.5, 0.5, roundWrong},
    {"game657_resultbg", false, 1, 1, resultGlow},
    {"game657_img_win", false, 0.5, 0.5, medalWin657},
    {"game657_img_lose", false, 0.5, 0.5, medalLose657},
    {"game657_msg_tishi", false, 0.9, 0.9, helpPanelDark},
    {"game657_point_add", true, 0.25, 0.25, coinAmount},
    {"game657_point_rm", true, 0.25, 0.25, coinAmount},
    // picture quiz
    {"game658_gatebg", false, 1, 1, gatebg658},
    {"game658_gateicon", false, 0.9, 0.9, iconOpen658},
    {"game658_gateicon_close", false, 0.9, 0.9, iconClosed},
    {"game658_gamebg", false, 1, 1, playBackground658},
    {"game658_point", false, 0.5, 0.5, badgeLevel},
    {"game658_right", false, 0.5, 0.5, badgeCoin},
    {"game658_btn_answer", false, 0.8, 0.8, labelButton},
    {"game658_btn_delete", false, 0.8, 0.8, labelButton},
    {"game658_handanim_", true, 0.5, 0.5, pointingHand},
    {"game658_point_add", true, 0.25, 0.25, coinAmount},
    {"game658_point_rm", true, 0.25, 0.25, coinAmount},
    {"game658_answer_right", false, 0.4, 0.4, rightMark},
    {"game658_answer_wrong", false, 0.4, 0.4, wrongMark},
    {"game658_result_success", false, 0.8, 0.8, result658Success},
    {"game658_result_finish", false, 0.8, 0.8, result658Finish},
    {"game658_result_fail", false, 0.8, 0.8, result658Fail},
    {"game658_btn_main", false, 1, 1, labelButton},
    {"game658_btn_retry", false, 1, 1, labelButton},
    {"game658_btn_start", false, 1, 1, labelButton},
    {"game658_pic", true, 0.47, 0.47, emojiCard},
};

// Compares the whole name with the unnumbered rows first, then the name without its number with
// the families. So "btn_next2.png" finds its own row, while "game658_pic12.png" finds
// "game658_pic" with number 12. args is filled on success only.
const Recipe* findRecipe(const std::string& fileName, PictureArgs& args) {
    std::string stem, base;
    int number = 0;
    splitNumberedName(fileName, stem, base, number);
    for (const Recipe& r : kRecipes)
        if (!r.numbered && stem == r.base) {
            args.base = stem;
            // A digit that belongs to the name is not passed on as a number, so recipes can read 0
            // as "not one of a family".
            args.number = 0;
            return &r;
        }
    // Numbers in a family start at 1. A name ending in 0 gets number 0 and finds nothing here.
    if (number > 0)
        for (const Recipe& r : kRecipes)
            if (r.numbered && base == r.base) {
                args.base = base;
                args.number = number;
                return &r;
            }
    return nullptr;
}

}  // namespace

// Uses the same lookup as drawPicture, so a name accepted by main's check beforehand is also found
// when it is drawn.
bool hasPictureRecipe(const std::string& fileName) {
    PictureArgs args;
    return findRecipe(fileName, args) != nullptr;
}

// Draws one picture and returns a surface that the caller must destroy. On failure it returns null
// and puts the reason in error. It builds its own canvas per call and changes no shared data of
// its own, but fontMap must belong to the calling thread.
cairo_surface_t* drawPicture(const MediaEntry& entry, const std::map<int, std::string>& emojiById,
                             PangoFontMap* fontMap, std::string& error) {
    PictureArgs args;
    const Recipe* recipe = findRecipe(entry.name, args);
    if (!recipe) {
        error = "no picture recipe for " + entry.name;
        return nullptr;
    }
    if (args.base == "game658_pic") {
        auto it = emojiById.find(args.number);
        // An id that is not in the table leaves the text empty, and emojiCard then falls back to
        // the number.
        if (it != emojiById.end()) args.emoji = it->second;
    }
    Canvas canvas(entry.width, entry.height, recipe->sx, recipe->sy, fontMap);
    recipe->draw(canvas, args);
    // A character without a font would end up as a box in the picture, so this counts as a
    // failure. The usual remedy is to install a font that has it.
    if (canvas.missingGlyphs() > 0) {
        error = entry.name + ": " + std::to_string(canvas.missingGlyphs()) + " character(s) no installed font can show";
        return nullptr;
    }
    // A cairo context keeps its first error and ignores later drawing, so one check at the end
    // covers the whole recipe.
    if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("drawing failed for ") + entry.name + ": " + cairo_status_to_string(cairo_status(canvas.cr()));
        return nullptr;
    }
    // The canvas goes out of scope here. The extra reference keeps the surface alive for the
    // caller.
    return cairo_surface_reference(canvas.surface());
}

}  // namespace pellorin::assets
