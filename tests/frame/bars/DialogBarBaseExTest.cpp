// The information bar offscreen: its tabs, the configured ones, the tab list, the background and
// the grip square.
#include "frame/bars/DialogBarBaseEx.h"

#include "common/instruments/StockUserInfo.h"
#include "frame/KtChildFrame.h"
#include "frame/bars/OstSplitViewInfo.h"
#include "frame/download/DownloadTestSupport.h"
#include "info/ViewInfo.h"
#include "platform/controls/Menu.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/TestSupport.h"
#include "view/OstCoolTab.h"
#include "view/core/PageTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace dialogbarbaseextest_local {

using downloadtest::FrameFixture;
using downloadtest::WriteText;

// The bar with its background handler in reach.
class TestInfoBar : public CDialogBarBaseEx {
public:
    using CDialogBarBaseEx::onEraseBkgnd;
};

class InfoBarTest : public FrameFixture {
protected:
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        bar.reset();
        FrameFixture::TearDown();
    }
    CDialogBarBaseEx& MakeBar()
    {
        bar = std::make_unique<TestInfoBar>();
        EXPECT_TRUE(bar->Create(child, CDialogBarBaseEx::kTemplateId, 0x8230, 4097));
        return *bar;
    }
    std::unique_ptr<TestInfoBar> bar;
};

TEST_F(InfoBarTest, TheTwoTabsComeFirstTheMineActive)
{
    CDialogBarBaseEx& b = MakeBar();
    COstSplitViewInfo* page = b.GetInfoPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetTabCount(), 2);
    EXPECT_EQ(page->GetTabRecord(0)->strTitle, "信息地雷");
    EXPECT_EQ(page->GetTabRecord(0)->nPageId, 29875);
    EXPECT_EQ(page->GetTabRecord(0)->wFlags, 101);
    EXPECT_EQ(page->GetTabRecord(1)->strTitle, "分类资料");
    EXPECT_EQ(page->GetTabRecord(1)->nPageId, -1);
    EXPECT_EQ(page->GetTabRecord(1)->wFlags, 96);
    EXPECT_EQ(page->GetActiveTab(), 0);
    EXPECT_EQ(page->GetTabView(0)->m_nDataRequests, 1);
    EXPECT_EQ(page->GetTabView(1)->m_nDataRequests, 0);
    EXPECT_EQ(page->m_pLinkedPage, nullptr);  // the frame shows no page
    EXPECT_EQ(page->GetTabView(0)->m_infoCode.market, 0);
    COstCoolTab* strip = page->FindTabWindow();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetItemCount(), 4);
    EXPECT_EQ(strip->GetItemPtr(0)->text, "信息地雷");
    EXPECT_EQ(strip->GetItemPtr(2)->id, kInfoTabListItem);
    EXPECT_EQ(strip->GetItemPtr(3)->id, kInfoTabMenuItem);
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_EQ(b.GetDefaultSize(), (plat::Size{200, 200}));
}

TEST_F(InfoBarTest, ConfiguredTabsNeedTypeThreeAndAWebAddress)
{
    WriteText(dir / "Setting" / "Brannock.ini",
              "[InfoTabPage]\n1=研报;3;https://r.test\n2=a;2\n3=t;3\n4=本地;3;file:///etc/passwd\n5=单\n6=x; 3 ;http://x.test\n");
    CDialogBarBaseEx& b = MakeBar();
    COstSplitViewInfo* page = b.GetInfoPage();
    ASSERT_EQ(page->GetTabCount(), 6);
    struct Want {
        const char* title;
        const char* address;
    } want[] = {{"研报", "https://r.test"}, {"t", ""}, {"本地", ""}, {"x", "http://x.test"}};
    for (int i = 0; i < 4; ++i) {
        const TabPageRecord* r = page->GetTabRecord(i + 2);
        EXPECT_EQ(r->strTitle, want[i].title);
        EXPECT_EQ(r->wFlags, 28490);
        EXPECT_EQ(page->GetTabView(i + 2)->m_strPageAddress, want[i].address) << want[i].title;
        EXPECT_FALSE(page->GetTabView(i + 2)->m_bOwnTabStrip);
    }
    EXPECT_TRUE(page->GetTabView(0)->m_bOwnTabStrip);
    EXPECT_EQ(page->GetActiveTab(), 0);
}

TEST_F(InfoBarTest, TheTabListOfOneTabShowsItChecked)
{
    MakeBar();
    COstSplitViewInfo page;
    ASSERT_TRUE(page.createView(*bar, plat::Rect{0, 0, 300, 100}, 77, nullptr));
    TabPageRecord record;
    record.strTitle = "信息地雷";
    record.pViewClass = MakeInfoTabView;
    ASSERT_NE(page.AddTab(&record, true), nullptr);
    TabPageRecord none;
    none.strTitle = "无类";
    EXPECT_EQ(page.AddTab(&none, true), nullptr);  // no view class: no tab
    EXPECT_EQ(page.AddTab(nullptr, true), nullptr);
    std::vector<std::pair<std::string, bool>> items;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        for (const auto& it : menu.items())
            items.emplace_back(it.text, (it.flags & plat::MF_CHECKED) != 0);
        return 1u;
    });
    EXPECT_EQ(page.OnChangeActiveTab(kInfoTabListItem, kTabCodeExtraItem), 1);
    EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{{"1、信息地雷", true}}));
    // A click on the strip's "^" item is the same request.
    items.clear();
    COstCoolTab* strip = page.FindTabWindow();
    strip->SelectAndNotify(1);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(page.OnChangeActiveTab(5, 0), 0);    // no such tab
    EXPECT_EQ(page.OnChangeActiveTab(-1, 0), 0);
    EXPECT_EQ(page.OnChangeActiveTab(0, kTabCodeToolTip), 0);
    EXPECT_EQ(page.OnChangeActiveTab(0, 0), 1);
    page.destroy();
}

TEST_F(InfoBarTest, ASecondTabIsActivatedByItsClick)
{
    CDialogBarBaseEx& b = MakeBar();
    COstSplitViewInfo* page = b.GetInfoPage();
    EXPECT_EQ(page->OnChangeActiveTab(1, kTabCodeNoActivate), 1);
    EXPECT_EQ(page->GetActiveTab(), 0);
    EXPECT_EQ(page->OnChangeActiveTab(1, -1), 1);
    EXPECT_EQ(page->GetActiveTab(), 1);
    EXPECT_TRUE(page->GetTabView(1)->isVisible() || !page->isVisible());
    EXPECT_FALSE(page->GetTabView(0)->isVisible());
}

TEST_F(InfoBarTest, TheGripSquareSitsInTheTopRightCorner)
{
    CDialogBarBaseEx& b = MakeBar();
    plat::Rect r{0, 0, 300, 100};
    b.CalcResizeRect(r, 20, 0);
    EXPECT_EQ(r, (plat::Rect{280, 0, 300, 20}));
    plat::Rect content{0, 0, 300, 100};
    b.CalcResizeRect(content, 0, 2);  // docked at the bottom: the top edge gives a pixel
    EXPECT_EQ(content, (plat::Rect{0, 1, 300, 100}));
    plat::Rect other{0, 0, 300, 100};
    b.CalcResizeRect(other, 5, 7);
    EXPECT_EQ(other, (plat::Rect{0, 0, 300, 100}));
}

TEST_F(InfoBarTest, TheBackgroundIsSilverInsideA3dFrame)
{
    MakeBar();
    bar->moveWindow(plat::Rect{0, 0, 60, 40});
    const plat::Rect client = bar->clientRect();
    ASSERT_GT(client.height(), 4);
    QImage image(client.width(), client.height(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        plat::Dc dc(image);
        EXPECT_TRUE(bar->onEraseBkgnd(dc));
    }
    EXPECT_EQ(image.pixel(client.width() / 2, client.height() / 2) & 0xFFFFFF, 0xC0C0C0u);
    auto at = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return plat::rgb(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
    };
    EXPECT_EQ(at(0, client.height() / 2), plat::getSysColor(plat::COLOR_3DHILIGHT));
    EXPECT_EQ(at(client.width() - 1, client.height() / 2), plat::getSysColor(plat::COLOR_3DSHADOW));
}

// The bar's page hears its frame's answers by its own subscription, once; the bar hands it
// nothing more, with or without the page.
TEST_F(InfoBarTest, TheInfoPageHearsItsFramesAnswersOnce)
{
    CDialogBarBaseEx& b = MakeBar();
    child->GetBarMap()[kBarTypeInfoBar] = &b;
    ASSERT_NE(b.GetInfoPage(), nullptr);
    pagetest::ProbeObject probe;
    pagetest::ArmView(*b.GetInfoPage(), probe);
    CommEventRecord record;
    record.handle = 1;
    child->Session().DeliverDataEvent(record);
    EXPECT_EQ(probe.received, 1);
    EXPECT_EQ(b.send(plat::registerMessage("OST Comm Data"), 1, reinterpret_cast<plat::LParam>(&record)), 0);
    EXPECT_EQ(probe.received, 1);
    b.ReleaseContents();
    EXPECT_EQ(b.GetInfoPage(), nullptr);
    child->Session().DeliverDataEvent(record);
    EXPECT_EQ(b.send(plat::registerMessage("OST Comm Data"), 1, 0), 0);
    child->GetBarMap().erase(kBarTypeInfoBar);
}

// A page reaches the bar through its frame: the frame finds the bar by its id, calls it shown only
// while it is visible, and hands it the page's stock; without a bar nothing is written.
TEST_F(InfoBarTest, TheFrameHandsThePagesStockToItsInfoBar)
{
    PageFrame* frame = child;
    StockUserInfo stock;
    EXPECT_FALSE(frame->IsInfoBarShown());
    frame->SetInfoBarStock(&stock, nullptr);
    CDialogBarBaseEx& b = MakeBar();
    b.show(plat::SW_SHOW);
    EXPECT_TRUE(frame->IsInfoBarShown());
    frame->SetInfoBarStock(&stock, nullptr);
    EXPECT_EQ(b.GetInfoPage()->m_pInfoStock, &stock);
    b.show(plat::SW_HIDE);
    EXPECT_FALSE(frame->IsInfoBarShown());
}

}  // namespace dialogbarbaseextest_local
