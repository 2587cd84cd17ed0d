// The dial-up library bound from the program folder: all eight entries or none, one table for
// the process while a holder lives, and the typed calls over the stand-in library.
#include "common/settings/DialupApi.h"
#include "common/settings/KtConfigBase.h"
#include "platform/system/Library.h"
#include "../TempProgramDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

// The stand-in's set-up calls, reached through the same loaded file.
struct FakeControl {
    plat::Library library;
    void (*reset)() = nullptr;
    void (*addEntry)(const char*, const char*, const char*, const char*) = nullptr;
    void (*script)(const std::int32_t*, int, std::uint32_t) = nullptr;
    std::uint32_t (*addConnection)(const char*, std::int32_t) = nullptr;
    void (*wait)() = nullptr;
    int (*count)(const char*) = nullptr;

    explicit FakeControl(const std::string& path)
    {
        EXPECT_TRUE(library.load(path)) << library.error();
        reset = library.resolveFunction<void()>("FakeDialupReset");
        addEntry = library.resolveFunction<void(const char*, const char*, const char*, const char*)>("FakeDialupAddEntry");
        script = library.resolveFunction<void(const std::int32_t*, int, std::uint32_t)>("FakeDialupScript");
        addConnection = library.resolveFunction<std::uint32_t(const char*, std::int32_t)>("FakeDialupAddConnection");
        wait = library.resolveFunction<void()>("FakeDialupWait");
        count = library.resolveFunction<int(const char*)>("FakeDialupCount");
        reset();
    }
};

class DialupApiTest : public ::testing::Test {
protected:
    std::string Place()
    {
        const std::string path = dir / kDialupLibraryName;
        std::filesystem::copy_file(ORVEX_FAKE_DIALUP, path);
        return path;
    }
    TempProgramDir dir;
};

std::mutex g_eventsLock;
std::vector<std::pair<std::int32_t, std::uint32_t>> g_events;
std::atomic<bool> g_offThread{false};
std::thread::id g_testThread;

void Notify(std::uint32_t message, std::int32_t state, std::uint32_t error)
{
    std::lock_guard lock(g_eventsLock);
    if (message == kRasDialEventMessage)
        g_events.emplace_back(state, error);
    if (std::this_thread::get_id() != g_testThread)
        g_offThread = true;
}

TEST_F(DialupApiTest, WithoutALibraryNothingIsBoundAndEveryCallSaysSo)
{
    CKtConfigBase config;
    EXPECT_FALSE(config.LoadDialupApi());
    EXPECT_FALSE(config.IsDialupBound());
    EXPECT_FALSE(DialupApi::IsBound());
    std::vector<RasEntryName> entries(3);
    EXPECT_EQ(DialupApi::EnumEntries(entries, 10), kDialupNotBound);
    EXPECT_TRUE(entries.empty());
    std::uint32_t connection = 7;
    EXPECT_EQ(DialupApi::Dial(RasDialParams(), Notify, connection), kDialupNotBound);
    EXPECT_EQ(connection, 7u);
    EXPECT_EQ(DialupApi::GetErrorString(1), "");
}

// The answer that no library lies there is kept for the reads of the site record, but not past
// a library placed in the folder since.
TEST_F(DialupApiTest, ALibraryPlacedAfterAMissIsFound)
{
    for (int miss = 0; miss < 3; ++miss)
        EXPECT_FALSE(CKtConfigBase().LoadDialupApi()) << miss;
    Place();
    CKtConfigBase config;
    EXPECT_TRUE(config.LoadDialupApi());
    config.FreeDialupApi();
    std::filesystem::remove(dir / kDialupLibraryName);
    EXPECT_FALSE(CKtConfigBase().LoadDialupApi()) << "removed again";
}

TEST_F(DialupApiTest, ALibraryLackingAnEntryIsRefusedWhole)
{
    std::filesystem::copy_file(ORVEX_FAKE_DIALUP_PARTIAL, dir / kDialupLibraryName);
    CKtConfigBase config;
    EXPECT_FALSE(config.LoadDialupApi());
    EXPECT_FALSE(config.IsDialupBound());
    EXPECT_FALSE(DialupApi::IsBound());
    std::uint32_t connection = 0;
    EXPECT_EQ(DialupApi::Dial(RasDialParams(), Notify, connection), kDialupNotBound);
}

TEST_F(DialupApiTest, OneTableForTheProcessWhileAHolderLives)
{
    Place();
    auto first = std::make_unique<CKtConfigBase>();
    ASSERT_TRUE(first->LoadDialupApi());
    CKtConfigBase second;
    ASSERT_TRUE(second.LoadDialupApi());
    first.reset();
    EXPECT_TRUE(DialupApi::IsBound()) << "the second holder keeps it";
    second.FreeDialupApi();
    EXPECT_FALSE(DialupApi::IsBound());
}

TEST_F(DialupApiTest, TypedCallsReachTheLibraryWithTheirRecords)
{
    const std::string path = Place();
    CKtConfigBase config;
    ASSERT_TRUE(config.LoadDialupApi());
    FakeControl fake(path);
    fake.addEntry("Office", "5551234", "alice", "secret");
    fake.addEntry("Home", "", "bob", "");

    std::vector<RasEntryName> entries;
    ASSERT_EQ(DialupApi::EnumEntries(entries, 10), 0u);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].RawText(RasEntryName::kEntryName, RasEntryName::kEntryNameWidth), "Office");
    EXPECT_EQ(entries[1].RawText(RasEntryName::kEntryName, RasEntryName::kEntryNameWidth), "Home");
    // A buffer for one entry only: the library's refusal comes back, with no records.
    EXPECT_NE(DialupApi::EnumEntries(entries, 1), 0u);
    EXPECT_TRUE(entries.empty());

    RasDialParams params;
    params.SetRawText(RasDialParams::kEntryName, RasDialParams::kEntryNameWidth, "Office");
    bool hasPassword = false;
    ASSERT_EQ(DialupApi::GetEntryDialParams(params, hasPassword), 0u);
    EXPECT_TRUE(hasPassword);
    EXPECT_EQ(params.U32(RasDialParams::kSize), kRasDialParamsSize);
    EXPECT_EQ(params.RawText(RasDialParams::kPhoneNumber, RasDialParams::kPhoneNumberWidth), "5551234");
    EXPECT_EQ(params.RawText(RasDialParams::kUserName, RasDialParams::kUserNameWidth), "alice");
    EXPECT_EQ(params.RawText(RasDialParams::kPassword, RasDialParams::kPasswordWidth), "secret");
    ASSERT_EQ(DialupApi::SetEntryDialParams(params, true), 0u);
    EXPECT_EQ(fake.count("removedPassword"), 1);

    const std::int32_t states[] = {kRasOpenPort, kRasPortOpened, kRasConnected};
    fake.script(states, 3, 0);
    g_events.clear();
    g_offThread = false;
    g_testThread = std::this_thread::get_id();
    std::uint32_t connection = 0;
    ASSERT_EQ(DialupApi::Dial(params, Notify, connection), 0u);
    EXPECT_NE(connection, 0u);
    fake.wait();
    {
        std::lock_guard lock(g_eventsLock);
        EXPECT_EQ(g_events, (std::vector<std::pair<std::int32_t, std::uint32_t>>{
                                {kRasOpenPort, 0}, {kRasPortOpened, 0}, {kRasConnected, 0}}));
    }
    EXPECT_TRUE(g_offThread) << "the notifier runs on the library's thread";

    RasConnStatus status;
    ASSERT_EQ(DialupApi::GetConnectStatus(connection, status), 0u);
    EXPECT_EQ(status.I32(RasConnStatus::kState), kRasConnected);
    std::vector<RasConn> connections;
    ASSERT_EQ(DialupApi::EnumConnections(connections, 10), 0u);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].U32(RasConn::kHandle), connection);
    EXPECT_EQ(connections[0].RawText(RasConn::kEntryName, RasConn::kEntryNameWidth), "Office");

    EXPECT_EQ(DialupApi::HangUp(connection), 0u);
    EXPECT_NE(DialupApi::GetConnectStatus(connection, status), 0u);
    EXPECT_EQ(DialupApi::GetErrorString(678), "Fake dial error 678");
}

}  // namespace
