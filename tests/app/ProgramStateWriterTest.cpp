#include "app/ProgramState.h"

#include "app/AppTestSupport.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ProgramStateWriterTest_local {

class ProgramStateWriterTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        ProgramDirTest::TearDown();
    }
};

// A measurement reads what it waited for, removes the file and then measures the program alone.
TEST_F(ProgramStateWriterTest, TheWriterStopsOnceItsFileWasRemoved)
{
    const std::filesystem::path file = dir / "state";
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(writer.Start());
    plat::test::advanceSimulatedTime(100);
    ASSERT_TRUE(std::filesystem::exists(file)) << "the first picture";
    std::filesystem::remove(file);
    plat::test::advanceSimulatedTime(100);
    EXPECT_FALSE(std::filesystem::exists(file)) << "no picture after the reader removed it";
    EXPECT_FALSE(plat::test::hasSimulatedTimer(writer.id(), 1)) << "and no timer left to wake the program";
}

// Before its first picture a missing file is only not written yet.
TEST_F(ProgramStateWriterTest, AFileNotYetWrittenKeepsTheWriterGoing)
{
    const std::filesystem::path file = dir / "sub" / "state";
    CProgramStateWriter writer(file.string());
    ASSERT_TRUE(writer.Start());
    plat::test::advanceSimulatedTime(100);
    EXPECT_FALSE(std::filesystem::exists(file)) << "its folder is missing";
    std::filesystem::create_directories(file.parent_path());
    plat::test::advanceSimulatedTime(100);
    EXPECT_TRUE(std::filesystem::exists(file)) << "written once it can be";
}

} // namespace ProgramStateWriterTest_local
