// Comparing a live widget's grab with an offscreen render of the same scene: copying drawn
// layers into place may round a blended pixel one step apart from drawing it in place.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace corvane::views {

// The largest difference in any colour channel between two images of the same size; -1 when
// their sizes differ.
inline int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

// What the two may differ by.
inline constexpr int BlendRounding = 2;

}  // namespace corvane::views
