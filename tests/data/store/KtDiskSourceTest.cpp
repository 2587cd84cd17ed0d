#include "data/store/KtDisk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../StoreTestSupport.h"
#include "../files/DayFileFixtures.h"
#include "data/store/StoreSources.h"

namespace {

TEST(KtDiskSource, ReadsTheCodesFileOfTheImportFolderWhole)
{
    storetest::StoreSandbox sandbox;
    CKtDisk store;
    EXPECT_TRUE(store.OpenSource("anything", nullptr));
    const auto request = daytest::dayRequest(CodeInfo(0x1100, "600000"));
    SetImportFolder("");
    EXPECT_EQ(store.GetDayBars(request.data(), int(request.size()), 1), nullptr);

    const std::string folder = sandbox.dir() + "copy/shase/DAY/";
    std::filesystem::create_directories(folder);
    SetImportFolder(folder);
    EXPECT_EQ(store.GetDayBars(request.data(), int(request.size()), 1), nullptr) << "no file";
    EXPECT_FALSE(std::filesystem::exists(folder + "600000")) << "reading makes no file";

    std::vector<uint8_t> bytes(2 * StockDay::kImageSize + 7, 0);  // two bars and a stray tail
    StockDay bar;
    bar.date = 20240315;
    bar.close = 1234;
    StockDayToBytes(bar, bytes.data() + StockDay::kImageSize);
    ASSERT_TRUE(daytest::writeBytes(folder + "600000", bytes));
    const auto* bars = store.GetDayBars(request.data(), int(request.size()), 1);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->size(), 2u);
    EXPECT_EQ((*bars)[1].date, 20240315u);
    EXPECT_EQ((*bars)[1].close, 1234);

    ASSERT_TRUE(daytest::writeBytes(folder + "600000", std::vector<uint8_t>(39, 0)));
    EXPECT_EQ(store.GetDayBars(request.data(), int(request.size()), 1), nullptr) << "no whole bar";
    const auto hostile = daytest::dayRequest(CodeInfo(0x1100, ".."));
    EXPECT_EQ(store.GetDayBars(hostile.data(), int(hostile.size()), 1), nullptr);
    SetImportFolder("");
}

}  // namespace
