// The customisable tool bar: text and icon options, reset in the customise dialog, the saved
// state in the profile, drop-downs, the chevron menu, the layout with embedded controls and the
// shared row of the main frame's bars.
#include "tests/common/TestAppServices.h"
#include "common/settings/PublicData.h"
#include "controls/CustomizeDialog.h"
#include "controls/ToolBarEx.h"
#include "ControlTestHost.h"
#include "platform/base/Profile.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace toolbarextest_local {

// Commands of the tests and their strings (prompt, then label).
constexpr std::uint32_t kCmdOpen = 41001;
constexpr std::uint32_t kCmdSave = 41002;
constexpr std::uint32_t kCmdPrint = 41003;
constexpr std::uint32_t kCmdPeriod = 41004;   // a drop-down
constexpr std::uint32_t kCmdBare = 41005;     // no string
constexpr std::uint32_t kCmdCombo = 41006;    // an embedded control
constexpr std::uint32_t kCmdZoom = 41007;
constexpr std::uint32_t kCmdFind = 41008;
constexpr std::uint32_t kPeriodMenu = 41100;
constexpr std::uint32_t kDayCmd = 41101;
constexpr std::uint32_t kWeekCmd = 41102;

void RegisterTestStrings()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::resources::addString(kCmdOpen, "打开文件\n打开");
    plat::resources::addString(kCmdSave, "保存文件\n保存");
    plat::resources::addString(kCmdPrint, "打印\n打印");
    plat::resources::addString(kCmdPeriod, "分析周期\n周期");
    plat::resources::addString(kCmdCombo, "代码\n代码");
    plat::resources::addString(kCmdZoom, "放大\n放大");
    plat::resources::addString(kCmdFind, "查找\n查找");
    plat::MenuTemplate menu;
    menu.items.push_back(plat::menuPopup("周期", {plat::menuItem(kDayCmd, "日线"), plat::menuItem(kWeekCmd, "周线")}));
    plat::resources::addMenu(kPeriodMenu, menu);
}

// A bar whose id and notifications the tests reach.
class TestBar : public CToolBarEx {
public:
    void SetBarId(int id) { m_nBarID = id; }
    plat::LParam Ask(plat::NotifyHeader& h) { return notify(h); }
    plat::LParam QueryDelete(const plat::TbButton& b)
    {
        plat::NmToolBar nm;
        nm.hdr.code = plat::TBN_QUERYDELETE;
        nm.tbButton = b;
        return notify(nm.hdr);
    }
};

// Records what reaches the bar's parent.
class BarHost : public ctltest::CommandHost {
public:
    std::vector<int> notifications;

protected:
    bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam*) override
    {
        notifications.push_back(h->code);
        return true;
    }
};

plat::TbButton Button(std::uint32_t cmd, int image, std::uint8_t style = plat::TBSTYLE_BUTTON)
{
    plat::TbButton b;
    b.command = cmd;
    b.bitmap = style & plat::TBSTYLE_SEP ? 8 : image;
    b.style = style;
    b.state = plat::TBSTATE_ENABLED;
    return b;
}

class ToolBarExTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        RegisterTestStrings();
        SetFontZoomStorePathForTests((dir / "UserSettings.ini").string());
        app = std::make_unique<commontest::TestAppServices>();
        ASSERT_TRUE(host.Make(plat::Rect{0, 0, 700, 400}));
        CToolBarEx::ResetSharedRow();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        plat::setMenuTrackHook(nullptr);
        host.destroy();
        app.reset();
        SetFontZoomStorePathForTests("");
        ControlTest::TearDown();
    }
    // A bar with buttons open, save, a separator, print and a button without a string.
    std::unique_ptr<TestBar> MakeBar(plat::Window& parent, std::uint32_t barStyle = plat::CBRS_ALIGN_TOP,
                                     const plat::Rect& r = {0, 0, 400, 30})
    {
        auto bar = std::make_unique<TestBar>();
        bar->setBarStyle(barStyle);
        EXPECT_TRUE(bar->createCtrl(parent, r, 59393, plat::TBSTYLE_FLAT));
        for (const plat::TbButton& b : {Button(kCmdOpen, 0), Button(kCmdSave, 1), Button(0, 0, plat::TBSTYLE_SEP),
                                        Button(kCmdPrint, 2), Button(kCmdBare, 3)})
            bar->addButton(b);
        bar->ReloadButtons();
        return bar;
    }
    std::string Profile() const { return app->GetProfileFile(); }

    std::unique_ptr<commontest::TestAppServices> app;
    BarHost host;
};

}  // namespace toolbarextest_local
using namespace toolbarextest_local;

// ---- options ----------------------------------------------------------------------------------

TEST_F(ToolBarExTest, StoredMinusOneReadsAsNoLabelsAndDestructorWritesTheOptionBack)
{
    plat::profile::writeString(kToolBarSection, kToolBarTextKey, "-1", Profile());
    {
        auto bar = MakeBar(host);
        EXPECT_EQ(bar->GetTextOptions(), kTextOptionNone);
        EXPECT_EQ(bar->GetIconOptions(), kIconOptionSmall);
        bar->SetTextOptions(kTextOptionRight, false);
    }
    EXPECT_EQ(app->GetProfileInt(kToolBarSection, kToolBarTextKey, 99), kTextOptionRight);
    plat::profile::writeString(kToolBarSection, kToolBarTextKey, "7", Profile());  // not an option
    EXPECT_EQ(MakeBar(host)->GetTextOptions(), kTextOptionNone);
}

TEST_F(ToolBarExTest, TextOptionsPlaceLabelsRightOnlyForButtonsThatHaveOne)
{
    auto bar = MakeBar(host);
    bar->SetTextOptions(kTextOptionRight, true);
    EXPECT_TRUE(bar->ctrlStyle() & plat::TBSTYLE_LIST);
    EXPECT_TRUE(bar->extendedStyle() & plat::TBSTYLE_EX_MIXEDBUTTONS);
    EXPECT_EQ(bar->maxTextRows(), 1);
    EXPECT_EQ(bar->buttonText(0), "打开");
    EXPECT_EQ(bar->buttonText(3), "打印");
    EXPECT_EQ(bar->buttonText(4), "");  // no label: icon only
    EXPECT_GT(bar->itemRect(0).width(), bar->itemRect(4).width());
    EXPECT_EQ(bar->GetButtonRecords()[0].btnText, "打开");

    bar->SetTextOptions(kTextOptionLabels, true);
    EXPECT_FALSE(bar->ctrlStyle() & plat::TBSTYLE_LIST);
    EXPECT_EQ(bar->buttonText(1), "保存");

    bar->SetTextOptions(kTextOptionNone, true);
    EXPECT_EQ(bar->maxTextRows(), 0);
    for (int i = 0; i < bar->buttonCount(); ++i) EXPECT_EQ(bar->buttonText(i), "") << i;
}

TEST_F(ToolBarExTest, ResetInTheCustomiseDialogGivesNoLabelsSmallIconsAndTheFirstButtons)
{
    auto bar = MakeBar(host);
    bar->SetTextOptions(kTextOptionLabels, false);
    bar->SetIconOptions(kIconOptionLarge, false);
    bar->deleteButton(1);
    int comboAfterReset = -1;
    int availableRows = -1;
    bool rowAdded = false;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        CCustomizeDialog* dlg = CToolBarEx::OpenCustomizeDialog();
        if (!dlg) return 2;
        rowAdded = dlg->GetTextCombo() && dlg->GetTextCombo()->getCount() == 3 &&
                   dlg->GetTextCombo()->getCurSel() == kTextOptionLabels;
        availableRows = bar->customizeDialog()->available->getCount();
        bar->customizeReset();
        comboAfterReset = dlg->GetTextCombo()->getCurSel();
        return 2;
    });
    bar->customize();
    EXPECT_TRUE(rowAdded);
    EXPECT_EQ(availableRows, 2);  // the separator and the removed "save"
    EXPECT_EQ(comboAfterReset, kTextOptionNone);
    EXPECT_EQ(bar->GetTextOptions(), kTextOptionNone);
    EXPECT_EQ(bar->GetIconOptions(), kIconOptionSmall);
    EXPECT_EQ(bar->bitmapSize(), kSmallIconSize);
    ASSERT_EQ(bar->buttonCount(), 5);
    EXPECT_EQ(bar->commandToIndex(kCmdSave), 1);
    EXPECT_EQ(CToolBarEx::OpenCustomizeDialog(), nullptr);
}

TEST_F(ToolBarExTest, ChoosingInTheTextComboChangesTheBarAtOnce)
{
    auto bar = MakeBar(host);
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        CCustomizeDialog* dlg = CToolBarEx::OpenCustomizeDialog();
        dlg->GetTextCombo()->setCurSel(kTextOptionLabels);
        dlg->OnTextSelEnd();
        return 2;
    });
    bar->customize();
    EXPECT_EQ(bar->GetTextOptions(), kTextOptionLabels);
    EXPECT_EQ(bar->buttonText(0), "打开");
}

TEST_F(ToolBarExTest, CustomiseListsAreDrawnWithTheBarsLabels)
{
    auto bar = MakeBar(host);
    CCustomizeDialog dlg(bar.get(), kTextOptionNone, kIconOptionSmall);
    plat::MeasureItemStruct mis;
    dlg.OnMeasureItem(mis);
    EXPECT_EQ(mis.itemHeight, 21);
    QImage img(200, 21, QImage::Format_RGB32);
    img.fill(Qt::black);
    plat::Dc dc(img);
    plat::DrawItemStruct dis;
    dis.ctlId = plat::kTbCustomizeCurrentList;
    dis.dc = &dc;
    dis.rcItem = plat::Rect{0, 0, 200, 21};
    dis.itemData = (std::uintptr_t(0) << 16) | 0;  // record 0, image 0
    dlg.OnDrawItem(dis);
    // The image cell in the face colour, the text area white with the label in text colour.
    EXPECT_EQ(QColor(img.pixel(2, 10)), QColor(200, 190, 180));  // the face colour
    EXPECT_EQ(QColor(img.pixel(190, 2)), QColor(Qt::white));
    int ink = 0;
    for (int x = 28; x < 198; ++x)
        for (int y = 0; y < 21; ++y) ink += QColor(img.pixel(x, y)) != QColor(Qt::white);
    EXPECT_GT(ink, 10);
}

// ---- the saved state --------------------------------------------------------------------------

TEST_F(ToolBarExTest, CustomisingSavesTheStateIntoTheProfile)
{
    auto bar = MakeBar(host);
    bar->SetBarId(10125);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return 2; });
    bar->customize();
    const std::string block = plat::profile::readString(kToolbarSettingSection, "ToolBars-10125", "", Profile());
    EXPECT_EQ(block.substr(0, 16), "AAAAAAAACAAAAAAA");
    EXPECT_EQ(block.size(), 2 * (8 + 5 * plat::kTbButtonRecordBytes));
    EXPECT_EQ(plat::profile::readString(kToolbarSettingSection, kTextOptionsKey, "", Profile()), "2");
    EXPECT_EQ(plat::profile::readString(kToolbarSettingSection, kIconOptionsKey, "", Profile()), "0");
}

TEST_F(ToolBarExTest, ABarWithoutIdSavesItsDefaultValueAndTheStreamRestores)
{
    auto bar = MakeBar(host);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return 2; });
    bar->customize();
    // The value has no name: the key's default value. The profile file holds no empty keys,
    // so only the options land there.
    const std::string settings = ctltest::ReadAll(dir / "UserSettings.ini");
    EXPECT_NE(settings.find("@=0000000002000000"), std::string::npos);
    EXPECT_EQ(plat::profile::readString(kToolbarSettingSection, kTextOptionsKey, "", Profile()), "2");
    EXPECT_EQ(plat::profile::readString(kToolbarSettingSection, kIconOptionsKey, "", Profile()), "0");

    bar->SetTextOptions(kTextOptionRight, false);
    const std::vector<std::uint8_t> stream = bar->saveState();
    ASSERT_EQ(stream.size(), 8 + 5 * plat::kTbButtonRecordBytes);
    EXPECT_EQ(stream[4], kTextOptionRight);
    bar->deleteButton(0);
    bar->SetTextOptions(kTextOptionNone, false);
    ASSERT_TRUE(bar->restoreState(stream));
    EXPECT_EQ(bar->buttonCount(), 5);
    EXPECT_EQ(bar->GetTextOptions(), kTextOptionRight);  // read, not applied
    // A stream too short for the two options changes nothing.
    EXPECT_FALSE(bar->restoreState(std::vector<std::uint8_t>(5, 0)));
    EXPECT_EQ(bar->buttonCount(), 5);
}

TEST_F(ToolBarExTest, QueryDeleteKeepsHiddenCommandButtonsAndLetsSeparatorsGo)
{
    auto bar = MakeBar(host);
    bar->hideButton(kCmdPrint, true);
    EXPECT_EQ(bar->QueryDelete(Button(kCmdPrint, 2)), 0);
    EXPECT_EQ(bar->QueryDelete(Button(0, 0, plat::TBSTYLE_SEP)), 1);
    EXPECT_EQ(bar->QueryDelete(Button(kCmdOpen, 0)), 1);
    plat::NmToolBar info;
    char text[4] = {};
    info.hdr.code = plat::TBN_GETBUTTONINFO;
    info.item = 0;
    info.text = text;
    info.textMax = 4;
    EXPECT_EQ(bar->Ask(info.hdr), 1);
    EXPECT_STREQ(text, "打");  // cut to the buffer, never inside a character
    info.item = 5;
    EXPECT_EQ(bar->Ask(info.hdr), 0);
}

// ---- drop-downs and the chevron ---------------------------------------------------------------

TEST_F(ToolBarExTest, DropDownWithMenuZeroGoesToTheParentAndARealMenuIsTracked)
{
    auto bar = MakeBar(host);
    bar->addButton(Button(kCmdPeriod, 4));
    bar->SetDropDownMenu(kCmdPeriod, 0, 1);
    EXPECT_TRUE(bar->extendedStyle() & plat::TBSTYLE_EX_DRAWDDARROWS);
    bar->pressDropDown(kCmdPeriod);
    EXPECT_EQ(std::count(host.notifications.begin(), host.notifications.end(), plat::TBN_DROPDOWN), 1);

    std::vector<std::uint32_t> shown;
    plat::setMenuTrackHook([&](const plat::Menu& m) {
        for (const auto& it : m.items()) shown.push_back(it.id);
        return kWeekCmd;
    });
    bar->SetDropDownMenu(kCmdPeriod, kPeriodMenu, 1);
    EXPECT_EQ(bar->pressDropDown(kCmdPeriod), 1);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{kDayCmd, kWeekCmd}));
    EXPECT_EQ(std::count(host.notifications.begin(), host.notifications.end(), plat::TBN_DROPDOWN), 1);
    EXPECT_FALSE(bar->SetDropDown(99999, 1));
}

TEST_F(ToolBarExTest, ChevronOfALeftBarListsTheCutOffButtonsInBarOrder)
{
    plat::Window dock;
    ASSERT_TRUE(dock.createChild(host, plat::Rect{0, 0, 60, 400}, kDockBarLeftId));
    auto bar = std::make_unique<TestBar>();
    bar->setBarStyle(plat::CBRS_ALIGN_LEFT);
    ASSERT_TRUE(bar->createCtrl(dock, plat::Rect{0, 0, 40, 130}, 59393, plat::TBSTYLE_FLAT));
    for (const plat::TbButton& b :
         {Button(kCmdOpen, 0), Button(kCmdSave, 1), Button(kCmdPrint, 2), Button(kCmdZoom, 3),
          Button(0, 0, plat::TBSTYLE_SEP), Button(kCmdBare, 4), Button(kCmdPeriod, 5), Button(kCmdFind, 6)})
        bar->addButton(b);
    bar->ReloadButtons();
    bar->SetDropDownMenu(kCmdPeriod, kPeriodMenu, 0);
    bar->CalcLayout(plat::LM_VERTDOCK | plat::LM_COMMIT);
    EXPECT_TRUE(bar->IsVerticallyDocked());
    ASSERT_EQ(bar->ChevronZone(), (plat::Rect{0, 80, 40, 130}));
    ASSERT_LT(bar->itemRect(2).bottom, 80);   // the third button is whole
    ASSERT_GE(bar->itemRect(3).bottom, 80);   // the fourth is cut off
    COstMenu menu;
    ASSERT_TRUE(bar->BuildChevronMenu(menu));
    const auto& items = menu.items();
    ASSERT_EQ(items.size(), 4u);  // the button without a string is left out
    EXPECT_EQ(items[0].id, kCmdZoom);
    EXPECT_EQ(items[0].text, "放大");
    EXPECT_TRUE(items[1].flags & plat::MF_SEPARATOR);
    ASSERT_TRUE(items[2].popup);
    EXPECT_EQ(items[2].text, "分析周期");
    EXPECT_EQ(items[2].popup->getMenuItemId(1), int(kWeekCmd));
    EXPECT_EQ(items[3].id, kCmdFind);

    // A press in the zone shows it with the main window as owner.
    app->SetMainWnd(&host);
    int tracked = 0;
    plat::setMenuTrackHook([&](const plat::Menu& m) {
        tracked = m.getMenuItemCount();
        return kCmdFind;
    });
    bar->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(10, 120));
    for (int i = 0; i < 5; ++i) plat::App::processEvents(0);  // the choice is posted
    EXPECT_EQ(tracked, 4);
    EXPECT_EQ(host.Count(kCmdFind), 1);
    app->SetMainWnd(nullptr);
    bar.reset();
}

TEST_F(ToolBarExTest, ABarDockedAtTheTopHasNoChevronZone)
{
    plat::Window dock;
    ASSERT_TRUE(dock.createChild(host, plat::Rect{0, 0, 700, 40}, 59419));
    auto bar = MakeBar(dock, plat::CBRS_ALIGN_TOP, plat::Rect{0, 0, 60, 30});
    plat::Rect r{0, 0, 100, 100};
    bar->CalcInsideRect(r, true);
    EXPECT_EQ(bar->m_cxRightBorder, 0);
    EXPECT_TRUE(bar->ChevronZone().isEmpty());
    COstMenu menu;
    EXPECT_FALSE(bar->BuildChevronMenu(menu));
}

// ---- layout -----------------------------------------------------------------------------------

TEST_F(ToolBarExTest, MarginsTable)
{
    struct Case {
        const char* name;
        std::uint32_t align;
        std::uint32_t mode;
        int marginBelow;
    };
    const Case cases[] = {
        {"top", plat::CBRS_ALIGN_TOP, plat::LM_HORZ | plat::LM_HORZDOCK | plat::LM_COMMIT, 0},
        {"bottom", plat::CBRS_ALIGN_BOTTOM, plat::LM_HORZ | plat::LM_HORZDOCK | plat::LM_COMMIT, 0},
        {"left", plat::CBRS_ALIGN_LEFT, plat::LM_VERTDOCK | plat::LM_COMMIT, kChevronZone},
        {"right", plat::CBRS_ALIGN_RIGHT, plat::LM_VERTDOCK | plat::LM_COMMIT, kChevronZone},
    };
    for (const Case& c : cases) {
        auto bar = MakeBar(host, c.align);
        const plat::Size size = bar->CalcLayout(c.mode);
        int lastBottom = 0;
        for (int i = 0; i < bar->buttonCount(); ++i) lastBottom = std::max(lastBottom, bar->itemRect(i).bottom);
        EXPECT_EQ(bar->margins().bottom, c.marginBelow) << c.name;
        EXPECT_EQ(size.cy - lastBottom, c.marginBelow) << c.name;
    }
}

TEST_F(ToolBarExTest, ABarWithoutButtonsIsItsMargins)
{
    auto bar = std::make_unique<TestBar>();
    bar->setBarStyle(plat::CBRS_ALIGN_TOP);
    ASSERT_TRUE(bar->createCtrl(host, plat::Rect{0, 0, 100, 30}, 59393));
    EXPECT_EQ(bar->CalcLayout(plat::LM_HORZ), (plat::Size{bar->m_cxLeftBorder, bar->m_cyTopBorder}));
}

TEST_F(ToolBarExTest, FittedBarsNeverGetShorterThan48)
{
    struct Case {
        const char* name;
        bool horz;
        plat::Rect me, other;
    };
    const Case cases[] = {
        {"horizontal", true, {80, 0, 330, 30}, {0, 0, 80, 30}},
        {"vertical", false, {0, 90, 30, 300}, {0, 0, 30, 90}},
    };
    for (const Case& c : cases) {
        plat::Window frame;
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{0, 0, 100, 100};
        ASSERT_TRUE(frame.create(p));
        plat::Window dock;
        ASSERT_TRUE(dock.createChild(frame, plat::Rect{0, 0, 400, 400}, c.horz ? 59419 : kDockBarLeftId));
        auto other = MakeBar(dock, c.horz ? plat::CBRS_ALIGN_TOP : plat::CBRS_ALIGN_LEFT, c.other);
        auto bar = MakeBar(dock, c.horz ? plat::CBRS_ALIGN_TOP : plat::CBRS_ALIGN_LEFT, c.me);
        for (int i = 0; i < 6; ++i) bar->addButton(Button(kCmdOpen + 100 + i, 0));
        const plat::Size s = bar->CalcFixedLayout(false, c.horz);
        if (c.horz)
            EXPECT_EQ(s.cx, kMinFittedLength) << c.name;
        else
            EXPECT_EQ(s.cy, kMinFittedLength) << c.name;
        bar.reset();
        other.reset();
    }
}

TEST_F(ToolBarExTest, EmbeddedControlHidesInAVerticalBarAndComesBackCentred)
{
    auto bar = MakeBar(host, plat::CBRS_ALIGN_TOP, plat::Rect{0, 0, 500, 40});
    bar->addButton(Button(kCmdCombo, 4));
    plat::Window combo;
    ASSERT_TRUE(combo.createChild(*bar, plat::Rect{0, 0, 80, 16}, kCmdCombo));
    plat::Window stray;  // a child without a button
    ASSERT_TRUE(stray.createChild(*bar, plat::Rect{0, 0, 10, 10}, 777));
    plat::Rect r{0, 0, 80, 16};
    ASSERT_EQ(bar->InsertControl(&combo, r, kCmdCombo), &combo);
    EXPECT_EQ(r.width(), 80);
    EXPECT_TRUE(bar->style() & plat::WS_CLIPCHILDREN);

    bar->setBarStyle(plat::CBRS_ALIGN_LEFT);
    bar->CalcLayout(plat::LM_VERTDOCK | plat::LM_COMMIT);
    std::vector<plat::TbButton> buttons(std::size_t(bar->buttonCount()));
    for (int i = 0; i < bar->buttonCount(); ++i) bar->GetButton(i, &buttons[std::size_t(i)]);
    const int at = bar->commandToIndex(kCmdCombo);
    EXPECT_EQ(bar->GetButtonSize(buttons, at, plat::LM_VERTDOCK), (plat::Size{0, 0}));
    EXPECT_FALSE(combo.isVisible());
    EXPECT_FALSE(stray.isVisible());

    bar->setBarStyle(plat::CBRS_ALIGN_TOP);
    bar->CalcLayout(plat::LM_HORZ | plat::LM_HORZDOCK | plat::LM_COMMIT);
    EXPECT_TRUE(combo.isVisible());
    EXPECT_FALSE(stray.isVisible());
    const plat::Rect item = bar->itemRect(at);
    const plat::Rect placed = combo.rectInParent();
    EXPECT_EQ(placed.left, item.left);
    EXPECT_EQ(placed.top, item.top + (item.height() - 16) / 2);
    EXPECT_EQ(item.width(), 80);
}

TEST_F(ToolBarExTest, SharedRowBarsBeforeTheMainBarUseZerosThenItsRow)
{
    auto shared = MakeBar(host, plat::CBRS_ALIGN_TOP);
    shared->SetBarId(24203);
    SizeParentParams layout;
    layout.rect = plat::Rect{0, 10, 700, 400};
    shared->OnSizeParent(layout);
    EXPECT_EQ(shared->rectInParent(), (plat::Rect{-40, 0, shared->rectInParent().right, 0}));
    EXPECT_EQ(layout.rect.top, 0);

    auto main = MakeBar(host, plat::CBRS_ALIGN_TOP);
    main->SetBarId(kMainXPBarId);
    SizeParentParams row;
    row.rect = plat::Rect{0, 10, 700, 400};
    main->OnSizeParent(row);
    const plat::Rect placed = main->rectInParent();
    EXPECT_EQ(placed.left, -6);
    EXPECT_EQ(placed.top, 10);
    const int width = main->buttonCount() * main->itemRect(0).width() + 32;
    EXPECT_EQ(placed.right, width - 26);
    EXPECT_EQ(row.rect.top, placed.bottom);

    SizeParentParams next;
    next.rect = row.rect;
    shared->OnSizeParent(next);
    const plat::Rect after = shared->rectInParent();
    EXPECT_EQ(after.left, width - 40);
    EXPECT_EQ(after.top, placed.top);
    EXPECT_EQ(after.bottom, placed.bottom);
    EXPECT_EQ(next.rect.top, placed.bottom);
}

TEST_F(ToolBarExTest, WrappingFindsTheNarrowestWidthForTheRows)
{
    auto bar = MakeBar(host, plat::CBRS_ALIGN_TOP);
    std::vector<plat::TbButton> buttons(std::size_t(bar->buttonCount()));
    for (int i = 0; i < bar->buttonCount(); ++i) bar->GetButton(i, &buttons[std::size_t(i)]);
    const int n = int(buttons.size());
    const int one = bar->itemRect(0).width();
    // Too narrow for the whole row: it wraps at the separator first.
    EXPECT_EQ(bar->WrapToolBar(buttons, n, 2 * one + 8, plat::LM_HORZ), 2);
    EXPECT_TRUE(buttons[2].state & plat::TBSTATE_WRAP);
    EXPECT_EQ(bar->WrapToolBar(buttons, n, 32767, plat::LM_HORZ), 1);
    bar->SizeToolBar(buttons, n, 3 * one, false, plat::LM_HORZ);
    const plat::Size s = bar->CalcSize(buttons, n, plat::LM_HORZ);
    EXPECT_LE(s.cx, 3 * one);
    EXPECT_GT(s.cy, bar->itemRect(0).height());
}

TEST_F(ToolBarExTest, PaintingKeepsPlaceholdersFaceColouredAndDrawsTheChevronGlyphs)
{
    plat::Window dock;
    ASSERT_TRUE(dock.createChild(host, plat::Rect{0, 0, 60, 400}, kDockBarLeftId));
    auto bar = MakeBar(dock, plat::CBRS_ALIGN_LEFT, plat::Rect{0, 0, 40, 200});
    bar->CalcLayout(plat::LM_VERTDOCK | plat::LM_COMMIT);
    ASSERT_NE(CToolBarEx::GlyphList(), nullptr);
    EXPECT_GE(CToolBarEx::GlyphList()->count(), kToolBarGlyphCount);
    const QImage img = plat::test::renderWindow(*bar);
    // Glyph 19 (a double chevron down) at the left, 50 pixels above the bottom.
    int ink = 0;
    for (int x = 0; x < kToolBarGlyphWidth; ++x)
        for (int y = 150; y < 159; ++y) ink += QColor(img.pixel(x, y)) == QColor(0, 0, 0);
    EXPECT_GT(ink, 6);

    auto top = MakeBar(host, plat::CBRS_ALIGN_TOP, plat::Rect{0, 250, 400, 280});
    top->addButton(Button(kCmdCombo, 4));
    plat::Window combo;
    ASSERT_TRUE(combo.createChild(*top, plat::Rect{0, 0, 40, 10}, kCmdCombo));
    plat::Rect r{0, 0, 40, 10};
    top->InsertControl(&combo, r, kCmdCombo);
    combo.show(plat::SW_HIDE);  // the strip shows through where the control is not
    const QImage row = plat::test::renderWindow(*top);
    const int centre = (r.left + r.right) / 2;
    EXPECT_EQ(QColor(row.pixel(centre - 1, r.top + 1)), QColor(200, 190, 180));
    EXPECT_EQ(QColor(row.pixel(centre, r.bottom - 2)), QColor(200, 190, 180));
}

TEST_F(ToolBarExTest, TheGripperIsDottedInTheShadowColourOnlyForGripperBars)
{
    auto bar = MakeBar(host, plat::CBRS_ALIGN_TOP);
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        plat::Dc dc(img);
        bar->DrawGripper(dc, plat::Rect{0, 0, 40, 30});
    }
    EXPECT_EQ(QColor(img.pixel(3, 4)), QColor(Qt::white));  // no gripper style
    bar->setBarStyle(plat::CBRS_ALIGN_TOP | plat::CBRS_GRIPPER);
    {
        plat::Dc dc(img);
        bar->DrawGripper(dc, plat::Rect{0, 0, 40, 30});
    }
    EXPECT_EQ(QColor(img.pixel(3, 4)), QColor(100, 90, 80));
    EXPECT_EQ(QColor(img.pixel(6, 6)), QColor(100, 90, 80));
    EXPECT_EQ(QColor(img.pixel(3, 5)), QColor(Qt::white));  // every other row
    EXPECT_EQ(QColor(img.pixel(7, 4)), QColor(Qt::white));
    plat::Rect inside{0, 0, 100, 30};
    bar->CalcInsideRect(inside, true);
    EXPECT_EQ(inside.left, bar->m_cxLeftBorder + kGripperWidth);
}
