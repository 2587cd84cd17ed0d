#include "platform/base/HandleTable.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(HandleTable, ReleasedHandleFindsNothing)
{
    plat::HandleTable table;
    int a = 1, b = 2;
    auto ha = table.add(&a);
    auto hb = table.add(&b);
    EXPECT_NE(ha, plat::HandleTable::kNoHandle);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(table.findAs<int>(ha), &a);
    EXPECT_EQ(table.findAs<int>(hb), &b);
    EXPECT_TRUE(table.release(ha));
    EXPECT_EQ(table.find(ha), nullptr);
    EXPECT_FALSE(table.release(ha));
    EXPECT_EQ(table.find(hb), &b);
    EXPECT_EQ(table.find(plat::HandleTable::kNoHandle), nullptr);
    EXPECT_EQ(table.find(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(table.add(nullptr), plat::HandleTable::kNoHandle);
    EXPECT_EQ(table.size(), 1u);
}

TEST(HandleTable, HandlesAreNotReusedSoonAndSkipZeroOnWrap)
{
    plat::HandleTable table;
    int obj = 0;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        auto h = table.add(&obj);
        EXPECT_TRUE(seen.insert(h).second) << "handle given out twice: " << h;
        table.release(h);
    }

    plat::HandleTable wrapping(0xFFFFFFFEu);
    EXPECT_EQ(wrapping.add(&obj), 0xFFFFFFFEu);
    EXPECT_EQ(wrapping.add(&obj), 0xFFFFFFFFu);
    EXPECT_EQ(wrapping.add(&obj), 1u);
    EXPECT_EQ(wrapping.size(), 3u);
}

TEST(HandleTable, ReleaseObjectAndGuardedUse)
{
    plat::HandleTable table;
    int a = 5, b = 6;
    auto h1 = table.add(&a);
    auto h2 = table.add(&a);
    auto h3 = table.add(&b);
    EXPECT_EQ(table.releaseObject(&a), 2u);
    EXPECT_EQ(table.find(h1), nullptr);
    EXPECT_EQ(table.find(h2), nullptr);

    int seen = 0;
    EXPECT_TRUE(table.with(h3, [&](void* p) { seen = *static_cast<int*>(p); }));
    EXPECT_EQ(seen, 6);
    EXPECT_FALSE(table.with(h1, [&](void*) { seen = -1; }));
    EXPECT_EQ(seen, 6);
}

TEST(HandleTable, ThreadsGetDistinctHandles)
{
    plat::HandleTable table;
    std::mutex m;
    std::set<std::uint32_t> all;
    std::vector<std::thread> threads;
    std::vector<int> objects(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::uint32_t> mine;
            for (int i = 0; i < 500; ++i) {
                auto h = table.add(&objects[t]);
                if (table.find(h) != &objects[t])
                    ADD_FAILURE() << "lookup gave another object";
                mine.push_back(h);
                if (i % 2)
                    table.release(h);
            }
            std::lock_guard lock(m);
            all.insert(mine.begin(), mine.end());
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(all.size(), 2000u);
    EXPECT_EQ(table.size(), 1000u);
}

} // namespace
