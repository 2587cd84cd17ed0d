// The server entry dialog: its checks in order, the kind prefix, the uniqueness test that
// ignores ASCII case, the port range of the 16-bit field and the 64-byte name.
#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/DlgAddBrantle.h"
#include "comm/settings/ServerKinds.h"
#include "SettingsTestSupport.h"
#include "platform/controls/ComboBox.h"

namespace {

using settingstest::SettingsFixture;

class DlgAddBrantleTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        AddServer("行情-Alpha", "10.0.0.1", 7001);
        Start();
    }
    // Types the three fields and presses OK; the dialog's result.
    int Enter(CDlgAddBrantle& dlg, const std::string& name, const std::string& address, const std::string& port)
    {
        Script({[=](plat::Dialog& d) {
            d.setDlgItemText(kIdcName, name);
            d.setDlgItemText(kIdcAddress, address);
            d.setDlgItemText(kIdcPort, port);
            return plat::IDOK;
        }});
        return dlg.DoModal();
    }
};

TEST_F(DlgAddBrantleTest, KindNamesAndPrefixes)
{
    const char* names[] = {"行情", "行情", "期货", "资讯", "外汇", "港股", "外盘", "交易", "行情"};
    for (int kind = 0; kind <= 8; ++kind)
        EXPECT_EQ(KindName(kind), names[kind]) << kind;
    EXPECT_EQ(MakeServerSectionName(6, "上海"), "外盘-上海");
    EXPECT_EQ(MakeServerSectionName(7, "a"), "交易-a");
    EXPECT_EQ(StripKindPrefix("行情-上海-1"), "上海-1");
    EXPECT_EQ(StripKindPrefix("无前缀"), "无前缀");
}

TEST_F(DlgAddBrantleTest, DuplicateQuoteNameIsRefusedInAnyCase)
{
    CDlgAddBrantle dlg(nullptr, kBrantleModeAdd, 1);
    EXPECT_EQ(Enter(dlg, "ALPHA", "1.2.3.4", "80"), plat::IDCANCEL);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "名称已经存在!");
    EXPECT_EQ(boxes.captions[0], "提示");
    EXPECT_EQ(boxes.types[0] & 0xF0, plat::MB_ICONEXCLAMATION);
}

TEST_F(DlgAddBrantleTest, SameNameAsFuturesServerIsAccepted)
{
    CDlgAddBrantle dlg(nullptr, kBrantleModeAdd, 2);
    EXPECT_EQ(Enter(dlg, "Alpha", "1.2.3.4", "80"), plat::IDOK);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(dlg.m_strName, "期货-Alpha");
    EXPECT_EQ(dlg.m_strAddress, "1.2.3.4");
    EXPECT_EQ(dlg.m_nPort, 80u);
}

TEST_F(DlgAddBrantleTest, ChecksComeInOrder)
{
    struct Case {
        const char* what;
        const char* name;
        const char* address;
        const char* port;
        const char* message;  // null: the exchange's own limit message
    };
    const Case cases[] = {
        {"port 0 before the empty name", "", "", "0", "请输入端口!"},
        {"empty port", "x", "1.1.1.1", "", "请输入端口!"},
        {"port beyond 16 bits", "x", "1.1.1.1", "70000", nullptr},
        {"empty name", "", "1.1.1.1", "80", "请输入名称!"},
        {"empty address", "x", "", "80", "请输入地址!"},
        {"33 Chinese characters are 66 bytes", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", "1.1.1.1", "80", nullptr},
    };
    for (const Case& c : cases) {
        boxes = {};
        answered.clear();
        CDlgAddBrantle dlg(nullptr, kBrantleModeAdd, 1);
        EXPECT_EQ(Enter(dlg, c.name, c.address, c.port), plat::IDCANCEL) << c.what;
        ASSERT_EQ(boxes.texts.size(), 1u) << c.what;
        if (c.message)
            EXPECT_EQ(boxes.texts[0], c.message) << c.what;
        else
            EXPECT_EQ(boxes.types[0] & 0xF0, plat::MB_ICONEXCLAMATION) << c.what << ": " << boxes.texts[0];
    }
}

TEST_F(DlgAddBrantleTest, LimitsThatPass)
{
    const std::string name32 = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二";
    CDlgAddBrantle dlg(nullptr, kBrantleModeAdd, 1);
    EXPECT_EQ(Enter(dlg, name32, "h", "65535"), plat::IDOK);
    EXPECT_EQ(dlg.m_strName, "行情-" + name32);
    EXPECT_EQ(dlg.m_nPort, 65535u);
}

TEST_F(DlgAddBrantleTest, ChangingWithoutRenamingSkipsTheUniquenessTest)
{
    for (const char* name : {"Alpha", "ALPHA"}) {
        boxes = {};
        answered.clear();
        CDlgAddBrantle dlg(nullptr, kBrantleModeChange, 1);
        dlg.m_strOldName = "Alpha";
        EXPECT_EQ(Enter(dlg, name, "1.2.3.4", "80"), plat::IDOK) << name;
        EXPECT_TRUE(boxes.texts.empty()) << name;
    }
}

TEST_F(DlgAddBrantleTest, StoredLineKindOutOfRangeShowsTheFirstOperator)
{
    CDlgAddBrantle dlg(nullptr, kBrantleModeAdd, 3);
    dlg.m_nLineKind = 5;
    int shown = -2;
    Script({[&](plat::Dialog& d) {
        auto* combo = d.itemAs<plat::ComboBox>(kIdcOperator);
        shown = combo ? combo->getCurSel() : -2;
        d.setDlgItemText(kIdcName, "n");
        d.setDlgItemText(kIdcAddress, "a");
        d.setDlgItemText(kIdcPort, "1");
        return plat::IDOK;
    }});
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(dlg.m_nLineKind, 0);
}

}  // namespace
