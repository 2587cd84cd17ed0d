#include "app/KtMultiDocTemplate.h"

#include "app/AppTestSupport.h"
#include "app/HaldenApp.h"
#include "frame/ChildFrames.h"
#include "app/HaldenDoc.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "chart/CutTechAnalysis.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/Document.h"
#include "platform/frame/View.h"
#include "platform/ui/ModalHook.h"
#include "view/pagefile/KtDocManager.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KtMultiDocTemplateTest_local {

// A page view in place of the pages that are not built yet.
class PageStandIn : public CViewCutPage {};

class KtMultiDocTemplateTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        CHaldenApp::RegisterClasses();
        // Stand-ins only where no real page class is registered: removing a real one at the end
        // would leave it missing for the tests after this one.
        for (const char* name : {"CKtSplitViewBase", "CViewTLFX"}) {
            if (plat::ClassRegistry::contains<plat::View>(name)) continue;
            plat::ClassRegistry::add<plat::View, PageStandIn>(name);
            standIns.push_back(name);
        }
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        app.SetMainWnd(&frame);
        ASSERT_EQ(app.CreateDocTemplates(), 20);
        app.GetDocManager()->setMainFrame(&frame);
        ResetPageOpenCountForTests();
        SetHelpOverlayPosterForTests([this](plat::MsgId msg, plat::WParam w) {
            posts.push_back({msg, w});
            return true;
        });
        modalsBefore = plat::modalRequestCount();
    }
    void TearDown() override
    {
        SetHelpOverlayPosterForTests(nullptr);
        if (app.GetDocManager()) app.GetDocManager()->closeAllDocuments();
        frame.destroy();
        for (const std::string& name : standIns) plat::ClassRegistry::remove(name);
        standIns.clear();
        ProgramDirTest::TearDown();
    }
    CKtMultiDocTemplate* Template(std::uint16_t viewType)
    {
        return dynamic_cast<CKtMultiDocTemplate*>(app.GetDocManager()->FindViewTemplate(viewType));
    }
    static PageRecord Record(const std::string& name, std::int32_t id = kNoPageId)
    {
        PageRecord record;
        record.m_strName = name;
        record.nPageId = id;
        return record;
    }
    void WritePage(const std::string& name) { apptest::WriteFile(dir / "SelfDir" / (name + ".qte"), ""); }

    CMainFrame frame;
    CHaldenApp app{{}};
    std::vector<std::pair<plat::MsgId, plat::WParam>> posts;
    std::vector<std::string> standIns;
    int modalsBefore = 0;
};

} // namespace KtMultiDocTemplateTest_local
using namespace KtMultiDocTemplateTest_local;

TEST_F(KtMultiDocTemplateTest, SamePageTwiceActivatesTheFirstFrameAndTheSecondPagePostsTheOverlay)
{
    WritePage("自选");
    WritePage("行情");
    CKtMultiDocTemplate* pages = Template(26043);
    ASSERT_NE(pages, nullptr);
    const PageRecord mine = Record("自选");
    CKtChildFrame* first = pages->OpenPageFile(&mine);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPageRecord().m_strName, "自选");
    EXPECT_TRUE(first->IsViewType(26043));
    EXPECT_EQ(ChildFrameProbe::GetPageOpenedCount(*first), 1);
    EXPECT_TRUE(posts.empty());
    ASSERT_EQ(pages->documents().size(), 1u);
    EXPECT_EQ(pages->documents().front()->pathName(), Path("SelfDir/自选.qte"));

    const PageRecord quotes = Record("行情");
    CKtChildFrame* second = pages->OpenPageFile(&quotes);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(posts, (std::vector<std::pair<plat::MsgId, plat::WParam>>{{kMsgHelpOverlay, 1}}));

    EXPECT_EQ(pages->OpenPageFile(&mine), first);
    EXPECT_EQ(frame.MDIGetActive(), first);
    EXPECT_EQ(pages->documents().size(), 2u);
    EXPECT_EQ(posts.size(), 1u);
    EXPECT_EQ(ChildFrameProbe::GetFrameState(*second) & CKtChildFrame::kStateSwitching, 0u);
    EXPECT_EQ(GetRequestTarget(), 1);
    EXPECT_EQ(plat::modalRequestCount(), modalsBefore);
}

TEST_F(KtMultiDocTemplateTest, MissingFileOrAPathInTheNameOpensNothingSilently)
{
    CKtMultiDocTemplate* pages = Template(26043);
    ASSERT_NE(pages, nullptr);
    apptest::WriteFile(dir / "x.qte", "outside SelfDir");
    for (const char* name : {"无此页", "../x", "", "a/b"}) {
        const PageRecord record = Record(name);
        EXPECT_EQ(pages->OpenPageFile(&record), nullptr) << name;
    }
    EXPECT_EQ(pages->OpenPageFile(nullptr), nullptr);
    EXPECT_TRUE(pages->documents().empty());
    EXPECT_TRUE(frame.windowList().empty());
    EXPECT_EQ(plat::modalRequestCount(), modalsBefore);
}

TEST_F(KtMultiDocTemplateTest, PagesOfTheUnsavableViewTypeAreNeverSaved)
{
    WritePage("分析");
    const std::string path = Path("SelfDir/分析.qte");
    CKtMultiDocTemplate* unsavable = Template(kCmdArbitrage);
    ASSERT_NE(unsavable, nullptr);
    const PageRecord withId = Record("分析", 7);
    plat::Document* doc = unsavable->OpenDocumentFile(path, true, &withId);
    ASSERT_NE(doc, nullptr);
    auto* page = dynamic_cast<CHaldenDoc*>(doc);
    ASSERT_NE(page, nullptr);
    const std::string target = Path("SelfDir/另存.qte");
    EXPECT_FALSE(page->DoSave(target, true));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(apptest::ReadFile(path), "");
}

TEST_F(KtMultiDocTemplateTest, PagesWithAnIdOrOfAChartKindAreSaved)
{
    WritePage("一");
    CKtMultiDocTemplate* pages = Template(26043);
    const PageRecord withId = Record("一", 3);
    auto* doc = dynamic_cast<CHaldenDoc*>(pages->OpenDocumentFile(Path("SelfDir/一.qte"), true, &withId));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->DoSave(Path("SelfDir/一副本.qte"), false));
    // A page file of the frame's one page, written in version 7.
    EXPECT_EQ(apptest::ReadFile(dir / "SelfDir/一副本.qte").substr(0, 4), std::string("\x01\x00\x07\x00", 4));

    const PageRecord noId = Record("二");
    WritePage("二");
    auto* plain = dynamic_cast<CHaldenDoc*>(pages->OpenDocumentFile(Path("SelfDir/二.qte"), true, &noId));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->DoSave(Path("SelfDir/二副本.qte"), false));
    auto* view = dynamic_cast<CViewCutPage*>(plain->views().front());
    ASSERT_NE(view, nullptr);
    view->SetViewKind(5);
    EXPECT_TRUE(plain->DoSave(Path("SelfDir/二副本.qte"), false));
}

TEST_F(KtMultiDocTemplateTest, CompositePageAgainResetsItsChart)
{
    WritePage("组合");
    CKtMultiDocTemplate* pages = Template(26043);
    PageRecord record = Record("组合");
    record.strKindCode = kPageKindComposite;
    CKtChildFrame* child = pages->OpenPageFile(&record);
    ASSERT_NE(child, nullptr);
    CViewCutPage* page = child->GetActivePage();
    ASSERT_NE(page, nullptr);
    CCutTechAnalysis chart;
    chart.PageSwitch().AttachOwner(page);
    chart.PageSwitch().SaveLayout();
    chart.PageSwitch().CurrentLayout()[0] = 9;
    page->SetViewKind(4);
    page->ShownFigures() = {&chart, nullptr};

    EXPECT_EQ(pages->OpenPageFile(&record), child);
    EXPECT_EQ(chart.PageSwitch().CurrentLayout()[0], 0);
    EXPECT_EQ(chart.Indicators(), (std::vector<std::string>{"MA", "VOL"}));
    EXPECT_EQ(chart.PageSwitch().GetRedrawRequests(), 1);
    EXPECT_EQ(chart.PageSwitch().GetRefreshMark(), 1);
    page->ShownFigures() = {nullptr, nullptr};
}

TEST_F(KtMultiDocTemplateTest, CloseOtherFramesKeepsTheOneAsked)
{
    WritePage("甲");
    WritePage("乙");
    CKtMultiDocTemplate* pages = Template(26043);
    const PageRecord a = Record("甲"), b = Record("乙");
    CKtChildFrame* keep = pages->OpenPageFile(&a);
    CKtChildFrame* other = pages->OpenPageFile(&b);
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(other, nullptr);
    const plat::WindowId otherId = other->id();
    // Child frames take a close only while the program shuts down.
    EXPECT_TRUE(frame.CloseOtherFrames(keep));
    plat::App::processEvents(0);
    EXPECT_TRUE(plat::isWindow(otherId));
    g_bClosing = true;
    EXPECT_TRUE(frame.CloseOtherFrames(keep));
    g_bClosing = false;
    plat::App::processEvents(0);
    EXPECT_TRUE(keep->exists());
    EXPECT_FALSE(plat::isWindow(otherId));
    EXPECT_EQ(FindChildFrameByName("乙"), nullptr);
    EXPECT_EQ(FindChildFrameByName("甲"), keep);
}

TEST_F(KtMultiDocTemplateTest, FloatingBoardRecordWithoutABoardOpensThePagePlainly)
{
    WritePage("悬浮");
    CKtMultiDocTemplate* pages = Template(26043);
    PageRecord record = Record("悬浮");
    record.strKindCode = kPageKindFloatingBoard;
    CKtChildFrame* child = pages->OpenPageFile(&record);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child, GetCurrentChildFrame());
    ASSERT_NE(child->GetActivePage(), nullptr);
    EXPECT_EQ(child->GetActivePage()->Steps().reactivations, 0);
    // Again: the open frame, nothing reloaded (no board).
    EXPECT_EQ(pages->OpenPageFile(&record), child);
    EXPECT_EQ(pages->documents().size(), 1u);
}

// A system page opened from a menu brings no record: it is still found by its page name and is
// in the window list, and opening that name again activates it instead of making another one.
TEST_F(KtMultiDocTemplateTest, SystemPagesAreFoundByTheirNamesAndListedAsWindows)
{
    struct Case {
        std::uint16_t viewType;
        const char* name;
    };
    std::vector<CKtChildFrame*> opened;
    for (const Case& c : {Case{26043, "拆分页面"}, Case{30058, "套利分析"}}) {
        SCOPED_TRACE(c.name);
        CKtMultiDocTemplate* pages = Template(c.viewType);
        ASSERT_NE(pages, nullptr);
        CKtChildFrame* page = pages->OpenPageFileEx(nullptr);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetPageRecord().m_strName, c.name);
        EXPECT_EQ(FindChildFrameByName(c.name), page);
        const PageRecord again = Record(c.name);
        EXPECT_EQ(pages->OpenPageFile(&again), page);
        EXPECT_EQ(pages->documents().size(), 1u);
        opened.push_back(page);
    }
    const std::vector<CKtChildFrame*> listed = GetRegisteredFrames();
    for (CKtChildFrame* page : opened)
        EXPECT_NE(std::find(listed.begin(), listed.end(), page), listed.end());
}
