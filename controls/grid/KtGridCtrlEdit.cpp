// The grid's editing: the end of in-place editing, cut, copy and paste through the clipboard,
// the edit commands and their enabling, and the in-place editor hooks.
#include "controls/grid/KtGridCtrl.h"

#include "controls/InPlaceEdit.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/paint/Clipboard.h"

#include <algorithm>

namespace {

constexpr std::uint32_t ID_EDIT_COPY = 0xE122;
constexpr std::uint32_t ID_EDIT_CUT = 0xE123;
constexpr std::uint32_t ID_EDIT_PASTE = 0xE125;
constexpr std::uint32_t ID_EDIT_SELECT_ALL = 0xE12A;
constexpr const char* kPasteSeparators = "\t,\n";

std::string Trimmed(const std::string& s)
{
    const char* ws = " \t\r\n";
    const std::size_t first = s.find_first_not_of(ws);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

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
    case ID_EDIT_COPY: OnEditCopy(); return true;
    case ID_EDIT_CUT: OnEditCut(); return true;
    case ID_EDIT_PASTE: OnEditPaste(); return true;
    case ID_EDIT_SELECT_ALL: OnEditSelectAll(); return true;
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

std::vector<std::uint8_t> CKtGridCtrl::CopyTextFromGrid()
{
    const StockUserInfo* record = GetFocusRowData();
    if (!record) return {};
    std::vector<std::uint8_t> bytes(CodeInfo::kImageSize);
    record->key.toBytes(bytes.data());
    return bytes;
}

void CKtGridCtrl::CutSelectedText()
{
    if (!TestFlags(kGridEditable)) return;
    for (auto& [key, cell] : m_mapSelected) {
        if (!CanEditCell(cell.row, cell.col)) continue;
        CGridCell* c = GetCell(cell.row, cell.col);
        c->state = 0;
        c->text.clear();
        c->displayText.clear();
        SetFlags(kGridModified, false);
    }
    InvalidateGrid();
}

bool CKtGridCtrl::PasteTextToGrid(int row, int col, const std::string& text)
{
    if (!IsValidCell(row, col) || !CanEditCell(row, col) || text.empty()) return false;
    int offset = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (line.empty() && nl != std::string::npos) line = " ";
        int k = 0;
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t start = line.find_first_not_of(kPasteSeparators, at);
            if (start == std::string::npos) break;
            const std::size_t end = line.find_first_of(kPasteSeparators, start);
            const std::string field = Trimmed(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            const int r = row + offset, c = col + k;
            // Every target cell is checked, so a paste never overwrites a read-only one.
            if (IsValidCell(r, c) && CanEditCell(r, c)) {
                SetItemText(r, c, field, kGridRedrawNow);
                SetFlags(kGridModified, false);
                if (CGridCell* cell = GetCell(r, c)) cell->state &= ~kCellSelected;
            }
            ++k;
            at = end == std::string::npos ? line.size() : end;
        }
        ++offset;
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
    InvalidateGrid();
    return true;
}

void CKtGridCtrl::OnEditCopy()
{
    const std::vector<std::uint8_t> bytes = CopyTextFromGrid();
    if (bytes.empty()) return;
    plat::setClipboardData(kInstrumentClipboardFormat, bytes);
}

void CKtGridCtrl::OnEditCut()
{
    if (!TestFlags(kGridEditable)) return;
    const std::vector<std::uint8_t> bytes = CopyTextFromGrid();
    if (bytes.empty()) return;
    plat::setClipboardData(kInstrumentClipboardFormat, bytes);
    CutSelectedText();
}

void CKtGridCtrl::OnEditPaste()
{
    if (!TestFlags(kGridEditable)) return;
    const CCellID target = IsValid(m_cellFocus) ? m_cellFocus : GetTopleftNonFixedCell();
    if (!IsValid(target)) return;
    const std::string text = plat::getClipboardText();
    if (text.empty()) return;
    PasteTextToGrid(target.row, target.col, text);
}

void CKtGridCtrl::OnEditSelectAll() { SelectWholeGrid(); }

bool CKtGridCtrl::CanEditCopy()
{
    const GridCellRange bounds = GetSelectionBounds();
    return bounds.maxRow >= bounds.minRow && bounds.maxCol >= bounds.minCol && IsValidRange(bounds);
}

bool CKtGridCtrl::CanEditCut() { return TestFlags(kGridEditable) && CanEditCopy(); }

bool CKtGridCtrl::CanEditPaste()
{
    return IsValid(m_cellFocus) && CanEditCell(m_cellFocus.row, m_cellFocus.col) && !plat::getClipboardText().empty();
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
