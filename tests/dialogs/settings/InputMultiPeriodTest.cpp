// The multi-period input: the stored unit picks the count shown, OK writes the unit and its
// count, and a count of no days is refused.
#include "dialogs/settings/InputMultiPeriod.h"

#include "app/AppTestSupport.h"
#include "common/settings/PublicData.h"
#include "host/DialogOpeners.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <fstream>

namespace InputMultiPeriodTest_local {

class InputMultiPeriodTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
            return int(plat::IDOK);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        ProgramDirTest::TearDown();
    }
    std::string Profile() const { return CPublicData::MainProfilePath(); }
    void Store(const std::string& lines) { std::ofstream(Profile(), std::ios::binary) << "[多日线天数]\n" << lines; }
    int Read(const char* key) const { return plat::profile::readInt("多日线天数", key, -1, Profile()); }
    std::vector<std::string> boxes;
};

TEST_F(InputMultiPeriodTest, TheStoredUnitPicksTheCountAndOkWritesItBack)
{
    const struct {
        const char* stored;
        const char* count;
        const char* label;
        const char* key;  // where OK writes the count
        int unit;         // the unit OK writes
    } cases[] = {
        {"", "10", "日", "多日线天数", 0},
        {"多周期类型=1\n", "3", "分", "多分钟", 1},
        {"多周期类型=1\n多分钟=15\n多日线天数=20\n", "15", "分", "多分钟", 1},
        // Seconds are shown as minutes, so they are stored as minutes.
        {"多周期类型=2\n多分钟=7\n", "7", "分", "多分钟", 1},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(Profile());
        Store(c.stored);
        CInputMultiPeriod dialog;
        ASSERT_TRUE(dialog.Create(nullptr));
        EXPECT_EQ(dialog.getDlgItemText(CInputMultiPeriod::kCountId), c.count) << c.stored;
        EXPECT_EQ(dialog.getDlgItemText(CInputMultiPeriod::kUnitLabelId), c.label) << c.stored;
        EXPECT_FALSE(dialog.childById(CInputMultiPeriod::kMinutesId)->isVisible());
        dialog.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        EXPECT_EQ(Read("多周期类型"), c.unit) << c.stored;
        EXPECT_EQ(Read(c.key), std::atoi(c.count)) << c.stored;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(InputMultiPeriodTest, NoDaysAndNoNumberAreRefusedAndCancelWritesNothing)
{
    CInputMultiPeriod dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    for (const char* typed : {"0", "", "70000"}) {
        dialog.setDlgItemText(CInputMultiPeriod::kCountId, typed);
        dialog.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        EXPECT_EQ(Read("多日线天数"), -1) << typed;
    }
    EXPECT_EQ(boxes.size(), 3u);
    dialog.setDlgItemText(CInputMultiPeriod::kCountId, "12");
    dialog.send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
    EXPECT_EQ(Read("多周期类型"), -1);
}

TEST_F(InputMultiPeriodTest, ThePeriodCommandsDialogOpensByItsName)
{
    RegisterMultiPeriodOpener();
    std::vector<std::string> opened;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        opened.push_back(r.className);
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(OpenDialog("CInputMultiPeriod", nullptr, true), int(plat::IDCANCEL));
    EXPECT_EQ(opened, std::vector<std::string>{"CInputMultiPeriod"});
    RegisterDialogOpener("CInputMultiPeriod", nullptr);
}

} // namespace InputMultiPeriodTest_local
