#include "app/HelpOverlays.h"

#include "AppTestSupport.h"
#include "app/HaldenApp.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgTransparent.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace help_overlays_test_local {

struct Shown {
    std::string name;
    std::string picture;
    int mode;
    std::int32_t styleId;
};

class HelpOverlaysTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        ResetHelpOverlayFlagsForTests();
        std::filesystem::create_directories(dir / "Setting/UserSeting");
        CPublicData* data = GetPublicData();
        savedStyle = data->GetPageStyle().strName;
        data->GetPageStyle().strName = "默认";
        SetColourTemplate("经典");
        Answer(plat::IDOK);
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        GetPublicData()->GetPageStyle().strName = savedStyle;
        ResetHelpOverlayFlagsForTests();
        apptest::ProgramDirTest::TearDown();
    }
    void SetColourTemplate(const std::string& name)
    {
        apptest::WriteFile(dir / "Setting/windowstyle.ini",
                           "[页面风格]\n配色模板=" + name + "\n字体模板=宋体\n");
    }
    // Every prompt is answered with result; the first `cancelAfter` ones with OK.
    void Answer(int result)
    {
        plat::setModalHook([this, result](const plat::ModalRequest& req) {
            if (auto* p = dynamic_cast<CDlgTransparent*>(plat::Window::fromId(req.window)))
                shown.push_back({p->m_strSectionName, p->m_strPicturePath, p->m_nPlaceFlags, p->m_nStyleId});
            return result;
        });
    }
    void StartPage(const std::string& page)
    {
        apptest::WriteFile(dir / "Setting/FilterMenu.cfg", "[启动首页]\n定制页面=" + page + "\n");
    }
    std::string FlagFile(const char* name) const { return HelpOverlayFolder() + name; }
    void SetFlag(const char* file, const std::string& key, const std::string& value)
    {
        IniWriteString(kHelpOverlaySection, key, value, FlagFile(file));
    }
    std::string Flag(const char* file, const std::string& key)
    {
        return IniGetStringDef(kHelpOverlaySection, key, "<none>", FlagFile(file));
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Shown& s : shown) names.push_back(s.name);
        return names;
    }

    std::vector<Shown> shown;
    std::string savedStyle;
};

} // namespace help_overlays_test_local

using help_overlays_test_local::HelpOverlaysTest;

TEST_F(HelpOverlaysTest, CompositeStopsAtTheFirstCancelAndIsMarkedShown)
{
    StartPage("综合");
    SetFlag(kHelpMultiViewFile, "综合看盘", "1");
    Answer(plat::IDCANCEL);
    ShowHelpOverlays(1, {});
    EXPECT_EQ(Names(), std::vector<std::string>{"CDlgTransparent_Multi_Report"});
    EXPECT_EQ(Flag(kHelpMultiViewFile, "综合看盘"), "0");

    // Marked: nothing the next time.
    shown.clear();
    ShowHelpOverlays(1, {});
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpOverlaysTest, CompositeRunsItsThreePagesWhileEachEndsWithOk)
{
    StartPage("综合");
    SetFlag(kHelpMultiViewFile, "综合看盘", "1");
    ShowHelpOverlays(1, {});
    ASSERT_EQ(shown.size(), 3u);
    const std::string images = dir.string() + "/Face/3/images/";
    EXPECT_EQ(shown[0].name, "CDlgTransparent_Multi_Report");
    EXPECT_EQ(shown[0].picture, images + "多窗报价-经典.bmp");
    EXPECT_EQ(shown[0].mode, 4096);
    EXPECT_EQ(shown[1].name, "CDlgTransparent_Multi_QuickInfo");
    EXPECT_EQ(shown[1].picture, images + "快讯-经典.bmp");
    EXPECT_EQ(shown[1].mode, 8192);
    EXPECT_EQ(shown[2].name, "CDlgTransparent_Multi_Tech");
    EXPECT_EQ(shown[2].picture, images + "分时-K线-经典.bmp");
    EXPECT_EQ(shown[2].mode, 0x4000);
    EXPECT_EQ(shown[0].styleId, GetPublicData()->GetPageStyle().nStyleId);
    EXPECT_EQ(Flag(kHelpMultiViewFile, "综合看盘"), "0");
}

TEST_F(HelpOverlaysTest, StartPagesChooseTheirOverlay)
{
    // No flag file: nothing shown, nothing written.
    StartPage("综合");
    ShowHelpOverlays(1, {});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Flag(kHelpMultiViewFile, "综合看盘"), "<none>");

    StartPage("悬浮看盘");
    SetFlag(kHelpFloatViewFile, "悬浮看盘", "1");
    ShowHelpOverlays(1, {});
    ASSERT_EQ(Names(), std::vector<std::string>{"CDlgTransparent_Suspend"});
    EXPECT_EQ(shown[0].mode, 4096);
    EXPECT_EQ(Flag(kHelpFloatViewFile, "悬浮看盘"), "0");

    // Any other start page: the quote table's, considered once per process.
    shown.clear();
    StartPage("行情报价");
    SetFlag(kHelpPriceViewFile, "报价表", "2");
    ShowHelpOverlays(1, {});
    ASSERT_EQ(Names(), std::vector<std::string>{"CDlgTransparent_Report"});
    EXPECT_EQ(shown[0].picture, dir.string() + "/Face/3/images/报价-经典.bmp");
    EXPECT_EQ(shown[0].mode, 0x8000);
    EXPECT_EQ(Flag(kHelpPriceViewFile, "报价表"), "0");
    shown.clear();
    SetFlag(kHelpPriceViewFile, "报价表", "1");
    ShowHelpOverlays(1, {});
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpOverlaysTest, IntradaySwitchShowsItsOverlayOnce)
{
    // HelpCutTimeView.ini missing: nothing, even when the K-line file has the key.
    SetFlag(kHelpKlineViewFile, "分时图", "1");
    ShowHelpOverlays(0, "分时图");
    EXPECT_TRUE(shown.empty());

    SetFlag(kHelpCutTimeViewFile, "分时图", "1");
    ShowHelpOverlays(0, "分时图");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].picture, dir.string() + "/Face/3/images/分时图-经典.bmp");
    EXPECT_EQ(shown[0].mode, 0x8000);
    EXPECT_EQ(shown[0].name, "CDlgTransparent_Trent");
    EXPECT_EQ(Flag(kHelpCutTimeViewFile, "分时图"), "0");
    shown.clear();
    ShowHelpOverlays(0, "分时图");
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpOverlaysTest, KLineSwitchShowsItsOverlayOncePerProcess)
{
    SetFlag(kHelpKlineViewFile, "k线图", "1");
    ShowHelpOverlays(0, "k线图");
    ASSERT_EQ(Names(), std::vector<std::string>{"CDlgTransparent_Tech"});
    EXPECT_EQ(shown[0].picture, dir.string() + "/Face/3/images/k线图-经典.bmp");
    EXPECT_EQ(Flag(kHelpKlineViewFile, "k线图"), "0");

    // Due again in the file (a write that failed): still not again in this process.
    shown.clear();
    SetFlag(kHelpKlineViewFile, "k线图", "1");
    ShowHelpOverlays(0, "K线图");
    ShowHelpOverlays(0, "k线图");
    EXPECT_TRUE(shown.empty());

    // Other texts and a null text show nothing.
    ShowHelpOverlays(0, "");
    ShowHelpOverlays(0, "报价表");
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpOverlaysTest, ARefusedTemplateNameShowsNothingButIsMarkedShown)
{
    for (const char* name : {"../../x", "a/b"}) {
        SetColourTemplate(name);
        SetFlag(kHelpCutTimeViewFile, "分时图", "1");
        ShowHelpOverlays(0, "分时图");
        EXPECT_TRUE(shown.empty()) << name;
        EXPECT_EQ(Flag(kHelpCutTimeViewFile, "分时图"), "0") << name;
    }
}

TEST_F(HelpOverlaysTest, TheApplicationMessageRunsTheOverlays)
{
    SetFlag(kHelpCutTimeViewFile, "分时图", "1");
    CHaldenApp app({});
    ASSERT_TRUE(app.CreateMessageWindow());
    ASSERT_TRUE(PostAppMessage(kMsgHelpOverlay, 0, "分时图"));
    plat::App::processEvents(0);
    EXPECT_EQ(Names(), std::vector<std::string>{"CDlgTransparent_Trent"});
}
