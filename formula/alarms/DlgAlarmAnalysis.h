// The alarm analysis: the manager's hits filtered by condition, instrument and dates, with
// their values and descriptions, and their export to a text file.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/alarms/AdvancedAlarmData.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/ListView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formula {

inline constexpr uint32_t kDlgAlarmAnalysisId = 374;
inline constexpr int kIdAnalysisCondition = 1349;
inline constexpr int kIdAnalysisStock = 1335;
inline constexpr int kIdAnalysisFrom = 1019;
inline constexpr int kIdAnalysisTo = 1020;
inline constexpr int kIdAnalysisList = 1104;
inline constexpr int kIdAnalysisExport = 3;
inline constexpr int kIdAnalysisCopy = 1748;
inline constexpr int kIdAnalysisRun = 10081;
inline constexpr const char* kAnalysisAllConditions = "所有条件";
inline constexpr const char* kAnalysisAllStocks = "所有股票";
inline constexpr const char* kAnalysisExportFile = "alarmamalyse.txt";
inline constexpr const char* kAnalysisWriteFailed = "不能写入文件：";

// The export of the listed hits: the header line and one line per hit by its value count.
std::string FormatAlarmExport(const AlarmHitList& hits, const std::vector<int>& rows);

class CDlgAlarmAnalysis : public COstBaseDialog {
public:
    CDlgAlarmAnalysis(const AlarmHitList* hits, plat::Window* parent, const std::string* condition);
    ~CDlgAlarmAnalysis() override;

    // Refills the list: from and to are times with their year (yyyy x 10^8 + MMDDhhmm, as the
    // pickers give them), -1 for no bound; a hit is compared with its year (AlarmHitStamp of today).
    void ListHits(const std::string& condition, const std::string& stock, std::int64_t from, std::int64_t to);
    // Writes the listed hits; false (and the failure shown) when the file cannot be written.
    bool Export(const std::string& path);

    const std::vector<int>& RowMap() const { return m_ayRows; }
    const std::string& ConditionFilter() const { return m_strCondition; }
    std::int64_t StoredFrom() const { return m_nFrom; }
    std::int64_t StoredTo() const { return m_nTo; }
    plat::ListView& List() { return m_list; }
    plat::DateTimeCtrl& FromPicker() { return m_from; }
    plat::DateTimeCtrl& ToPicker() { return m_to; }

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    void PickersRange(std::int64_t& from, std::int64_t& to) const;
    void SetPickersBack();
    void OnPickerClosed(bool start);

    const AlarmHitList* m_pHits;
    std::vector<int> m_ayRows;
    std::string m_strCondition;
    std::string m_strStock = kAnalysisAllStocks;
    // The range with the pickers' years: on 12-31, 01-01 is the next year's.
    std::int64_t m_nFrom = -1;
    std::int64_t m_nTo = -1;
    plat::ListView m_list;
    plat::DateTimeCtrl m_from;
    plat::DateTimeCtrl m_to;
};

} // namespace formula
