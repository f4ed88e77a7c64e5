// Hit testing through the column index must find exactly what a walk over the whole order finds,
// after any change of geometry, order, visibility or membership, and for extents and points far
// out, infinite or not a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/ColumnIndex.h"
#include "host/Surface.h"

namespace corvane::host {
namespace {

// The rule hit testing follows, applied to every element in the order.
Element* walkOrder(const Surface& s, float x, float y) {
    Element* other = nullptr;
    for (Element* e : s.order()) {
        if (!e->visible() || e->kind() == ElementKind::List) continue;
        if (!(x >= e->left() && x < e->left() + e->width() && y >= e->top() &&
              y < e->top() + e->height())) {
            continue;
        }
        const ElementKind k = e->kind();
        if (k == ElementKind::TextBox || k == ElementKind::ComboBox ||
            k == ElementKind::ProgressBar || k == ElementKind::DatePicker) {
            return e;
        }
        if (!other) other = e;
    }
    return other;
}

ElementProps at(float left, float top, float width, float height) {
    ElementProps p;
    p.left = left;
    p.top = top;
    p.width = width;
    p.height = height;
    return p;
}

class HitIndexTest : public ::testing::Test {
protected:
    HitIndexTest() : surface_("S", 30000, 3000) {
        const ElementKind kinds[] = {ElementKind::Label, ElementKind::Image, ElementKind::TextBox,
                                     ElementKind::List};
        for (int a = 0; a < 4; ++a) {
            arrays_.push_back(&surface_.addArray("a" + std::to_string(a), kinds[a],
                                                 at(100.0f * float(a), 50, 400, 300)));
        }
        surface_.addSingle("back", ElementKind::Label, at(0, 0, 30000, 3000));
    }

    // Compares the two on a grid of points that hits every edge and lies partly outside.
    void expectSameEverywhere() {
        for (float x = -300; x <= 31000; x += 97) {
            for (float y = -60; y <= 3100; y += 131) {
                ASSERT_EQ(surface_.hitTest(x, y), walkOrder(surface_, x, y)) << x << "," << y;
            }
        }
    }

    Surface surface_;
    std::vector<ElementArray*> arrays_;
};

// A random scene changed step by step; every kind of change is among the steps.
TEST_F(HitIndexTest, FindsWhatAWalkOverTheOrderFinds) {
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (ElementArray* a : arrays_) {
        for (int i = 1; i <= 40; ++i) {
            Element& e = a->load(i);
            e.setLeft(float(pick(30000)));
            e.setTop(float(pick(2800)));
            e.setWidth(float(pick(1200)));
            e.setHeight(float(pick(600)));
            e.setVisible(pick(3) != 0);
        }
    }
    expectSameEverywhere();
    for (int round = 0; round < 60; ++round) {
        ElementArray& a = *arrays_[size_t(pick(4))];
        const int i = 1 + pick(40);
        if (!a.exists(i)) {
            a.load(i).setVisible(true);
        } else {
            Element& e = a[i];
            switch (pick(6)) {
                case 0:
                    e.setLeft(float(pick(32000) - 1000));
                    break;
                case 1:
                    e.setWidth(float(pick(5000)));
                    break;
                case 2:
                    e.setTop(float(pick(3000)));
                    break;
                case 3:
                    e.setVisible(!e.visible());
                    break;
                case 4:
                    e.bringToFront();
                    break;
                case 5:
                    a.unload(i);
                    break;
            }
        }
        expectSameEverywhere();
    }
}

// An auto-size caption and a picture change an element's width without a width being set.
TEST_F(HitIndexTest, WidthsThatFollowACaptionOrAPictureMoveTheHitArea) {
    Element& label = surface_.addSingle("caption", ElementKind::Label, at(20000, 100, 10, 200));
    surface_.bringToFront(label);
    label.setAutoSize(true);
    ASSERT_EQ(surface_.hitTest(20400, 101), &surface_.single("back"));
    label.setCaption("A caption wide enough to reach further right");
    EXPECT_EQ(surface_.hitTest(label.left() + label.width() - 1, 101), &label);
    Element& image = surface_.addSingle("picture", ElementKind::Image, at(25000, 100, 15, 15));
    surface_.bringToFront(image);
    image.setPicture(makeSolidPicture(200, 10, 0xFF0000, "wide"));
    EXPECT_EQ(surface_.hitTest(25000 + 2900, 110), &image);
    expectSameEverywhere();
}

TEST_F(HitIndexTest, FarOutInfiniteAndUndefinedGeometry) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Element& far = surface_.addSingle("far", ElementKind::Label, at(1e12f, 0, 1e6f, 100));
    Element& endless = surface_.addSingle("endless", ElementKind::Label, at(29000, 2900, inf, 50));
    Element& undefined = surface_.addSingle("undefined", ElementKind::Label, at(nan, 0, 100, 100));
    for (Element* e : {&far, &endless, &undefined}) surface_.bringToFront(*e);
    EXPECT_EQ(surface_.hitTest(1e12f + 5e5f, 50), &far);
    EXPECT_EQ(surface_.hitTest(1e30f, 2910), &endless);
    EXPECT_EQ(surface_.hitTest(inf, 2910), nullptr);  // inf < inf fails, as in the walk
    EXPECT_EQ(surface_.hitTest(nan, 10), nullptr);
    EXPECT_EQ(surface_.hitTest(-1e30f, 10), nullptr);
    expectSameEverywhere();
}

// Narrow columns or ones wider than most entries, the same answers; a query asked twice gives
// the same list (what one query took does not stay taken).
class ColumnIndexTest : public ::testing::TestWithParam<double> {};

TEST_P(ColumnIndexTest, RangesListEachEntryOnceInTheOrderAdded) {
    ColumnIndex index;
    // A wide entry across everything, narrow ones side by side and some that hold no point.
    index.add(0, 0, 1000);
    for (uint32_t i = 1; i <= 50; ++i) index.add(i, 20.0 * i, 20.0 * i + 30);
    index.add(51, 500, 500);
    index.add(52, 600, 590);
    index.add(53, std::nan(""), 10);
    index.build(GetParam());
    EXPECT_EQ(index.entryCount(), 51u);
    std::vector<uint32_t> found;
    index.overlapping(95, 125, found);
    for (uint32_t id : {0u, 4u, 5u, 6u}) {
        EXPECT_NE(std::find(found.begin(), found.end(), id), found.end()) << id;
    }
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
    for (uint32_t id : found) EXPECT_LE(id, 50u);
    std::vector<uint32_t> again;
    index.overlapping(95, 125, again);
    EXPECT_EQ(again, found);
    const auto under = index.at(510);
    EXPECT_NE(std::find(under.begin(), under.end(), 25u), under.end());
    EXPECT_NE(std::find(under.begin(), under.end(), 0u), under.end());
    EXPECT_TRUE(index.at(std::nan("")).empty());
    index.clear();
    index.build();
    EXPECT_TRUE(index.at(0).empty());
}

INSTANTIATE_TEST_SUITE_P(ColumnWidths, ColumnIndexTest, ::testing::Values(0.0, 64.0, 5000.0));

}  // namespace
}  // namespace corvane::host
