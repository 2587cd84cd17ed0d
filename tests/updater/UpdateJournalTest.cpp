// Settling an install cut short, as the updater's start and the terminal's start both do: the
// files, and the key an installed Update.ini announces.
#include "updater/UpdateJournal.h"

#include "UpdaterTestSupport.h"

#include "platform/system/SingleInstance.h"
#include "fixtures/RuntimeFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using updatertest::ReadText;
using updatertest::WriteText;

namespace {

class UpdateJournalTest : public updatertest::UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        // A runtime folder of its own, for the updater's lock.
        ASSERT_TRUE(runtime.isValid());
    }
    // An install of a new Update.ini announcing `announced`, cut short before it was moved in.
    void CutInstallOfUpdateIni(bool committed, const std::string& announced)
    {
        WriteUpdateIni(ListUrl());
        WriteText(PreparedPath(dir, "Setting/Update.ini"), UpdateIniText(ListUrl(), announced));
        InstallJournal journal;
        journal.committed = committed;
        journal.files.push_back({"Setting/Update.ini", false});
        ASSERT_TRUE(WriteJournal(dir, journal));
    }
    std::string KeyInForce() const { return ReadKeyInForce(dir); }

    testsupport::ScopedRuntimeFolder runtime;
};

}  // namespace

TEST_F(UpdateJournalTest, AFinishedInstallOfUpdateIniPutsTheKeyItAnnouncesInForce)
{
    const std::string next = plat::makeSigningKeyPair().publicKeyBase64;
    const struct {
        const char* name;
        bool committed;
        std::string announced;
        JournalOutcome outcome;
        std::string keyAfter;
    } cases[] = {
        {"committed, another key", true, next, JournalOutcome::rolledForward, next},
        {"committed, the key in force", true, keys.publicKeyBase64, JournalOutcome::rolledForward,
         keys.publicKeyBase64},
        {"committed, no key", true, "not a key", JournalOutcome::rolledForward, keys.publicKeyBase64},
        {"not committed", false, next, JournalOutcome::rolledBack, keys.publicKeyBase64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(CutInstallOfUpdateIni(c.committed, c.announced));
        EXPECT_EQ(SettleCutInstall(dir), c.outcome);
        EXPECT_EQ(KeyInForce(), c.keyAfter);
        EXPECT_EQ(ReadText(dir + "Setting/Update.ini"),
                  UpdateIniText(ListUrl(), c.committed ? c.announced : keys.publicKeyBase64));
        EXPECT_FALSE(plat::pathExists(dir + kJournalName));
        EXPECT_FALSE(plat::pathExists(PreparedPath(dir, "Setting/Update.ini")));
    }
}

TEST_F(UpdateJournalTest, AKeyThatCannotBeStoredLeavesTheSettlingFailed)
{
    const std::string next = plat::makeSigningKeyPair().publicKeyBase64;
    ASSERT_NO_FATAL_FAILURE(CutInstallOfUpdateIni(true, next));
    std::filesystem::remove(dir + kTrustedKeyName);
    std::filesystem::create_directories(dir + kTrustedKeyName);  // no file can take its place
    EXPECT_EQ(SettleCutInstall(dir), JournalOutcome::failed);
}

// The terminal leaves an install to the updater that runs it.
TEST_F(UpdateJournalTest, TheTerminalsSettlingWaitsForNoUpdaterAndSkipsARunningOne)
{
    const std::string next = plat::makeSigningKeyPair().publicKeyBase64;
    ASSERT_NO_FATAL_FAILURE(CutInstallOfUpdateIni(true, next));
    {
        plat::SingleInstance updater(kUpvaneInstanceName);
        ASSERT_TRUE(updater.acquired());
        EXPECT_EQ(SettleCutInstallBesideUpdater(dir), JournalOutcome::none);
        EXPECT_TRUE(plat::fileExists(dir + kJournalName));
        EXPECT_EQ(KeyInForce(), keys.publicKeyBase64);
    }
    EXPECT_EQ(SettleCutInstallBesideUpdater(dir), JournalOutcome::rolledForward);
    EXPECT_EQ(KeyInForce(), next);
    EXPECT_EQ(SettleCutInstallBesideUpdater(dir), JournalOutcome::none);
    // The lock is given back: an updater starting now runs.
    plat::SingleInstance updater(kUpvaneInstanceName);
    EXPECT_TRUE(updater.acquired());
}
