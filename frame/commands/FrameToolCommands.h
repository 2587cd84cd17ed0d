// What the frame's tool commands and their states share: the market opener of the quote report,
// the report kinds of the report commands, the overseas-futures words, the order programs and
// the ids and texts of the frame's tool commands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/StockDay.h"
#include "host/CommandIds.h"

class CKtChildFrame;

// Shows the market (its text as the tab line's caption) in the quote report page, opened or
// reused; 1 when the report's table window took it, 0 otherwise. from: the frame whose page
// asked; when it is another one, Esc on the table goes back to it first.
int ShowMarketInQuoteReport(const std::string& text, std::uint16_t market, CKtChildFrame* from = nullptr);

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

// The day-data tools' edited bars (3089): the history request's period body that names the
// instrument and period (period at 0, type at 10, code at 12), and the bars to store.
struct DayDataEditRecord {
    std::array<std::uint8_t, 20> periodBody{};
    std::vector<StockDay> bars;
};

// The chart pages (view kinds 4 and 5) that the formula tabs act on.
inline constexpr int kChartPageKindA = 4;
inline constexpr int kChartPageKindB = 5;
// The Hong Kong index market word, and the page message the formula tabs send.
inline constexpr std::uint16_t kHongKongIndexMarket = 0x2300;
inline constexpr std::uint32_t kFormulaTabMessage = 0x465;
inline constexpr std::uint32_t kFormulaTabFlag = 0x4000000;
// The drag request that shows an instrument.
inline constexpr std::uint32_t kDragShowInstrument = 0x1000;
