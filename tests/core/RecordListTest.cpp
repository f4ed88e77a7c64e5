// The list the item records live in: positions across its chunks, records that stay where they
// were made while it grows, and records destroyed when they leave it.
#include "core/RecordList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace corvane::core {
namespace {

struct Tracked {
    std::string id;
    std::shared_ptr<int> held;
};

TEST(RecordList, PositionsAcrossChunksAndRecordsStayWhereTheyWereMade) {
    RecordList<Tracked, 2> list;  // chunks of four
    const Tracked* first = &list.emplace_back(Tracked{"0", nullptr});
    for (int i = 1; i < 11; ++i) list.push_back(Tracked{std::to_string(i), nullptr});
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(&list[0], first);
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].id, std::to_string(i)) << i;
    EXPECT_EQ(list.front().id, "0");
    EXPECT_EQ(list.back().id, "10");
    EXPECT_THROW(list.at(11), std::out_of_range);

    const RecordList<Tracked, 2> copy = list;
    list[3].id = "changed";
    EXPECT_EQ(copy.size(), 11u);
    EXPECT_EQ(copy[3].id, "3");
}

TEST(RecordList, RecordsLeavingTheListAreDestroyed) {
    const auto token = std::make_shared<int>(7);
    RecordList<Tracked, 2> list;
    for (int i = 0; i < 9; ++i) list.push_back(Tracked{std::to_string(i), token});
    EXPECT_EQ(token.use_count(), 10);

    list.pop_back();
    EXPECT_EQ(token.use_count(), 9);
    list.resize(5);  // back across a chunk boundary
    EXPECT_EQ(token.use_count(), 6);
    list.resize(7);  // the new records are default ones
    EXPECT_EQ(list[6].held, nullptr);
    EXPECT_EQ(token.use_count(), 6);

    RecordList<Tracked, 2> moved = std::move(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(moved.size(), 7u);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(token.use_count(), 1);

    {
        RecordList<Tracked, 2> scoped;
        scoped.push_back(Tracked{"x", token});
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace corvane::core
