// The report list's in-place text editor: commits only a changed text, Escape cancels, the
// arrows at the text's ends and Tab move on, and the box widens to its text.
#include "EditorTestSupport.h"

namespace GfxInEditTest_local {

using namespace liststest;

class GfxInEditTest : public EditorTest {};

TEST_F(GfxInEditTest, LeavingAnUnchangedCellSendsNothing)
{
    CGfxInEdit* e = list.EditSubItem(1, 1, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(plat::Window::focus(), e->id());
    EXPECT_EQ(e->text(), "abc");
    const plat::WindowId id = e->id();
    list.setFocus();
    EXPECT_TRUE(Gone(id));
    EXPECT_TRUE(list.commits.empty());
}

TEST_F(GfxInEditTest, EscapeSendsNothingAndAChangeIsCommittedToTheOwner)
{
    CGfxInEdit* e = list.EditSubItem(1, 1, false);
    ASSERT_NE(e, nullptr);
    const plat::WindowId id = e->id();
    Type(*e, 'q');
    EXPECT_EQ(e->text(), "q");
    plat::test::injectKeyStroke(*e, plat::VK_ESCAPE, 0, "\x1b");
    EXPECT_TRUE(Gone(id));
    EXPECT_TRUE(list.commits.empty());
    EXPECT_EQ(list.getItemText(1, 1), "abc");
    // Return commits: the owner accepts, the cell takes the text.
    e = list.EditSubItem(1, 1, false);
    ASSERT_NE(e, nullptr);
    Type(*e, 'z');
    plat::test::injectKeyStroke(*e, plat::VK_RETURN, 0, "\r");
    ASSERT_EQ(list.commits.size(), 1u);
    EXPECT_EQ(list.commits[0].text, std::optional<std::string>("z"));
    EXPECT_EQ(list.getItemText(1, 1), "z");
    ASSERT_FALSE(owner.requests.empty());
    EXPECT_EQ(owner.requests.back().kind, LXHDREX_COMMIT);
    EXPECT_EQ(owner.requests.back().columnId, 1);
}

TEST_F(GfxInEditTest, LeftAtTheFirstCharacterCommitsAndNavigatesLeftInsideItOnlyMoves)
{
    CGfxInEdit* e = list.EditSubItem(1, 1, false);
    ASSERT_NE(e, nullptr);
    const plat::WindowId id = e->id();
    Type(*e, 'z');
    plat::test::injectKey(*e, plat::WM_KEYDOWN, plat::VK_LEFT);
    EXPECT_TRUE(list.navigations.empty());
    int start = -1, end = -1;
    e->getSel(&start, &end);
    EXPECT_EQ(start, 0);
    plat::test::injectKey(*e, plat::WM_KEYDOWN, plat::VK_LEFT);
    EXPECT_EQ(list.navigations, (std::vector<int>{kGfxNavLeft}));
    ASSERT_EQ(list.commits.size(), 1u);
    EXPECT_EQ(list.commits[0].text, std::optional<std::string>("z"));
    EXPECT_TRUE(Gone(id));
}

TEST_F(GfxInEditTest, TabWithShiftNavigatesBackAndWithoutItForward)
{
    CGfxInEdit* e = list.EditSubItem(1, 1, false);
    ASSERT_NE(e, nullptr);
    plat::test::injectKeyStroke(*e, plat::VK_TAB, plat::MK_SHIFT, "\t");
    EXPECT_EQ(list.navigations, (std::vector<int>{kGfxNavBackTab}));
    // The list opened the editor of the previous editable cell: row 0, the drop-down.
    QApplication::processEvents();
    plat::Window* next = plat::Window::fromId(plat::Window::focus());
    ASSERT_NE(next, nullptr);
    plat::test::injectKeyStroke(*next, plat::VK_TAB, 0, "\t");
    ASSERT_EQ(list.navigations.size(), 2u);
    EXPECT_EQ(list.navigations[1], kGfxNavTab);
}

TEST_F(GfxInEditTest, ATextWiderThanTheEditorWidensItToTheListsRightEdge)
{
    CGfxInEdit* e = list.EditSubItem(0, 1, false);
    ASSERT_NE(e, nullptr);
    const int before = e->rectInParent().right;
    for (char c : std::string("wwwwwwwwwwwwwwww"))
        Type(*e, c);
    EXPECT_GT(e->rectInParent().right, before);
    EXPECT_EQ(e->rectInParent().right, list.clientRect().right);
}

TEST_F(GfxInEditTest, NoEditorForAHiddenColumnOrAMissingRow)
{
    list.setColumnWidth(1, 4);
    EXPECT_EQ(list.EditSubItem(0, 1, false), nullptr);
    EXPECT_EQ(list.EditSubItem(7, 2, false), nullptr);
    EXPECT_EQ(list.EditSubItem(0, 9, false), nullptr);
}

} // namespace GfxInEditTest_local

#include "controls/lists/GfxPopupMenu.h"
#include "platform/paint/Clipboard.h"

namespace GfxInEditTest_local {

TEST_F(GfxInEditTest, TheEditMenuShowsItsFourCommandsWithImagesAndTheirStates)
{
    CGfxInEdit* e = list.EditSubItem(1, 1, false);
    ASSERT_NE(e, nullptr);
    e->setSel(0, 2);
    plat::setClipboardText("pasted");
    std::vector<std::uint32_t> ids;
    std::vector<bool> enabled;
    std::vector<int> images;
    plat::setMenuTrackHook([&](const plat::Menu& m) -> std::uint32_t {
        for (const plat::Menu::Item& it : m.items()) {
            ids.push_back(it.id);
            enabled.push_back(!(it.flags & (plat::MF_GRAYED | plat::MF_DISABLED)));
            const auto* record = reinterpret_cast<const CGfxPopupMenu::ItemRecord*>(it.data);
            images.push_back(record ? record->image : -9);
        }
        return 57635;  // cut
    });
    e->send(plat::WM_RBUTTONDOWN, 0, plat::makeLParam(3, 3));
    plat::setMenuTrackHook(nullptr);
    QApplication::processEvents();  // the chosen command is posted
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{57643, 0, 57635, 57634, 57637}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, true, true}));
    for (std::size_t i : {0u, 2u, 3u, 4u})
        EXPECT_GE(images[i], 0) << i;
    EXPECT_EQ(plat::getClipboardText(), "ab");
    EXPECT_EQ(e->text(), "c");
}

} // namespace GfxInEditTest_local

namespace GfxInEditTest_local {

TEST_F(GfxInEditTest, WithMultiEditEverySelectedRowIsAskedAndARefusalResetsTheCell)
{
    list.ModifyFlags(0, GFXS_MULTIEDIT, 0);
    list.setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    list.setItemState(2, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    owner.answer = [](LXHDREX& info) -> plat::LParam { return info.kind == LXHDREX_COMMIT && info.row == 0; };
    CGfxInEdit* e = list.EditSubItem(0, 1, false);
    ASSERT_NE(e, nullptr);
    Type(*e, 'm');
    plat::test::injectKeyStroke(*e, plat::VK_RETURN, 0, "\r");
    std::vector<int> asked;
    for (const auto& r : owner.requests)
        if (r.kind == LXHDREX_COMMIT)
            asked.push_back(r.row);
    EXPECT_EQ(asked, (std::vector<int>{0, 2}));
    EXPECT_EQ(list.getItemText(0, 1), "m");
    EXPECT_EQ(list.getItemText(2, 1), "");  // refused: back to the owner's callback text
    EXPECT_EQ(list.getItemText(1, 1), "abc");
}

TEST_F(GfxInEditTest, ASecondClickOnTheFocusedRowOpensTheEditorOfTheColumnsKind)
{
    const auto click = [this](int row, int position) {
        plat::Rect cell;
        ASSERT_TRUE(list.GetCellRect(row, position, &cell));
        plat::NmListView nm;
        nm.hdr.code = plat::NM_CLICK;
        nm.hdr.from = list.id();
        nm.iItem = row;
        nm.ptAction = plat::Point{cell.left + 8, cell.top + 3};
        plat::LParam result = 0;
        list.reflect(plat::WM_NOTIFY, 0, reinterpret_cast<plat::LParam>(&nm), &result);
    };
    click(1, 1);
    EXPECT_EQ(dynamic_cast<CGfxInEdit*>(plat::Window::fromId(plat::Window::focus())), nullptr);
    click(1, 1);
    auto* edit = dynamic_cast<CGfxInEdit*>(plat::Window::fromId(plat::Window::focus()));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetRow(), 1);
    list.setFocus();
    click(1, 2);
    auto* combo = dynamic_cast<CGfxInCombo*>(plat::Window::fromId(plat::Window::focus()));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->IsEditable());
    EXPECT_TRUE(combo->m_bFlat);
}

} // namespace GfxInEditTest_local

namespace GfxInEditTest_local {

TEST_F(GfxInEditTest, ReturnOpensTheFocusedCellsEditorWithReturnEdit)
{
    list.ModifyFlags(0, GFXS_RETURNEDIT, 0);
    list.setItemState(2, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    list.SetFocusColumn(1);
    list.setFocus();
    plat::test::injectKey(list, plat::WM_KEYDOWN, plat::VK_RETURN, 0, "\r");
    auto* edit = dynamic_cast<CGfxInEdit*>(plat::Window::fromId(plat::Window::focus()));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetRow(), 2);
    EXPECT_EQ(edit->GetColumn(), 1);
    EXPECT_EQ(edit->controlId(), kGfxEditorId);
}

} // namespace GfxInEditTest_local
