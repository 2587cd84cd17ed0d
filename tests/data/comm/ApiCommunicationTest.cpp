// The request channel: exports bound by name, missing exports, the shared library's life,
// and the end of a program whose communication library is missing.
#include "CommTestSupport.h"

#include "common/RunLog.h"

using namespace commtest;

namespace {

class ApiCommunicationTest : public CommSuite {
protected:
    void TearDown() override { SetCommLibraryName(""); }
};

TEST_F(ApiCommunicationTest, ForwardsToTheExports)
{
    CApiCommunication channel;
    CommConnectInfo block;
    EXPECT_EQ(channel.CommInit(Ini(), &block), 1);
    EXPECT_EQ(channel.Connect(&block), 1);
    const std::int32_t handle = block.I32(CommConnectInfo::kHandleOut);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(channel.GetConnectStatus(handle), kCommStatusStarted);
    EXPECT_EQ(channel.GetConnectStatus(99), -1);
    CommSendRecord record;
    record.data = "x";
    record.length = 1;
    EXPECT_EQ(channel.SendData(handle, &record), 0) << "not connected yet";
    s_fake.setStatus(handle, kCommStatusConnected);
    EXPECT_EQ(channel.SendData(handle, &record), 1);
    record.size = 14;
    EXPECT_EQ(channel.SendData(handle, &record), 0) << "a record without its mark is refused";
    EXPECT_EQ(channel.SetCommOptions(0, &block, 0, 6, &block), 6);
    channel.SetControlColor(1, nullptr);
    EXPECT_EQ(s_fake.calls("OstSetControlColor"), 1);
}

TEST_F(ApiCommunicationTest, MissingExportsAnswerTheirDefaults)
{
    SetCommLibraryName("libTesselPartial.so");
    CApiCommunication channel;
    CommConnectInfo block;
    EXPECT_EQ(channel.Connect(&block), 0);
    EXPECT_EQ(channel.GetConnectStatus(1), -1);
    EXPECT_EQ(channel.GetConnectStatus(0), -1);
    EXPECT_EQ(channel.CommInit(Ini(), &block), 1) << "the exports that are there still work";
}

TEST_F(ApiCommunicationTest, LibraryStaysWhileAChannelLives)
{
    auto a = std::make_unique<CApiCommunication>();
    auto b = std::make_unique<CApiCommunication>();
    a.reset();
    EXPECT_TRUE(CApiCommunication::IsLibraryLoaded());
    EXPECT_EQ(b->IsConnect(1), 0);
    b.reset();
    EXPECT_FALSE(CApiCommunication::IsLibraryLoaded());
}

TEST_F(ApiCommunicationTest, MissingLibraryEndsTheProgramWithAFailureAndALogLine)
{
    // The child is forked, so it writes into this test's program folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    CloseRunLog();
    EXPECT_EXIT(
        {
            SetCommLibraryName("libNoSuchTessel.so");
            CApiCommunication channel;
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "communication library missing");
    std::string log;
    ASSERT_TRUE(plat::readFile(s_dir + "Setting/runlog.dat", log));
    EXPECT_NE(log.find("libNoSuchTessel.so"), std::string::npos);
}

} // namespace
