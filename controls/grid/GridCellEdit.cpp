// A grid's in-place editing.
#include "controls/grid/GridCellEdit.h"

#include "controls/InPlaceEdit.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/ui/Input.h"

#include <memory>

bool GridCellEdit::CanEdit(int row, int col)
{
    return m_grid.TestFlags(kGridEditable) && m_grid.IsValidCell(row, col) &&
           !(m_grid.GetCellStateWord(row, col) & kCellReadOnly);
}

CInPlaceEdit* GridCellEdit::Open(const plat::Rect& rect, std::uint32_t style, std::uint32_t id, int row, int col,
                                 const std::string& text, std::uint32_t key)
{
    auto edit = std::make_unique<CInPlaceEdit>(&m_grid, rect, style, id, row, col, text, key);
    // Without a window nothing would ever delete it.
    if (!edit->exists()) return nullptr;
    return edit.release();  // the editor deletes itself when its window goes
}

void GridCellEdit::End(plat::NotifyHeader* header, plat::LParam* result)
{
    CKtGridCtrl& g = m_grid;
    if (result) *result = 0;
    if (!g.exists() || !header) return;
    // The record is the editor's, valid only while this runs.
    const auto* record = reinterpret_cast<const InPlaceEditNotify*>(header);
    const int row = record->item.row;
    const int col = record->item.col;
    const std::string text = record->item.text;
    const auto key = static_cast<std::uint32_t>(record->item.param);
    if (key != plat::VK_ESCAPE && text != g.GetDisplayText(row, col)) g.SetFlags(kGridModified, false);
    g.SetItemText(row, col, text, kGridRedrawNow);
    g.geometry.InvalidateCell(CCellID(row, col));
    g.SendMessageToParent(row, col, kGridEndLabelEdit);
    if (key >= plat::VK_PRIOR && key <= plat::VK_DOWN) {
        g.OnKeyDown(key, 0, 0);
        g.OnEditCell(g.m_cellFocus.row, g.m_cellFocus.col, key);
    }
}
