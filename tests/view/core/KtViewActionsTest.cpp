// What the view asks of its current pane (drawing actions, cross cursor, requests, the back
// action) and what it paints: background erasing and the memory-bitmap copy.
#include "chart/objects/KtDrawObj.h"
#include "platform/base/Archive.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewTestSupport.h"
#include "view/core/KtView.h"

#include <gtest/gtest.h>
#include <QtGui/QImage>
#include <cstring>
#include <memory>
#include <vector>

namespace ktviewactionstest_local {

formula::FormulaParamInfo ActionRecord(int kind, std::uint16_t market = 0)
{
    formula::FormulaParamInfo r;
    r.first = kind;
    r.market = market;
    return r;
}

// A pane that records the calls a view makes on it.
class ProbePane : public CKtDrawObj {
public:
    int OnToolCursor(int view, int action, int argument) override
    {
        tools.push_back({action, argument});
        return 1;
    }
    int ExitCrossCursor() override { return exitHandles; }
    void EnableCrossCursor(bool enable) override { crossShown.push_back(enable); }
    void UpdateDataWindow(bool show, plat::Rect rect) override { crossMoves.push_back(show); }
    std::uint8_t* GetRequestData(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
        std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*) override
    {
        *outLength = 4;
        lastSerial = serial;
        return request;
    }
    void SetWindowsHidden(bool hidden) override { hiddenCalls.push_back(hidden); }
    std::vector<std::pair<int, int>> tools;
    std::vector<bool> crossShown, crossMoves, hiddenCalls;
    int exitHandles = 0;
    std::uint8_t request[4] = {1, 2, 3, 4};
    std::uint8_t lastSerial = 0;
};

// A view that records its repaint and rebuild calls.
class ProbeView : public CKtView {
public:
    void InvalidateObject(void* object) override { invalidations.push_back(object); }
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame,
        int extra, int forceIntraday) override
    {
        rebuilt.push_back(record->first);
        return 0;
    }
    void RecalcPageLayout(plat::Rect rect, int flag) override { ++layouts; }
    void RedrawContent() override { ++redraws; }
    CKtView* GetOwnerView() override { return this; }
    plat::Window* GetViewWnd() override { return window; }
    void GetViewRect(plat::Rect* rc) override { *rc = viewRect; }
    std::vector<void*> invalidations;
    std::vector<int> rebuilt;
    int layouts = 0, redraws = 0;
    plat::Window* window = nullptr;
    plat::Rect viewRect{0, 0, 40, 30};
};

TEST(KtViewActions, DrawingActionsGoToTheCurrentPaneWithTheirPairs)
{
    ProbeView view;
    view.Drawings().DeleteAll(); // no pane: nothing
    ProbePane pane;
    view.SetCurrentPane(&pane);
    view.Drawings().Refresh();
    view.Drawings().Copy();
    view.Drawings().Delete();
    view.Drawings().DeleteAll();
    view.Drawings().ShowList();
    view.Drawings().End();
    const std::vector<std::pair<int, int>> expected{
        {0, 0}, {1, 0}, {2, 0}, {3, -1}, {4, 1}, {5, 1}};
    EXPECT_EQ(pane.tools, expected);
}

TEST(KtViewActions, CrossCursorAndRequestsGoThroughThePane)
{
    ProbeView view;
    int length = -1;
    EXPECT_EQ(view.BuildRequest(nullptr, 7, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    view.ShowCrossCursor(true); // no pane: nothing
    EXPECT_FALSE(view.Tools().IsCrossShown());
    ProbePane pane;
    view.SetCurrentPane(&pane);
    view.ShowCrossCursor(true);
    EXPECT_TRUE(view.Tools().IsCrossShown());
    view.MoveCrossCursor(0);
    EXPECT_EQ(pane.crossShown, std::vector<bool>{true});
    EXPECT_EQ(pane.crossMoves, std::vector<bool>{false});
    EXPECT_EQ(view.BuildRequest(nullptr, 7, &length, 0, 0, nullptr, nullptr), pane.request);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(pane.lastSerial, 7);
    EXPECT_TRUE(view.IsMainFigureOf(&pane, nullptr, nullptr));
    EXPECT_FALSE(view.IsMainFigureOf(nullptr, nullptr, nullptr));
    // Forgetting the objects hides the pane's windows and clears it; nothing is deleted.
    view.AddDrawObject(&pane);
    view.ResetObjects(1);
    EXPECT_EQ(pane.hiddenCalls, std::vector<bool>{true});
    EXPECT_EQ(view.GetCurrentPane(), nullptr);
    EXPECT_TRUE(view.GetDrawObjectList()->empty());
}

TEST(KtViewActions, TheBackActionRebuildsForThePreviousRecord)
{
    ProbeView view;
    EXPECT_FALSE(view.RefreshData(0));
    ProbePane first, second;
    view.LinkedData().Add(&first, ActionRecord(36), nullptr, nullptr);
    view.LinkedData().Add(&second, ActionRecord(96), nullptr, nullptr);
    view.SetCurrentPane(&first);
    EXPECT_FALSE(view.RefreshData(0)); // nothing before the first record
    EXPECT_TRUE(view.rebuilt.empty());
    second.exitHandles = 1;
    view.SetCurrentPane(&second);
    EXPECT_TRUE(view.RefreshData(0)); // the cross cursor took it
    EXPECT_TRUE(view.rebuilt.empty());
    second.exitHandles = 0;
    EXPECT_TRUE(view.RefreshData(0));
    EXPECT_EQ(view.rebuilt, std::vector<int>{36});
    EXPECT_EQ(view.layouts, 1);
    EXPECT_EQ(view.redraws, 1);
    ASSERT_EQ(view.LinkedData().Records()->size(), 1u);
    EXPECT_EQ((*view.LinkedData().Records())[0]->pane, &first);
    // The current pane's record gives the code.
    view.SetCurrentPane(&first);
    EXPECT_EQ(view.GetCurrentCodeInfo()->first, 36);
    view.SetCurrentPane(nullptr);
}

TEST(KtViewActions, StyleAndRectangleChangesRedrawWhenAsked)
{
    ProbeView view;
    view.AddViewStyle(0x8, false);
    EXPECT_TRUE(view.invalidations.empty());
    EXPECT_EQ(view.TestViewStyle(0x8), 0x8);
    view.RemoveViewStyle(0x8, true);
    EXPECT_EQ(view.TestViewStyle(0x8), 0);
    EXPECT_EQ(view.invalidations, std::vector<void*>{nullptr});
    view.SetViewRect(plat::Rect{0, 0, 10, 10});
    view.SetViewRect(plat::Rect{0, 0, 10, 10});
    EXPECT_EQ(view.invalidations.size(), 2u);
    EXPECT_EQ(view.GetViewRectStored(), (plat::Rect{0, 0, 10, 10}));
}

class KtViewPaint : public viewtest::ProgramDirTest {};

TEST_F(KtViewPaint, EraseFillsTheViewRectangleExceptWhenPrinting)
{
    ProbeView view;
    plat::Bitmap bitmap(60, 40);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{0, 0, 60, 40}, plat::rgb(1, 2, 3));
    dc.setPrinting(true);
    view.EraseRect(&dc, plat::Rect{});
    EXPECT_EQ(bitmap.pixel(5, 5), plat::rgb(1, 2, 3));
    dc.setPrinting(false);
    view.EraseRect(&dc, plat::Rect{}); // empty: the view rectangle
    EXPECT_EQ(bitmap.pixel(5, 5), view.GetBackgroundColor());
    EXPECT_EQ(bitmap.pixel(50, 35), plat::rgb(1, 2, 3));
    view.EraseRect(nullptr, plat::Rect{});
}

TEST_F(KtViewPaint, TheMemoryBitmapRepaintsItsRectangleOfTheWindow)
{
    ProbeView view;
    view.window = &m_top;
    m_top.updateWindow(); // the first paint is done before drawing outside it
    {
        plat::ClientDc client(m_top);
        client->fillSolidRect(plat::Rect{0, 0, 400, 300}, plat::rgb(0, 0, 255));
    }
    *view.GetMemBitmap() = plat::Bitmap(400, 300);
    view.GetMemBitmap()->fill(plat::rgb(255, 0, 0));
    view.PaintRectFromMemory(plat::Rect{0, 0, 10, 10});
    const QImage img = plat::test::renderWindow(m_top);
    EXPECT_EQ(plat::fromPixel(img.pixel(5, 5)), plat::rgb(255, 0, 0));
    EXPECT_EQ(plat::fromPixel(img.pixel(20, 20)), plat::rgb(0, 0, 255));
    // Without a window nothing is drawn and nothing fails.
    view.window = nullptr;
    view.PaintRectFromMemory(plat::Rect{0, 0, 10, 10});
}

} // namespace ktviewactionstest_local

namespace ktviewactionstest_local {

TEST(KtViewActions, ObjectFlagsGoToTheCurrentPaneOrEveryObject)
{
    CKtView view;
    ProbePane a, b;
    view.AddDrawObject(&a);
    view.AddDrawObject(&b);
    view.SetObjectsFlag(0x40, true); // no current pane: nothing
    EXPECT_EQ(a.HasStyle(0x40), 0u);
    view.SetCurrentPane(&a);
    EXPECT_FALSE(view.TestFigureStyle(0x40));
    view.SetObjectsFlag(0x40, true);
    EXPECT_TRUE(view.TestFigureStyle(0x40));
    EXPECT_EQ(b.HasStyle(0x40), 0u);
    view.SetObjectsFlag(0x80, false);
    EXPECT_EQ(a.HasStyle(0x80), 0x80u);
    EXPECT_EQ(b.HasStyle(0x80), 0x80u);
    view.ClearObjectsFlag(0x80, false);
    view.ClearObjectsFlag(0x40, true);
    EXPECT_EQ(a.HasStyle(0xC0), 0u);
    EXPECT_EQ(b.HasStyle(0xC0), 0u);
    view.SetCurrentPane(nullptr);
}

} // namespace ktviewactionstest_local

namespace ktviewactionstest_local {

TEST(KtViewActions, PageDataIsAPresenceByteAndThePanesRecord)
{
    CKtView view;
    plat::Archive empty;
    view.SerializePageData(empty);
    EXPECT_EQ(empty.data(), std::vector<std::uint8_t>{0});

    ProbePane pane;
    view.SetCurrentPane(&pane);
    plat::Archive stored;
    view.SerializePageData(stored);
    ASSERT_GT(stored.data().size(), 1u);
    EXPECT_EQ(stored.data()[0], 1);
    plat::Archive paneOnly;
    pane.Serialize(paneOnly);
    EXPECT_EQ(stored.data().size(), 1 + paneOnly.data().size());

    // Reading gives the bytes back to the pane; the whole record is taken.
    const std::vector<std::uint8_t> bytes = stored.data();
    plat::Archive loading(bytes.data(), bytes.size());
    view.SerializePageData(loading);
    EXPECT_TRUE(loading.ok());
    EXPECT_TRUE(loading.atEnd());
    view.SetCurrentPane(nullptr);
}

} // namespace ktviewactionstest_local
