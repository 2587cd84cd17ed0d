// What the data maintenance dialogs' tests share: the block dialogs' program folder, markets and
// modal script, with a child frame that keeps the requests, data tasks and updates it is sent.
#pragma once

#include "host/DataTaskRecord.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"

#include <cstring>
#include <vector>

namespace datamainttest {

class TaskFrame : public blocktest::ProbeFrame {
public:
    std::intptr_t SendRequest(void* request, int size, std::uint16_t*, int kind, int, void*, int) override
    {
        const auto* p = static_cast<const std::uint8_t*>(request);
        sent.emplace_back(p, p + size);
        kinds.push_back(kind);
        return size;
    }
    plat::LParam OnDownloadDataMessage(plat::WParam w, plat::LParam l) override
    {
        if (const auto* task = reinterpret_cast<const DataTask*>(l)) tasks.emplace_back(w, *task);
        return 0;
    }
    plat::LParam OnCompileUpdateData(plat::WParam w, plat::LParam l) override
    {
        updates.emplace_back(w, l);
        return 0;
    }
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<int> kinds;
    std::vector<std::pair<plat::WParam, DataTask>> tasks;
    std::vector<std::pair<plat::WParam, plat::LParam>> updates;
};

// The block dialogs' fixture with the recording frame in front of the probe frame.
class DataMaintTest : public blocktest::BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        tasks = Open<TaskFrame>("tasks", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(tasks, nullptr);
        taskPage = std::make_unique<blocktest::StockPage>();
        ASSERT_TRUE(taskPage->createView(*tasks, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        tasks->SetFocusView(taskPage.get());
    }
    void TearDown() override
    {
        taskPage.reset();
        BlockDialogTest::TearDown();
    }
    TaskFrame* tasks = nullptr;
    std::unique_ptr<blocktest::StockPage> taskPage;
};

inline void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

inline std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

} // namespace datamainttest
