// The base view's drawn-line sheets, drawings-file commands, menu page pop-up, view record and
// picture.
#include "chart/drawing/DlgSetLFont.h"
#include "chart/drawing/DlgSetLType.h"
#include "chart/drawing/DlgSetLTypeEX.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/trading/DrawLineForXiaDanTools.h"
#include "platform/ui/DeferredDelete.h"
#include "dialogs/settings/LineStatPage.h"
#include "dialogs/settings/SetLWarning.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/PropertySheet.h"
#include "platform/frame/Document.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "view/OstCoolTab.h"
#include "view/ViewTestSupport.h"
#include "view/core/BaseViewTestSupport.h"
#include "view/core/KtBaseView.h"
#include "view/views/ViewMenuPage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ktbaseviewlinestest_local {

// What a sheet showed: its page captions.
struct SheetSeen {
    std::vector<std::string> pages;
    std::string caption;
};

// Answers the next sheet with `answer` after recording its pages and running `edit` on it.
void AnswerSheet(SheetSeen* seen, int answer, std::function<void(plat::PropertySheet&)> edit = {})
{
    plat::pushModalAnswer([=](const plat::ModalRequest& r) {
        auto* sheet = dynamic_cast<plat::PropertySheet*>(plat::Window::fromId(r.window));
        if (sheet && seen) {
            seen->caption = r.caption;
            for (int i = 0; i < sheet->getPageCount(); ++i) seen->pages.push_back(sheet->getPage(i)->title());
        }
        if (sheet && edit) edit(*sheet);
        return answer;
    });
}

DrawLinePen MakePen(std::uint32_t style, int width, std::uint32_t color)
{
    DrawLinePen pen;
    pen.style = style;
    pen.width = width;
    pen.color = color;
    return pen;
}

class BaseViewLinesTest : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        ASSERT_TRUE(baseviewtest::CreateTestView(view, m_top));
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        plat::setMenuTrackHook(nullptr);
        view.SetCurrentPane(nullptr);
        view.ReleaseDrawObjects();
        view.destroy();
        viewtest::ProgramDirTest::TearDown();
    }
    std::string Ini() const { return m_dir.string() + "/Setting/UserSeting/UserSeting.ini"; }
    CKtBaseView view;
};

TEST_F(BaseViewLinesTest, AllLinesShowsOnlyTheCommonPageAndWritesItsSection)
{
    CDrawLine line;
    line.m_font = DrawLineFont{"宋体", 12, 1};
    std::uint8_t pen[DrawLinePen::kSize];
    MakePen(2, 1, 0x0000FF).CopyTo(pen, DrawLinePen::kSize);
    char name[] = "allline";
    const std::vector<DrawLineRequest> records = {
        {kDrawLineName, name, int(sizeof name)}, {kDrawLinePen, pen, int(sizeof pen)},
        {kDrawLineObject, &line, 0}, {999, pen, 4}, {kDrawLineText, nullptr, 5}};
    SheetSeen seen;
    AnswerSheet(&seen, plat::IDOK, [](plat::PropertySheet& sheet) {
        static_cast<CDlgSetLTypeEX*>(sheet.getPage(0))->WidthBox().SelectByValue(3);
    });
    EXPECT_EQ(view.EditAllDrawLines(records), plat::IDOK);
    EXPECT_EQ(seen.caption, "属性");
    EXPECT_EQ(seen.pages, std::vector<std::string>{"常用"});

    DrawLinePen back;
    back.CopyFrom(pen, DrawLinePen::kSize);
    EXPECT_EQ(back.style, 2u);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.color, 0x0000FFu);
    EXPECT_EQ(plat::profile::readString("allline", "FontName", "", Ini()), "宋体");
    EXPECT_EQ(plat::profile::readInt("allline", "FontSize", -1, Ini()), 12);
    EXPECT_EQ(plat::profile::readInt("allline", "FontType", -1, Ini()), 1);
    EXPECT_EQ(plat::profile::readInt("allline", "PenStyle", -1, Ini()), 2);
    EXPECT_EQ(plat::profile::readInt("allline", "PenWidth", -1, Ini()), 3);
    EXPECT_EQ(plat::profile::readInt("allline", "PenColor", -1, Ini()), 0x0000FF);
}

TEST_F(BaseViewLinesTest, AlertPriceShowsOnlyTheAlertPageAndReturnsThePrice)
{
    double price = 10.25;
    std::uint8_t pen[DrawLinePen::kSize] = {};
    const std::vector<DrawLineRequest> records = {
        {kDrawLinePen, pen, int(sizeof pen)}, {kDrawLineAlertPrice, &price, int(sizeof price)}};
    SheetSeen seen;
    AnswerSheet(&seen, plat::IDOK, [](plat::PropertySheet& sheet) {
        sheet.getPage(0)->setDlgItemText(CSetLWarning::kPriceEditId, "12.5");
    });
    EXPECT_EQ(view.EditAllDrawLines(records), plat::IDOK);
    EXPECT_EQ(seen.pages, std::vector<std::string>{"参数"});
    EXPECT_DOUBLE_EQ(price, 12.5);
    EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(BaseViewLinesTest, ToolPagesFollowTheRecordsAndCancelChangesNothing)
{
    struct Case {
        bool fontFirst;
        bool ratio;
        std::vector<std::string> pages;
    };
    const std::vector<Case> cases = {
        {false, false, {"线条风格", "应用范围"}},
        {true, false, {"文字", "应用范围"}},
        {false, true, {"线条风格", "档位", "应用范围"}},
    };
    for (const Case& c : cases) {
        std::uint8_t pen[DrawLinePen::kSize];
        MakePen(1, 2, 3).CopyTo(pen, DrawLinePen::kSize);
        std::array<double, 12> ratios{0.382, 0.618};
        DrawLineFont font{"黑体", 12, 0};
        std::vector<DrawLineRequest> records = {{kDrawLinePen, pen, int(sizeof pen)}};
        if (c.fontFirst) records.push_back({kDrawLineFont, &font, int(sizeof font)});
        if (c.ratio) records.push_back({kDrawLineRatio, ratios.data(), int(sizeof ratios)});
        SheetSeen seen;
        AnswerSheet(&seen, plat::IDCANCEL, [](plat::PropertySheet& sheet) {
            if (auto* page = dynamic_cast<CDlgSetLType*>(sheet.getPage(0))) page->WidthBox().SelectByValue(7);
        });
        EXPECT_EQ(view.EditAllDrawLines(records), plat::IDCANCEL);
        EXPECT_EQ(seen.pages, c.pages);
        DrawLinePen back;
        back.CopyFrom(pen, DrawLinePen::kSize);
        EXPECT_EQ(back.width, 2);
    }
}

TEST_F(BaseViewLinesTest, TheFontRecordIsEditedInPlaceAndTheFillFlagComesAndGoesBack)
{
    CDrawLine line;
    std::uint8_t pen[DrawLinePen::kSize];
    MakePen(0, 1, 0xFF).CopyTo(pen, DrawLinePen::kSize);
    DrawLineFont font{"黑体", 12, 0};
    std::int32_t fill = 1;
    {
        const std::vector<DrawLineRequest> records = {{kDrawLinePen, pen, int(sizeof pen)},
            {kDrawLineObject, &line, 0}, {kDrawLineFont, &font, int(sizeof font)}};
        AnswerSheet(nullptr, plat::IDOK, [](plat::PropertySheet& sheet) {
            auto* page = dynamic_cast<CDlgSetLFont*>(sheet.getPage(0));
            ASSERT_NE(page, nullptr);
            page->TakeFont("楷体", -20, 700, false, false, 0x00FF00);
        });
        EXPECT_EQ(view.EditAllDrawLines(records), plat::IDOK);
        EXPECT_EQ(font.name, "楷体");
        EXPECT_EQ(font.size, 20);
        EXPECT_EQ(font.type, 2);
    }
    {
        const std::vector<DrawLineRequest> records = {{kDrawLinePen, pen, int(sizeof pen)},
            {kDrawLineObject, &line, 0}, {kDrawLineFill, &fill, int(sizeof fill)}};
        bool checked = false;
        AnswerSheet(nullptr, plat::IDOK, [&](plat::PropertySheet& sheet) {
            plat::PropertyPage* page = sheet.getPage(0);
            checked = page->isDlgButtonChecked(CDlgSetLType::kFillId) == plat::BST_CHECKED;
            page->checkDlgButton(CDlgSetLType::kFillId, plat::BST_UNCHECKED);
        });
        EXPECT_EQ(view.EditAllDrawLines(records), plat::IDOK);
        EXPECT_TRUE(checked);
        EXPECT_EQ(fill, 0);
        EXPECT_EQ(line.m_nFill, 0);
    }
}

TEST_F(BaseViewLinesTest, CopiesBackNeverPassTheSizeARecordGives)
{
    // A pen record of 8 bytes inside a larger buffer: the bytes past it stay as they were.
    std::array<std::uint8_t, 24> buffer;
    buffer.fill(0xAB);
    MakePen(4, 1, 6).CopyTo(buffer.data(), 8);
    const std::vector<DrawLineRequest> records = {{kDrawLinePen, buffer.data(), 8}};
    AnswerSheet(nullptr, plat::IDOK);
    EXPECT_EQ(view.EditAllDrawLines(records), plat::IDOK);
    for (std::size_t i = 8; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAB) << i;
    DrawLinePen back;
    back.CopyFrom(buffer.data(), 8);
    EXPECT_EQ(back.style, 4u);
    EXPECT_EQ(back.width, 1);
}

TEST_F(BaseViewLinesTest, TextSectionSavesTheFontAndTheRatioValues)
{
    CDrawLine line;
    line.m_font = DrawLineFont{"黑体", 10, 0};
    char name[] = "Text";
    std::uint8_t pen[DrawLinePen::kSize];
    MakePen(0, 1, 0).CopyTo(pen, DrawLinePen::kSize);
    std::array<double, 12> ratios{0.5, 0, 1.5};
    const std::vector<DrawLineRequest> records = {{kDrawLineName, name, int(sizeof name)},
        {kDrawLinePen, pen, int(sizeof pen)}, {kDrawLineObject, &line, 0},
        {kDrawLineRatio, ratios.data(), int(sizeof ratios)}};
    AnswerSheet(nullptr, plat::IDOK);
    EXPECT_EQ(view.EditAllDrawLines(records), plat::IDOK);
    EXPECT_EQ(plat::profile::readString("Text", "FontName", "", Ini()), "黑体");
    EXPECT_EQ(plat::profile::readInt("Text", "FontSize", -1, Ini()), 10);
    EXPECT_EQ(plat::profile::readInt("Text", "PenWidth", -1, Ini()), -1);
    EXPECT_EQ(plat::profile::readString("Text", "Percent", "", Ini()), "0.500000;1.500000;");
}

TEST_F(BaseViewLinesTest, LinePropertyPacksThePositiveStatistics)
{
    std::uint8_t pen[DrawLinePen::kSize];
    MakePen(0, 1, 0).CopyTo(pen, DrawLinePen::kSize);
    std::array<double, 12> stats{0, 1.5, -2, 2.5, 0, 3.5};
    int option1 = 1, option2 = 0;
    const std::vector<DrawLineRequest> records = {
        {kDrawLinePen, pen, int(sizeof pen)}, {kDrawLineRatio, stats.data(), int(sizeof stats)}};
    SheetSeen seen;
    bool optionOne = false, optionTwo = true;
    AnswerSheet(&seen, plat::IDOK, [&](plat::PropertySheet& sheet) {
        optionOne = sheet.getPage(0)->isDlgButtonChecked(CDlgSetLType::kLeftId) != 0;
        optionTwo = sheet.getPage(0)->isDlgButtonChecked(CDlgSetLType::kRightId) != 0;
        if (auto* page = dynamic_cast<CDlgSetLType*>(sheet.getPage(0))) page->WidthBox().SelectByValue(4);
    });
    EXPECT_EQ(view.EditDrawLineProperty(&option1, &option2, records), plat::IDOK);
    EXPECT_EQ(seen.pages, (std::vector<std::string>{"线条风格", "直线状态", "应用范围"}));
    EXPECT_TRUE(optionOne);
    EXPECT_FALSE(optionTwo);
    EXPECT_EQ(stats, (std::array<double, 12>{1.5, 2.5, 3.5}));
    DrawLinePen back;
    back.CopyFrom(pen, DrawLinePen::kSize);
    EXPECT_EQ(back.width, 4);
}

TEST_F(BaseViewLinesTest, TradingRecordOpensTheTradingWindowInsteadOfASheet)
{
    CNotiFyBase* field = nullptr;
    DrawLineTradeRequest request;
    request.window = &field;
    std::int32_t values[2] = {7, 9};
    EXPECT_EQ(view.EditAllDrawLines(std::vector<DrawLineRequest>{{kDrawLineTrading, values, 8}}), 0)
        << "not a whole request record";
    const std::vector<DrawLineRequest> records = {{kDrawLineTrading, &request, int(sizeof request)}};
    const int before = plat::modalRequestCount();
    const std::intptr_t answer = view.EditAllDrawLines(records);
    EXPECT_EQ(plat::modalRequestCount(), before);
    ASSERT_EQ(CDrawLineForXiaDanTools::Tools().size(), 1u);
    CDrawLineForXiaDanTools* window = CDrawLineForXiaDanTools::Tools().back();
    EXPECT_EQ(answer, reinterpret_cast<std::intptr_t>(static_cast<CNotiFyBase*>(window)));
    EXPECT_NE(window->owner(), 0u) << "a pop-up owned by the view's window";
    EXPECT_EQ(window->GetView(), static_cast<CKtView*>(&view));
    EXPECT_FALSE(window->isVisible());
    field = window;
    window->Release();
    EXPECT_TRUE(CDrawLineForXiaDanTools::Tools().empty());
    EXPECT_EQ(field, nullptr) << "the window clears the line's field";
    plat::flushDeferredDeletes();
}

// A K-line figure that records what the view asked of it.
class RecordingFigure : public CKtMinuteFigure {
public:
    bool SerializeDrawLines(StockUserInfo* stock, bool store) override
    {
        calls.push_back(store ? "store" : "load");
        return true;
    }
    int ShowLineStyleDialog(PaneHost* view) override
    {
        calls.push_back("style");
        return 1;
    }
    int OnToolCursor(int, int action, int argument) override
    {
        calls.push_back("action " + std::to_string(action) + "," + std::to_string(argument));
        return 0;
    }
    std::vector<std::string> calls;
};

// A pane container with a K-line figure and an active figure.
class FigureContainer : public CKtDrawObj {
public:
    CKtBase* FindFigureByStyle(std::int64_t style) override { return style == 0x20000 ? kline : nullptr; }
    CKtBase* GetActiveSubObject() override { return active; }
    CKtBase* kline = nullptr;
    CKtBase* active = nullptr;
};

TEST_F(BaseViewLinesTest, DrawingsFileCommandsUseTheKLineFigure)
{
    RecordingFigure kline, active;
    FigureContainer pane;
    pane.kline = &kline;
    pane.active = &active;
    view.SetCurrentPane(&pane);
    // Without an instrument nothing is written or read.
    EXPECT_TRUE(view.OnDrawToolCommand(30164));
    EXPECT_TRUE(kline.calls.empty());
    EXPECT_TRUE(active.calls.empty());

    StockUserInfo stock;
    pane.SetStockInfo(&stock);
    EXPECT_TRUE(view.OnDrawToolCommand(30164));
    EXPECT_EQ(active.calls, std::vector<std::string>{"store"});
    EXPECT_TRUE(view.OnDrawToolCommand(30165));
    EXPECT_EQ(kline.calls, (std::vector<std::string>{"action 3,1", "load"}));
    EXPECT_TRUE(view.OnDrawToolCommand(30166));
    EXPECT_EQ(kline.calls.back(), "style");
    kline.calls.clear();
    EXPECT_TRUE(view.OnDrawToolCommand(30163));
    EXPECT_EQ(kline.calls, std::vector<std::string>{"store"});
    EXPECT_TRUE(view.OnDrawToolCommand(30170));
    EXPECT_EQ(kline.calls.size(), 1u);
}

TEST_F(BaseViewLinesTest, ChoosingAToolMarksThePaneDrawing)
{
    FigureContainer pane;
    view.SetCurrentPane(&pane);
    ASSERT_EQ(pane.GetDrawingFlag(), 0);
    // The swallowed input: a move injected once the wait has begun.
    struct Script : plat::Window {
        CKtBaseView* target = nullptr;
        void onTimer(std::uint32_t) override
        {
            killTimer(1);
            plat::test::injectMouse(*target, plat::WM_MOUSEMOVE, {37, 41}, 0);
        }
    } script;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    ASSERT_TRUE(script.create(p));
    script.target = &view;
    script.setTimer(1, 1);
    EXPECT_TRUE(view.OnDrawToolCommand(30135));
    EXPECT_EQ(pane.GetDrawingFlag(), 1);
    EXPECT_EQ(view.GetCurrentTool(), 30135);
    script.destroy();
}

// A menu page whose commands go to a recording window.
class CommandSink : public plat::Window {
public:
    std::vector<plat::WParam> commands;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_COMMAND) commands.push_back(w);
        return plat::Window::windowProc(msg, w, l);
    }
};

class TestMenuPage : public CViewMenuPage {
public:
    plat::Window* sink = nullptr;

protected:
    plat::Window* KeyTarget() override { return sink; }
};

TEST_F(BaseViewLinesTest, MenuPageShowsItsContextMenuForTheFrame)
{
    CommandSink sink;
    ASSERT_TRUE(sink.create(plat::CreateParams{}));
    TestMenuPage page;
    ASSERT_TRUE(baseviewtest::CreateTestView(page, m_top));
    page.sink = &sink;
    std::vector<int> ids;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) ids.push_back(menu.getMenuItemId(i));
        return 30004;
    });
    page.OnRButtonUp(0, 10, 10);  // not yet active
    EXPECT_TRUE(ids.empty());
    page.onActivateView(true, &page, nullptr);
    page.OnRButtonUp(0, 10, 10);
    EXPECT_EQ(ids, (std::vector<int>{30009, 0, 30004, 30005, 0, 30034, 30035, 0, 30006, 0, 57665}));
    EXPECT_EQ(sink.commands, std::vector<plat::WParam>{30004});

    // A plain view has no such menu.
    ids.clear();
    view.onActivateView(true, &view, nullptr);
    view.OnRButtonUp(0, 10, 10);
    EXPECT_TRUE(ids.empty());
    page.destroy();
    sink.destroy();
}

TEST_F(BaseViewLinesTest, TrackPopupNeedsAnOwner)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 1, "x");
    EXPECT_EQ(view.TrackPopup(&view, 0, 0, &menu, nullptr), 0);
    plat::setMenuTrackHook([](const plat::Menu&) -> std::uint32_t { return 0; });
    EXPECT_EQ(view.TrackPopup(&view, 0, 0, &menu, &m_top), 1);
}

// A drawn line's pop-up belongs to the view: its items (属性, 删除, 全部删除, 复制画线) are the
// view's own commands and are offered, while an id nobody handles is greyed.
TEST_F(BaseViewLinesTest, TheDrawnLinePopupOffersTheViewsDrawingCommands)
{
    plat::Menu menu;
    for (std::uint32_t id : {30161u, 30163u, 30160u, 30162u, 39999u}) menu.appendMenu(plat::MF_STRING, id, "item");
    std::vector<bool> grey;
    plat::setMenuTrackHook([&](const plat::Menu& shown) -> std::uint32_t {
        for (int i = 0; i < shown.getMenuItemCount(); ++i)
            grey.push_back((shown.getMenuState(std::uint32_t(i), plat::MF_BYPOSITION) & plat::MF_GRAYED) != 0);
        return 0;
    });
    EXPECT_EQ(view.TrackPopup(&view, 0, 0, &menu, &view), 1);
    EXPECT_EQ(grey, (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(BaseViewLinesTest, ViewRecordRoundTripsAndATruncatedOneChangesNothing)
{
    view.SetViewKind(kViewKindStockTech);
    view.Modes().SetSplit(kSplitColumns);
    formula::FormulaParamInfo code;
    code.first = 105;
    code.market = 0x1101;
    std::memcpy(code.code, "600000", 6);
    view.SetCurrentCode(&code);
    plat::Archive out;
    EXPECT_TRUE(view.Serialize(out));
    const std::vector<std::uint8_t> bytes = out.data();
    ASSERT_GE(bytes.size(), 8u);

    CKtBaseView other;
    plat::Archive in(bytes.data(), bytes.size());
    EXPECT_FALSE(other.Serialize(in));
    EXPECT_EQ(other.GetViewKind(), kViewKindStockTech);
    EXPECT_EQ(other.Modes().Split(), kSplitColumns);
    EXPECT_EQ(std::string(other.GetCurrentCode()->code, 6), "600000");

    CKtBaseView third;
    plat::Archive cut(bytes.data(), 12);
    third.Serialize(cut);
    EXPECT_EQ(third.GetViewKind(), kViewKindNone);
    EXPECT_EQ(third.Modes().Split(), kSplitSingle);
}

// Fills its rectangle (logical units) in red.
class RedBox : public CKtDrawObj {
public:
    explicit RedBox(plat::Rect rc) : CKtDrawObj(rc) {}
    void Draw(plat::Dc* dc, const plat::Rect*) override
    {
        plat::Rect rc;
        GetRectImpl(&rc);
        dc->fillRect(rc, plat::Brush::solid(plat::rgb(255, 0, 0)));
    }
};

TEST_F(BaseViewLinesTest, PaintToBitmapDrawsTheObjectsAtClientSize)
{
    RedBox box(plat::Rect{0, 0, 100, 100});
    view.AddDrawObject(&box);
    plat::Bitmap picture;
    ASSERT_TRUE(view.PaintToBitmap(&picture, 0));
    EXPECT_EQ(picture.width(), 400);
    EXPECT_EQ(picture.height(), 300);
    plat::Point inside{50, 50};
    view.LPtoDPPoint(&inside);
    EXPECT_EQ(picture.pixel(inside.x, inside.y), plat::rgb(255, 0, 0));
    plat::Point outside{150, 150};
    view.LPtoDPPoint(&outside);
    EXPECT_NE(picture.pixel(outside.x, outside.y), plat::rgb(255, 0, 0));
    EXPECT_FALSE(view.PaintToBitmap(nullptr, 0));
    view.RemoveAllDrawObjects();
}

TEST_F(BaseViewLinesTest, MarketItemsShowTheStripAndTheCompanionTakesTheUpperHalf)
{
    auto strip = std::make_unique<COstCoolTab>();
    plat::CreateParams p;
    p.style = plat::WS_CHILD | plat::WS_VISIBLE;
    p.parent = &view;
    ASSERT_TRUE(strip->create(p));
    plat::Window companion;
    ASSERT_TRUE(companion.create(p));
    strip->InsertItem(0, 0, "A");
    strip->BuildMarketTabs(0x8000 | 0x1 | 0x4000 | 0x100000);
    strip->BuildMarketTabs(0x8000);  // each fixed item once
    strip->AddCommandItem(0, "动态", "content");
    ASSERT_EQ(strip->GetFixedItemCount(), 3);
    ASSERT_EQ(strip->GetRightItemCount(), 1);
    EXPECT_EQ(strip->GetFixedItemPtr(0)->text, "左");
    EXPECT_EQ(strip->GetFixedItemPtr(1)->state, 0x100000u);
    EXPECT_EQ(strip->GetRightItemPtr(0)->text, "操");
    EXPECT_EQ(strip->GetFixedItemPtr(2)->command, "content");
    strip->SetCompanion(&companion, true);
    EXPECT_TRUE(strip->HasCompanion());
    COstCoolTab* raw = strip.get();
    view.SetTabCtrl(std::move(strip));
    view.AddViewStyle(kViewStyleTabStrip, false);
    view.LayoutTopBar();
    EXPECT_TRUE(raw->isVisible());
    plat::Rect ideal;
    raw->GetIdealRect(&ideal);
    const int h = ideal.height();
    EXPECT_EQ(companion.windowRect().height(), h / 2);
    EXPECT_EQ(raw->windowRect().height(), h - h / 2);
    EXPECT_EQ(raw->clientToScreen(plat::Point{0, 0}).y - view.clientToScreen(plat::Point{0, 0}).y, 300 - (h - h / 2));
    view.SetTabCtrl(nullptr);
    companion.destroy();
}

TEST_F(BaseViewLinesTest, ResizingFillsThePaneChildAndTheViewNeverScrolls)
{
    plat::Window pane;
    ASSERT_TRUE(pane.createChild(view, plat::Rect{0, 0, 10, 10}, 0xE900));
    view.moveWindow(plat::Rect{0, 0, 320, 240});
    EXPECT_EQ(pane.clientRect().width(), 320);
    EXPECT_EQ(pane.clientRect().height(), 240);
    EXPECT_FALSE(view.OnScrollBy(plat::Size{0, 50}, true));
    pane.destroy();
}

TEST_F(BaseViewLinesTest, TheViewsOwnDocumentGoesToItsObjects)
{
    EXPECT_EQ(view.GetViewDocument(), nullptr);  // no document and no child frame
    plat::Document doc;
    CKtBaseView withDoc;
    ASSERT_TRUE(withDoc.createView(m_top, plat::Rect{0, 0, 100, 100}, 0xE901, &doc));
    EXPECT_EQ(withDoc.GetViewDocument(), &doc);
    CKtDrawObj object(plat::Rect{0, 0, 5, 5});
    withDoc.AddDrawObject(&object);
    EXPECT_EQ(object.GetDocument(), &doc);
    withDoc.RemoveAllDrawObjects();
    withDoc.destroy();
}

} // namespace ktbaseviewlinestest_local
