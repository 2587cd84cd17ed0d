// The grid's editing: the end of in-place editing, the edit commands and the in-place editor
// hooks.
#include "controls/grid/KtGridCtrl.h"

#include "controls/InPlaceEdit.h"
#include "common/instruments/StockUserInfo.h"

#include <algorithm>

namespace {

constexpr std::uint32_t ID_EDIT_COPY = 0xE122;
constexpr std::uint32_t ID_EDIT_CUT = 0xE123;
constexpr std::uint32_t ID_EDIT_PASTE = 0xE125;
constexpr std::uint32_t ID_EDIT_SELECT_ALL = 0xE12A;

} // namespace

bool CKtGridCtrl::CanEditCell(int row, int col)
{
    return TestFlags(kGridEditable) && IsValidCell(row, col) && !(GetCellStateWord(row, col) & kCellReadOnly);
}

bool CKtGridCtrl::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || header->code != kGridEndLabelEdit) return false;
    if (!dynamic_cast<CInPlaceEdit*>(plat::Window::fromId(header->from))) return false;
    OnEndInPlaceEdit(header, result);
    return true;
}

bool CKtGridCtrl::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case ID_EDIT_COPY: clipboard.Copy(); return true;
    case ID_EDIT_CUT: clipboard.Cut(); return true;
    case ID_EDIT_PASTE: clipboard.PasteAtFocus(); return true;
    case ID_EDIT_SELECT_ALL: SelectWholeGrid(); return true;
    default: return false;
    }
}

void CKtGridCtrl::OnEndInPlaceEdit(plat::NotifyHeader* header, plat::LParam* result)
{
    if (result) *result = 0;
    if (!exists() || !header) return;
    // The record is the editor's, valid only while this runs.
    const auto* record = reinterpret_cast<const InPlaceEditNotify*>(header);
    const int row = record->item.row;
    const int col = record->item.col;
    const std::string text = record->item.text;
    const auto key = static_cast<std::uint32_t>(record->item.param);
    if (key != plat::VK_ESCAPE && text != GetDisplayText(row, col)) SetFlags(kGridModified, false);
    OnEndEditCell(row, col, text);
    InvalidateCell(CCellID(row, col));
    SendMessageToParent(row, col, kGridEndLabelEdit);
    if (key >= plat::VK_PRIOR && key <= plat::VK_DOWN) {
        OnKeyDown(key, 0, 0);
        OnEditCell(m_cellFocus.row, m_cellFocus.col, key);
    }
}

CInPlaceEdit* CKtGridCtrl::CreateInPlaceEdit(const plat::Rect& rect, std::uint32_t style, std::uint32_t id, int row,
                                             int col, const std::string& text, std::uint32_t key)
{
    auto edit = std::make_unique<CInPlaceEdit>(this, rect, style, id, row, col, text, key);
    // Without a window nothing would ever delete it.
    if (!edit->exists()) return nullptr;
    return edit.release();  // the editor deletes itself when its window goes
}

void CKtGridCtrl::OnEndEditCell(int row, int col, const std::string& text) { SetItemText(row, col, text, kGridRedrawNow); }
