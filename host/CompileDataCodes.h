// The request codes (wParam) of the "Compile Data" message between the formula library's
// windows, the calculations and the child frame that answers them. The data requests of the
// bar data source are the library's own codes.
#pragma once

#include "formula/data/CompileDataRequests.h"

#include <cstdint>

namespace compile {
inline constexpr std::uintptr_t kSharedTable = 0;
inline constexpr std::uintptr_t kBlockManager = 1;
inline constexpr std::uintptr_t kStockRangeDialog = 2;
inline constexpr std::uintptr_t kToSelDialog = 4;
inline constexpr std::uintptr_t kSelEnd = 5;
inline constexpr std::uintptr_t kCopyValue = 6;
inline constexpr std::uintptr_t kFreeValue = 7;
inline constexpr std::uintptr_t kResultToBlock = 8;
inline constexpr std::uintptr_t kCalcPause = 9;
inline constexpr std::uintptr_t kBlockTypes = 0x0A;
inline constexpr std::uintptr_t kBlockPrepare = 0x0B;
inline constexpr std::uintptr_t kBlockRelease = 0x0C;
inline constexpr std::uintptr_t kBlockProgress = 0x0D;
inline constexpr std::uintptr_t kBlockProgressDialog = 0x0E;
inline constexpr std::uintptr_t kBlockStockResult = 0x0F;
inline constexpr std::uintptr_t kMainRun = 0x10;
inline constexpr std::uintptr_t kRunProgress = 0x11;
inline constexpr std::uintptr_t kRunClose = 0x12;
inline constexpr std::uintptr_t kStockByCodeInfo = 0x13;
inline constexpr std::uintptr_t kSelDialogGone = 0x14;
inline constexpr std::uintptr_t kResultClear = 0x15;
inline constexpr std::uintptr_t kRegisterBlockAnalysis = 0x16;
inline constexpr std::uintptr_t kForwardKey = 0x17;
inline constexpr std::uintptr_t kBlockNamesTo = 0x18;
inline constexpr std::uintptr_t kAlarmCalc = 0x19;
inline constexpr std::uintptr_t kAlarmPause = 0x1A;
inline constexpr std::uintptr_t kAlarmHit = 0x1B;
inline constexpr std::uintptr_t kRegisterAlarmManager = 0x1C;
inline constexpr std::uintptr_t kAlarmSoundStop = 0x1D;
inline constexpr std::uintptr_t kBlockCopy = 0x1E;
inline constexpr std::uintptr_t kBlockCount = 0x1F;
inline constexpr std::uintptr_t kPageStocks = 0x20;
inline constexpr std::uintptr_t kShowAlarmManager = 0x21;
inline constexpr std::uintptr_t kRegisterBlockList = 0x22;
inline constexpr std::uintptr_t kImportProgress = 0x24;
inline constexpr std::uintptr_t kResultGrid = 0x25;
inline constexpr std::uintptr_t kAnswerOne = 0x27;
inline constexpr std::uintptr_t kPriceAlertsSwitch = 0x28;
inline constexpr std::uintptr_t kPriceAlertList = 0x29;
inline constexpr std::uintptr_t kPriceAlertSettings = 0x2A;
inline constexpr std::uintptr_t kWatchSubscribe = 0x2B;
inline constexpr std::uintptr_t kWatchSubscribeToo = 0x2C;
inline constexpr std::uintptr_t kBlockChanged = 0x2D;
inline constexpr std::uintptr_t kUserBlockNames = 0x2E;
inline constexpr std::uintptr_t kWatchSubscribeAll = 0x2F;
inline constexpr std::uintptr_t kIntelligentBatch = 0x30;
inline constexpr std::uintptr_t kTradeTest = formula::kRequestExchStock;
inline constexpr std::uintptr_t kRangeList = 0x43;
inline constexpr std::uintptr_t kMarketUnit = 0x44;
inline constexpr std::uintptr_t kAnswerTwo = 0x45;
inline constexpr std::uintptr_t kPhaseSort = 0x46;
inline constexpr std::uintptr_t kCurrentStock = 0x47;
inline constexpr std::uintptr_t kStopRun = 0x48;
inline constexpr std::uintptr_t kBlockRead = 0x50;
inline constexpr std::uintptr_t kRequestRange = 0x51;
inline constexpr std::uintptr_t kSignal = 0x64;
inline constexpr std::uintptr_t kSignalRefresh = 0x65;
inline constexpr std::uintptr_t kSignalSend = 0x66;
inline constexpr std::uintptr_t kSignalSendList = 0x67;
inline constexpr std::uintptr_t kSignalSendNotice = 0x68;
inline constexpr std::uintptr_t kAddToChosenBlock = 0x69;
inline constexpr std::uintptr_t kQuoteUpdate = 0x74AB;
inline constexpr std::uintptr_t kStockByCodeText = formula::kRequestStockByText;
inline constexpr std::uintptr_t kPriceUnit = formula::kRequestPriceUnit;
inline constexpr std::uintptr_t kPriceDecimals = formula::kRequestDecimals;
inline constexpr std::uintptr_t kLocalBars = formula::kRequestBars;
inline constexpr std::uintptr_t kFinance = formula::kRequestFinance;
inline constexpr std::uintptr_t kExRights = formula::kRequestExRights;
inline constexpr std::uintptr_t kFinanceSummary = formula::kRequestRealTime;
inline constexpr std::uintptr_t kStockByCode = formula::kRequestStockByCode;
inline constexpr std::uintptr_t kBlockMember = 0x10009;
inline constexpr std::uintptr_t kNoAnswer = 0x1000A;
} // namespace compile
