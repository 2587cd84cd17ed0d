// Column drags by the header, row drags by the name cell, the drop host message, the drag
// window and the focus cell's drag image.
#include "tests/controls/grid/InteractionTestSupport.h"

#include <functional>

#include "controls/grid/GridDragNotify.h"
#include "controls/grid/OSTDragWnd.h"
#include "platform/paint/ImageList.h"

namespace ktgridctrldragtest_local {

using namespace gridtest;

// Runs one step per timer tick while a drag loop runs, then stops.
class DragScript : public HostWindow {
public:
    DragScript() : HostWindow(plat::WS_OVERLAPPED, 0, {0, 0, 10, 10}) {}
    std::vector<std::function<void()>> steps;
    bool done = false;
    void Start()
    {
        next = 0;
        done = false;
        setTimer(1, 5);
    }

protected:
    void onTimer(std::uint32_t) override
    {
        if (next < steps.size()) {
            steps[next++]();
            return;
        }
        killTimer(1);
        done = true;
    }

private:
    std::size_t next = 0;
};

// Keeps the row drops it is told of.
class DropHost : public RecordingHost {
public:
    std::vector<NotifyParam> drops;
    std::vector<plat::WParam> senders;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kGridRowDroppedMessage) {
            senders.push_back(w);
            drops.push_back(*reinterpret_cast<NotifyParam*>(l));
            return 1;
        }
        return RecordingHost::onMessage(msg, w, l);
    }
};

class DragGrid : public InstrumentGrid {
public:
    using InstrumentGrid::InstrumentGrid;
    int MoveRowData(int from, int to, int extra) override
    {
        moves.push_back({from, to});
        return 1;
    }
    int LocateHostPage() override { return hostPage; }
    std::vector<std::pair<int, int>> moves;
    int hostPage = 1;
};

class GridDrag : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(grid.Create({0, 0, 360, 250}, &host, 5), 0u);
        FillGrid(grid, 10);  // columns of 60 px from 0, rows of 20 px from 0
    }
    // Presses (x, y) as the given drag and runs the steps inside the drag loop.
    bool Drag(std::uint32_t state, CCellID pressed, int x, int y, std::vector<std::function<void()>> steps)
    {
        script.steps = std::move(steps);
        script.Start();
        // The button goes down elsewhere, as the drag starts from a press.
        plat::test::injectMouse(script, plat::WM_LBUTTONDOWN, {1, 1});
        grid.mouse.pressedCell = pressed;
        grid.mouse.state = state;
        grid.setCapture();
        const bool result = grid.headerDrag.Track(0, x, y);
        uitest::waitFor([&] { return script.done; });
        plat::test::resetInjectedState();
        return result;
    }
    std::function<void()> Move(int x, int y)
    {
        return [this, x, y] { plat::test::injectMouse(grid, plat::WM_MOUSEMOVE, {x, y}, plat::MK_LBUTTON); };
    }
    std::function<void()> Release(int x, int y)
    {
        return [this, x, y] { plat::test::injectMouse(grid, plat::WM_LBUTTONUP, {x, y}); };
    }
    std::string Title(int col) { return grid.GetItemText(1, col); }

    DropHost host;
    DragGrid grid;
    DragScript script;
};

TEST_F(GridDrag, AHeaderDroppedOnAnotherColumnMovesTheColumnThere)
{
    EXPECT_TRUE(Drag(kMouseColumnDrag, {0, 2}, 150, 10, {Move(200, 10), Move(245, 10), Release(245, 10)}));
    EXPECT_EQ(Title(2), "1,3");
    EXPECT_EQ(Title(3), "1,2");
    EXPECT_EQ(Title(4), "1,4");
    EXPECT_EQ(grid.mouse.state, 0u);
    EXPECT_TRUE(COSTDragWnd::LiveWindows().empty());
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(GridDrag, TheDropMarkerIsALineInTheInverseBackgroundAtTheInsertPlace)
{
    PaintNow(grid);
    const plat::Color inverse = grid.cellPainter.GetGridBackColour() ^ 0xFFFFFFu;
    plat::Color atMarker = 0, beside = 0;
    Drag(kMouseColumnDrag, {0, 2}, 150, 10,
         {Move(245, 10),
          [&] {
              atMarker = BackBufferPixel(grid, 239, 100);  // column 4 starts at 240
              beside = BackBufferPixel(grid, 230, 100);
          },
          Release(245, 10)});
    EXPECT_EQ(atMarker, inverse);
    EXPECT_NE(beside, inverse);
    // The marker is wiped once the drag ends.
    PaintNow(grid);
    EXPECT_NE(BackBufferPixel(grid, 239, 100), inverse);
}

TEST_F(GridDrag, EscapeOrTheColumnsOwnPlaceMovesNothing)
{
    EXPECT_FALSE(Drag(kMouseColumnDrag, {0, 2}, 150, 10,
                      {Move(245, 10), [this] { plat::test::injectKey(grid, plat::WM_KEYDOWN, plat::VK_ESCAPE); }}));
    EXPECT_EQ(Title(2), "1,2");
    EXPECT_FALSE(Drag(kMouseColumnDrag, {0, 2}, 150, 10, {Move(130, 10), Release(130, 10)}));
    EXPECT_EQ(Title(2), "1,2");
    EXPECT_EQ(Title(1), "1,1");
    // A release without any movement does nothing either.
    EXPECT_FALSE(Drag(kMouseColumnDrag, {0, 2}, 150, 10, {Release(150, 10)}));
    EXPECT_EQ(Title(2), "1,2");
}

TEST_F(GridDrag, TheDragWindowShowsAtTheFirstMovementWhicheverWay)
{
    bool hiddenAtStart = false;
    bool shownAfterLeftUp = false;
    plat::Rect placed;
    Drag(kMouseColumnDrag, {0, 2}, 150, 10,
         {[&] {
              auto live = COSTDragWnd::LiveWindows();
              hiddenAtStart = live.size() == 1 && !live[0]->isVisible();
          },
          Move(140, 5),
          [&] {
              auto live = COSTDragWnd::LiveWindows();
              shownAfterLeftUp = live.size() == 1 && live[0]->isVisible();
              if (!live.empty()) placed = live[0]->windowRect();
          },
          Release(140, 5)});
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_TRUE(shownAfterLeftUp);
    // Centred on the pointer, of the pressed cell's size.
    plat::Rect cell;
    ASSERT_TRUE(grid.geometry.GetCellClientRect(0, 2, &cell));
    const plat::Point centre = grid.clientToScreen(plat::Point{140, 5});
    EXPECT_EQ(placed.width(), cell.width());
    EXPECT_EQ(placed.height(), cell.height());
    EXPECT_EQ(placed.left, centre.x - cell.width() / 2);
    EXPECT_EQ(placed.top, centre.y - cell.height() / 2);
    EXPECT_TRUE(COSTDragWnd::LiveWindows().empty());
}

TEST_F(GridDrag, TheSortColumnKeepsNamingTheSortedColumn)
{
    for (int i = 0; i < 4; ++i) AddColumn(grid, static_cast<std::uint16_t>(10020 + i), 0);  // 9 columns
    struct Case {
        int sort, from, to, expected;
    };
    for (const Case& c : {Case{3, 3, 6, 5}, Case{6, 6, 3, 3}, Case{4, 3, 6, 3}, Case{4, 6, 3, 5}, Case{7, 3, 6, 7},
                          Case{2, 3, 6, 2}}) {
        grid.sorting.column = static_cast<std::int16_t>(c.sort);
        EXPECT_TRUE(grid.MoveColumn(c.from, c.to));
        EXPECT_EQ(grid.sorting.column, c.expected) << c.sort << ": " << c.from << " -> " << c.to;
    }
    EXPECT_FALSE(grid.MoveColumn(0, 3));   // a fixed column
    EXPECT_FALSE(grid.MoveColumn(3, 20));  // past the last
    EXPECT_EQ(grid.GetColumnCount(), 9);
}

TEST_F(GridDrag, ARowDropsOnAnotherRowOrOnTheHost)
{
    grid.SetFocusCell(2, 1);
    EXPECT_TRUE(Drag(kMouseFixedCellDrag, {2, 1}, 90, 30, {Move(90, 70), Release(90, 70)}));
    ASSERT_EQ(grid.moves.size(), 1u);
    EXPECT_EQ(grid.moves[0], (std::pair<int, int>{2, 3}));

    grid.hostLink.page = &host;
    EXPECT_TRUE(Drag(kMouseFixedCellDrag, {2, 1}, 90, 30, {Move(420, 30), Move(430, 40), Release(430, 40)}));
    ASSERT_EQ(host.drops.size(), 1u);
    EXPECT_EQ(host.drops[0].code, 1);
    EXPECT_EQ(host.drops[0].sender, &grid);
    EXPECT_EQ(host.drops[0].value, grid.records[1].get());
    EXPECT_EQ(host.senders[0], grid.id());

    grid.hostLink.page = nullptr;
    EXPECT_TRUE(Drag(kMouseFixedCellDrag, {2, 1}, 90, 30, {Move(420, 30), Release(420, 30)}));
    EXPECT_EQ(host.drops.size(), 1u);
    EXPECT_EQ(grid.moves.size(), 1u);
}

TEST_F(GridDrag, APagedGridDragsARowWithinItsPage)
{
    // A quote table always shows its rows in pages: a block's rows are ordered there.
    grid.pageTable.pageCount = 1;
    grid.SetFocusCell(3, 1);
    EXPECT_TRUE(Drag(kMouseFixedCellDrag, {3, 1}, 90, 70, {Move(90, 50), Release(90, 50)}));
    ASSERT_EQ(grid.moves.size(), 1u);
    EXPECT_EQ(grid.moves[0], (std::pair<int, int>{3, 2}));
    EXPECT_TRUE(COSTDragWnd::LiveWindows().empty());
}

TEST_F(GridDrag, APressAlreadyReleasedDragsNothing)
{
    grid.mouse.pressedCell = {0, 2};
    grid.mouse.state = kMouseColumnDrag;
    grid.setCapture();
    EXPECT_FALSE(grid.headerDrag.Track(0, 150, 10));  // no button held: no loop to wait in
    EXPECT_EQ(Title(2), "1,2");
    EXPECT_TRUE(COSTDragWnd::LiveWindows().empty());
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(GridDrag, RowDragsAreRefusedOutsideTheirConditions)
{
    grid.SetFocusCell(2, 1);
    grid.mouse.pressedCell = {2, 2};  // not the name column
    grid.mouse.state = kMouseFixedCellDrag;
    EXPECT_FALSE(grid.headerDrag.Track(0, 150, 30));
    grid.mouse.pressedCell = {2, 1};
    grid.mouse.state = kMouseFixedCellDrag;
    grid.sorting.column = 3;  // the sort keys name another column
    EXPECT_FALSE(grid.headerDrag.Track(0, 90, 30));
    grid.sorting.column = -1;
    grid.mouse.pressedCell = {0, 1};  // a header row
    grid.mouse.state = kMouseFixedCellDrag;
    EXPECT_FALSE(grid.headerDrag.Track(0, 90, 10));
    EXPECT_TRUE(COSTDragWnd::LiveWindows().empty());
    EXPECT_EQ(grid.mouse.state, 0u);
}

TEST_F(GridDrag, TheDragImageIsTheFocusCell)
{
    grid.SetFocusCell(-1, -1);
    plat::Point hot;
    EXPECT_EQ(grid.headerDrag.CellImage(&hot), nullptr);
    grid.SetFocusCell(3, 2);
    auto image = grid.headerDrag.CellImage(&hot);
    ASSERT_NE(image, nullptr);
    plat::Rect cell;
    ASSERT_TRUE(grid.geometry.GetCellClientRect(3, 2, &cell));
    EXPECT_EQ(image->count(), 1);
    EXPECT_EQ(image->imageSize(), (plat::Size{cell.width(), cell.height()}));
    EXPECT_EQ(hot, (plat::Point{cell.width(), cell.height()}));
}

TEST_F(GridDrag, TheDragWindowConfinesThePointerUntilItGoes)
{
    auto wnd = std::make_unique<COSTDragWnd>();
    const plat::Rect cell = grid.clientToScreen(plat::Rect{120, 0, 180, 20});
    ASSERT_TRUE(wnd->Create(cell, cell, &grid, 0, 2, 0, 0));
    COSTDragWnd* raw = wnd.release();
    plat::Rect clip;
    ASSERT_TRUE(plat::getClipCursor(&clip));
    EXPECT_EQ(clip.top, cell.top);
    EXPECT_EQ(clip.bottom, cell.bottom);
    EXPECT_EQ(clip.left, grid.windowRect().left);
    EXPECT_EQ(clip.right, grid.windowRect().right);
    EXPECT_TRUE(raw->isTopMost());
    EXPECT_FALSE(raw->isEnabled());
    raw->destroy();
    EXPECT_FALSE(plat::getClipCursor(nullptr));
    EXPECT_TRUE(COSTDragWnd::LiveWindows().empty());  // it freed itself
}

TEST_F(GridDrag, TheDragWindowDrawsOnlyAGridsCell)
{
    auto draw = [](plat::Window* owner) {
        COSTDragWnd wnd;
        const plat::Rect r{0, 0, 60, 20};
        EXPECT_TRUE(wnd.Create(r, r, owner, 0, 2, 1, 0));
        EXPECT_FALSE(plat::getClipCursor(nullptr));  // free movement
        QImage img(wnd.clientRect().width(), wnd.clientRect().height(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        {
            plat::Dc dc(img);
            wnd.DrawContent(dc);
        }
        return CountColour(img, {0, 0, img.width(), img.height()}, 0xFF00FF);
    };
    if (qzTableColume* column = grid.GetColumnRecord(2)) column->text = "现价";
    const int untouched = draw(&host);
    EXPECT_EQ(untouched, 60 * 20);
    EXPECT_LT(draw(&grid), untouched);
}

} // namespace ktgridctrldragtest_local
