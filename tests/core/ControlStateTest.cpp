// The control state's record lists: the counter decides where the next record goes, and a list
// that is full refuses a record without touching what it holds.
#include "core/ControlState.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace corvane::core {
namespace {

constexpr int16_t Full = std::numeric_limits<int16_t>::max();

// Fills one list to 32,767 records through append, then offers one more.
template <class List, class Append>
void expectRefusesThe32768th(List& list, int16_t& count, Append append) {
    using Record = typename List::value_type;
    for (int i = 0; i < Full; ++i) {
        Record r;
        r.ID = std::to_string(i);
        ASSERT_TRUE(append(std::move(r))) << i;
    }
    ASSERT_EQ(count, Full);
    Record extra;
    extra.ID = "extra";
    EXPECT_FALSE(append(std::move(extra)));
    EXPECT_EQ(count, Full);
    ASSERT_EQ(list.size(), size_t(Full));
    EXPECT_EQ(list.front().ID, "0");
    EXPECT_EQ(list.back().ID, std::to_string(Full - 1));
}

TEST(ControlState, EveryListRefusesThe32768thRecord) {
    ControlState s;
    expectRefusesThe32768th(s.tabs, s.tabCount, [&](TabRecord r) { return s.appendTab(r); });
    expectRefusesThe32768th(s.categories, s.categoryCount,
                            [&](CategoryRecord r) { return s.appendCategory(r); });
    expectRefusesThe32768th(s.items, s.itemCount, [&](ItemRecord r) { return s.appendItem(r); });
    expectRefusesThe32768th(s.topButtons, s.topButtonCount,
                            [&](TopButtonRecord r) { return s.appendTopButton(r); });
}

TEST(ControlState, CounterDecidesWhereTheNextRecordGoes) {
    ControlState s;
    ItemRecord first;
    first.ID = "a";
    first.Kind = "t";
    first.Width = 900;
    ASSERT_TRUE(s.appendItem(first));
    ASSERT_TRUE(s.appendItem(first));
    // With the counter back at 0 the next record is record 0, with none of the old fields.
    s.itemCount = 0;
    ItemRecord next;
    next.ID = "b";
    ASSERT_TRUE(s.appendItem(next));
    EXPECT_EQ(s.itemCount, 1);
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].ID, "b");
    EXPECT_EQ(s.items[0].Kind, "");
    EXPECT_EQ(s.items[0].Width, 0);
}

}  // namespace
}  // namespace corvane::core
