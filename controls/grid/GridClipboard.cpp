#include "controls/grid/GridClipboard.h"

#include "common/instruments/StockUserInfo.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/paint/Clipboard.h"

namespace {

constexpr const char* kPasteSeparators = "\t,\n";

std::string Trimmed(const std::string& s)
{
    const char* ws = " \t\r\n";
    const std::size_t first = s.find_first_not_of(ws);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

} // namespace

std::vector<std::uint8_t> GridClipboard::FocusRecord()
{
    const StockUserInfo* record = m_grid.GetFocusRowData();
    if (!record) return {};
    std::vector<std::uint8_t> bytes(CodeInfo::kImageSize);
    record->key.toBytes(bytes.data());
    return bytes;
}

void GridClipboard::CutSelected()
{
    if (!m_grid.TestFlags(kGridEditable)) return;
    for (auto& [key, cell] : m_grid.selection.cells) {
        if (!m_grid.cellEdit.CanEdit(cell.row, cell.col)) continue;
        CGridCell* c = m_grid.GetCell(cell.row, cell.col);
        c->state = 0;
        c->text.clear();
        c->displayText.clear();
        m_grid.SetFlags(kGridModified, false);
    }
    m_grid.InvalidateGrid();
}

bool GridClipboard::Paste(int row, int col, const std::string& text)
{
    if (!m_grid.IsValidCell(row, col) || !m_grid.cellEdit.CanEdit(row, col) || text.empty()) return false;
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
            if (m_grid.IsValidCell(r, c) && m_grid.cellEdit.CanEdit(r, c)) {
                m_grid.SetItemText(r, c, field, kGridRedrawNow);
                m_grid.SetFlags(kGridModified, false);
                if (CGridCell* cell = m_grid.GetCell(r, c)) cell->state &= ~kCellSelected;
            }
            ++k;
            at = end == std::string::npos ? line.size() : end;
        }
        ++offset;
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
    m_grid.InvalidateGrid();
    return true;
}

void GridClipboard::Copy()
{
    const std::vector<std::uint8_t> bytes = FocusRecord();
    if (bytes.empty()) return;
    plat::setClipboardData(kInstrumentClipboardFormat, bytes);
}

void GridClipboard::Cut()
{
    if (!m_grid.TestFlags(kGridEditable)) return;
    const std::vector<std::uint8_t> bytes = FocusRecord();
    if (bytes.empty()) return;
    plat::setClipboardData(kInstrumentClipboardFormat, bytes);
    CutSelected();
}

void GridClipboard::PasteAtFocus()
{
    if (!m_grid.TestFlags(kGridEditable)) return;
    const CCellID target = m_grid.IsValid(m_grid.m_cellFocus) ? m_grid.m_cellFocus : m_grid.geometry.GetTopleftNonFixedCell();
    if (!m_grid.IsValid(target)) return;
    const std::string text = plat::getClipboardText();
    if (text.empty()) return;
    Paste(target.row, target.col, text);
}

bool GridClipboard::CanCopy()
{
    const GridCellRange bounds = m_grid.selection.Bounds();
    return bounds.maxRow >= bounds.minRow && bounds.maxCol >= bounds.minCol && m_grid.geometry.IsValidRange(bounds);
}

bool GridClipboard::CanCut() { return m_grid.TestFlags(kGridEditable) && CanCopy(); }

bool GridClipboard::CanPaste()
{
    return m_grid.IsValid(m_grid.m_cellFocus) && m_grid.cellEdit.CanEdit(m_grid.m_cellFocus.row, m_grid.m_cellFocus.col) && !plat::getClipboardText().empty();
}
