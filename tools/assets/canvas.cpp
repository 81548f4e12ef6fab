/*
 * Wraps a cairo image surface and a Pango context so that pictures can be drawn in design units,
 * whatever their pixel size. The constructor sets the scale and fixed font options; the path
 * helpers then build a shape, which a fill or stroke helper paints and clears. Text goes through
 * one layout builder for both measuring and drawing, so the two agree. Colour arithmetic and a
 * small repeatable random generator complete it.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace pellorin::assets {

// Takes 0xRRGGBB and gives channels from 0 to 1: 0xFF8000 becomes 1.0, about 0.502 and 0.
Rgba hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Alpha is blended like the colours, and t is not clamped, so values outside 0 to 1 extrapolate.
Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// White and black are given the colour's own alpha, so blending leaves the transparency unchanged.
Rgba lighter(Rgba c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darker(Rgba c, double t) { return mix(c, {0, 0, 0, c.a}, t); }

// Zero maps to zero under these steps, so a state of 0 would give nothing but zeros. Changing a
// shift or the order changes every later number.
uint32_t Rng::next() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a value from 0 up to but not
// including 1.
double Rng::uniform() { return (next() >> 8) / 16777216.0; }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// Gives 0 to n - 1. For n of 0 or less it returns 0 without drawing a number, so the sequence does
// not advance.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }

Canvas::Canvas(int width, int height, double sx, double sy, PangoFontMap* fontMap)
    : width_(width), height_(height), designW_(width * sx), designH_(height * sy) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    // Here sx and sy are design units per pixel. With a width of 200 and sx of 2 the design width
    // is 400, and x = 400 lands on the right edge at pixel 200.
    cairo_scale(cr_, 1.0 / sx, 1.0 / sy);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    pango_ = pango_font_map_create_context(fontMap);
    // Fixed rendering options: the output must not depend on the machine's font settings.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(pango_, FALSE);
}

// Releases what the constructor created; the font map passed in is not released here.
Canvas::~Canvas() {
    g_object_unref(pango_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::setColor(Rgba c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Canvas::roundRectPath(double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side: a 100 x 20 box with radius 30 gets 10 and
    // rounded ends.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double r, Rgba c) {
    roundRectPath(x, y, w, h, r);
    setColor(c);
    cairo_fill(cr_);
}

void Canvas::fillCircle(double cx, double cy, double r, Rgba c) {
    // Without a new sub-path, cairo would draw a line from any current point to the start of the
    // arc.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    setColor(c);
    cairo_fill(cr_);
}

void Canvas::fillPathVertical(double y0, double y1, Rgba top, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // The context keeps its own reference to the pattern, which stays the source until another is
    // set.
    cairo_pattern_destroy(p);
}

void Canvas::fillPathRadial(double cx, double cy, double r, Rgba inner, Rgba outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::strokePath(double width, Rgba c) {
    setColor(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::softShadow(double x, double y, double w, double h, double r, double spread, double alpha) {
    const int layers = 6;
    for (int i = layers; i >= 1; --i) {
        // The layers overlap, so the shadow is densest inside and fades outwards. It also sinks:
        // with a spread of 12 the outermost layer reaches 6 above the box and 18 below.
        double grow = spread * i / layers;
        roundRectPath(x - grow, y - grow * 0.5, w + 2 * grow, h + 2 * grow, r + grow);
        setColor({0.2, 0.12, 0.05, alpha / layers});
        cairo_fill(cr_);
    }
}

// The caller owns the returned layout and must release it with g_object_unref().
PangoLayout* Canvas::layout(const std::string& utf8, Font font, bool bold, double size) {
    PangoLayout* l = pango_layout_new(pango_);
    PangoFontDescription* d = pango_font_description_new();
    switch (font) {
        case Font::Sans: pango_font_description_set_family(d, "Noto Sans CJK SC"); break;
        case Font::Serif: pango_font_description_set_family(d, "Noto Serif CJK SC"); break;
        case Font::Emoji: pango_font_description_set_family(d, "Noto Color Emoji"); break;
    }
    pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units rather than points, so the font resolution does not
    // affect it.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_layout_set_font_description(l, d);
    pango_font_description_free(d);
    pango_layout_set_text(l, utf8.c_str(), -1);
    return l;
}

void Canvas::measure(const std::string& utf8, Font font, bool bold, double size, double& inkW, double& inkH) {
    PangoLayout* l = layout(utf8, font, bold, size);
    PangoRectangle ink, logical;
    pango_layout_get_extents(l, &ink, &logical);
    inkW = ink.width / double(PANGO_SCALE);
    inkH = ink.height / double(PANGO_SCALE);
    g_object_unref(l);
}

void Canvas::text(const std::string& utf8, Font font, bool bold, double size, double cx, double cy, Rgba color,
                  double maxWidth, double outline, Rgba outlineColor) {
    if (maxWidth > 0) {
        double iw = 0, ih = 0;
        measure(utf8, font, bold, size, iw, ih);
        // Only ever shrinks: ink 380 wide with an outline of 5 and a limit of 200 needs 390, so
        // the size is multiplied by 190 / 380, or 0.5.
        if (iw + 2 * outline > maxWidth && iw > 0) size *= (maxWidth - 2 * outline) / iw;
    }
    PangoLayout* l = layout(utf8, font, bold, size);
    missingGlyphs_ += pango_layout_get_unknown_glyphs_count(l);
    PangoRectangle ink, logical;
    pango_layout_get_extents(l, &ink, &logical);
    // Centres the visible ink, not the logical box, on the given point: ink starting at 2 and 40
    // wide puts the origin 22 left of cx.
    double x = cx - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    double y = cy - (ink.y + ink.height / 2.0) / PANGO_SCALE;
    cairo_save(cr_);
    cairo_move_to(cr_, x, y);
    if (font == Font::Emoji) {
        pango_cairo_show_layout(cr_, l);  // colour glyphs are bitmaps: no outline path
    } else {
        pango_cairo_layout_path(cr_, l);
        if (outline > 0) {
            setColor(outlineColor);
            // A stroke is centred on the path, so it is drawn at twice the width and the fill then
            // covers its inner half. The path is preserved for that fill.
            cairo_set_line_width(cr_, outline * 2);
            cairo_stroke_preserve(cr_);
        }
        setColor(color);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
    g_object_unref(l);
}

}  // namespace pellorin::assets
