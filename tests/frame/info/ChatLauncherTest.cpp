// The chat program launcher with a stand-in chat program in Yw-Exe/: chat numbers from the
// account text, coming forward, quitting and ending stale copies of that very file only.
#include "frame/info/ChatLauncher.h"

#include "common/settings/CommSettingsRecords.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/CommDataManager.h"
#include "frame/commands/MenuCommandTestSupport.h"
#include "frame/session/LoginDeal.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace ChatLauncherTest_local {
using namespace menutest;
namespace fs = std::filesystem;

class ChatLauncherTest : public MenuCommandTest {
protected:
    void SetUp() override
    {
        MenuCommandTest::SetUp();
        GetPostLoginState().service = UserServiceInfo{};
    }
    void TearDown() override
    {
        EndChatProcesses(GetChatProgramPath());
        for (int pid : others) plat::endProcess(pid, 500);
        fs::remove(CommIniPath());
        GetPostLoginState().service = UserServiceInfo{};
        MenuCommandTest::TearDown();
    }
    void InstallChat(const fs::path& where)
    {
        fs::create_directories(where.parent_path());
        fs::copy_file(ORVEX_FAKE_CHAT, where, fs::copy_options::overwrite_existing);
        fs::permissions(where, fs::perms::owner_all);
    }
    void WriteAccount(const std::string& account)
    {
        CommSiteInfo site;
        std::memcpy(site.bytes.data() + CommSiteInfo::kUser, account.data(), account.size());
        fs::create_directories(fs::path(CommIniPath()).parent_path());
        ASSERT_TRUE(CKtConfigBase().WriteSiteInfo(site, CommIniPath()));
    }
    std::string ChatLog() const
    {
        std::ifstream in(dir / "Yw-Exe" / "chat.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Generous: a loaded machine can take seconds to start the stand-in's event loop.
    template <class Pred>
    bool WaitFor(Pred pred)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (pred()) return true;
            plat::App::processEvents(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return pred();
    }
    std::vector<int> others;
};

TEST(ChatNumberTest, NumberAfterTheLastUnderscore)
{
    const struct {
        const char* account;
        int number;
    } cases[] = {{"abc_123", 123}, {"a_b_77", 77}, {"abc", 0}, {"abc_", 0}, {"abc_12x", 0}, {"_0", 0}, {"x_99999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(ChatNumberOfAccount(c.account), c.number) << c.account;
}

TEST_F(ChatLauncherTest, MissingProgramOrWindowAnswersZero)
{
    UserServiceInfo& service = GetPostLoginState().service;
    EXPECT_EQ(StartChatProgram(&service, frame, 1), 0);  // no Yw-Exe/Chatterly
    EXPECT_EQ(FindChatWindow(&service), 0u);
    EXPECT_EQ(FindChatWindow(nullptr), 0u);
    std::uint8_t record[kChatRecordSize] = {};
    EXPECT_EQ(SendToChat(record, frame), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "服务中心没有启动，请先启动服务中心！");
}

TEST_F(ChatLauncherTest, StartsComesForwardTakesRecordsAndQuits)
{
    InstallChat(dir / "Yw-Exe" / "Chatterly");
    WriteAccount("abc_123");
    UserServiceInfo& service = GetPostLoginState().service;
    ASSERT_EQ(StartChatProgram(&service, frame, 1), 1);
    EXPECT_EQ(service.chatNumber, 123);
    ASSERT_TRUE(WaitFor([&] { return FindChatWindow(&service) != 0; }));
    // Started in its own folder (it logs just after publishing its window).
    ASSERT_TRUE(WaitFor([&] { return ChatLog() == "up\n"; })) << ChatLog();

    // A running chat window is only told to come forward.
    EXPECT_EQ(StartChatProgram(&service, frame, 1), 1);
    ASSERT_TRUE(WaitFor([&] { return ChatLog() == "up\n1002\n"; })) << ChatLog();
    EXPECT_EQ(plat::findProcessesByPath(GetChatProgramPath()).size(), 1u);

    std::uint8_t record[kChatRecordSize] = {};
    EXPECT_EQ(SendToChat(record, frame), 77);
    EXPECT_TRUE(WaitFor([&] { return ChatLog() == "up\n1002\n1033 15 window\n"; })) << ChatLog();

    // Mode 0 tells it to quit and ends what is left.
    EXPECT_EQ(StartChatProgram(&service, frame, 0), 1);
    EXPECT_TRUE(WaitFor([&] { return plat::findProcessesByPath(GetChatProgramPath()).empty(); }));
    EXPECT_EQ(ChatLog().substr(0, 32), "up\n1002\n1033 15 window\n1001\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ChatLauncherTest, AccountWithoutNumberKeepsTheLoginsNumber)
{
    InstallChat(dir / "Yw-Exe" / "Chatterly");
    WriteAccount("abc");
    UserServiceInfo& service = GetPostLoginState().service;
    EXPECT_EQ(StartChatProgram(&service, frame, 1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "账号[abc]不具备聊天功能");
    EXPECT_EQ(service.chatNumber, 0);
    EXPECT_TRUE(plat::findProcessesByPath(GetChatProgramPath()).empty());

    service.chatNumber = 5;  // the login's number
    EXPECT_EQ(StartChatProgram(&service, frame, 1), 1);
    EXPECT_EQ(service.chatNumber, 5);
    EXPECT_TRUE(WaitFor([&] { return FindChatWindow(&service) != 0; }));
}

TEST_F(ChatLauncherTest, ModeZeroEndsStaleCopiesOfThatFileOnly)
{
    InstallChat(dir / "Yw-Exe" / "Chatterly");
    InstallChat(dir / "other" / "Chatterly");  // the same name, another file
    const auto stale = plat::startProcess(GetChatProgramPath(), {"stale"}, (dir / "Yw-Exe").string());
    const auto other = plat::startProcess((dir / "other" / "Chatterly").string(), {"stale"}, (dir / "other").string());
    ASSERT_TRUE(stale && other);
    others = {*stale, *other};
    ASSERT_TRUE(WaitFor([&] { return ChatLog() == "stale\n"; }));
    UserServiceInfo& service = GetPostLoginState().service;
    EXPECT_EQ(FindChatWindow(&service), 0u);  // no chat window
    EXPECT_EQ(StartChatProgram(&service, frame, 0), 1);
    EXPECT_TRUE(plat::waitProcess(*stale, 3000).exited);
    EXPECT_TRUE(plat::isProcessAlive(*other));
    EXPECT_TRUE(boxes.empty());
}

} // namespace ChatLauncherTest_local
