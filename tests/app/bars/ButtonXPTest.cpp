// The XP push button: its look when flat, hot, pressed and disabled, hover moving between
// buttons, and the indicator and market-type menus of its four kinds.
#include "frame/bars/ButtonXP.h"

#include "host/CommandIds.h"
#include "tests/controls/ControlTestHost.h"
#include "frame/ChildFrames.h"
#include "common/resources/CommonResources.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "formula/engine/ExpValue.h"
#include "frame/IndicatorMenus.h"
#include "frame/KtChildFrame.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiFrame.h"
#include "frame/ChildFrameProbe.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <fstream>

#include <gtest/gtest.h>

namespace buttonxp_test {

using plat::rgb;

constexpr plat::Color kFace = rgb(212, 208, 200);
constexpr plat::Color kHighlight = rgb(49, 106, 197);
constexpr std::uint32_t kButtonId = 4100;

// A formula the test owns, shown through a map value as the formula store shows one.
class TestFormula : public formula::CExpression {
public:
    explicit TestFormula(const std::string& name)
    {
        SetKind(1);
        SetName(name);
        Compile("1;");
    }
};
class ShownValue : public formula::CExpValue {
public:
    explicit ShownValue(formula::CExpression* f) { SetFormula(f); }
    ~ShownValue() override { SetFormula(nullptr); }
};

class ButtonXpTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        plat::setSysColor(plat::COLOR_BTNFACE, kFace);
        plat::setSysColor(plat::COLOR_HIGHLIGHT, kHighlight);
        ASSERT_TRUE(host.Make({100, 100, 500, 300}));
        tracked.clear();
        plat::setMenuTrackHook([this](const plat::Menu& menu) {
            tracked.push_back(menu.getMenuItemCount());
            return pick ? pick(menu) : 0u;
        });
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        host.destroy();
        ControlTest::TearDown();
    }

    std::unique_ptr<CButtonXP> MakeButton(int kind, int x = 10)
    {
        auto b = std::make_unique<CButtonXP>(kind);
        EXPECT_TRUE(b->create("按钮", plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{x, 10, x + 60, 32}, host, kButtonId));
        return b;
    }
    static void Press(CButtonXP& b)
    {
        QWidget* w = b.widget();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
        plat::App::processEvents(10);
    }
    // The button drawn with the given item state.
    static QImage Render(CButtonXP& b, std::uint32_t state)
    {
        QImage img(60, 22, QImage::Format_RGB32);
        img.fill(Qt::white);
        plat::Dc dc(img);
        plat::DrawItemStruct dis;
        dis.ctlType = plat::ODT_BUTTON;
        dis.dc = &dc;
        dis.rcItem = {0, 0, 60, 22};
        dis.itemState = state;
        b.DrawItem(dis);
        return img;
    }
    void WriteTechList(const std::string& text)
    {
        std::ofstream(dir / "Setting" / kTechListFile) << text;
    }

    ctltest::CommandHost host;
    std::vector<int> tracked;
    std::function<std::uint32_t(const plat::Menu&)> pick;
};

TEST_F(ButtonXpTest, FlatHotPressedAndDisabledLooks)
{
    auto b = MakeButton(1234);
    EXPECT_TRUE(b->buttonType() == plat::BS_OWNERDRAW);
    const struct {
        const char* name;
        bool over;
        std::uint32_t state;
        plat::Color frame, fill;
    } cases[] = {
        {"flat", false, 0, ShiftHls(kFace, 20, 0), ShiftHls(kFace, 20, 0)},
        {"hot", true, 0, kHighlight, ShiftHls(kHighlight, 80, -66)},
        {"pressed", false, plat::ODS_SELECTED, kHighlight, ShiftHls(kHighlight, 50, -50)},
        {"disabled under the mouse", true, plat::ODS_DISABLED, ShiftHls(kFace, 20, 0), ShiftHls(kFace, 20, 0)},
    };
    for (const auto& c : cases) {
        if (c.over) b->send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(5, 5));
        else b->send(plat::WM_MOUSELEAVE, 0, 0);
        const QImage img = Render(*b, c.state);
        EXPECT_EQ(ctltest::At(img, 0, 0), c.frame) << c.name;
        EXPECT_EQ(ctltest::At(img, 2, 2), c.fill) << c.name;
    }
}

TEST_F(ButtonXpTest, MovingToAnotherButtonMakesTheFirstFlat)
{
    auto first = MakeButton(1234, 10);
    auto second = MakeButton(1235, 80);
    first->send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(5, 5));
    EXPECT_TRUE(first->IsHot());
    first->send(plat::WM_MOUSELEAVE, 0, 0);
    second->send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(5, 5));
    EXPECT_FALSE(first->IsHot());
    EXPECT_TRUE(second->IsHot());
    EXPECT_EQ(ctltest::At(Render(*first, 0), 2, 2), ShiftHls(kFace, 20, 0));
    EXPECT_EQ(ctltest::At(Render(*second, 0), 2, 2), ShiftHls(kHighlight, 80, -66));
}

TEST_F(ButtonXpTest, PlainKindClicksAndIndicatorKindWithoutChildFrameDoesNothing)
{
    ASSERT_EQ(GetCurrentChildFrame(), nullptr);
    auto plain = MakeButton(1234);
    Press(*plain);
    EXPECT_EQ(host.Count(kButtonId), 1);
    auto indicator = MakeButton(kCmdIndicatorTrend, 80);
    WriteTechList("[趋势指标]\nMA=MA\n");
    Press(*indicator);
    EXPECT_TRUE(tracked.empty());           // no menu without a child frame
    EXPECT_EQ(host.Count(kButtonId), 1);    // and never a click notification
}

class ButtonXpFrameTest : public ButtonXpTest {
protected:
    void SetUp() override
    {
        ButtonXpTest::SetUp();
        ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 800, 600}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page", {0, 0, 400, 300}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
        ASSERT_EQ(GetCurrentChildFrame(), child);
        RegisterCommonResources();  // the formula table's image strip
        BuildSharedObjectTable(GetPublicData(), {});
        GetPublicData()->GetVarMap1()->SetAt(FormulaTypedName(&ma), &maValue);
    }
    void TearDown() override
    {
        GetPublicData()->GetVarMap1()->RemoveKey(FormulaTypedName(&ma));
        SetMainFrameWindow(nullptr);
        main.destroy();
        ButtonXpTest::TearDown();
    }
    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;
    TestFormula ma{"MA"};
    ShownValue maValue{&ma};
};

TEST_F(ButtonXpFrameTest, ChosenIndicatorIsDroppedOnTheChildFrame)
{
    WriteTechList("[趋势指标]\n均线=MA\n空=\n未知=NOSUCH\n");
    auto b = MakeButton(kCmdIndicatorTrend);
    pick = [](const plat::Menu& menu) {
        EXPECT_EQ(menu.getMenuString(1, plat::MF_BYCOMMAND), "均线\tMA");
        EXPECT_TRUE(menu.items()[0].flags & plat::MF_OWNERDRAW);  // converted to the XP look
        return 1u;
    };
    Press(*b);
    ASSERT_EQ(tracked, std::vector<int>{2});
    EXPECT_EQ(ChildFrameProbe::GetDroppedFormulas(*child), std::vector<formula::CExpression*>{&ma});
    EXPECT_EQ(host.Count(kButtonId), 0);

    // A formula that is not in the store, or an item without a tab, sends nothing.
    pick = [](const plat::Menu&) { return 2u; };
    Press(*b);
    pick = [](const plat::Menu& menu) {
        const_cast<plat::Menu&>(menu).modifyMenu(1, plat::MF_BYCOMMAND | plat::MF_OWNERDRAW, 1, "MA");
        return 1u;
    };
    Press(*b);
    EXPECT_EQ(ChildFrameProbe::GetDroppedFormulas(*child).size(), 1u);
    // Dismissed: nothing.
    pick = nullptr;
    Press(*b);
    EXPECT_EQ(ChildFrameProbe::GetDroppedFormulas(*child).size(), 1u);
}

TEST_F(ButtonXpFrameTest, MarketTypeChoiceGoesToTheChildFrameAsACommand)
{
    for (int market : {0x2100, 0x2200}) {
        CKtBourseInfo* table = FindOrCreateBourse(std::uint16_t(market));
        ASSERT_NE(table, nullptr);
        MarketRecord& rec = table->record();
        rec.typeCount = 1;
        rec.types[0].market = std::uint16_t(market);
        rec.menuNames[0] = market == 0x2100 ? "港股主板" : "港股创业板";
        rec.commandIds[0] = std::uint32_t(market == 0x2100 ? 31001 : 31002);
    }
    auto b = MakeButton(kCmdHkRanking);
    pick = [](const plat::Menu& menu) {
        EXPECT_EQ(menu.getMenuItemCount(), 2);
        EXPECT_EQ(menu.getMenuString(31002, plat::MF_BYCOMMAND), "港股创业板");
        return 31002u;
    };
    Press(*b);
    plat::App::processEvents(20);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), std::vector<std::uint32_t>{31002});
    EXPECT_EQ(host.Count(kButtonId), 0);
    RemoveBourse(0x2100);
    RemoveBourse(0x2200);
}

} // namespace buttonxp_test
