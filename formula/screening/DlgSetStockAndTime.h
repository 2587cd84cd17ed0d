// The screening range "设置": the stock ranges, the dates and three options of a screening run,
// kept as the screening settings of the library's profile.
#pragma once

#include "common/blocks/BlockFiles.h"
#include "controls/OstBaseDialog.h"
#include "formula/data/ExchangeRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formula {

inline constexpr uint32_t kDlgSetStockAndTimeId = 7007;
inline constexpr int kIdRangeHistory = 7048;
inline constexpr int kIdRangeStart = 1019;
inline constexpr int kIdRangeEnd = 1020;
inline constexpr int kIdRangeChange = 1654;
inline constexpr int kIdRangeNames = 1364;
inline constexpr int kIdRangeExactExRights = 7106;
inline constexpr int kIdRangeMarkOnChart = 7049;
inline constexpr const char* kScreeningSection = ::kScreeningSettingsSection;
inline constexpr const char* kScreeningTimeKey = "时间";
inline constexpr const char* kScreeningRangeKey = ::kScreeningRangeSettingKey;
inline constexpr const char* kScreeningOptionKey = "选项";
inline constexpr const char* kDefaultRangeText = "上海Ａ股,深圳Ａ股";

class CDlgSetStockAndTime : public COstBaseDialog {
public:
    // Both are the caller's and may be null; the entries of the range list are new'ed records
    // that this dialog replaces when the range picker tells it a new range.
    CDlgSetStockAndTime(plat::Window* parent, std::vector<StockArea*>* areas, SelStockRequest* request);

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void SetFlag(uint16_t bit, bool on);
    void EnableDates(bool on);
    void ShowRangeNames();
    void TakeRange(const std::vector<StockArea*>& given);
    void WriteSettings();

    std::vector<StockArea*>* m_pAreas = nullptr;
    SelStockRequest* m_pRequest = nullptr;
};

} // namespace formula
