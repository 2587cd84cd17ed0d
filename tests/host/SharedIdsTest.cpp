// The ids the program's folders share: what must stay apart for the frame's dispatch, the page
// kinds and the registered messages to tell their cases apart.
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "host/PageKinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

struct Range {
    const char* name;
    std::uint32_t first;
    std::uint32_t last;
};

// The ranges the frame's menu handler tries before its single commands.
const std::vector<Range> kDispatchedRanges = {
    {"periods", kCmdPeriodFirst, kCmdPeriodLast},
    {"extra periods", kCmdPeriodExtraFirst, kCmdPeriodExtraLast},
    {"multi-day", kCmdMultiDayFirst, kCmdMultiDayLast},
    {"drawing tools", kCmdDrawToolFirst, kCmdDrawToolLast},
    {"double clicks", kCmdDoubleClickFirst, kCmdDoubleClickLast},
    {"brokers", kCmdBrokerFirst, kCmdBrokerLast},
};

// Commands that have a case of their own in the frame's handler: one inside a range would be
// taken by the range and never reach its case.
const std::vector<std::uint32_t> kSingleCommands = {
    kCmdMainToolBar, kCmdDrawToolBar, kCmdTicker, kCmdStatusBar, kCmdCrossCursor, kCmdPageTabs,
    kCmdAutoPaging, kCmdTypeSwitch, kCmdAlarmSwitch, kCmdAlarmSettings, kCmdNewAlarmSystem,
    kCmdAlarmList, kCmdCalculator, kCmdUpdateNotes, kCmdMakerSite, kCmdMultiStock, kCmdMultiPeriod,
    kCmdDeleteStockOverlay, kCmdTenPercentAxis, kCmdDeleteOverlay, kCmdDefineScreen,
    kCmdReinitialise, kCmdRedownload, kCmdIntervalReport, kCmdExRightsForward, kCmdExRightsBackward,
    kCmdExRightsAdvanced, kCmdExRightsNone, kCmdExRightsBackwardKey, kCmdShowDownloads,
    kCmdStockBatch, kCmdLayout2x2, kCmdLayout3x3, kCmdLayout4x4, kCmdZoomIn, kCmdZoomOut,
    kCmdMoveLeft, kCmdMoveRight, kCmdPageUp, kCmdPageDown, kCmdPanChart, kCmdInsertLeft,
    kCmdInsertAbove, kCmdInsertRight, kCmdInsertBelow, kCmdDeleteUnit, kCmdZoomUnit,
    kCmdRightPanel, kCmdFullScreen, kCmdReselectTab, kCmdSystemSettings, kCmdMaximizePane,
    kCmdSplitColumns, kCmdSplitRows, kCmdConnect, kCmdDisconnect, kCmdBack, kCmdTechAnalysis,
    kCmdIntraday, kCmdStockInfo, kCmdF9, kCmdNextFrame, kCmdNothing, kCmdCommOptions,
    kCmdAutoScrollOff, kCmdShowFields, kCmdTextMenuUserBlocks, kCmdTextMenuClassStocks,
    kCmdTextMenuSystemBlocks, kCmdTextMenuIntraday, kCmdTextMenuBuySellForce,
    kCmdTextMenuVolumeRatio, kCmdTick, kCmdExport, kCmdHistorySync, kCmdChangePassword,
    kCmdArbitrage, kCmdCustomScreening, kCmdRestoreDefaults, kCmdIntervalStats,
    kCmdDeleteIndicators, kCmdDeleteDrawings, kCmdTemplateBlack, kCmdTemplateWhite,
    kCmdDoubleKLine, kCmdDrawAlarm, kCmdOpenMainWindow, kCmdTrayExit, kCmdMiniWindow,
    kCmdTodayIntraday,
};

TEST(CommandIds, TheFramesRangesAreWellFormedApartAndInsideTheMenusRange)
{
    for (const Range& r : kDispatchedRanges) {
        SCOPED_TRACE(r.name);
        EXPECT_LE(r.first, r.last);
        EXPECT_GE(r.first, kMenuCommandFirst);
        EXPECT_LE(r.last, kMenuCommandLast);
    }
    for (std::size_t i = 0; i < kDispatchedRanges.size(); ++i) {
        for (std::size_t j = i + 1; j < kDispatchedRanges.size(); ++j) {
            const Range& a = kDispatchedRanges[i];
            const Range& b = kDispatchedRanges[j];
            EXPECT_TRUE(a.last < b.first || b.last < a.first) << a.name << " overlaps " << b.name;
        }
    }
}

TEST(CommandIds, EverySingleCommandHasItsOwnValueOutsideTheRanges)
{
    std::set<std::uint32_t> seen;
    for (std::uint32_t id : kSingleCommands) {
        EXPECT_TRUE(seen.insert(id).second) << id << " names two commands";
        EXPECT_GE(id, kMenuCommandFirst) << id;
        EXPECT_LE(id, kMenuCommandLast) << id;
        // The today's-intraday item is taken with the multi-day range on purpose; it sits
        // just below it.
        for (const Range& r : kDispatchedRanges)
            EXPECT_FALSE(id >= r.first && id <= r.last) << id << " falls in " << r.name;
    }
    // The two shortcuts' drawing tools are ids of the tools' range, sent on as the tools are.
    for (std::uint32_t tool : {kCmdDrawToolAlarm, kCmdDrawToolDeleteAll}) {
        EXPECT_GE(tool, kCmdDrawToolFirst);
        EXPECT_LE(tool, kCmdDrawToolLast);
    }
    EXPECT_FALSE(kCmdTodayIntraday >= kCmdMultiDayFirst && kCmdTodayIntraday <= kCmdMultiDayLast);
}

TEST(PageKinds, ViewKindsAndPageTypesEachNameOneCase)
{
    const std::vector<int> viewKinds = {
        kViewKindNone, kViewKindTable, kViewKindMarketReport, kViewKindStockTrend,
        kViewKindStockTech, kViewKindIndexTech, kViewKindIndexTrend, kViewKindIndexAdl,
        kViewKindMultiIndex, kViewKindLeadIndex, kViewKindRightPane, kViewKindStarField,
        kViewKindGann, kViewKindUserIndex,
    };
    EXPECT_EQ(std::set<int>(viewKinds.begin(), viewKinds.end()).size(), viewKinds.size());
    // A page type of -1 is the quote table, which no command id can be.
    const std::vector<int> pageTypes = {
        kPageTypeQuote, kPaneDetailView, kViewReport, kPageTypeInfo, kViewInfo,
        kCmdMultiStock, kWebPageViewType,
    };
    EXPECT_EQ(std::set<int>(pageTypes.begin(), pageTypes.end()).size(), pageTypes.size());
    EXPECT_LT(kPageKindIndexFirst, kPageKindIndexLast);
}

TEST(PageKinds, PutStockCodeCopiesTheKeyAndLeavesTheRecordForNoInstrument)
{
    formula::FormulaParamInfo record{};
    record.market = 7;
    PutStockCode(record, nullptr);
    EXPECT_EQ(record.market, 7);

    StockUserInfo stock{};
    stock.key.market = 0x1101;
    const std::string code = "600000";
    std::copy(code.begin(), code.end(), stock.key.code);
    PutStockCode(record, &stock);
    EXPECT_EQ(record.market, 0x1101);
    EXPECT_EQ(std::string(record.code, code.size()), code);
}

TEST(Messages, EveryRegisteredMessageHasItsOwnName)
{
    // Two kinds under one name would be one message: each receiver would take the other's.
    const std::vector<std::string> names = {
        kMsgCommData, kMsgWindowDataExchange, kMsgPage, kMsgDownloadOther, kMsgInfoDataRequest,
        kMsgCompileData, kMsgCompileUpdateData, kMsgCompileDragData, kMsgDownloadData,
        kMsgDownload, kMsgGetMain, kMsgMenuSelect, kMsgChangeActiveTab, kMsgTabRButtonUp,
        kMsgCode, kMsgAllMenu,
    };
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& n : names) EXPECT_FALSE(n.empty());
    EXPECT_LT(kPageRecordTextOffset, kPageRecordSize);
}

} // namespace
