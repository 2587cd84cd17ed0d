// The flash-news page: its list view fills it, and it answers the info module's clear.
#include "view/pages/ViewQuickInfoRt.h"
#include "info/news/ViewQuickinfo.h"
#include "tools/newsws/NewsWsServer.h"
#include "view/views/ViewQuickInfoIndex.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickInfoPageTest, TheListViewFillsThePageAndFollowsItsSize)
{
    newstest::EnsureApp();
    newsws::Server ws;
    ASSERT_TRUE(ws.start());
    newstest::ProgramDir dir("SoapHost=127.0.0.1\nSoapPort=" + std::to_string(ws.port()) + "\n");
    plat::Window host;
    ASSERT_TRUE(host.create(plat::CreateParams {"", "", plat::WS_POPUP, 0, plat::Rect {0, 0, 400, 300}}));
    CViewQuickInfoIndex page;
    auto* doc = new RecordingQuickInfoDocument;
    page.SetListDocument(std::unique_ptr<QuickInfoDocument>(doc));
    ASSERT_TRUE(page.createChild(host, plat::Rect {0, 0, 400, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    CViewQuickinfo* list = page.GetQuickInfoView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->controlId(), kQuickInfoViewId);
    EXPECT_EQ(list->Document(), doc);
    EXPECT_EQ(list->rectInParent(), page.clientRect());
    page.moveWindow(plat::Rect {0, 0, 200, 150});
    EXPECT_EQ(list->rectInParent(), page.clientRect());
    EXPECT_EQ(page.m_strName, "Calder快讯");
    EXPECT_EQ(page.GetHelpIdText(), "[新闻快讯]");
    EXPECT_EQ(page.send(InfoModuleOperateMessage(), 6, 0), 0);
    EXPECT_EQ(page.send(InfoModuleOperateMessage(), 2, 0), plat::LParam(-1));
    EXPECT_EQ(page.RefreshPage(0, 0), 1);
    // Without a child frame the menu has nowhere to go, and nothing breaks.
    page.BuildContextMenu(0, 10, 10);
    ASSERT_TRUE(newstest::WaitFor([list] { return list->IsPageBuilt(); }));
    EXPECT_EQ(doc->Body().size(), 3u);
}

}  // namespace
