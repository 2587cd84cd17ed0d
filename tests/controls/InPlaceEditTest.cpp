// The in-place cell editor over a grid: the first key, caret and arrow keys, Esc, losing the
// focus, growing while typing, moving on with an arrow, and its keys inside a dialog.
#include "tests/controls/grid/InteractionTestSupport.h"


namespace inplaceedittest_local {

using namespace gridtest;

// Keeps every end-of-edit record it is sent.
class EditedGrid : public InstrumentGrid {
public:
    struct Ended {
        int row, col;
        std::string text;
        std::uint32_t key;
    };
    std::vector<Ended> ended;

protected:
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override
    {
        if (header && header->code == kGridEndLabelEdit) {
            const auto* r = reinterpret_cast<const InPlaceEditNotify*>(header);
            ended.push_back({r->item.row, r->item.col, r->item.text, static_cast<std::uint32_t>(r->item.param)});
            EXPECT_EQ(r->item.GetMask(), 5);
            EXPECT_EQ(r->hdr.idFrom, kEditorId);
        }
        return InstrumentGrid::onNotify(w, header, result);
    }
};

CInPlaceEdit* EditorOf(plat::Window& grid)
{
    for (plat::Window* w : grid.children())
        if (auto* e = dynamic_cast<CInPlaceEdit*>(w); e && e->exists()) return e;
    return nullptr;
}

class InPlaceEdit : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        host.setFocus();
        ASSERT_NE(grid.Create({0, 0, 360, 250}, &host, 5), 0u);
        FillGrid(grid, 8);
        grid.SetItemText(2, 2, "123");
        grid.SetFocusCell(2, 2);
        grid.SetFlags(kGridEditable, false);
    }
    CInPlaceEdit* Open(std::uint32_t key, const std::string& text = "123", plat::Rect rc = {120, 40, 180, 60})
    {
        CInPlaceEdit* e = grid.cellEdit.Open(rc, 0, InstrumentGrid::kEditorId, 2, 2, text, key);
        EXPECT_NE(e, nullptr);
        if (e) { EXPECT_TRUE(uitest::waitFor([&] { return plat::Window::focus() == e->id(); }, 1000)); }
        return e;
    }
    bool Gone(plat::WindowId id)
    {
        return uitest::waitFor([&] { return !plat::isWindow(id); }, 1000);
    }
    RecordingHost host;
    EditedGrid grid;
};

TEST_F(InPlaceEdit, TheFirstKeyDecidesTheSelection)
{
    struct Case {
        std::uint32_t key;
        const char* text;
        bool exitOnArrows;
    } cases[] = {{'7', "7", true}, {plat::VK_BACK, "12", true}, {plat::VK_LBUTTON, "123", false},
                 {plat::VK_RETURN, "123", true}, {plat::VK_DOWN, "123", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CInPlaceEdit* e = Open(c.key);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), c.text);
        EXPECT_EQ(e->ExitsOnArrows(), c.exitOnArrows);
        const plat::WindowId id = e->id();
        grid.setFocus();
        ASSERT_TRUE(Gone(id));
    }
    ASSERT_EQ(grid.ended.size(), 5u);
    EXPECT_EQ(grid.ended[0].text, "7");
    EXPECT_EQ(grid.ended[1].text, "12");
    EXPECT_EQ(grid.ended[0].key, 0u);  // the focus simply moved
}

TEST_F(InPlaceEdit, AfterAClickArrowsMoveTheCaretAndCtrlArrowEnds)
{
    CInPlaceEdit* e = Open(plat::VK_LBUTTON);
    ASSERT_NE(e, nullptr);
    const plat::WindowId id = e->id();
    plat::test::injectKey(*e, plat::WM_KEYDOWN, plat::VK_LEFT);
    int start = -1, end = -1;
    e->getSel(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_TRUE(grid.ended.empty());
    plat::test::injectKey(*e, plat::WM_KEYDOWN, plat::VK_LEFT, plat::MK_CONTROL);
    ASSERT_EQ(grid.ended.size(), 1u);
    EXPECT_EQ(grid.ended[0].key, plat::VK_LEFT);
    EXPECT_TRUE(Gone(id));
}

TEST_F(InPlaceEdit, EscReportsTheInitialTextAndLeavesTheGridUnmodified)
{
    CInPlaceEdit* e = Open(plat::VK_LBUTTON);
    ASSERT_NE(e, nullptr);
    plat::test::injectKeyStroke(*e, '9', 0, "9");
    EXPECT_EQ(e->text(), "1239");
    plat::test::injectKey(*e, plat::WM_KEYDOWN, plat::VK_ESCAPE);
    ASSERT_EQ(grid.ended.size(), 1u);
    EXPECT_EQ(grid.ended[0].text, "123");
    EXPECT_EQ(grid.ended[0].key, 27u);
    EXPECT_FALSE(grid.TestFlags(kGridModified));
    EXPECT_EQ(grid.GetItemText(2, 2), "123");
    EXPECT_TRUE(host.notices.empty());  // notices are off
}

TEST_F(InPlaceEdit, LosingTheFocusReportsTheTypedText)
{
    grid.SetFlags(kGridNotify, false);
    CInPlaceEdit* e = Open(plat::VK_LBUTTON);
    ASSERT_NE(e, nullptr);
    plat::test::injectKeyStroke(*e, '4', 0, "4");
    plat::test::injectKey(*e, plat::WM_SYSKEYDOWN, 'F', plat::test::kAltKey);  // Alt+F does nothing
    EXPECT_TRUE(grid.ended.empty());
    grid.setFocus();
    ASSERT_EQ(grid.ended.size(), 1u);
    EXPECT_EQ(grid.ended[0].text, "1234");
    EXPECT_EQ(grid.ended[0].key, 0u);
    EXPECT_EQ(grid.GetItemText(2, 2), "1234");
    EXPECT_TRUE(grid.TestFlags(kGridModified));
    EXPECT_EQ(host.notices, (std::vector<int>{kGridEndLabelEdit}));
}

TEST_F(InPlaceEdit, TypingGrowsTheBoxToTheParentsEdgeAndNeverShrinks)
{
    CInPlaceEdit* e = Open(plat::VK_LBUTTON, "", {300, 40, 330, 60});
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 12; ++i) plat::test::injectKeyStroke(*e, 'W', 0, "W");
    const plat::Rect grown = e->rectInParent();
    EXPECT_EQ(grown.left, 300);
    EXPECT_EQ(grown.top, 40);
    EXPECT_EQ(grown.bottom, 60);
    EXPECT_EQ(grown.right, 360);  // the grid's client right edge
    for (int i = 0; i < 12; ++i) plat::test::injectKeyStroke(*e, plat::VK_BACK, 0, "\b");
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(e->rectInParent(), grown);
}

TEST_F(InPlaceEdit, EndingWithDownStoresMovesAndEditsTheNextRow)
{
    grid.openEditors = true;
    grid.OnEditCell(2, 2, plat::VK_RETURN);
    CInPlaceEdit* e = EditorOf(grid);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(uitest::waitFor([&] { return plat::Window::focus() == e->id(); }, 1000));
    plat::test::injectKeyStroke(*e, '5', 0, "5");
    plat::test::injectKey(*e, plat::WM_KEYDOWN, plat::VK_DOWN);
    EXPECT_EQ(grid.GetItemText(2, 2), "1235");
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 2));
    ASSERT_TRUE(uitest::waitFor([&] {
        CInPlaceEdit* next = EditorOf(grid);
        return next && next->GetRow() == 3;
    }, 1000));
    EXPECT_EQ(grid.edits.back().row, 3);
    EXPECT_EQ(grid.edits.back().key, plat::VK_DOWN);
}

TEST_F(InPlaceEdit, InsideADialogReturnAndEscReachTheEditor)
{
    NoteDialog dlg;
    ASSERT_TRUE(dlg.createModeless());
    dlg.show();
    EditedGrid inner;
    ASSERT_NE(inner.Create({0, 0, 300, 200}, &dlg, 6), 0u);
    FillGrid(inner, 4);
    for (std::uint32_t key : {plat::VK_RETURN, plat::VK_ESCAPE}) {
        SCOPED_TRACE(key);
        CInPlaceEdit* e = inner.cellEdit.Open({60, 20, 120, 40}, 0, 8, 1, 1, "x", plat::VK_LBUTTON);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(uitest::waitFor([&] { return plat::Window::focus() == e->id(); }, 1000));
        plat::test::injectKeyStroke(*e, key);
        ASSERT_FALSE(inner.ended.empty());
        EXPECT_EQ(inner.ended.back().key, key);
        EXPECT_TRUE(dlg.pressed.empty());
        Pump();
    }
    inner.destroy();
    dlg.destroy();
}

}  // namespace inplaceedittest_local
using namespace inplaceedittest_local;
