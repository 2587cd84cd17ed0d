// The document manager: frames by view type, pages by name, the start page and page files.
#include "view/pagefile/KtDocManager.h"

#include "app/AppTestSupport.h"
#include "app/HaldenApp.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/DialogOpeners.h"
#include "host/WorkspaceOpening.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/Document.h"
#include "platform/controls/FileDialog.h"
#include "platform/frame/DocTemplate.h"
#include "platform/ui/ModalHook.h"
#include "view/PageFrame.h"
#include "view/ViewCutPage.h"
#include "view/core/PageInfo.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/pagefile/PageRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace kt_doc_manager_test {

std::vector<std::uint32_t> g_commands;

// A page view in place of the pages that are not built yet; it notes the commands it gets.
class PageStandIn : public CViewCutPage {
protected:
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        g_commands.push_back(id);
        return true;
    }
};

const char* const kStandIns[] = {"CKtSplitViewBase", "CViewReport", "CViewQuote"};

class KtDocManagerTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        openersBefore = DialogOpenerNames();
        CHaldenApp::RegisterClasses();
        for (const char* name : kStandIns) plat::ClassRegistry::add<plat::View, PageStandIn>(name);
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        app.SetMainWnd(&frame);
        ASSERT_EQ(app.CreateDocTemplates(), 20);
        manager = app.GetDocManager();
        manager->setMainFrame(&frame);
        g_commands.clear();
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        manager->closeAllDocuments();
        frame.destroy();
        for (const char* name : kStandIns) plat::ClassRegistry::remove(name);
        // The program's dialog openers would run real dialogs (and load the libraries) for the
        // commands of later tests in this process.
        for (const std::string& name : DialogOpenerNames())
            if (!std::binary_search(openersBefore.begin(), openersBefore.end(), name)) RegisterDialogOpener(name, nullptr);
        ProgramDirTest::TearDown();
    }
    std::size_t Documents(int viewType) { return manager->FindViewTemplate(std::uint16_t(viewType))->documents().size(); }

    CMainFrame frame;
    CHaldenApp app{{}};
    CKtDocManager* manager = nullptr;
    std::vector<std::string> openersBefore;
};

TEST_F(KtDocManagerTest, FramesOfSystemPagesAreReusedAndUserPagesPassedOver)
{
    EXPECT_EQ(manager->OpenViewType(26201, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Documents(26201), 0u);

    PageFrame* report = manager->OpenViewType(26201, 1, nullptr, nullptr);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(manager->OpenViewType(26201, 1, nullptr, nullptr), report);
    EXPECT_EQ(Documents(26201), 1u);

    // The frame now shows a user page: a second report frame opens, even without create.
    PageRecord mine;
    mine.m_strName = "我的报表";
    report->SetPageRecord(mine, true);
    PageFrame* second = manager->OpenViewType(26201, 0, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, report);
    EXPECT_EQ(Documents(26201), 2u);
}

TEST_F(KtDocManagerTest, AViewTypeWithoutTemplateOpensTheSplitPage)
{
    EXPECT_EQ(manager->FindViewTemplate(12345), nullptr);
    PageFrame* frame = manager->OpenViewType(12345, 1, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Documents(26043), 1u);

    CKtDocManager empty;
    EXPECT_EQ(empty.OpenViewType(26201, 1, nullptr, nullptr), nullptr);

    // The finance analysis view can't be made: no page opens, the current frame stays.
    EXPECT_EQ(manager->OpenViewType(26025, 1, nullptr, nullptr), frame);
    EXPECT_EQ(Documents(26025), 0u);
}

TEST_F(KtDocManagerTest, ANewQuoteFrameGetsItsFirstRequest)
{
    const char instrument[8] = {};
    ASSERT_NE(manager->OpenViewType(-1, 1, instrument, nullptr), nullptr);
    EXPECT_EQ(g_commands, (std::vector<std::uint32_t>{30013}));
    manager->closeAllDocuments();
    g_commands.clear();
    ASSERT_NE(manager->OpenViewType(-1, 1, nullptr, nullptr), nullptr);
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(KtDocManagerTest, StartPage)
{
    // No "定制页面": the report view with its request.
    manager->OpenStartPage();
    EXPECT_EQ(Documents(26201), 1u);
    EXPECT_EQ(g_commands, (std::vector<std::uint32_t>{26203}));

    // "报价类别": the start page's active page takes the quote table record of that market.
    manager->closeAllDocuments();
    g_commands.clear();
    apptest::WriteFile(dir / "Setting/FilterMenu.cfg", "[启动首页]\n报价类别=1200\n");
    manager->OpenStartPage();
    PageFrame* start = CurrentPageFrame();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->GetActivePage(), nullptr);
    const formula::FormulaParamInfo* code = start->GetActivePage()->GetCurrentCode();
    EXPECT_EQ(code->first, 130);
    EXPECT_EQ(code->second, 0x8100);
    EXPECT_EQ(code->market, 0x1200);

    const formula::FormulaParamInfo record = BuildStartPageRecord("1200");
    EXPECT_EQ(record.first, 130);
    EXPECT_EQ(record.second, 0x8100);
    EXPECT_EQ(record.market, 0x1200);

    // A named start page opens by its name.
    apptest::WriteFile(dir / "Setting/FilterMenu.cfg", "[启动首页]\n定制页面=我的\n");
    apptest::WriteFile(dir / "SelfDir/页面设置.cfg", "[我的]\n页面ID=26043\n");
    apptest::WriteFile(dir / "SelfDir/我的.qte", "");
    manager->OpenStartPage();
    EXPECT_EQ(Documents(26043), 1u);
    EXPECT_TRUE(GetWorkspaceOpening().IsPageOpen("我的"));
}

TEST_F(KtDocManagerTest, PagesByName)
{
    apptest::WriteFile(dir / "SelfDir/页面设置.cfg", "[我的]\n页面ID=26043\n快键=81\n[坏的]\n页面ID=26043\n");
    apptest::WriteFile(dir / "SelfDir/我的.qte", "");
    apptest::WriteFile(dir / "SelfDir/坏的.qte", "damaged");
    PageFrame* frame = nullptr;
    EXPECT_EQ(manager->OpenPageByName("我的", &frame), 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPageRecord().m_strName, "我的");
    EXPECT_EQ(frame->GetPageRecord().m_strHotKey, "81");
    EXPECT_EQ(manager->OpenPageByName("没有", nullptr), 0);
    // A damaged page file opens nothing and stays with its attributes.
    EXPECT_EQ(manager->OpenPageByName("坏的", nullptr), 0);
    EXPECT_EQ(apptest::ReadFile(dir / "SelfDir/坏的.qte"), "damaged");

    PageFrame* system = nullptr;
    EXPECT_EQ(manager->OpenPageByName("动态显示牌", &system), 1);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetPageRecord().m_strName, "动态显示牌");
    EXPECT_EQ(g_commands, (std::vector<std::uint32_t>{26203}));
}

TEST_F(KtDocManagerTest, PageFilesOpenAsSplitPagesFromQuotedNames)
{
    EXPECT_EQ(StripPageFileName("\"/a b/c.qte\" -x"), "/a b/c.qte");
    EXPECT_EQ(StripPageFileName("/a/c.qte"), "/a/c.qte");
    EXPECT_EQ(StripPageFileName("\"\""), "");
    EXPECT_EQ(StripPageFileName(std::string(300, 'a')).size(), 259u);

    const std::string page = (dir / "SelfDir/页 面.qte").string();
    apptest::WriteFile(page, "");
    plat::Document* doc = manager->OpenDocumentFile("\"" + page + "\" --more");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->docTemplate(), manager->FindViewTemplate(26043));
    EXPECT_EQ(app.GetProfileString("System", "LastOpenDoc", ""), "\"" + page + "\" --more");
    EXPECT_EQ(manager->OpenDocumentFile((dir / "SelfDir/没有.qte").string()), nullptr);
}

TEST_F(KtDocManagerTest, FileNewWithoutTemplatesSaysSo)
{
    CKtDocManager empty;
    std::string text;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        text = r.text;
        return plat::IDOK;
    });
    empty.OnFileNew();
    EXPECT_EQ(text, "创建空文档失败。");
}

} // namespace kt_doc_manager_test

namespace kt_doc_manager_test {

TEST_F(KtDocManagerTest, FileOpenAsksForAPageFileInSelfDir)
{
    const std::string page = (dir / "SelfDir/自选.qte").string();
    apptest::WriteFile(page, "");
    std::string title, folder;
    std::vector<std::pair<std::string, std::string>> filters;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        auto* dialog = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
        if (!dialog) return plat::IDCANCEL;
        title = dialog->title();
        folder = dialog->initialDir();
        filters = dialog->filters();
        dialog->setAnswer(page);
        return plat::IDOK;
    });
    manager->OnFileOpen();
    EXPECT_EQ(title, "打开");
    EXPECT_EQ(folder, (dir / "SelfDir/").string());
    EXPECT_EQ(filters, (std::vector<std::pair<std::string, std::string>>{
                           {"页面文件 (*.qte)", "*.qte"}, {"所有文件 (*.*)", "*.*"}}));
    EXPECT_EQ(Documents(26043), 1u);
}

} // namespace kt_doc_manager_test

namespace kt_doc_manager_test {

TEST_F(KtDocManagerTest, TheDefaultPageAndOpenPages)
{
    EXPECT_EQ(GetDefaultPageName(), "报价");
    apptest::WriteFile(dir / "Setting/Brannock.ini", "[页面]\n缺省页面=我的\n");
    EXPECT_EQ(GetDefaultPageName(), "我的");
    apptest::WriteFile(dir / "SelfDir/页面设置.cfg", "[我的]\n页面ID=26043\n");
    apptest::WriteFile(dir / "SelfDir/我的.qte", "");
    EXPECT_EQ(IsPageClosed("我的"), 1);
    PageFrame* frame = nullptr;
    EXPECT_EQ(manager->OpenPageByName("", &frame), 1);  // the default page
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(IsPageClosed("我的"), 0);
    EXPECT_EQ(GetPageInfoSetting().WritePageKey("2", "7,", nullptr), 1);  // the current frame's page
    std::vector<std::string> parts;
    EXPECT_EQ(GetPageInfoSetting().ReadPageKeyList("2", &parts, nullptr), 2);
}

} // namespace kt_doc_manager_test
