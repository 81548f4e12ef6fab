// Drawing surface and shared shape, text and colour helpers of the asset builder.
// A Canvas draws in design units: an image shown at scale (sx, sy) is drawn in the units it
// occupies on the 800 x 480 design screen, so shapes keep their proportions on screen.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <string>

namespace pellorin::assets {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(uint32_t rgb, double alpha = 1.0);
Rgba mix(Rgba a, Rgba b, double t);
Rgba lighter(Rgba c, double t);  // towards white
Rgba darker(Rgba c, double t);   // towards black

namespace palette {
inline const Rgba cream = hex(0xFFF6E0);
inline const Rgba creamDeep = hex(0xF1DDB4);
inline const Rgba paper = hex(0xFBEBC8);
inline const Rgba jade = hex(0x2E9E7A);
inline const Rgba jadeDeep = hex(0x1D6B53);
inline const Rgba jadeLight = hex(0x8ED8B9);
inline const Rgba vermilion = hex(0xE0432C);
inline const Rgba vermilionDeep = hex(0x9E2A1B);
inline const Rgba gold = hex(0xF3B63F);
inline const Rgba goldDeep = hex(0xB9791A);
inline const Rgba ink = hex(0x3B2A1F);
inline const Rgba sky = hex(0xBFE7F3);
inline const Rgba skyDeep = hex(0x6FBCD8);
inline const Rgba plum = hex(0x8A4F9E);
inline const Rgba white = hex(0xFFFFFF);
}  // namespace palette

// Small deterministic generator so every picture and sound is the same on every build.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t next();
    double uniform();                       // [0, 1)
    double range(double lo, double hi);     // [lo, hi)
    int below(int n);                       // [0, n)
private:
    uint32_t state_;
};

enum class Font { Sans, Serif, Emoji };

class Canvas {
public:
    // width, height: image pixels; sx, sy: the scale the game draws the picture at.
    Canvas(int width, int height, double sx, double sy, PangoFontMap* fontMap);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }
    double w() const { return designW_; }  // design units
    double h() const { return designH_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    void setColor(Rgba c);
    void roundRectPath(double x, double y, double w, double h, double r);
    void fillRoundRect(double x, double y, double w, double h, double r, Rgba c);
    void fillCircle(double cx, double cy, double r, Rgba c);
    // Vertical gradient fill of the current path (top colour to bottom colour), keeps no path.
    void fillPathVertical(double y0, double y1, Rgba top, Rgba bottom);
    void fillPathRadial(double cx, double cy, double r, Rgba inner, Rgba outer);
    void strokePath(double width, Rgba c);
    // A soft shadow under a rounded rectangle: stacked translucent layers.
    void softShadow(double x, double y, double w, double h, double r, double spread, double alpha);

    // Text centred on (cx, cy) by its ink box, shrunk to fit maxWidth when given.
    // outline > 0 strokes the glyphs first in outlineColor.
    void text(const std::string& utf8, Font font, bool bold, double size, double cx, double cy, Rgba color,
              double maxWidth = 0, double outline = 0, Rgba outlineColor = {});
    // Glyphs that no installed font could show (drawn as boxes) in every text so far.
    int missingGlyphs() const { return missingGlyphs_; }
    // Ink width and height of a text at a size, in design units.
    void measure(const std::string& utf8, Font font, bool bold, double size, double& inkW, double& inkH);

private:
    PangoLayout* layout(const std::string& utf8, Font font, bool bold, double size);

    int width_, height_;
    double designW_, designH_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoContext* pango_;
    int missingGlyphs_ = 0;
};

}  // namespace pellorin::assets
