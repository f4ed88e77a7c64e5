// A small floating-point RGBA canvas for drawing the theme pictures: shapes are given as signed
// distance functions, so their edges are anti-aliased by the fraction of each pixel they cover.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Picture.h"

namespace corvane::themegen {

// A colour with straight (not premultiplied) alpha; channels 0..255, alpha 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    static Colour hex(uint32_t rgb) {
        return {float(rgb >> 16 & 0xFF), float(rgb >> 8 & 0xFF), float(rgb & 0xFF), 1};
    }
    Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

Colour mix(Colour a, Colour b, float t);
Colour lighten(Colour c, float t);  // towards white
Colour darken(Colour c, float t);   // towards black

// A colour ramp through stops at positions 0..1, in ascending order.
struct Stop {
    float at;
    Colour colour;
};
Colour ramp(const std::vector<Stop>& stops, float t);

// Signed distance from a point to a shape's edge: negative inside, in pixels.
using Shape = std::function<float(float x, float y)>;
// The paint of a shape at a point (pixel centres are at whole numbers + 0.5).
using Paint = std::function<Colour(float x, float y)>;

Shape roundedRect(float x0, float y0, float x1, float y1, float radius);
Shape circle(float cx, float cy, float radius);
Shape ellipse(float cx, float cy, float rx, float ry);
// A stroke of the given half width around the segment from (ax, ay) to (bx, by).
Shape segment(float ax, float ay, float bx, float by, float halfWidth);
// A convex polygon given clockwise or anticlockwise.
Shape polygon(std::vector<std::pair<float, float>> points);
// The band between a shape's edge and width pixels inside it.
Shape insideBand(Shape shape, float width);
Shape intersect(Shape a, Shape b);

class Canvas {
public:
    Canvas(int width, int height, Colour fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    Colour at(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    void set(int x, int y, Colour c) { pixels_[size_t(y) * size_t(width_) + size_t(x)] = c; }

    // Paints over every pixel in proportion to how much of it the shape covers.
    void fill(const Shape& shape, const Paint& paint);
    void fill(const Shape& shape, Colour colour);
    // Paints whole pixels of a rectangle (for crisp one-pixel glyph work).
    void fillPixels(int x0, int y0, int x1, int y1, Colour colour);

    // The finished picture: every pixel whose coverage is below minAlpha becomes transparent
    // when keepTransparency is set; the rest is composed over matte (the colour of the row that
    // lies beneath the picture where it is shown), so soft edges blend into that background.
    std::shared_ptr<host::Picture> toPicture(const std::function<Colour(int row)>& matte,
                                             bool keepTransparency, std::string source,
                                             float minAlpha = 0.4f) const;

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

// Packs a colour into 0xAARRGGBB, rounding each channel.
uint32_t toArgb(Colour c);

}  // namespace corvane::themegen
