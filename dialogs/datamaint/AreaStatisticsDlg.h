// The interval statistics dialog ("区间统计"): the K-line form over a run of chart bars, and the
// tick form over the day's trades it asks for itself, classed by active buy or sell and by size.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "controls/OstListCtrlBase.h"
#include "controls/OstTabCtrl.h"
#include "data/comm/RequestOwner.h"
#include "platform/paint/Dc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnalisysObjData;
struct CommEventRecord;

// The marked range: filled by the chart, copied into the dialog.
struct AreaStatRange {
    std::int32_t start = -1;            // YYYYMMDD
    std::int32_t end = -1;              // YYYYMMDD
    std::int32_t startMinuteTime = -1;  // tick form: HHMM; 0 or less the whole day
    std::int32_t endMinuteTime = -1;
    std::int32_t startTime = -1;        // K-line form: HHMM of the first bar, -1 without times
    std::int32_t endTime = -1;
    std::int32_t startIndex = 0;        // K-line form: the first bar of the chart's array
    std::int32_t endIndex = 0;          // one past the last bar
    std::uint8_t fromFrame = 0;         // 1 through command 30065, 0 through 28716
    CodeInfo code;
    std::int32_t values[14] = {};       // the chart's figures, not read here
    double extra[3] = {};
    double value = 0.0;
};

// One large trade of the current threshold.
struct BigTick {
    char direction[8] = {};  // "主买" or "主卖" (UTF-8: wider than the 5 GBK bytes)
    std::int32_t price = 0;
    std::int32_t volume = 0;   // hands
    std::int32_t divisor = 1;  // the instrument's price unit
    char date[6] = {};         // MM/DD
    char time[6] = {};         // hh:mm
};

// One trade of the tick answer as the dialog reads it.
struct AreaTick {
    static constexpr int kSize = 24;
    std::int16_t minuteIndex = 0;
    std::int32_t price = 0;
    std::int32_t volume = 0;  // a running day total except in Hong Kong
    std::int32_t bid = 0;
    std::int32_t ask = 0;
    std::int32_t openInterest = 0;
};

// What the pie drew of one slice's label (the tests look at it).
struct PieLabel {
    int slice = -1;
    plat::Rect rect;
};

class CAreaStatisticsDlg : public COstBaseDialog, public RequestOwner {
public:
    static constexpr std::uint32_t kKLineFormId = 10220;
    static constexpr std::uint32_t kTickFormId = 21039;
    // Kept for the openers and tests that name the K-line form.
    static constexpr std::uint32_t kDialogId = kKLineFormId;
    static constexpr int kStartLabelId = 10357;
    static constexpr int kEndLabelId = 10358;
    static constexpr int kBarCountId = 10359;
    static constexpr int kStartEditId = 10492;
    static constexpr int kEndEditId = 10493;
    static constexpr int kStartSpinId = 10495;
    static constexpr int kEndSpinId = 10496;
    static constexpr int kTabId = 10421;
    static constexpr int kModifyId = 10422;
    static constexpr int kThresholdEditId = 10423;
    static constexpr int kListId = 10424;
    static constexpr int kFirstTextId = 21040;
    static constexpr int kLegendId = 21058;
    static constexpr int kPieId = 21059;
    static constexpr int kPhaseSortId = 10070;
    static constexpr std::uint16_t kTickRequest = 0x0601;
    static constexpr int kTickRequestSize = 36;
    static constexpr int kTickAnswerHead = 20;
    static constexpr int kClassCount = 5;

    // The K-line form: the chart's bars (not owned) and the period class (1 days, 2 minutes).
    CAreaStatisticsDlg(const StockUserInfo* stock, const AnalisysObjData* bars, int periodClass,
                       plat::Window* parent = nullptr);
    // The tick form; with an owner slot the dialog creates itself modeless and shows itself.
    CAreaStatisticsDlg(const StockUserInfo* stock, COstBaseDialog** ownerSlot, plat::Window* parent = nullptr);
    ~CAreaStatisticsDlg() override;

    void SetRange(AreaStatRange range);
    // The unit formatter: volume in hands or amount in thousands of yuan, summed in units of
    // scale (1 or 1000); the shown value in the unit of the text.
    static double FormatUnitValue(std::string& out, int value, int scale, bool amount);
    // The tick request as it goes out (36 bytes).
    std::vector<std::uint8_t> BuildTickRequest() const;
    // Takes an "OST Comm Data" event; true when it was this dialog's tick answer.
    bool OnTickAnswer(const CommEventRecord* event);

    // The texts of the statistics (10 for the K-line form, 18 for the tick form); empty when
    // nothing can be shown. The tick form also rebuilds the large trades and the shares.
    std::vector<std::string> ComputeTexts();
    // The pie of the class shares in a square of the rectangle; the labels it drew.
    static std::vector<PieLabel> DrawClassPie(plat::Dc& dc, const plat::Rect& rect,
                                              const std::array<int, kClassCount>& shares);

    int m_nFormId = kKLineFormId;
    std::unique_ptr<StockUserInfo> m_pStock;
    int m_nThreshold = 500;
    std::int64_t m_dayFirst = 0;
    std::int64_t m_dayLast = 0;
    int m_nStartMinuteTime = 0;
    int m_nEndMinuteTime = 0;
    int m_nTradingMinutes = 0;
    std::vector<std::unique_ptr<AreaTick>> m_ticks;
    int m_nStartDate = 0;
    int m_nEndDate = 0;
    const AnalisysObjData* m_pBars = nullptr;
    int m_nPeriodClass = 0;
    AreaStatRange m_range;
    std::vector<std::unique_ptr<BigTick>> m_bigTicks;
    bool m_bRefillList = true;
    COstBaseDialog** m_ppOwnerSlot = nullptr;
    COstEdit m_thresholdEdit;
    COstTabCtrl m_tab;
    COstListCtrlBase m_list;
    std::string m_strStart;
    std::string m_strEnd;
    // The class shares of the last tick computation: large buy, small buy, large sell, small
    // sell, unknown.
    std::array<int, kClassCount> m_shares = {};
    std::string m_strBarCount;

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void onPaint(plat::Dc& dc) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    std::vector<std::string> ComputeKLineTexts();
    std::vector<std::string> ComputeTickTexts();
    std::string PriceText(double raw) const;
    void SendTickRequest();
    void MoveSpin(bool startSpin, int delta);
    void FillBigTickList();
    void DrawTexts(plat::Dc& dc, const std::vector<std::string>& texts, const std::vector<int>& blank);
    void DrawLegend(plat::Dc& dc);
    plat::Rect ItemClientRect(int id) const;
};

// The stand-alone opener of the phase sort that command 10070 runs over the main window.
void RunPhaseSortFromStatistics(plat::Window* owner);
