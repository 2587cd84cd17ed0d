// The base of the analysis report grids: while a run computes, the formula library writes its
// results into the report, so the report refuses to close and, when its host lets it go, frees
// itself only once the run has ended. It keeps the report's own result columns, the computed
// cells of each instrument, the calculation request it hands to the child frame, and the
// "Compile Data" exchange through which results arrive.
#pragma once

#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "quote/KtGridTable.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ProgressDisplay;
namespace formula {
class CExpression;
class SingleSelCondition;
struct FormulaParamInfo;
}

// Texts of the analysis reports.
inline constexpr const char* kReportCaption = "报表分析提示";
inline constexpr const char* kTextStopBeforeSettings = "对不起，只有在停止当前运行的计算才可更改设置！";
inline constexpr const char* kTextReportProgress = "进行中: %i / %i %s";
inline constexpr const char* kTextReportProgressShort = "进行中: %i / %i";
// The title-bar items of the report page.
inline constexpr int kReportRangeItem = 10221;
inline constexpr int kReportPeriodItem = 10223;
inline constexpr int kReportSummaryItem = 10225;
// The formula engine's invalid value: it makes no cell.
inline constexpr double kInvalidReportValue = 2147483647.0;

// "Compile Data" codes the reports answer.
namespace reportcode {
inline constexpr std::uintptr_t kResultRow = 4;
inline constexpr std::uintptr_t kRunEnd = 5;
inline constexpr std::uintptr_t kStart = 12;
inline constexpr std::uintptr_t kResultColumns = 30;
inline constexpr std::uintptr_t kCloseProgress = 33;
} // namespace reportcode

// Calculation kinds of the request's options word.
inline constexpr std::uint16_t kReportCalcKind = 0x0400;
inline constexpr std::uint16_t kBlockCalcKind = 0x2000;
inline constexpr std::uint16_t kReportKeptOption = 0x0020;

// One computed column: its grid column id (-1 until assigned), its title, the constant
// parameters of its function and the formula library's function object (null when unknown).
// A whole-range column takes as its day count the number of bars the instrument has in the
// chosen period, in place of its first parameter.
struct ReportColumnDef {
    int id = -1;
    std::string title;
    std::vector<double> parameters;
    void* function = nullptr;
    bool wholeRange = false;
};
using ResultColumn = ReportColumnDef;

// What the report hands the calculation along with its request: its columns and, for the block
// analysis, the shared block list and quote map.
struct ReportColumnBlock {
    std::vector<ReportColumnDef*>* columns = nullptr;
    void* conditions = nullptr;
    void* blockList = nullptr;
    void* quoteMap = nullptr;
};

// The engine's result of one instrument: per formula a map of values and one of texts.
struct ReportFormulaResult {
    std::map<int, const double*> values;
    std::map<int, const std::string*> texts;
};
struct ReportInstrumentResult {
    StockUserInfo* stock = nullptr;
    std::vector<ReportFormulaResult> formulas;
};
// The progress record of code 4 (the engine's seventh, eighth and ninth words).
struct ReportProgressRecord {
    std::int32_t words[6] = {};
    std::int32_t count = 0;
    std::int32_t done = 0;
    const ReportInstrumentResult* result = nullptr;
};
// The column record of code 30: the engine's column entries.
struct ReportColumnEntry {
    int id = 0;
    std::string title;
};
struct ReportColumnRecord {
    std::vector<ReportColumnEntry> entries;
};

// The column kind of a date result (the kinds 1-3 and 0 are the value formats).
inline constexpr int kReportDateKind = 4;
// The column kind of a count of lots (a volume): whole below a thousand, else as kind 0.
inline constexpr int kReportCountKind = 5;

class CGridReportAnalysisBase : public CKtGridTable {
public:
    // One computed cell.
    struct OstDataItem {
        std::uint8_t textFlag = 0;  // 0 number, 1 text
        std::string value;
        std::string unit;

        std::string FullText() const { return value + unit; }
        bool IsNumeric() const { return textFlag == 0; }
        void Set(const std::string& valueText, const std::string& unitText, std::uint8_t flag);
        // "%.2f" scaled to 千, 万 or 亿; the invalid value clears both texts.
        void SetValue(double number);
        double GetNumericValue() const;
    };
    // The computed cells of one instrument: column id to cell.
    struct OstOneRowData {
        std::map<int, OstDataItem> cells;

        OstDataItem& SetItem(int id, const std::string& value, const std::string& unit, std::uint8_t flag);
        OstDataItem& SetItemValue(int id, double number);
        const OstDataItem* Find(int id) const;
        void RemoveAll() { cells.clear(); }
        void Serialize(plat::Archive& ar) const;
        // Reads the cells into this row (old ones removed); false on a short or bad input.
        bool Deserialize(plat::Archive& ar);
    };

    CGridReportAnalysisBase();
    ~CGridReportAnalysisBase() override;

    // The page's record; the report kind is the first 32 bits of its code field.
    void SetRequestInfo(const RequestInfo* record) override;

    // What a run was asked with: a report shown again by the back action runs as it was left.
    struct RunSettings {
        std::vector<std::pair<std::string, int>> range;
        std::int32_t startDate = 0;
        std::int32_t endDate = 0;
        std::vector<formula::SelConditionInfo> conditions;
        std::uint16_t kept = 0;
        std::vector<int> periods;
    };
    virtual RunSettings GetRunSettings() const;
    virtual void SetRunSettings(const RunSettings& settings);

    // ===== own virtual operations =====
    virtual std::intptr_t OnCompileData(std::uintptr_t code, std::intptr_t data);
    virtual void ResetRunState() { m_bRunning = false; }
    virtual void BuildColumns();
    virtual void AddResultRow(const ReportInstrumentResult* result);
    virtual void SetResultColumns(const ReportColumnRecord* record);
    virtual std::string GetStockRangeText();
    virtual void StartCalculation();
    virtual bool CanRun() { return true; }
    virtual void ChooseStockRange(std::uint32_t command, std::intptr_t l);
    virtual void ChoosePeriodOfBase(std::uint32_t command, std::intptr_t l);
    virtual void AddIndicatorColumn(std::uint32_t command, std::intptr_t l);
    virtual void OnSpareCommand(std::uint32_t, std::intptr_t) {}
    virtual void ChooseIndicator(std::uint32_t command, std::intptr_t l);
    virtual void ChooseBlockType() {}
    // The title bar's commands (WM_USER+10, wParam the command id); 0.
    virtual int OnReportCommand(std::uint32_t command, std::intptr_t l);
    virtual void PostReportCommand(int item, const std::string& text);
    virtual void SetStockRange(const std::vector<formula::StockArea*>* list, bool copy);
    virtual void SetPeriodText();
    virtual void UpdateSummary() { PostReportCommand(kReportSummaryItem, {}); }
    virtual void ClearResults(bool clearRows, int which);
    virtual void SortByColumn(int columnId);
    // The listed rows' stocks in the sort order of one column: by GBK text (name, code or the
    // cell text, 64 bytes) or by the cell value.
    std::vector<StockUserInfo*> SortListedRows(int columnId, bool byText);
    virtual double GetCellValue(const OstOneRowData* row, int columnId);
    virtual std::string GetCellText(const OstOneRowData* row, int columnId);
    virtual void SortByLastColumn(int unused);
    virtual int OnResultCommand(std::uint32_t command);
    virtual int FindColumnByTitle(const std::string& title);
    virtual int GetColumnKey(int columnId);
    virtual void InitColumnTitles();
    virtual std::int32_t GetColumnFormat(const std::string& title);
    virtual int GetColumnId(const std::string& title);

    bool IsTabNavigationEnabled() override { return false; }
    // The sort column survives a rebuild and Esc, which goes back at once.
    bool ClearSortColumn() override { return false; }
    int OnCreate() override;
    // 序, 雷, 代码 and 名称 first, then the layout.
    void LoadColumns(const std::string& layoutName) override;
    void SetDataRange(PAGEINFO* page) override;
    // The rows shown again from the first listed instrument (after the row list was reordered).
    void ResetDataRangeToFirstRow();
    // The computed cells of the instrument written into the grid row.
    virtual int GetRowData(StockUserInfo* stock, int row);
    void OnFixedRowClick(const CCellID& cell, int direction) override;
    // A header click's sort: direction -1 flips the column shown sorted or starts another
    // ascending; 0 and 1 set it.
    void SetSortFromHeader(int col, int direction);

    // The instrument's computed cells, made and its instrument appended to the row list when
    // missing; null for a null instrument.
    OstOneRowData* GetOrCreateRowMap(StockUserInfo* stock);
    OstOneRowData* FindRowMap(const StockUserInfo* stock) const;
    OstOneRowData* GetOrCreateRowData(StockUserInfo* stock) { return GetOrCreateRowMap(stock); }
    OstOneRowData* FindRowData(const StockUserInfo* stock) const { return FindRowMap(stock); }
    // A window of the formula library for a report command (29864-29867, 29870, 29871).
    void OpenExpressForCommand(std::uint32_t command);
    std::size_t RowMapCount() const { return m_rowData.size(); }
    // The column id of a grid column index, -1 when none.
    int FindColumnKeyOfIndex(int index);
    // The value text of the row's cell in the column, "0" without one.
    std::string GetCellTextAt(int row, int columnIndex);
    const std::vector<std::unique_ptr<ReportColumnDef>>& GetResultColumns() const { return m_columns; }
    // Deletes the own columns and adds one per title with the function looked up by name.
    ReportColumnDef* AddResultColumn(const std::string& title, const std::string& function,
                                     std::vector<double> parameters = {});
    void DeleteResultColumns() { m_columns.clear(); }
    formula::SelStockRequest& GetRequest() { return m_request; }
    ReportColumnBlock& GetColumnBlock() { return m_columnBlock; }
    std::vector<ReportColumnDef*>& GetColumnList() { return m_columnList; }
    std::vector<formula::StockArea*>* GetRange() { return &m_rangeView; }
    int GetCommand() const { return m_nReportKind; }
    void SetCommand(int command) { m_nReportKind = command; }
    bool GetSortAscending() const { return sorting.ascending; }
    // The column-kind map of the result formatting.
    void SetColumnKind(int columnId, int kind) { m_columnKinds[columnId] = kind; }
    // The formula library's function object of a name, looked up upper-cased; null when none.
    static void* FindSystemFunction(const std::string& name);
    // The shared progress dialog of the report runs, when its window lives.
    static ProgressDisplay* LiveReportProgress();
    // Fills the request for a calculation of the kind over the own columns.
    formula::SelStockRequest* FillRequest(std::uint16_t kind, bool withRange);

    // The request's dates and range: begin, end (-1: the weekday before market 0x1100's date;
    // without that date nothing further is set) and markets appended to the range.
    void SetRequestDefaults(int begin, int end, std::initializer_list<int> markets);
    // The range from a dragged market or block record; 0 for none or an empty block name.
    int SetRangeFromRecord(const formula::FormulaParamInfo* record);
    void ClearRange();
    void AppendRange(const std::string& name, int id);
    // The conditions (indicators) of the report.
    bool HasCondition(const std::string& name) const;
    void AddCondition(const formula::CExpression* formula);
    void ClearConditions();
    const std::vector<std::unique_ptr<formula::SingleSelCondition>>& GetConditions() const { return m_conditions; }
    // TRUE when idle; while running the child frame is asked to stop the run (FALSE when it
    // has nothing to stop).
    virtual bool AskStopCalculation();
    // The report page's rows appended to the user block (code 2); false for an unusable name.
    bool AddRowsToUserBlock(const std::string& name);

    bool IsRunning() const { return m_bRunning; }
    void BeginRun() { m_bRunning = true; }
    void SetRunning() { m_bRunning = true; }
    // Ends the run; a report handed over meanwhile goes with the next turn of the loop.
    void EndRun();
    // FALSE while a run computes (the window stays), else the window is destroyed.
    bool CloseReport();
    // The host lets the report go: freed now when idle, else once its run ends.
    static void HandOver(std::unique_ptr<CGridReportAnalysisBase> report);
    bool IsHandedOver() const { return m_self != nullptr; }

    // The last text of a title-bar item (empty when none was set).
    std::string GetTitleText(int item) const
    {
        auto it = m_titleTexts.find(item);
        return it == m_titleTexts.end() ? std::string{} : it->second;
    }

    // Kept when a new request is filled (the option kept from the previous settings).
    std::uint16_t keptOptions = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    // Refusal while running; true when refused.
    bool RefuseWhileRunning();
    // The formatted cells of one value (AddResultRow's rule).
    void StoreValue(OstOneRowData& row, StockUserInfo* stock, int columnId, double value);

    std::vector<std::unique_ptr<formula::StockArea>> m_range;
    std::vector<formula::StockArea*> m_rangeView;
    formula::SelStockRequest m_request;
    std::vector<std::unique_ptr<ReportColumnDef>> m_columns;
    std::vector<ReportColumnDef*> m_columnList;
    ReportColumnBlock m_columnBlock;
    std::unordered_map<const StockUserInfo*, std::unique_ptr<OstOneRowData>> m_rowData;
    int m_nReportKind = -1;
    std::unordered_map<int, int> m_columnKinds;
    std::map<int, std::string> m_titleTexts;
    std::vector<std::unique_ptr<formula::SingleSelCondition>> m_conditions;

private:
    bool m_bRunning = false;
    std::unique_ptr<CGridReportAnalysisBase> m_self;
};

