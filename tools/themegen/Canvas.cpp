// Drawing on the floating-point canvas.
#include "tools/themegen/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace corvane::themegen {

// Draws shapes onto a grid of floating-point colours and packs the result into a picture. The
// shape functions return closures that give a signed distance for a point. Canvas::fill turns that
// distance into a coverage from 0 to 1, asks the paint for a colour and composes it over the pixel
// already there, so later fills lie on top of earlier ones. toPicture comes last: it lays the
// canvas over an opaque ground and packs each pixel through toArgb.
Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Colour lighten(Colour c, float t) {
    // White takes c's own alpha, so the mix leaves the alpha unchanged.
    return mix(c, Colour{255, 255, 255, c.a}, t);
}
Colour darken(Colour c, float t) {
    return mix(c, Colour{0, 0, 0, c.a}, t);
}

Colour ramp(const std::vector<Stop>& stops, float t) {
    assert(!stops.empty());
    if (t <= stops.front().at) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i) {
        // The first stop at or beyond t ends the span. Between stops at 0.46 and 0.5, t = 0.48
        // gives 0.02 / 0.04 = 0.5, an even mix.
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            return mix(stops[i - 1].colour, stops[i].colour,
                       span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
        }
    }
    return stops.back().colour;
}

Shape roundedRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // A radius larger than half a side is cut down, so the corner arcs fit the rectangle.
    const float r = std::min({radius, hx, hy});
    return [=](float x, float y) {
        // qx and qy are measured from the rectangle shrunk by r. For a 10 x 10 square with r = 2,
        // the centre has qx = qy = -3 and distance -3 - 2 = -5; the corner point has qx = qy = 2
        // and distance 2.83 - 2 = 0.83, just outside.
        const float qx = std::abs(x - cx) - (hx - r);
        const float qy = std::abs(y - cy) - (hy - r);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Shape circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        // Zero on the edge, but elsewhere an approximation scaled by the smaller radius: with
        // radii 4 and 2, a point 1 beyond the long end yields 0.5.
        return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry);
    };
}

Shape segment(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        // t is the point's projection on the segment; clamping it rounds the ends, and a
        // zero-length segment becomes a disc.
        float t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - halfWidth;
    };
}

Shape polygon(std::vector<std::pair<float, float>> points) {
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& [x0, y0] = points[i];
        const auto& [x1, y1] = points[(i + 1) % points.size()];
        area += x0 * y1 - x1 * y0;
    }
    // The sign of the shoelace sum tells the winding, so that inside is negative for either order
    // of points.
    const float orientation = area > 0 ? 1.0f : -1.0f;
    return [points = std::move(points), orientation](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& [x0, y0] = points[i];
            const auto& [x1, y1] = points[(i + 1) % points.size()];
            const float ex = x1 - x0, ey = y1 - y0;
            const float len = std::hypot(ex, ey);
            // Distance to the edge's line, positive on the outer side.
            const float side = orientation * ((x - x0) * ey - (y - y0) * ex) / len;
            // The largest edge distance decides, which describes the shape only if it is convex.
            d = std::max(d, side);
        }
        return d;
    };
}

Shape insideBand(Shape shape, float width) {
    return [shape = std::move(shape), width](float x, float y) {
        const float d = shape(x, y);
        // With width 1, d = -0.5 stays -0.5, inside the band, while d = -3 becomes 2, outside it.
        return std::max(d, -(d + width));
    };
}

Shape intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::max(a(x, y), b(x, y));
    };
}

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {}

namespace {

// Source-over composition with straight alpha.
Colour over(Colour src, float coverage, Colour dst) {
    const float sa = src.a * coverage;
    const float oa = sa + dst.a * (1 - sa);
    // Nothing visible remains, and the division by oa below would be by zero.
    if (oa <= 0) return {0, 0, 0, 0};
    auto channel = [&](float s, float d) { return (s * sa + d * dst.a * (1 - sa)) / oa; };
    return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), oa};
}

}  // namespace

void Canvas::fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            // An edge through the pixel centre gives one half; half a pixel further in gives 1,
            // half a pixel further out 0.
            const float coverage = std::clamp(0.5f - shape(cx, cy), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            set(x, y, over(paint(cx, cy), coverage, at(x, y)));
        }
    }
}

void Canvas::fill(const Shape& shape, Colour colour) {
    fill(shape, [colour](float, float) { return colour; });
}

void Canvas::fillPixels(int x0, int y0, int x1, int y1, Colour colour) {
    // x1 and y1 are exclusive. The clipping is needed because at and set do not check their
    // indices.
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            set(x, y, over(colour, 1, at(x, y)));
        }
    }
}

uint32_t toArgb(Colour c) {
    auto channel = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    const uint32_t a = uint32_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
    return a << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

std::shared_ptr<host::Picture> Canvas::toPicture(const std::function<Colour(int row)>& matte,
                                                 bool keepTransparency, std::string source,
                                                 float minAlpha) const {
    std::vector<uint32_t> out(pixels_.size());
    for (int y = 0; y < height_; ++y) {
        // The opaque ground makes every composed pixel opaque, so the picture holds just alpha 0
        // and 255, as encodeGif requires.
        const Colour ground = matte(y).withAlpha(1);
        for (int x = 0; x < width_; ++x) {
            const Colour c = at(x, y);
            const size_t i = size_t(y) * size_t(width_) + size_t(x);
            out[i] = keepTransparency && c.a < minAlpha ? 0u : toArgb(over(c, 1, ground));
        }
    }
    return std::make_shared<host::Picture>(width_, height_, std::move(out), std::move(source));
}

}  // namespace corvane::themegen
