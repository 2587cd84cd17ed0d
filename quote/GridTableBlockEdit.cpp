#include "quote/GridTableBlockEdit.h"

#include "common/RunLog.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/OstFileDialogBase.h"
#include "host/Messages.h"
#include "host/WorkspacePages.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Messages.h"
#include "quote/GridHost.h"
#include "quote/KtGridTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kBlockExportFailed = "导出板块失败, 请重试!";
} // namespace

std::string GridTableBlockEdit::EditedName() const
{
    const std::string name = m_table.requestInfo.GetName();
    return name.empty() ? "自选板块" : name;
}

bool GridTableBlockEdit::Rewrite(const std::string& name, const std::vector<StockUserInfo*>& list)
{
    std::vector<StockUserInfo*> stocks;
    for (StockUserInfo* stock : list)
        if (stock) stocks.push_back(stock);
    if (ReplaceBlockStocks(name, stocks)) return true;
    WriteRunLog("the block \"" + name + "\" could not be rewritten");
    return false;
}

bool GridTableBlockEdit::AskToRemoveFocused()
{
    // Only a user's block (自选 and the others of the user's list) gives its rows up.
    if (RequestSourceClass(m_table.requestInfo) != kSourceCodeList) return false;
    StockUserInfo* stock = m_table.GetFocusRowData();
    if (!stock) return false;
    const std::string question = "确定要将 " + stock->key.codeText() + " " + std::string(plat::trimWhite(stock->name)) + " 从板块中删除吗？";
    if (plat::messageBox(&m_table, question, "提示：", plat::MB_ICONQUESTION | plat::MB_YESNO) != plat::IDYES) return false;
    return RemoveStock(1, stock) == 1;
}

int GridTableBlockEdit::WriteText(const std::string& path)
{
    std::string text;
    int count = 0;
    for (StockUserInfo* stock : m_table.rowStocks) {
        if (!stock) continue;
        std::string name = stock->name;
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        char head[32];
        std::snprintf(head, sizeof head, "%i %.6s ", static_cast<int>(static_cast<std::int16_t>(stock->key.market)),
                      stock->key.code);
        text += head + name + "\r\n";
        ++count;
    }
    if (!plat::writeFileAtomic(path, text)) {
        plat::messageBox(&m_table, kBlockExportFailed, {}, plat::MB_OK);
        return -1;
    }
    return count;
}

int GridTableBlockEdit::RemoveStock(int save, StockUserInfo* instrument)
{
    if (!instrument) instrument = m_table.GetFocusRowData();
    if (!instrument) return 0;
    const std::string listName = m_table.requestInfo.GetName();
    if (std::string(instrument->key.code, strnlen(instrument->key.code, sizeof instrument->key.code)) == "USD" &&
        (listName == "综合板块" || listName == "悬浮看盘板块")) {
        plat::messageBox(&m_table, "系统板块主力商品不能删除!", {}, plat::MB_OK);
        return 0;
    }
    auto at = std::find(m_table.rowStocks.begin(), m_table.rowStocks.end(), instrument);
    if (at != m_table.rowStocks.end()) m_table.rowStocks.erase(at);
    if (save) Rewrite(EditedName(), m_table.rowStocks);
    GridTableInfo info;
    info.flags = kTableQuoteRows;
    info.rows = m_table.m_nRowCount;
    info.fixedRows = m_table.m_nFixedRowCount;
    m_table.SetupTable(&info);
    m_table.RequestRowData();
    if (m_table.rowStocks.size() == 1) {
        static const plat::MsgId activeTab = plat::registerMessage(kMsgChangeActiveTab);
        if (plat::Window* p = m_table.parent()) p->send(activeTab, 1, 0);
    }
    return 1;
}

int GridTableBlockEdit::ExportToText()
{
    std::string defaultName;
    if (GridHost* host = GetGridHost()) defaultName = host->PageTitle(WorkspaceCurrentPage());
    // The page title is only offered as a name when it is a plain file name.
    if (!plat::isSafeFileName(defaultName)) defaultName.clear();
    COstFileDialogBase dialog(false, "txt", defaultName, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                              "文本文件(*.txt)|*.txt||", nullptr);
    if (dialog.doModal() != plat::IDOK) return -1;
    const std::string path = dialog.getPathName();
    if (path.empty()) return -1;
    return WriteText(path);
}

int GridTableBlockEdit::RemoveSelected(const std::string& name)
{
    if (name.empty() || m_table.selection.cells.empty()) return 0;
    const GridCellRange range = m_table.selection.Bounds();
    if (!m_table.geometry.IsValidRange(range)) return 0;
    const int col = m_table.m_nFixedColCount;
    for (int row = range.minRow; row <= range.maxRow; ++row)
        if (CGridCell* cell = m_table.GetCell(row, col); cell && (cell->state & kCellSelected)) cell->state = kCellMarked;
    const int firstData = std::max(range.minRow, m_table.m_nFixedRowCount);
    for (int row = range.maxRow; row >= firstData;) {
        const CGridCell* cell = m_table.GetCell(row, col);
        if (cell && cell->state == kCellMarked) {
            m_table.DeleteRow(row);
            // The row list follows the rows, so the block keeps what is shown.
            if (row < static_cast<int>(m_table.rowStocks.size())) m_table.rowStocks.erase(m_table.rowStocks.begin() + row);
            if (row >= m_table.m_nRowCount) --row;
        } else {
            --row;
        }
    }
    const int top = m_table.geometry.GetTopleftNonFixedCell().row;
    const int last = m_table.GetVisibleNonFixedCellRange().maxRow;
    std::vector<StockUserInfo*> kept;
    for (int row = m_table.m_nFixedRowCount; row < m_table.m_nRowCount; ++row) {
        if (row >= top && row <= last)
            for (int c = m_table.m_nFixedColCount; c < m_table.m_nColCount; ++c)
                if (CGridCell* cell = m_table.GetCell(row, c)) cell->state &= ~kCellSelected;
        if (StockUserInfo* stock = m_table.GetRowCodeItem(row)) kept.push_back(stock);
    }
    m_table.m_cellFocus = CCellID(0, 0);
    m_table.mouse.anchorCell = CCellID(0, 0);
    m_table.mouse.pressedCell = CCellID(0, 0);
    m_table.selection.cells.clear();
    m_table.selection.before.clear();
    m_table.InvalidateGrid();
    // One whole-file rewrite in place of the empty-then-append pair, so a failed write keeps
    // the old block; codes the instrument table doesn't know stay in it.
    Rewrite(name, kept);
    return 0;
}
