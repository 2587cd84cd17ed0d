// The linked A/B/H share analysis: one line per company with its A, B and H shares side by side,
// the columns chosen from the header's menu and kept for the next opening.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "controls/BaseListCtrl.h"
#include "formula/manager/FormulaRequestDialog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct StockUserInfo;

namespace formula {

inline constexpr uint32_t kDlgUniteAnalysisId = 7010;
inline constexpr int kIdUniteList = 1104;
inline constexpr const char* kUniteLinesFile = "UniteAnalyseStock.ini";
inline constexpr const char* kUniteColumnsFile = "UniteAnalyseColName.def";
inline constexpr const char* kUniteFieldGroup = "联动分析";
inline constexpr uint16_t kUniteFirstId = 11223;
inline constexpr uint16_t kUniteLastColumnId = 11270;
inline constexpr uint16_t kUniteDeleteId = 11271;
inline constexpr uint16_t kUniteLastCommand = 11323;
inline constexpr plat::WParam kUniteStockByCode = 0x13;
inline constexpr plat::WParam kUniteOtherShare = 0x14;

// One company: its A, B and H shares (the main program's records), each null when absent.
struct CUniteLineData {
    StockUserInfo* a = nullptr;
    StockUserInfo* b = nullptr;
    StockUserInfo* h = nullptr;
};

// One column: the command id that chose it and its header text.
struct UniteColData {
    int16_t id = 0;
    std::string name;
};

// One list row: a cell per column, the line and the row's position when built.
struct DisplayLineData {
    std::vector<std::string> cells;
    CUniteLineData* line = nullptr;
    int32_t row = 0;
};

// The share group of a column id: 0 A, 1 B, 2 H, 3 other.
int UniteShareGroup(int id);
// The market word of a share's type key: a number (decimal or 0x...) as it is, else the
// character code of its first character.
uint16_t UniteMarketOfType(const std::string& type);
// The header menu of the columns: the texts the main program has for the ids.
std::optional<plat::Menu> UniteColumnMenu();
// The columns file: count, then per column the id and the header text.
bool ReadUniteColumns(const std::string& path, std::vector<UniteColData>& columns);
bool WriteUniteColumns(const std::string& path, const std::vector<UniteColData>& columns);

class CDlgUniteAnalysis : public CFormulaRequestDialog {
public:
    CDlgUniteAnalysis(plat::Window* parent, const ExpressRequest* request);
    ~CDlgUniteAnalysis() override;

    // A quote or company figure of an instrument for a column id; 0 when it cannot be made.
    virtual double GetFieldValue(const CodeInfo& code, int id);

    // The header's commands 11223-11323: replace or append a column, or delete one (11271).
    void OnColumnCommand(uint16_t id);
    // A header click sorts by the column; a second click on it reverses.
    void OnSortColumn(int column);
    void OnListDoubleClick(int item, int column);

    const std::vector<std::unique_ptr<CUniteLineData>>& Lines() const { return m_lines; }
    const std::vector<UniteColData>& Columns() const { return m_columns; }
    const std::vector<std::unique_ptr<DisplayLineData>>& Rows() const { return m_rows; }
    int CurrentColumn() const { return m_nCurColumn; }
    CBaseListCtrl& List() { return m_list; }
    std::string LinesPath() const;
    std::string ColumnsPath() const;

protected:
    bool onInitDialog() override;
    void onCancel() override;
    void onSize(uint32_t type, int cx, int cy) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void ReadLines();
    void ReadColumnsAndRows();
    void ComputeColumn(size_t column);
    void InsertColumns();
    void FillList();
    std::string ColumnName(uint16_t id) const;

    std::vector<std::unique_ptr<CUniteLineData>> m_lines;
    std::vector<UniteColData> m_columns;
    std::vector<std::unique_ptr<DisplayLineData>> m_rows;
    int m_nCurColumn = 0;
    uint8_t m_nSortColumn = 0xFF;
    int32_t m_nSortFlag = 0;
    bool m_closed = false;
    CBaseListCtrl m_list;
};

} // namespace formula
