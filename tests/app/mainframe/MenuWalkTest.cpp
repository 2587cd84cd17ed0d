// Every menu of the program opens and returns: the main menu bar with each of its pop-ups and
// sub-menus, and every context menu the program registers, updated through the main window's
// route with no page frame, with frames the window list does and does not know, and with table
// and chart pages active.
#include "app/HaldenApp.h"

#include "app/AppTestSupport.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "chart/resources/ChartFigureResources.h"
#include "chart/resources/KLineMenuResources.h"
#include "chart/resources/TrendResources.h"
#include "frame/KtChildFrame.h"
#include "frame/resources/FrameCommandResources.h"
#include "info/resources/InfoMenuResources.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "platform/controls/ResourceList.h"
#include "platform/controls/Resources.h"
#include "platform/frame/FrameWindow.h"
#include "platform/system/ExitProcess.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "quote/resources/QuoteResources.h"
#include "view/ViewCutPage.h"
#include "view/core/KtView.h"
#include "view/pagefile/KtDocManager.h"
#include "view/resources/FigureMenuResources.h"
#include "view/resources/PageMenuResources.h"
#include "view/resources/ViewMenuResources.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace menuwalktest_local {

// The platform's warnings while a walk runs: the menu loop's guard says so when a list builder
// would have kept it on one item.
std::vector<std::string>& Warnings()
{
    static std::vector<std::string> all;
    return all;
}

class MenuWalkTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        Warnings().clear();
        m_previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg) Warnings().push_back(text.toStdString());
        });
        plat::setExitProcessHookForTests([](int) {});
        plat::setModalHook([](const plat::ModalRequest&) { return plat::IDCANCEL; });
        plat::setMenuTrackHook([this](const plat::Menu&) {
            ++tracked;
            return 0u;
        });
        CHaldenApp::RegisterClasses();
        RegisterViewMenuResources();
        RegisterPageMenuResources();
        RegisterFigureMenuResources();
        RegisterTrendMenuResources();
        RegisterChartFigureResources();
        RegisterKLineMenuResources();
        RegisterQuoteResources();
        RegisterInfoMenuResources();
        RegisterFrameCommandResources();
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        app.SetMainWnd(&frame);
        plat::FrameWindow::setAppTarget(&app);
        ASSERT_EQ(app.CreateDocTemplates(), 20);
        app.GetDocManager()->setMainFrame(&frame);
        g_bAskOnClose = false;
    }
    void TearDown() override
    {
        pages.clear();
        for (CKtChildFrame* child : children)
            if (plat::Window::fromId(child->id())) child->destroy();
        plat::FrameWindow::setAppTarget(nullptr);
        if (app.GetDocManager()) app.GetDocManager()->closeAllDocuments();
        if (frame.exists()) frame.destroy();
        plat::setMenuTrackHook(nullptr);
        plat::setModalHook(nullptr);
        plat::setExitProcessHookForTests(nullptr);
        qInstallMessageHandler(m_previousHandler);
        g_bClosing = false;
        g_bAskOnClose = true;
        ProgramDirTest::TearDown();
    }
    CKtChildFrame* Child(const std::string& pageName, bool inFrameMap)
    {
        auto* child = dynamic_cast<CKtChildFrame*>(frame.createChildFrame("CKtChildFrame", "page", {0, 0, 700, 500}));
        if (!child) return nullptr;
        children.push_back(child);
        if (inFrameMap) {
            PageRecord record;
            record.m_strName = pageName;
            child->SetPageRecord(record, true);
        }
        frame.mdiActivate(child);
        return child;
    }
    void Page(CKtChildFrame& child, int kind)
    {
        auto page = std::make_unique<CViewCutPage>();
        ASSERT_TRUE(page->createChild(child, plat::Rect{0, 0, 400, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
        page->SetViewKind(kind);
        child.setActiveView(page.get(), false);
        pages.push_back(std::move(page));
    }
    QMenuBar* Bar() const
    {
        auto* main = qobject_cast<QMainWindow*>(frame.widget());
        return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    }
    // Opens the pop-up as a click does, then every sub-menu of it; the texts it showed, by path.
    void Walk(QMenu* menu, const std::string& path, std::vector<std::string>& seen, int depth = 0)
    {
        ASSERT_LT(depth, 8) << path;
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            // The label and its shortcut as the items give them, without the room the pop-up
            // keeps between the two.
            QString text = a->text();
            for (qsizetype tab = text.indexOf(QLatin1Char('\t')); tab > 0 && text[tab - 1] == QLatin1Char(' ');
                 tab = text.indexOf(QLatin1Char('\t')))
                text.remove(tab - 1, 1);
            const std::string item = path + " > " + text.toStdString();
            seen.push_back(item);
            if (a->menu()) Walk(a->menu(), item, seen, depth + 1);
        }
        emit menu->aboutToHide();
    }
    std::vector<std::string> WalkBar()
    {
        std::vector<std::string> seen;
        QMenuBar* bar = Bar();
        EXPECT_NE(bar, nullptr);
        if (!bar) return seen;
        // A title goes by its name, without its Alt letter ("窗口" for "窗口(&W)").
        for (QAction* a : bar->actions())
            if (a->menu()) Walk(a->menu(), a->text().remove(QRegularExpression("\\(&.\\)$")).toStdString(), seen);
        return seen;
    }
    // Every registered menu of the program: each top pop-up updated through the main window's
    // route (sub-menus with it), as a context menu opens.
    int UpdateEveryRegisteredMenu()
    {
        int menus = 0;
        for (std::uint32_t id : plat::resources::menuIds()) {
            std::optional<plat::Menu> menu = plat::resources::menu(id);
            if (!menu) continue;
            for (int i = 0; i < menu->getMenuItemCount(); ++i) {
                plat::Menu* popup = menu->getSubMenu(i);
                if (!popup) continue;
                for (int opening = 0; opening < 2; ++opening) popup->updateCommandUi(frame);
                ++menus;
            }
            menu->updateCommandUi(frame);
        }
        return menus;
    }
    std::vector<std::string> LoopWarnings() const
    {
        std::vector<std::string> out;
        for (const std::string& w : Warnings())
            if (w.find("no nearer its end") != std::string::npos) out.push_back(w);
        return out;
    }

    CMainFrame frame;
    CHaldenApp app{{}};
    std::vector<CKtChildFrame*> children;
    std::vector<std::unique_ptr<CViewCutPage>> pages;
    int tracked = 0;
    QtMessageHandler m_previousHandler = nullptr;
};

bool Contains(const std::vector<std::string>& seen, const std::string& text)
{
    for (const std::string& s : seen)
        if (s == text) return true;
    return false;
}

} // namespace menuwalktest_local
using namespace menuwalktest_local;

TEST_F(MenuWalkTest, EveryMenuOpensAndReturnsWhateverFramesArePresent)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* windowListEntry;  // what 窗口 ends with
    };
    const Case cases[] = {
        {"no page frame", [] {}, "无"},
        {"a page frame the window list does not know", [this] { Child("", false); }, "无"},
        {"two frames in the window list",
         [this] {
             Child("A甲-报价", true);  // listed in the map's order, the names'
             Child("B乙", true);
         },
         "2、B乙"},
        {"a table page",
         [this] {
             if (CKtChildFrame* c = Child("表", true)) Page(*c, kViewKindTable);
         },
         "1、表"},
        {"an intraday page",
         [this] {
             if (CKtChildFrame* c = Child("分时", false)) Page(*c, kViewKindStockTrend);
         },
         "无"},
        {"a K-line page",
         [this] {
             if (CKtChildFrame* c = Child("日线", true)) Page(*c, kViewKindStockTech);
         },
         "1、日线"},
        {"an index K-line page",
         [this] {
             if (CKtChildFrame* c = Child("指数", true)) Page(*c, kViewKindIndexTech);
         },
         "1、指数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        for (CKtChildFrame* child : children)
            if (plat::Window::fromId(child->id())) child->destroy();
        children.clear();
        c.arrange();
        for (int i = 0; i < 5; ++i) plat::App::processEvents(0);
        Warnings().clear();
        for (int opening = 0; opening < 2; ++opening) {
            const std::vector<std::string> seen = WalkBar();
            // The 窗口 menu's bar items are there and the list closes it.
            for (const char* item : {"主工具条(&T)", "画线工具条\tCtrl+X", "跑马灯(&D)", "状态条(&S)", "页面管理条",
                                     "删除单元"})
                EXPECT_TRUE(Contains(seen, std::string("窗口 > ") + item)) << item;
            ASSERT_FALSE(seen.empty());
            std::string last;
            for (const std::string& s : seen)
                if (s.rfind("窗口 > ", 0) == 0) last = s;
            EXPECT_EQ(last, std::string("窗口 > ") + c.windowListEntry);
            EXPECT_TRUE(Contains(seen, "排名 > 沪深综合排名 > 无"));
        }
        EXPECT_GT(UpdateEveryRegisteredMenu(), 10);
        EXPECT_EQ(LoopWarnings(), std::vector<std::string>{});
    }
}

TEST_F(MenuWalkTest, AnEmptyPopupOpensAndClosesThroughTheTracking)
{
    // No hook: the real pop-up, closed at once from the event queue.
    plat::setMenuTrackHook(nullptr);
    plat::Menu empty;
    plat::App::postTask([] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    EXPECT_EQ(empty.trackPopupMenu(plat::TPM_RETURNCMD, 10, 10, &frame), 0u);
    plat::Menu withEmptySub;
    withEmptySub.appendPopup("空", plat::Menu());
    plat::App::postTask([] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    EXPECT_EQ(withEmptySub.trackPopupMenu(plat::TPM_RETURNCMD, 10, 10, &frame), 0u);
    EXPECT_EQ(LoopWarnings(), std::vector<std::string>{});
}
