// The info index list of the tab strip's list mode and the base list control with its header.
#include "controls/BaseListCtrl.h"
#include "host/Messages.h"
#include "view/KtListBoxIndex.h"

#include "controls/grid/GridPaintSupport.h"
#include "controls/ControlColorRefresh.h"
#include "info/ViewInfo.h"
#include "platform/ui/TestSupport.h"
#include "tests/controls/grid/PaintTestSupport.h"
#include "view/OstCoolTab.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace infoliststest_local {

// The information view: records what reaches it and the keys it would handle.
class RecordingView : public CViewInfo {
public:
    struct Message {
        plat::WParam w;
        CKtListBoxIndex::ChangeTabInfo info;
    };
    std::vector<Message> changes;
    std::vector<plat::WParam> keys;
    std::vector<std::uint32_t> commands;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgChangeActiveTab) && l)
            changes.push_back({w, *reinterpret_cast<CKtListBoxIndex::ChangeTabInfo*>(l)});
        return 0;
    }
    bool preTranslateMessage(plat::Msg& msg) override
    {
        if (msg.message == plat::WM_KEYDOWN) keys.push_back(msg.wParam);
        return false;
    }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId) override
    {
        commands.push_back(code);
        return true;
    }
};

InfoIndex Record(const std::string& title)
{
    InfoIndex r;
    r.setTitle(title);
    r.setDate(20261215);
    return r;
}

class InfoIndexList : public ::testing::Test {
protected:
    void SetUp() override
    {
        gridtest::TheApp();
        gridtest::Settings();
        colours.push_back(std::make_unique<gridtest::ColourOverride>("资讯背景颜色", plat::rgb(5, 60, 90)));
        colours.push_back(std::make_unique<gridtest::ColourOverride>("加亮背景颜色", plat::rgb(150, 20, 20)));
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{40, 40, 340, 340};
        ASSERT_TRUE(view.create(p));
        ASSERT_TRUE(tab.createChild(view, plat::Rect{0, 0, 200, 200}, 9));
        view.m_pTabStrip = &tab;
        ASSERT_TRUE(tab.SetListMode(true));
        ASSERT_NE(list(), nullptr);
        list()->moveWindow(plat::Rect{0, 0, 160, 120});
    }
    void TearDown() override
    {
        view.destroy();
        plat::test::resetInjectedState();
    }
    CKtListBoxIndex* list() { return tab.GetListBox(); }

    std::vector<std::unique_ptr<gridtest::ColourOverride>> colours;
    RecordingView view;
    COstCoolTab tab;
};

TEST_F(InfoIndexList, TheTabStripMakesTheListAsItsChild)
{
    EXPECT_EQ(list()->controlId(), 1001u);
    EXPECT_EQ(list()->parent(), &tab);
    EXPECT_TRUE(list()->style() & plat::LBS_OWNERDRAWFIXED);
    EXPECT_TRUE(list()->style() & plat::LBS_NOINTEGRALHEIGHT);
    EXPECT_TRUE(list()->style() & plat::WS_VISIBLE);
}

TEST_F(InfoIndexList, AnEmptyListShowsOnlyTheInformationBackground)
{
    plat::App::processEvents(5);
    const QImage img = plat::test::renderWindow(*list());
    int other = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) other += img.pixel(x, y) != qRgb(5, 60, 90);
    EXPECT_EQ(other, 0);
}

TEST_F(InfoIndexList, RowsKeepTheirOwnCopiesUntilTheyAreRemoved)
{
    InfoIndex first = Record("央行公告");
    EXPECT_EQ(tab.AddListItem(first), 0);
    EXPECT_EQ(tab.AddListItem(Record("公司新闻")), 1);
    first.setTitle("改过");
    ASSERT_NE(list()->GetRecord(0), nullptr);
    EXPECT_EQ(list()->GetRecord(0)->title(), "央行公告");
    EXPECT_EQ(list()->GetRecord(1)->title(), "公司新闻");
    EXPECT_NE(list()->GetRecord(0), &first);
    tab.DeleteAllItems();
    EXPECT_EQ(list()->getCount(), 0);
    EXPECT_EQ(list()->GetRecordCount(), 0);
    // Outside list mode the strip adds nothing to it.
    tab.SetListMode(false);
    EXPECT_EQ(tab.AddListItem(Record("x")), -1);
}

TEST_F(InfoIndexList, TheSelectedRowIsHighlightedAndTheOthersKeepTheBackground)
{
    list()->AddItem(Record("甲"));
    list()->AddItem(Record("乙"));
    list()->setCurSel(1);
    plat::App::processEvents(5);
    const QImage img = plat::test::renderWindow(*list());
    plat::Rect r0, r1;
    ASSERT_TRUE(list()->getItemRect(0, &r0));
    ASSERT_TRUE(list()->getItemRect(1, &r1));
    EXPECT_GT(r0.height(), 4);
    EXPECT_EQ(img.pixel(150, r0.top + r0.height() / 2), qRgb(5, 60, 90));
    EXPECT_EQ(img.pixel(150, r1.top + r1.height() / 2), qRgb(150, 20, 20));
    EXPECT_EQ(img.pixel(150, 115), qRgb(5, 60, 90));  // below the rows
}

TEST_F(InfoIndexList, ARowIsTheInformationFontsHeightWithFourTimesItsLeading)
{
    list()->AddItem(Record("甲"));
    plat::Dc dc;
    const plat::Font* font = gridpaint::NamedFont("资讯浏览");
    ASSERT_NE(font, nullptr);
    dc.selectFont(*font);
    const plat::TextMetrics tm = dc.getTextMetrics();
    plat::App::processEvents(5);
    plat::Rect r;
    ASSERT_TRUE(list()->getItemRect(0, &r));
    EXPECT_EQ(r.height(), tm.height + 4 * tm.externalLeading);
}

TEST_F(InfoIndexList, ADoubleClickTellsTheStripsOwnerAndFoldsTheStripAway)
{
    list()->AddItem(Record("甲"));
    plat::App::processEvents(5);
    plat::test::injectMouse(*list(), plat::WM_LBUTTONDBLCLK, plat::Point{80, 110});
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(static_cast<int>(view.changes[0].w), -1);
    EXPECT_EQ(view.changes[0].info.first, -1);
    EXPECT_EQ(view.changes[0].info.second, &tab);
    EXPECT_EQ(view.m_ayLayoutModes, (std::vector<int>{1}));
    EXPECT_EQ(tab.rectInParent().width(), 0);
    EXPECT_EQ(tab.rectInParent().height(), 0);

    tab.moveWindow(plat::Rect{0, 0, 200, 200});
    list()->setCurSel(0);
    plat::test::injectMouse(*list(), plat::WM_LBUTTONDBLCLK, plat::Point{80, 110});
    ASSERT_EQ(view.changes.size(), 2u);
    EXPECT_EQ(view.changes[1].w, 0u);

    // A double-click on the rows' area itself, as the pointer's lands.
    tab.moveWindow(plat::Rect{0, 0, 200, 200});
    QWidget* rows = static_cast<QAbstractScrollArea*>(list()->widget())->viewport();
    const QPoint at = rows->mapFrom(list()->widget(), QPoint(80, 110));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(rows->mapToGlobal(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows, &dbl);
    ASSERT_EQ(view.changes.size(), 3u);
    EXPECT_EQ(view.m_ayLayoutModes.size(), 3u);
}

TEST_F(InfoIndexList, ReturnAndEscapeOnASelectedRowGoNoFurther)
{
    list()->AddItem(Record("甲"));
    list()->setFocus();
    plat::test::injectKey(*list(), plat::WM_KEYDOWN, plat::VK_RETURN);
    EXPECT_EQ(view.keys, (std::vector<plat::WParam>{plat::VK_RETURN}));  // no selection: passed on
    view.keys.clear();
    list()->setCurSel(0);
    plat::test::injectKey(*list(), plat::WM_KEYDOWN, plat::VK_RETURN);
    plat::test::injectKey(*list(), plat::WM_KEYDOWN, plat::VK_ESCAPE);
    EXPECT_TRUE(view.keys.empty());
    EXPECT_EQ(list()->getCurSel(), 0);
    plat::test::injectKey(*list(), plat::WM_KEYDOWN, plat::VK_DOWN);
    EXPECT_EQ(view.keys, (std::vector<plat::WParam>{plat::VK_DOWN}));
}

TEST_F(InfoIndexList, ItsOwnSelectionNoticesStayWithTheList)
{
    CKtListBoxIndex notifying;
    ASSERT_TRUE(notifying.Create(plat::WS_VISIBLE | plat::LBS_NOTIFY, plat::Rect{0, 150, 150, 250}, view, 1002));
    notifying.AddItem(Record("甲"));
    notifying.AddItem(Record("乙"));
    plat::App::processEvents(5);
    plat::Rect r;
    ASSERT_TRUE(notifying.getItemRect(1, &r));
    // The clicks land on the rows' area, as the pointer's would.
    QWidget* rows = static_cast<QAbstractScrollArea*>(notifying.widget())->viewport();
    const QPoint at = rows->mapFrom(notifying.widget(), QPoint(20, r.top + 2));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(rows->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &e);
    }
    EXPECT_EQ(notifying.getCurSel(), 1);
    EXPECT_TRUE(view.commands.empty());
}

// --- base list control ----------------------------------------------------------------------

// Records the codes of the notifications that reach it.
class ListHost : public plat::Window {
public:
    std::vector<int> codes;

protected:
    bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam*) override
    {
        codes.push_back(h->code);
        return true;
    }
};

class BaseList : public ::testing::Test {
protected:
    void SetUp() override
    {
        gridtest::TheApp();
        gridtest::Settings();
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{40, 40, 440, 340};
        ASSERT_TRUE(host.create(p));
    }
    void TearDown() override
    {
        host.destroy();
        UpdateControlColors();
    }
    ListHost host;
};

TEST_F(BaseList, WithoutAnImageListItGetsFullRowsHeaderDragAndTheListBackground)
{
    gridtest::ColourOverride back("列表控件背景", plat::rgb(1, 2, 3));
    UpdateControlColors();
    CBaseListCtrl list;
    ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{0, 0, 300, 200}, host, 10));
    EXPECT_EQ(list.getExtendedStyle() & (plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_HEADERDRAGDROP),
              plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_HEADERDRAGDROP);
    EXPECT_EQ(list.smallImages(), &list.m_ImageList);
    EXPECT_EQ(list.bkColor(), plat::rgb(1, 2, 3));
}

TEST_F(BaseList, AnImageListMadeFirstKeepsTheDefaultStyles)
{
    CBaseListCtrl list;
    ASSERT_TRUE(list.m_ImageList.create(16, 16));
    ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{0, 0, 300, 200}, host, 11));
    EXPECT_EQ(list.getExtendedStyle(), 0u);
    EXPECT_EQ(list.smallImages(), nullptr);
    EXPECT_EQ(list.bkColor(), GetListControlBackground());
}

TEST_F(BaseList, TheListBackgroundIsTheOneLastCached)
{
    gridtest::ColourOverride back("列表控件背景", plat::rgb(7, 8, 9));
    UpdateControlColors();
    EXPECT_EQ(GetListControlBackground(), plat::rgb(7, 8, 9));
    {
        gridtest::ColourOverride later("列表控件背景", plat::rgb(9, 9, 9));
        CBaseListCtrl list;
        ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{0, 0, 300, 200}, host, 12));
        EXPECT_EQ(list.bkColor(), plat::rgb(7, 8, 9));  // not refreshed since
    }
}

TEST_F(BaseList, TheTakenOverHeaderLivesUntilTheListGoesAndChangedItemsStayInside)
{
    CBaseListCtrl list;
    ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{0, 0, 300, 200}, host, 13));
    std::vector<int>& codes = host.codes;
    list.insertColumn(0, "名称", plat::LVCFMT_LEFT, 80);
    EXPECT_EQ(list.GetHeader(), nullptr);
    ASSERT_TRUE(list.SubclassHeader(1));
    ASSERT_NE(list.GetHeader(), nullptr);
    EXPECT_EQ(list.GetHeader()->m_nValue, 1);
    EXPECT_EQ(list.GetHeader()->GetList(), &list);

    codes.clear();
    list.setColumnWidth(0, 140);
    EXPECT_NE(std::find(codes.begin(), codes.end(), plat::HDN_ENDTRACK), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), plat::HDN_ITEMCHANGED), codes.end());

    list.destroy();
    EXPECT_EQ(list.GetHeader(), nullptr);

    // A list without a header object goes as any other.
    CBaseListCtrl plain;
    ASSERT_TRUE(plain.create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{0, 0, 300, 200}, host, 14));
    plain.destroy();
    EXPECT_FALSE(plain.exists());
}

}  // namespace infoliststest_local
using namespace infoliststest_local;
