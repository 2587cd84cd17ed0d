// The left dock bar in the main frame: its tabs from the settings, the information server's
// reload packets, the hover tips over information items and the side-bar toggle.
#include "app/bars/DlgToolBarInfoTree.h"

#include "app/AppTestSupport.h"
#include "app/bars/InfoTreeFile.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "common/bindings/ApiCompile.h"
#include "common/settings/PublicData.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/InfoItems.h"
#include "host/TopWindows.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/NewsTreeCtrl.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "view/OstCoolTab.h"

#include <QImage>

#include "platform/controls/Menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace DlgToolBarInfoTreeTest_local {

using apptest::ProgramDirTest;

void RunEventsFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) plat::App::processEvents(10);
}

// A 0x0505 or 0x0506 packet of the information server, with a file name at byte 224.
std::vector<std::uint8_t> Packet(std::uint16_t type, std::size_t size, const std::string& name = {})
{
    std::vector<std::uint8_t> bytes(size, 0);
    bytes[0] = static_cast<std::uint8_t>(type & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(type >> 8);
    if (!name.empty() && size >= 224 + name.size()) std::memcpy(&bytes[224], name.data(), name.size());
    return bytes;
}

class LeftDockBarTest : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        InfoItemMaps().first.clear();
        InfoItemMaps().second.clear();
        popups.clear();
        SetInfoTipPopupMaker([this](plat::Window& owner, const std::string& text) {
            popups.push_back(text);
            auto w = std::make_unique<plat::Window>();
            w->createPopup(owner.topLevel()->id(), plat::Rect{0, 0, 10, 10});
            return w;
        });
        apptest::WriteFile(dir / "Setting" / "AdvanceFile.cfg", "[Tab设置]\n左边选股页签-是否显示=1\n");
        WriteTrees("[新闻]\n要闻=news.htm;url\n快讯=flash.htm;url\n", "[条件]\n放量=f1;c\n");
    }
    void TearDown() override
    {
        SetInfoTipPopupMaker(nullptr);
        InfoItemMaps().first.clear();
        ProgramDirTest::TearDown();
    }
    void WriteTrees(const std::string& info, const std::string& stock)
    {
        apptest::WriteFile(dir / "Setting" / "InfoTree.ini", info);
        apptest::WriteFile(dir / "Setting" / "SelectStockTree.ini", stock);
    }
    CDlgToolBarInfoTree* MakeBar()
    {
        if (!frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) return nullptr;
        frame.show(plat::SW_SHOW);
        CDlgToolBarInfoTree* bar = CreateLeftDockBar(frame);
        plat::App::processEvents(0);
        return bar;
    }
    std::string TopText(CNewsTreeCtrl* tree) { return tree->getItemText(tree->getRootItem()); }
    plat::LParam Send(CDlgToolBarInfoTree& bar, std::vector<std::uint8_t>& packet)
    {
        CommEventRecord record;
        record.event = kCommEventData;
        record.word4 = 4;
        record.received = static_cast<std::int32_t>(packet.size());
        record.data = packet.data();
        return bar.send(plat::registerMessage(kCommDataMessageName), 0,
                        reinterpret_cast<plat::LParam>(&record));
    }

    CMainFrame frame;
    std::vector<std::string> popups;
};

TEST_F(LeftDockBarTest, TabsFollowTheSettingsAndTheBarIsKnown)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame.FindBar(kLeftDockBarType), bar);
    EXPECT_EQ(CreateLeftDockBar(frame), bar);  // made once
    const auto tops = GetTopWindows();
    EXPECT_NE(std::find(tops.begin(), tops.end(), bar), tops.end());
    COstCoolTab* strip = bar->GetTabStrip();
    ASSERT_NE(strip, nullptr);
    // No formula library binding: no formula tab; information, then stock selection.
    ASSERT_EQ(strip->GetItemCount(), 2);
    EXPECT_EQ(strip->GetItemPtr(0)->text, "资讯");
    EXPECT_EQ(strip->GetItemPtr(0)->id, kTabKindInformation);
    EXPECT_EQ(strip->GetItemPtr(1)->text, "选股");
    EXPECT_EQ(strip->GetStyle() & 0x800000u, 0x800000u);
    EXPECT_EQ(bar->GetFormulaTree(), nullptr);
    ASSERT_NE(bar->GetInfoTree(), nullptr);
    EXPECT_EQ(TopText(bar->GetInfoTree()), "新闻");
    EXPECT_EQ(TopText(bar->GetSelectStockTree()), "条件");
    EXPECT_EQ(bar->GetCurrentWindow(), bar->GetInfoTree());
    EXPECT_EQ(strip->GetCurSel(), 0);

    // Selecting keeps both tabs; -1 selects none.
    bar->SelectTab(kTabKindStockSelection);
    EXPECT_EQ(strip->GetItemCount(), 2);
    EXPECT_EQ(strip->GetCurSel(), 1);
    EXPECT_EQ(bar->GetCurrentWindow(), bar->GetSelectStockTree());
    EXPECT_FALSE(bar->GetInfoTree()->isEnabled());
    CDlgKtInfoDataBrowse browse;
    ASSERT_TRUE(browse.createModeless(nullptr));
    browse.show(plat::SW_SHOW);
    bar->SelectTab(kTabKindInformation);
    EXPECT_TRUE(browse.isVisible());
    bar->SelectTab(-1);
    EXPECT_FALSE(browse.isVisible());  // the information browser goes too
    EXPECT_EQ(strip->GetCurSel(), -1);
    EXPECT_EQ(strip->GetItemCount(), 2);

    // A click on a tab shows its window.
    EXPECT_EQ(bar->OnChangeActiveTab(0, 0), 1);
    EXPECT_EQ(bar->GetCurrentWindow(), bar->GetInfoTree());
    // The strip lies over the current window, full width.
    EXPECT_EQ(strip->rectInParent().top, 0);
    plat::Rect ideal;
    ASSERT_TRUE(strip->GetIdealRect(&ideal));
    EXPECT_EQ(strip->rectInParent().height(), ideal.height());
    EXPECT_EQ(bar->GetInfoTree()->rectInParent().top, ideal.height());
}

TEST_F(LeftDockBarTest, InformationServerPacketsReloadTheTrees)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    WriteTrees("[公告]\nA=a;url\n", "[形态]\nB=b;c\n");

    auto other = Packet(kInfoTreePacket, 416, "Other.ini");
    EXPECT_EQ(Send(*bar, other), 0);
    EXPECT_EQ(TopText(bar->GetInfoTree()), "公告");
    EXPECT_EQ(TopText(bar->GetSelectStockTree()), "条件");

    auto shortOne = Packet(kInfoTreePacket, 300, "SelectStockTree.ini");
    Send(*bar, shortOne);
    EXPECT_EQ(TopText(bar->GetSelectStockTree()), "条件");

    auto both = Packet(kInfoTreePacket, 416, " SelectStockTree.ini ");
    Send(*bar, both);
    EXPECT_EQ(TopText(bar->GetSelectStockTree()), "形态");

    auto selection = Packet(kStockSelectionPacket, 40);
    Send(*bar, selection);
    EXPECT_EQ(bar->GetSelectStockTree()->GetStockSelectionPacketCount(), 1);

    // Other events, other types and a packet too short for its type change nothing.
    WriteTrees("[X]\nA=a;url\n", "[Y]\nB=b;c\n");
    auto ignored = Packet(0x0502, 416);
    Send(*bar, ignored);
    std::vector<std::uint8_t> one(1, 0x05);
    Send(*bar, one);
    CommEventRecord closed;
    closed.event = kCommEventClosed;
    bar->send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&closed));
    bar->send(plat::registerMessage(kCommDataMessageName), 0, 0);
    EXPECT_EQ(TopText(bar->GetInfoTree()), "公告");
    EXPECT_EQ(bar->GetSelectStockTree()->GetStockSelectionPacketCount(), 1);
}

TEST_F(LeftDockBarTest, HoveringAKnownItemShowsOnePopUp)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    CNewsTreeCtrl* tree = bar->GetInfoTree();
    const plat::TreeItem folder = tree->FindChildItem("新闻", 0);
    tree->expand(folder, plat::TVE_EXPAND);
    const plat::TreeItem news = tree->FindChildItem("要闻", folder);
    const plat::TreeItem flash = tree->FindChildItem("快讯", folder);
    ASSERT_NE(news, 0u);
    plat::App::processEvents(0);

    // Without information items there are no tips at all.
    EXPECT_EQ(tree->infoTip(news), "");
    EXPECT_EQ(bar->GetPendingTipText(), "");

    InfoItemMaps().first["要闻"].m_strTip = "200,100,今日 要闻";
    InfoItemMaps().second["快讯"].m_strTip = "";
    plat::Rect r;
    ASSERT_TRUE(tree->getItemRect(news, &r, true));
    plat::setCursorPos(tree->clientToScreen(plat::Point{r.left + 2, r.top + 2}));

    EXPECT_EQ(tree->infoTip(news), "");  // the tree shows no tip of its own
    EXPECT_EQ(bar->GetPendingTipText(), "今日;200;100;要闻");
    RunEventsFor(900);
    EXPECT_TRUE(popups.empty());  // not yet
    RunEventsFor(900);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], "今日;200;100;要闻");
    EXPECT_NE(bar->GetTipWindow(), nullptr);

    // Moving to another item first cancels the pending tip.
    tree->infoTip(news);
    tree->infoTip(flash);
    EXPECT_EQ(bar->GetPendingTipText(), "");
    RunEventsFor(1700);
    EXPECT_EQ(popups.size(), 1u);

    // An item without a tip string shows its own text; the cursor elsewhere shows nothing.
    plat::setCursorPos(plat::Point{-500, -500});
    tree->infoTip(flash);
    EXPECT_EQ(bar->GetPendingTipText(), "快讯");
    RunEventsFor(1700);
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(LeftDockBarTest, TipSizesAreHeldToTheScreen)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    CNewsTreeCtrl* tree = bar->GetInfoTree();
    const plat::TreeItem folder = tree->FindChildItem("新闻", 0);
    const plat::TreeItem news = tree->FindChildItem("要闻", folder);
    InfoItemMaps().first["要闻"].m_strTip = "99999999,-5,x";
    InfoItemMaps().second["快讯"].m_strTip = "";
    tree->infoTip(news);
    const std::string pending = bar->GetPendingTipText();
    EXPECT_EQ(pending.rfind("x;", 0), 0u);
    EXPECT_EQ(pending.find("99999999"), std::string::npos);
    EXPECT_NE(pending.find(";0;要闻"), std::string::npos);
    tree->infoTip(tree->FindChildItem("快讯", folder));  // cancels

    InfoItemMaps().first["要闻"].m_strTip = "no numbers";
    tree->infoTip(news);
    EXPECT_EQ(bar->GetPendingTipText(), ";400;300;要闻");
}

TEST_F(LeftDockBarTest, TheStripsNotificationCodes)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    COstCoolTab* strip = bar->GetTabStrip();
    auto change = [&](plat::WParam w, std::int32_t code) {
        TabStripNotification note;
        note.nCode = code;
        note.pStrip = strip;
        return bar->OnChangeActiveTab(w, reinterpret_cast<plat::LParam>(&note));
    };
    EXPECT_EQ(bar->GetCurrentWindow(), bar->GetInfoTree());
    EXPECT_EQ(change(1, -6), 0);
    EXPECT_EQ(change(1, -2), 1);  // answered, nothing shown
    EXPECT_EQ(bar->GetCurrentWindow(), bar->GetInfoTree());
    EXPECT_EQ(change(static_cast<plat::WParam>(-1), -1), 0);
    EXPECT_EQ(change(7, -1), 0);  // no such tab
    EXPECT_EQ(change(1, -1), 1);
    EXPECT_EQ(bar->GetCurrentWindow(), bar->GetSelectStockTree());

    // Tab items of the strip's special buttons.
    COstCoolTab::OstTCItem other;
    other.id = 0x2000;
    EXPECT_EQ(change(reinterpret_cast<plat::WParam>(&other), -3), 1);
    COstCoolTab::OstTCItem list;
    list.id = 0x1000;
    plat::setMenuTrackHook([](const plat::Menu&) { return 0u; });  // the tab menu dismissed
    EXPECT_EQ(change(reinterpret_cast<plat::WParam>(&list), -5), 0);  // nothing chosen
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(change(0, -3), 0);

    // The right button: the same change unless the index is the code; -7 twice answers 1.
    TabStripNotification note;
    note.nCode = -7;
    EXPECT_EQ(bar->OnTabRButtonUp(static_cast<plat::WParam>(-7), reinterpret_cast<plat::LParam>(&note)), 1);
    note.nCode = -1;
    EXPECT_EQ(bar->OnTabRButtonUp(0, reinterpret_cast<plat::LParam>(&note)), 0);
    EXPECT_EQ(bar->GetCurrentWindow(), bar->GetInfoTree());
    EXPECT_EQ(bar->OnTabRButtonUp(0, 0), 0);

    // A click on the strip itself selects and shows.
    strip->RecalcItemRects();
    const plat::Rect second = strip->GetItemPtr(1)->rect;
    strip->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(second.left + 2, second.top + 2));
    EXPECT_EQ(strip->GetCurSel(), 1);
    EXPECT_EQ(bar->GetCurrentWindow(), bar->GetSelectStockTree());
}

TEST_F(LeftDockBarTest, TheSideBarToggleShowsAndHidesTheBar)
{
    EXPECT_EQ(ShowLeftDockBar(kTabKindInformation, -1), 0);  // no main frame yet
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(frame.isControlBarVisible(*bar));
    EXPECT_EQ(ShowLeftDockBar(kTabKindStockSelection, -1), 1);
    EXPECT_FALSE(frame.isControlBarVisible(*bar));
    EXPECT_EQ(bar->GetTabStrip()->GetCurSel(), -1);
    EXPECT_EQ(ShowLeftDockBar(kTabKindStockSelection, -1), 1);
    EXPECT_TRUE(frame.isControlBarVisible(*bar));
    EXPECT_EQ(bar->GetTabStrip()->GetCurSel(), 1);
}

TEST_F(LeftDockBarTest, TheColourPassPaintsBothTreesInTheInformationColours)
{
    CPublicData* pd = GetPublicData();
    if (!pd->FindColorEntry("资讯背景颜色")) pd->LoadSettings();
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    bar->ApplyColors();
    const plat::Color back = pd->FindColorEntry("资讯背景颜色")->crColor;
    for (CNewsTreeCtrl* tree : {bar->GetInfoTree(), bar->GetSelectStockTree()}) {
        tree->show(plat::SW_SHOW);
        tree->moveWindow(plat::Rect{0, 0, 150, 200});
        const QImage image = plat::test::renderWindow(*tree);
        ASSERT_FALSE(image.isNull());
        const QRgb px = image.pixel(image.width() - 10, image.height() - 10);
        EXPECT_EQ(plat::rgb(qRed(px), qGreen(px), qBlue(px)), back);
    }
}

TEST_F(LeftDockBarTest, DeletingATreeItemOfMyInfo)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->AddTreeItem("我的资讯", "收藏", 1, "fav.htm", ""), 0u);
    CNewsTreeCtrl* tree = bar->GetInfoTree();
    const plat::TreeItem mine = tree->FindChildItem("我的资讯", 0);
    ASSERT_NE(tree->FindChildItem("收藏", mine), 0u);
    EXPECT_EQ(bar->DeleteTreeItem("", "收藏"), 0);
    EXPECT_EQ(tree->FindChildItem("收藏", mine), 0u);
    EXPECT_EQ(bar->DeleteTreeItem("无", "收藏"), 0);
}

TEST_F(LeftDockBarTest, TheFormulaTabHoldsTheFormulaLibrarysTree)
{
    // A binding of its own, so the other tests keep theirs without a library.
    CApiCompile*& instance = ApiCompileInstance();
    CApiCompile* saved = instance;
    CApiCompile api;
    instance = &api;
    CApiCompile::SetLibraryName(ORVEX_FAKE_QUILLON_TREE);
    CDlgToolBarInfoTree* bar = MakeBar();
    instance = saved;
    CApiCompile::SetLibraryName("");
    ASSERT_NE(bar, nullptr);
    plat::Window* formula = bar->GetFormulaTree();
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->parent(), bar);
    COstCoolTab* strip = bar->GetTabStrip();
    ASSERT_EQ(strip->GetItemCount(), 3);
    EXPECT_EQ(strip->GetItemPtr(0)->text, "公式");
    EXPECT_EQ(strip->GetItemPtr(0)->id, kTabKindFormula);
    // The stock-selection step selects the formula tab, whose root opens.
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_EQ(bar->GetCurrentWindow(), formula);
    auto* tree = dynamic_cast<plat::TreeView*>(formula);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isExpanded(tree->getRootItem()));
    EXPECT_FALSE(bar->GetInfoTree()->isEnabled());
}

} // namespace DlgToolBarInfoTreeTest_local
