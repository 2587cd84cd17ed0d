// Bindings of libraries loaded by name: missing exports answer 0, and a missing formula
// library ends the program with a failure status and a log line.
#include "TempProgramDir.h"

#include "common/RunLog.h"
#include "common/UpdateProgramThread.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ApiDownLoad.h"
#include "common/bindings/ApiTrade.h"
#include "common/bindings/NamedLibrary.h"
#include "common/bindings/OstZipApi.h"
#include "common/bindings/WicklowBinding.h"

#include <gtest/gtest.h>

namespace {

// The stand-in communication library exports none of the entries the bindings look for.
const std::string kOtherLibrary = ORVEX_FAKE_TESSEL;

class LibraryBindingsTest : public ::testing::Test {
protected:
    void TearDown() override { CApiCompile::SetLibraryName(""); }
    TempProgramDir dir;
};

TEST_F(LibraryBindingsTest, BindingOverALibraryWithoutTheExportAnswersZero)
{
    WicklowBinding wicklow;
    EXPECT_EQ(wicklow.Load(kOtherLibrary), 0);
    EXPECT_TRUE(wicklow.IsLoaded()) << "the module stays loaded";
    InfoDataBuffer in;
    EXPECT_EQ(wicklow.GetOutData(&in, nullptr, 1), 0);
    EXPECT_EQ(wicklow.Load(kOtherLibrary), 1) << "a held module answers 1";

    CApiCompile compile;
    EXPECT_EQ(compile.OpenCompile(0, nullptr, 0), 0);
    EXPECT_EQ(compile.OnMessage(1, 2, 3), 0);
    EXPECT_EQ(compile.FindExpression(nullptr), 0);
    compile.SetControlColor(0, nullptr);
    EXPECT_FALSE(compile.IsLoaded()) << "these never load the library";
    CApiCompile::SetLibraryName(kOtherLibrary);
    EXPECT_EQ(compile.OpenExpress(0, nullptr), 0) << "loads first, then finds no entry";
    EXPECT_TRUE(compile.IsLoaded());
    EXPECT_EQ(compile.LoadCompiler(), 1);
}

TEST_F(LibraryBindingsTest, OutsideLibrariesMissingFromTheProgramFolder)
{
    CApiDownLoad download;
    EXPECT_EQ(download.Load(), 0);
    EXPECT_EQ(download.OperatorA(nullptr), 0);
    CApiTrade trade;
    EXPECT_EQ(trade.Load(), 0);
    EXPECT_EQ(trade.CreateTradeWindow(0), 0);
    COstZipApi zip;
    EXPECT_EQ(zip.Load(), 0);
    EXPECT_EQ(zip.UnZip("a", "b"), 0);
    WicklowBinding news("OstNewsDll");
    EXPECT_FALSE(news.IsLoaded());
    EXPECT_EQ(NamedLibraryPath("libX.so"), dir / "libX.so") << "bare names come from the program folder";
}

TEST_F(LibraryBindingsTest, MissingFormulaLibraryEndsTheProgramWithALogLine)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    CloseRunLog();
    EXPECT_EXIT(
        {
            CApiCompile compile;
            compile.LoadCompiler();
            std::exit(0);
        },
        ::testing::ExitedWithCode(kExitNoFormulaLibrary), "library missing");
    CloseRunLog();
    const std::string log = ReadTestFile(dir / "Setting/runlog.dat");
    EXPECT_NE(log.find(kFormulaLibraryName), std::string::npos);
}

TEST(InfoDataBufferTest, ResizeReleaseAndText)
{
    InfoDataBuffer owning;
    owning.Resize(4);
    ASSERT_TRUE(owning.IsValid());
    std::uint8_t* kept = owning.data;
    owning.Resize(4);
    EXPECT_EQ(owning.data, kept);
    owning.Resize(-1);
    EXPECT_FALSE(owning.IsValid());
    EXPECT_EQ(owning.size, 0);
    EXPECT_EQ(owning.SetText(""), 1);
    EXPECT_EQ(owning.size, 1);
    EXPECT_EQ(owning.data[0], 0);

    std::uint8_t caller[3] = {1, 2, 3};
    InfoDataBuffer borrowed(0);
    borrowed.data = caller;
    borrowed.size = 3;
    borrowed.Release();
    EXPECT_EQ(borrowed.data, caller);
    EXPECT_EQ(borrowed.size, 3);
    borrowed.data = nullptr; // not ours to free
}

TEST(InfoDataBufferTest, PointersLieAligned)
{
    // Records in an array, as callers keep them: each pointer field on its natural boundary.
    InfoDataBuffer records[2];
    for (const InfoDataBuffer& r : records) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&r.data) % alignof(std::uint8_t*), 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&r.allocator) % alignof(InfoDataBuffer::Allocator), 0u);
    }
}

TEST(UpdateProgramThreadTest, EndsAsSoonAsItStarts)
{
    TempProgramDir dir;
    CUpdateProgramThread thread;
    ASSERT_TRUE(thread.CreateThread());
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    DataTipInfo tip;
    EXPECT_EQ(tip.flags, 0);
    EXPECT_EQ(tip.value1, -1);
    EXPECT_EQ(tip.value2, -1);
}

} // namespace
