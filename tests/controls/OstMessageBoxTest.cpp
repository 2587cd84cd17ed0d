// The message box: its layout in pixels, the remembered choice in again.ini, and which keys
// may dismiss it.
#include "ControlsTestApp.h"
#include "controls/OstMessageBox.h"
#include "platform/base/Path.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Static.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ostmessageboxtest_local {

class MessageBoxTest : public ctltest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::clearModalAnswers();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        ProgramDirTest::TearDown();
    }
};

const OstDialogItem* ItemOf(const COstDialogTemplate& t, int id)
{
    for (const OstDialogItem& it : t.m_items)
        if (it.id == id)
            return &it;
    return nullptr;
}

TEST_F(MessageBoxTest, LayoutFollowsTheTextTheIconAndTheButtons)
{
    COstDialogTemplate plain;
    plain.Build("x", 0, {100, 40}, {0, 0});
    EXPECT_EQ(plain.m_buttonTop, 40 + 29);
    EXPECT_EQ(plain.m_client.cy, 40 + 62);
    const OstDialogItem* ok = ItemOf(plain, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->rect.left, (plain.m_client.cx - 75) / 2);

    COstDialogTemplate icon;
    icon.Build("x", 0x30, {100, 20}, {32, 32});
    EXPECT_EQ(icon.m_buttonTop, 50);
    EXPECT_EQ(icon.m_client.cy, 83);
    EXPECT_NE(ItemOf(icon, kIdIconPlace), nullptr);

    COstDialogTemplate yesNo;
    yesNo.Build("x", 0x3 | 0x100, {100, 20}, {0, 0});
    EXPECT_EQ(yesNo.m_focusId, 7);
    EXPECT_EQ(ItemOf(yesNo, 7)->text, "&No");
    EXPECT_EQ(ItemOf(yesNo, 7)->style & 0xF, 1u);
    EXPECT_EQ(ItemOf(yesNo, 6)->style & 0xF, 0u);
    EXPECT_TRUE(yesNo.m_cancelAllowed);

    COstDialogTemplate two;
    two.Build("x", 0x4 | 0x300, {100, 20}, {0, 0});
    EXPECT_EQ(two.m_focusId, 6);

    COstDialogTemplate help;
    help.Build("x", 0x4 | 0x4000, {300, 20}, {0, 0});
    COstDialogTemplate noHelp;
    noHelp.Build("x", 0x4, {300, 20}, {0, 0});
    const int helpRow = ItemOf(help, kIdHelpButton)->rect.right - ItemOf(help, 6)->rect.left;
    const int plainRow = ItemOf(noHelp, 7)->rect.right - ItemOf(noHelp, 6)->rect.left;
    EXPECT_EQ(helpRow - plainRow, 81);
    EXPECT_EQ(ItemOf(help, kIdHelpButton)->style & 0xF, 0u);

    COstDialogTemplate check;
    check.Build("x", 0x2000030, {100, 20}, {32, 32});
    const OstDialogItem* box = ItemOf(check, kIdCheckAgain);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "下次不再提示!");
    EXPECT_EQ(box->rect.top, check.m_buttonTop + 35);
    EXPECT_EQ(check.m_client.cy, box->rect.bottom + 8);
    EXPECT_EQ(check.m_buttonCount, 1);
}

TEST_F(MessageBoxTest, TickedDoNotShowAgainIsRememberedAndTheNextCallShowsNothing)
{
    int shown = 0;
    plat::setModalHook([&](const plat::ModalRequest& req) {
        ++shown;
        auto* box = dynamic_cast<plat::Dialog*>(plat::Window::fromId(req.window));
        EXPECT_NE(box, nullptr);
        if (box) {
            EXPECT_EQ(box->getDlgItemText(kIdCheckAgain), "下次不再提示!");
            box->checkDlgButton(kIdCheckAgain, 1);
        }
        return 1;
    });
    EXPECT_EQ(OstMessageBox(nullptr, "平移", "提示", 0x2000030, 0, false, "K线平移状态"), 1 | 0x2000000);
    const std::string ini = ctltest::ReadAll(dir / "Setting" / kAgainIniFile);
    EXPECT_NE(ini.find("[K线平移状态]"), std::string::npos);
    EXPECT_NE(ini.find("33554432=0"), std::string::npos);
    EXPECT_EQ(OstMessageBox(nullptr, "平移", "提示", 0x2000030, 0, false, "K线平移状态"), 2);
    EXPECT_EQ(shown, 1);
    // Without a section the box shows and the file is never touched.
    std::filesystem::remove(dir / "Setting" / kAgainIniFile);
    EXPECT_EQ(OstMessageBox(nullptr, "平移", "提示", 0x2000030, 0, false, nullptr), 1 | 0x2000000);
    EXPECT_FALSE(std::filesystem::exists(dir / "Setting" / kAgainIniFile));
    plat::setModalHook(nullptr);
}

TEST_F(MessageBoxTest, EscapeClosesOnlyABoxWithCancel)
{
    bool endedByEscape = true;
    plat::pushModalAnswer([&](const plat::ModalRequest& req) {
        auto* box = dynamic_cast<plat::Dialog*>(plat::Window::fromId(req.window));
        box->pressButton(plat::IDCANCEL);
        box->send(plat::WM_CLOSE);
        endedByEscape = box->hasEnded();
        return 1;
    });
    EXPECT_EQ(OstMessageBox(nullptr, "只有确定", "提示", 0), 1);
    EXPECT_FALSE(endedByEscape);
    plat::pushModalAnswer([](const plat::ModalRequest& req) {
        auto* box = dynamic_cast<plat::Dialog*>(plat::Window::fromId(req.window));
        box->pressButton(kIdHelpButton);  // stays open
        EXPECT_FALSE(box->hasEnded());
        return 2;
    });
    EXPECT_EQ(OstMessageBox(nullptr, "确定取消", "提示", 0x1 | 0x4000), 2);
}

TEST_F(MessageBoxTest, TheIconPlaceShowsTheDrawnIconOfTheType)
{
    struct Case {
        std::uint32_t type;
        bool icon;
        plat::Color fill;
    } cases[] = {
        {0x10, true, plat::rgb(200, 30, 30)},
        {0x30, true, plat::rgb(230, 170, 0)},
        {0x40, true, plat::rgb(0, 102, 204)},
        {0x50, false, 0},
    };
    for (const Case& c : cases) {
        bool seen = false;
        plat::pushModalAnswer([&](const plat::ModalRequest& req) {
            auto* box = dynamic_cast<plat::Dialog*>(plat::Window::fromId(req.window));
            auto* place = box ? box->itemAs<plat::Static>(kIdIconPlace) : nullptr;
            seen = place != nullptr;
            if (place && c.icon) {
                const plat::Image& img = place->image();
                EXPECT_FALSE(img.isNull()) << c.type;
                EXPECT_EQ(img.bitmap().pixel(4, img.size().cy / 2), c.fill) << c.type;
            }
            return 1;
        });
        EXPECT_EQ(OstMessageBox(nullptr, "图标", "提示", c.type), 1);
        EXPECT_EQ(seen, c.icon) << c.type;
    }
    EXPECT_TRUE(plat::messageBoxIcon(0).isNull());
}

}  // namespace ostmessageboxtest_local
using namespace ostmessageboxtest_local;
