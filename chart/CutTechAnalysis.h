// The technical-analysis chart container, as far as page switching uses it: its saved layout,
// the default indicator set, redraw requests and the refresh mark.
#pragma once

#include "common/instruments/StockDay.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/CutPane.h"

struct TechUnionItem;

namespace plat {
class Window;
}

class CCutTechAnalysis : public CCutPane {
public:
    CCutTechAnalysis() = default;
    // Period codes outside 1..9 start on the day period (6), mode bytes outside 1..3 are 3; a
    // non-empty indicator list is applied and its entries freed, leaving the list empty.
    CCutTechAnalysis(const plat::Rect& rect, CKtView* view, const StockUserInfo* stock, int mode, int period,
                     int viewKind, int flag, std::vector<std::unique_ptr<TechUnionItem>>* indicators);
    const char* GetRuntimeClass() const override { return "CCutTechAnalysis"; }

    static constexpr std::size_t kLayoutSize = 144;
    // The notification a container's owner gets when it should redraw the container.
    static constexpr int kNotifyRedraw = -3;
    using Layout = std::array<std::uint8_t, kLayoutSize>;

    // Copies the saved layout over the current one.
    void RestoreSavedLayout() { m_layout = m_savedLayout; }
    void SaveLayout() { m_savedLayout = m_layout; }
    Layout& CurrentLayout() { return m_layout; }
    // Asks the owning view to redraw the container when it is attached to one.
    void RequestRedraw();
    void SetRefreshMark(int mark) { m_nRefreshMark = mark; }
    int GetRefreshMark() const { return m_nRefreshMark; }
    void AttachOwner(plat::Window* owner);
    int GetRedrawRequests() const { return m_nRedrawRequests; }
    // The indicators shown, in order.
    std::vector<std::string>& Indicators() { return m_indicators; }
    // The formula names of the indicator sub-charts, in order.
    void SetIndicatorList(const std::vector<std::string>& names) { m_indicators = names; }
    // Computes the sub-charts again (they ask their data anew); counted.
    void RecalcIndicators()
    {
        ++m_nRecalcs;
        RequestRedraw();
    }
    int GetRecalcCount() const { return m_nRecalcs; }

    // What the pane factory reads and sets: the period, the layout restore and first-load flags.
    static constexpr int kDayPeriod = 6;
    void SetPeriod(int period, StockUserInfo* stock, CKtView* view, int ask);
    int GetPeriodCode() const { return m_nPeriod; }
    int GetModeByte() const { return m_nMode; }
    int GetViewKindByte() const { return m_nViewKind; }
    int GetFlagByte() const { return m_nFlag; }
    bool m_bLayoutRestore = false;
    int m_nLayoutMode = 0;
    bool m_bFirstLoad = false;
    // Reads the flipped K-line figures of UserSeting/KLineFlip.ini; clears the first-load flag.
    void LoadKLineFlips();
    int GetKLineFlipLoads() const { return m_nFlipLoads; }
    int GetPeriodSets() const { return m_nPeriodSets; }

private:
    int m_nMode = 3;
    int m_nPeriod = kDayPeriod;
    int m_nViewKind = 0;
    int m_nFlag = 0;
    int m_nFlipLoads = 0;
    int m_nPeriodSets = 0;
    int m_nRecalcs = 0;
    Layout m_layout{};
    Layout m_savedLayout{};
    std::uint32_t m_owner = 0;
    int m_nRefreshMark = 0;
    int m_nRedrawRequests = 0;
    std::vector<std::string> m_indicators;

    // What the page's interval statistics read: the bars shown and the first word of the
    // period record (1 for a second period of whole minutes).
public:
    std::vector<StockDay>& GetBarArray() { return m_bars; }
    std::uint16_t GetPeriodRecordWord() const { return m_wPeriodRecordWord; }
    void SetPeriodRecordWord(std::uint16_t word) { m_wPeriodRecordWord = word; }
    // The K-line jumps to the newest bar when data arrives (the bar button 21 toggles it).
    bool IsJumpToNewest() const { return m_bJumpToNewest; }
    void SetJumpToNewest(bool on) { m_bJumpToNewest = on; }
    // Grid lines and time-interval lines as the user settings have them (off when unset).
    void ReadGridLineOption();
    void ReadTimeLineOption();
    bool ShowsGridLines() const { return m_bGridLines; }
    bool ShowsTimeLines() const { return m_bTimeLines; }
    // The store's ex-rights flag of the page's bars: 0x20000 forward, 0x40000 backward, 0 none.
    int GetExRightsAdjust() const { return m_nExRightsAdjust; }
    void SetExRightsAdjust(int flag) { m_nExRightsAdjust = flag; }

private:
    std::vector<StockDay> m_bars;
    std::uint16_t m_wPeriodRecordWord = 0;
    bool m_bJumpToNewest = true;
    bool m_bGridLines = false;
    bool m_bTimeLines = false;
    int m_nExRightsAdjust = 0;
};

// The daily chart's initial indicator combination (price and volume).
void LoadDefaultIndicatorSet(CCutTechAnalysis* container);
