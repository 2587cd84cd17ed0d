// The linked A/B/H share analysis "联动分析": one program-wide modeless window, made on first use,
// with one row per company of Setting/UniteAnalyseStock.ini and the columns of
// Setting/UniteAnalyseColName.def, chosen from the header's menu.
#pragma once

#include "controls/BaseListCtrl.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/Menu.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CommEventRecord;
struct StockUserInfo;

inline constexpr const char* kUniteLinesFile = "UniteAnalyseStock.ini";
inline constexpr const char* kUniteColumnsFile = "UniteAnalyseColName.def";
inline constexpr std::uint16_t kUniteFirstColumnId = 11223;
inline constexpr std::uint16_t kUniteLastColumnId = 11270;
inline constexpr std::uint16_t kUniteDeleteId = 11271;
inline constexpr std::uint16_t kUniteLastCommandId = 11323;
// "Compile Data" to the current child frame for a line's other shares (it ignores them).
inline constexpr std::uintptr_t kUniteOtherShareCode = 20;

// One company: its A, B and H shares, records of the stock table (each may be null).
struct CUniteLineData {
    StockUserInfo* a = nullptr;
    StockUserInfo* b = nullptr;
    StockUserInfo* h = nullptr;
};
// One column: its id and title.
struct UniteColData {
    std::uint16_t id = 0;
    std::string title;
};
// One row: a text per column, its line and the line's position.
struct DisplayLineData {
    std::vector<std::string> texts;
    CUniteLineData* line = nullptr;
    std::int32_t position = 0;
};

// A share's quote from the window's quote answer: latest price and previous close in the
// share's price units, the day's volume.
struct UniteQuote {
    std::int32_t last = 0;
    std::int32_t preClose = 0;
    double volume = 0;
};

// The share a column id reads: 0 A (11223-11236), 1 B (11237-11250), 2 H (11251-11264), 3 none.
int UniteShareKind(int id);
// The market word of a type key, a decimal number for each of A-Type, B-Type and H-Type.
std::uint16_t UniteMarketOfType(const std::string& text);
// The twelve columns the window starts with.
std::vector<UniteColData> DefaultUniteColumns();
// The columns file: the count, then per column its id and title (archive strings). False, with
// columns empty, for a missing, short or malformed file.
bool ReadUniteColumns(const std::string& path, std::vector<UniteColData>& columns);
bool WriteUniteColumns(const std::string& path, const std::vector<UniteColData>& columns);
// The header's menu: the column ids by share with the string table's names, and "删除...".
std::optional<plat::Menu> UniteColumnMenu();

class CDlgUniteAnalysis : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 7010;
    static constexpr int kListId = 10158;

    explicit CDlgUniteAnalysis(plat::Window* parent = nullptr);
    ~CDlgUniteAnalysis() override;

    // Commands 11223-11323: replace the remembered column, append one, or delete (11271).
    void OnColumnCommand(std::uint16_t id);
    // A header click sorts by the column; a second click on it turns the order round.
    void OnSortColumn(int column);
    void OnListDoubleClick(int item);
    // A data event: 1 for the answer to this window's quote request, whose quotes fill the
    // price, volume, gain and ratio columns.
    int OnCommData(const CommEventRecord* event);
    // The value of a quote or company column for the row's share of the column's kind (the A
    // share for the company columns); 0 when it has none.
    double GetFieldValue(const CUniteLineData& line, int id) const;
    // The quote answer held the share.
    bool HasQuote(const StockUserInfo* share) const;

    const std::vector<std::unique_ptr<CUniteLineData>>& Lines() const { return m_lines; }
    const std::vector<UniteColData>& Columns() const { return m_columns; }
    const std::vector<std::unique_ptr<DisplayLineData>>& Rows() const { return m_rows; }
    int CurrentColumn() const { return m_nCurColumn; }
    std::uint8_t LastSerial() const { return m_nLastSerial; }
    CBaseListCtrl& List() { return m_list; }
    static std::string LinesPath();
    static std::string ColumnsPath();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onShowWindow(bool show) override;
    void onDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void ReadLines();
    void ReadColumns();
    void BuildRows();
    void SendQuoteRequest();
    void ComputeColumn(std::size_t column);
    void InsertColumns();
    void FillList();

    std::vector<std::unique_ptr<CUniteLineData>> m_lines;
    std::vector<UniteColData> m_columns;
    std::vector<std::unique_ptr<DisplayLineData>> m_rows;
    int m_nCurColumn = 0;
    std::uint8_t m_nSortColumn = 0xFF;
    int m_nSortFlag = 0;
    std::uint8_t m_nLastSerial = 0;
    // The shares' quotes by code record, from the last quote answer.
    std::map<std::pair<std::uint16_t, std::string>, UniteQuote> m_quotes;
    CBaseListCtrl m_list;
};

// The program-wide window, made on first use with the parent, then shown; null when it can't be
// made.
CDlgUniteAnalysis* ShowUniteAnalysisDialog(plat::Window* parent);
// The window when it exists.
CDlgUniteAnalysis* FindUniteAnalysisDialog();
// Ends the window at program end (and between tests).
void DestroyUniteAnalysisDialog();
// The commands' opener "CDlgUniteAnalysis".
void RegisterUniteAnalysisOpener();
