// What the frame's tool commands and their states share: the market opener of the quote report,
// the report kinds of the report commands, the overseas-futures words, the order programs and
// the ids and texts of the frame's tool commands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/StockDay.h"

class CKtChildFrame;

// Shows the market (its text as the tab line's caption) in the quote report page, opened or
// reused; 1 when the report's table window took it, 0 otherwise.
int ShowMarketInQuoteReport(const std::string& text, std::uint16_t market);

// The report kind of a report command (29864-29868 137, 29870 134, 29872 and 29896 144,
// 29897 135, 29913-29916 136); -1 for any other id.
int GetReportKindOfCommand(std::uint32_t id);

// Whether the overseas-futures pop-up lists the market word among its fixed entries.
bool IsFixedOverseasMarket(std::uint16_t market);

// The order programs of [外部委托设置] in the application's profile: one opens at once, more are
// offered as a pop-up at the point. 0 without a current child frame or without programs.
int ShowOrderProgramMenu(CKtChildFrame* frame, int x, int y);

// The home page of 28794: [选项] "主页_URL" of Setting/FilterMenu.cfg, else string 26111.
std::string GetHomePageAddress();

// The Hong Kong indices of 40831-40930 (market word 0x2300): the k-th instrument of the type
// with an entry, null past the end.
struct StockUserInfo;
const StockUserInfo* GetHongKongIndexEntry(int k);

// What the charts pass with an indicator command: the formula's name and kind.
struct IndicatorReference {
    std::string m_strName;
    std::uint8_t m_cKind = 1;
};

// The day-data tools' edited bars (3089): the history request's period body that names the
// instrument and period (period at 0, type at 10, code at 12), and the bars to store.
struct DayDataEditRecord {
    std::array<std::uint8_t, 20> periodBody{};
    std::vector<StockDay> bars;
};

// Command ids of the frame's tool block.
inline constexpr std::uint32_t kCmdFeedback = 28793;
inline constexpr std::uint32_t kCmdHomePage = 28794;
inline constexpr std::uint32_t kCmdLinkFirst = 28795;
inline constexpr std::uint32_t kCmdLinkLast = 28825;
inline constexpr std::uint32_t kCmdCommonIndicators = 28826;
inline constexpr std::uint32_t kCmdCommonIndicatorLast = 28856;
inline constexpr std::uint32_t kCmdViewCombinationFirst = 28857;
inline constexpr std::uint32_t kCmdViewCombinationLast = 28877;
inline constexpr std::uint32_t kCmdFontTemplateMenu = 28878;
inline constexpr std::uint32_t kCmdColourTemplateMenu = 28879;
inline constexpr std::uint32_t kCmdColourTemplateFirst = 28880;
inline constexpr std::uint32_t kCmdColourTemplateLast = 28889;
inline constexpr std::uint32_t kCmdFontTemplateFirst = 28890;
inline constexpr std::uint32_t kCmdFontTemplateLast = 28900;
inline constexpr std::uint32_t kCmdExternalSettings = 28901;
inline constexpr std::uint32_t kCmdExternalFirst = 28902;
inline constexpr std::uint32_t kCmdOrderProgram = 28912;
// The order-entry bar with the simulated-trading client, shown or hidden.
inline constexpr std::uint32_t kCmdOrderEntryBar = 27197;
inline constexpr std::uint32_t kCmdScreenCapture = 27191;
inline constexpr std::uint32_t kCmdPageListFirst = 29116;
inline constexpr std::uint32_t kCmdPageListLast = 29156;
inline constexpr std::uint32_t kCmdWindowListFirst = 29158;
inline constexpr std::uint32_t kCmdWindowListLast = 29178;
inline constexpr std::uint32_t kCmdStarFieldFirst = 29179;
inline constexpr std::uint32_t kCmdStarFieldLast = 29238;
inline constexpr std::uint32_t kCmdStarFieldX = 29190;
inline constexpr std::uint32_t kCmdStarFieldY = 29211;
inline constexpr std::uint32_t kCmdStarFieldSettings = 29232;
inline constexpr std::uint32_t kCmdMaGroups = 29233;
inline constexpr std::uint32_t kCmdMaGroupLast = 29244;
inline constexpr std::uint32_t kCmdToolPopupFirst = 29245;
inline constexpr std::uint32_t kCmdToolPopupLast = 29263;
inline constexpr std::uint32_t kCmdSpecialMenuA = 29249;
inline constexpr std::uint32_t kCmdSpecialMenuB = 29250;
inline constexpr std::uint32_t kCmdInfoTreeBar = 29251;
inline constexpr std::uint32_t kCmdPeriodPopup = 29252;
inline constexpr std::uint32_t kCmdHotKeyHelp = 29792;
inline constexpr std::uint32_t kCmdZoomFontsOut = 28773;
inline constexpr std::uint32_t kCmdZoomFontsIn = 28774;
inline constexpr std::uint32_t kCmdIndicatorTrend = 28775;
inline constexpr std::uint32_t kCmdIndicatorVolume = 28777;
inline constexpr std::uint32_t kCmdPeriodMenu = 28778;
inline constexpr std::uint32_t kCmdFormulaTabFirst = 28782;
inline constexpr std::uint32_t kCmdFormulaTabLast = 28789;
inline constexpr std::uint32_t kCmdHongKongIndices = 40822;
inline constexpr std::uint32_t kCmdHongKongIndexFirst = 40831;
inline constexpr std::uint32_t kCmdHongKongIndexLast = 40930;

// The chart pages (view kinds 4 and 5) that the formula tabs act on.
inline constexpr int kChartPageKindA = 4;
inline constexpr int kChartPageKindB = 5;
// The Hong Kong index market word, and the page message the formula tabs send.
inline constexpr std::uint16_t kHongKongIndexMarket = 0x2300;
inline constexpr std::uint32_t kFormulaTabMessage = 0x465;
inline constexpr std::uint32_t kFormulaTabFlag = 0x4000000;
// The drag request that shows an instrument.
inline constexpr std::uint32_t kDragShowInstrument = 0x1000;
