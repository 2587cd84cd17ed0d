#include "quote/reports/GridIntensityReport.h"

#include "host/CommandIds.h"
#include "host/Messages.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/TableColume.h"
#include "host/DialogOpeners.h"
#include "host/WorkspaceFrames.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

std::string Title(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The dictionary format of a model column, or the fallback.
std::int32_t ModelFormat(std::uint16_t id, std::int32_t fallback)
{
    if (HasColumnEntry(id))
        if (COstTableColProperty* entry = GetColumnProperty(id)) return entry->cellMask;
    return fallback;
}

} // namespace

CGridIntensityReport::CGridIntensityReport()
{
    SetHelpID("[强弱分析报表]");
    DefaultPeriod(-1);
}

int CGridIntensityReport::DefaultPeriod(int position)
{
    switch (position) {
    case -1:
        m_periods = {3, 5, 10, 20, 60};
        return -1;
    case 1:
        return 5;
    case 2:
        return 10;
    case 3:
        return 20;
    case 4:
        return 60;
    default:
        return 3;
    }
}

void CGridIntensityReport::BuildColumns()
{
    DeleteResultColumns();
    std::vector<int> days;
    for (std::size_t i = 0; i < m_periods.size(); ++i)
        days.push_back(m_periods[i] > 0 ? m_periods[i] : DefaultPeriod(int(i)));
    // Keys stay unassigned: the engine's column record gives them (code 30).
    auto add = [&](const std::string& title, const char* function, int n) {
        AddResultColumn(title, function, {double(n)});
    };
    for (int n : days) add(Title("%d日强度(%%)", n), "QIANGDU", n);
    add("当日涨跌(%)", "ZHANGDIEFUDU", 1);
    add("当日换手(%)", "HUANSHOULV", 1);
    for (int n : days) {
        add(Title("%d日涨跌(%%)", n), "ZHANGDIEFUDU", n);
        add(Title("%d日换手(%%)", n), "HUANSHOULV", n);
    }
}

std::int32_t CGridIntensityReport::GetColumnFormat(const std::string& title)
{
    if (title.find("日强度") != std::string::npos || title.find("日涨跌") != std::string::npos)
        return ModelFormat(quotecol::kChangePercent, 0x60875);
    if (title.find("日换手") != std::string::npos) return ModelFormat(quotecol::kTurnover, 0x10175);
    return CGridReportAnalysisBase::GetColumnFormat(title);
}

int CGridIntensityReport::GetColumnId(const std::string& title)
{
    std::uint16_t id = 0;
    if (title.find("日强度") != std::string::npos || title.find("日涨跌") != std::string::npos)
        id = quotecol::kChangePercent;
    else if (title.find("日换手") != std::string::npos)
        id = quotecol::kTurnover;
    if (id && HasColumnEntry(id)) return id;
    return CGridReportAnalysisBase::GetColumnId(title);
}

void CGridIntensityReport::PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l)
{
    GetWorkspaceFrames().Refresh();
    WorkspacePostToFrame(plat::registerMessage(kMsgCompileData), code, plat::LParam(l));
}

void CGridIntensityReport::StartCalculation()
{
    DeleteNonFixedRows();
    ClearResults(true, -1);
    GridTableInfo info;
    CKtGridTable::SetupTable(&info);
    PostCompileDataToChildFrame(kCmdStrengthReport, 0);
}

CGridReportAnalysisBase::RunSettings CGridIntensityReport::GetRunSettings() const
{
    RunSettings settings = CGridReportAnalysisBase::GetRunSettings();
    settings.periods = m_periods;
    return settings;
}

void CGridIntensityReport::SetRunSettings(const RunSettings& settings)
{
    CGridReportAnalysisBase::SetRunSettings(settings);
    if (settings.periods.empty()) return;
    m_periods = settings.periods;
    BuildColumns();
}

std::intptr_t CGridIntensityReport::OnCompileData(std::uintptr_t code, std::intptr_t data)
{
    if (code != kCmdStrengthReport) return CGridReportAnalysisBase::OnCompileData(code, data);
    if (data == -1) {
        StartCalculation();
        return 1;
    }
    if (data < -1) return 1;
    SetRunning();
    SetStockRange(GetRange(), false);
    SetPeriodText();
    return reinterpret_cast<std::intptr_t>(FillRequest(kReportCalcKind, true));
}

void CGridIntensityReport::ChoosePeriod() { ChoosePeriodOfBase(0, 0); }

int CGridIntensityReport::OnResultCommand(std::uint32_t command)
{
    if (RefuseWhileRunning()) return -1;
    if (command == kCmdStrengthPeriods) {
        // The dialog takes and gives the five day counts as "3,5,10,20,60".
        std::string list;
        for (std::size_t i = 0; i < m_periods.size(); ++i) list += (i ? "," : "") + std::to_string(m_periods[i]);
        std::string answer;
        if (OpenDialog("CTableParamSetting " + list, this, true, &answer) == plat::IDOK) {
            std::vector<int> periods;
            std::stringstream in(answer);
            std::string item;
            while (std::getline(in, item, ',') && periods.size() < std::size_t(kStrengthPeriodCount))
                periods.push_back(std::atoi(item.c_str()));
            if (!periods.empty()) {
                periods.resize(std::size_t(kStrengthPeriodCount), 0);
                m_periods = periods;
            }
            BuildColumns();
            StartCalculation();
        }
    } else if (command == kCmdStrengthTimeRange) {
        ChoosePeriod();
    }
    return 1;
}

int CGridIntensityReport::CompareRows(int a, const std::string& pivot, int col)
{
    return sorting.CompareCellText(GetCellTextAt(a, col), pivot);
}

bool CGridIntensityReport::SortTextItems(int col, bool ascending, int low, int high)
{
    if (col >= GetColumnCount()) return false;
    if (high == -1) high = int(rowStocks.size()) - 1;
    if (low >= high) return false;
    const std::string pivot = GetCellTextAt((low + high) / 2, col);
    int i = low, j = high;
    while (i <= j) {
        if (ascending) {
            while (i < high && CompareRows(i, pivot, col) < 0) ++i;
            while (j > low && CompareRows(j, pivot, col) > 0) --j;
        } else {
            while (i < high && CompareRows(i, pivot, col) > 0) ++i;
            while (j > low && CompareRows(j, pivot, col) < 0) --j;
        }
        if (i <= j) {
            if (sorting.CompareCellText(GetCellTextAt(i, col), GetCellTextAt(j, col)) != 0)
                std::swap(rowStocks[std::size_t(i)], rowStocks[std::size_t(j)]);
            ++i;
            --j;
        }
    }
    if (low < j) SortTextItems(col, ascending, low, j);
    if (i < high) SortTextItems(col, ascending, i, high);
    return true;
}

void CGridIntensityReport::OnFixedRowClick(const CCellID& cell, int direction)
{
    if (!IsValid(cell)) return;
    // Without header sorting the grid control's own click (a column selection) stands.
    if (!TestFlags(kGridListMode) || !TestFlags(kGridHeaderSort)) {
        CKtGridCtrl::OnFixedRowClick(cell, direction);
        return;
    }
    if (!IsColumnSortable(cell.row, cell.col)) return;
    const plat::Cursor before = plat::getCursor();
    plat::setCursor(plat::Cursor::standard(plat::IDC_WAIT));
    if (direction == -1) {
        if (cell.col == sorting.column)
            sorting.ascending = !sorting.ascending;
        else {
            sorting.column = std::int16_t(cell.col);
            sorting.ascending = true;
        }
    } else {
        sorting.column = std::int16_t(cell.col);
        sorting.ascending = direction != 0;
    }
    if (qzTableColume* column = GetColumn(sorting.column)) sorting.columnFlags = std::uint32_t(column->GetStyle());
    columnChars.FitSortColumn();
    SortTextItems(sorting.column, sorting.ascending, GetFixedRowCount(), -1);
    ResetDataRangeToFirstRow();
    RenumberRows();
    InvalidateGrid();
    plat::setCursor(before);
}
