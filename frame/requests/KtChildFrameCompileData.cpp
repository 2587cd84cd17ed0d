// "Compile Data" at the child frame: the dispatcher over the request codes, the data services of
// formula evaluation, and the block, value and small requests.
#include "frame/requests/FormulaRequests.h"

#include "common/ValueFormat.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/KeyboardSpirit.h"
#include "frame/KtChildFrame.h"
#include "frame/commands/FrameToolCommands.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/CommandIds.h"
#include "quote/reports/BlockAnalysisCalculator.h"
#include "quote/reports/GridBlockReport.h"
#include "quote/reports/GridPhaseReport.h"
#include "quote/reports/GridTechSortResult.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace compiledata_local {

bool SameTextNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::intptr_t AsAnswer(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

// What the formula engine reads of an instrument's record: its code and previous close, not the
// program's record object. The answer lasts until the next one; the engine reads it in the call.
std::intptr_t EngineAnswer(const StockUserInfo* stock)
{
    if (!stock) return 0;
    static formula::StockTableAnswer answer;
    answer = {};
    stock->key.toBytes(answer.code);
    answer.previousClose = stock->preClose;
    return AsAnswer(&answer);
}

plat::WindowId WindowOfParam(std::intptr_t l)
{
    auto* w = reinterpret_cast<plat::Window*>(l);
    return w ? w->id() : 0;
}

std::intptr_t BlockMember(const BlockMemberQuery* q)
{
    if (!q || q->kind != 1 || !q->code || !q->block) return 0;
    const CodeInfo code(0, q->code->substr(0, CodeInfo::kCodeLength));
    if (ReadBlockFile(nullptr, *q->block, 1, &code, nullptr) != 0) return 1;
    if (StockUserInfo* stock = FindStockByCodeText(*q->code, 0, 1, false)) {
        std::string exchange;
        GetExchangeName(exchange, stock->key.market);
        if (!exchange.empty() && SameTextNoCase(exchange, *q->block)) return 1;
    }
    return 0;
}

std::intptr_t PageStocks(CKtChildFrame& frame, std::intptr_t l)
{
    if (l == 0) return 0;
    CViewCutPage* page = frame.GetActivePage();
    if (!page) return 0;
    std::vector<StockUserInfo*> list;
    page->AddRequestCode(&list, 0);
    if (list.empty()) return 0;
    if (l != -1) SendCompileDataTo(WindowOfParam(l), 0, AsAnswer(&list));
    return std::intptr_t(list.size());
}

std::intptr_t AddToChosenBlock(const CodeInfo* code)
{
    if (!code) return 0;
    std::string chosen;
    if (GetFormulaRequestServices().ShowBlockManager(kBlockManagerPickMode, nullptr, &chosen) != 1) return 0;
    if (StockUserInfo* stock = FindStockByCodeInfo(code, false); stock && !chosen.empty())
        UpdateBlockFile(chosen, kBlockAdd, {stock}, {}, 0);
    return 0;
}

} // namespace compiledata_local

std::intptr_t CKtChildFrame::OnCompileData(std::uintptr_t code, std::intptr_t l)
{
    using namespace compiledata_local;
    using namespace compile;
    FormulaRequestServices& services = GetFormulaRequestServices();
    CompileWindowRegistry& windows = GetCompileWindows();
    void* p = reinterpret_cast<void*>(l);
    const auto* codeInfo = static_cast<const CodeInfo*>(p);
    switch (code) {
    case kBlockMember:
        return BlockMember(static_cast<const BlockMemberQuery*>(p));
    case kStockByCode:
        return codeInfo ? EngineAnswer(FindStockByCodeInfo(codeInfo, false)) : 0;
    case kNoAnswer:
        return 0;
    case kStockByCodeText: {
        const auto* text = static_cast<const std::string*>(p);
        return text ? EngineAnswer(FindStockByCodeText(*text, 0, 1, true)) : 0;
    }
    case kPriceUnit:
        return codeInfo ? GetPriceUnit(codeInfo) : 0;
    case kPriceDecimals:
        return codeInfo ? std::intptr_t(std::int16_t(GetPriceDecimals(codeInfo))) : 0;
    case kLocalBars:
        return p ? AsAnswer(services.LocalBars(p)) : 0;
    case kFinance:
        return codeInfo ? AsAnswer(services.FinanceData(codeInfo)) : 0;
    case kExRights:
        return codeInfo ? AsAnswer(services.ExRights(codeInfo)) : 0;
    case kFinanceSummary: {
        // Six code characters, not necessarily terminated.
        const auto* text = static_cast<const char*>(p);
        StockUserInfo* stock =
            text ? FindStockByCodeText(std::string(text, strnlen(text, CodeInfo::kCodeLength)), 0, 1, true) : nullptr;
        return stock ? AsAnswer(services.GetStockFinanceSummary(&stock->key)) : 0;
    }
    case kSharedTable: {
        CPublicData* data = GetPublicData();
        return data ? AsAnswer(&data->GetSharedObjects()) : 0;
    }
    case kBlockManager:
        services.ShowBlockManager(kBlockManagerPickMode, static_cast<plat::Window*>(p), nullptr);
        return 0;
    case kStockRangeDialog:
        services.ShowStockRangeDialog(static_cast<plat::Window*>(p));
        return 0;
    case kCopyValue:
        return AsAnswer(CopyValueRecord(static_cast<const CompileValueRecord*>(p)));
    case kFreeValue:
        FreeValueRecord(static_cast<CompileValueRecord*>(p));
        return 0;
    case kStockByCodeInfo:
        return codeInfo ? AsAnswer(FindStockByCodeInfo(codeInfo, true)) : 0;
    case kForwardKey: {
        const auto* record = static_cast<const KeyForwardRecord*>(p);
        return record ? ForwardKeyToKeyboardSpirit(record->dialog, record->msg) : 0;
    }
    case kBlockNamesTo: {
        std::vector<std::string> names;
        EnumBlocks(0xF3, &names);
        SendCompileDataTo(WindowOfParam(l), 0, AsAnswer(&names));
        return 0;
    }
    case kBlockCopy: {
        auto* record = static_cast<BlockCopyRecord*>(p);
        if (!record || !record->block || !record->stocks) return 0;
        std::vector<StockUserInfo*> read;
        ReadBlockFile(&read, *record->block, 0, nullptr, nullptr);
        if (read.size() > record->stocks->size()) return 0;
        *record->stocks = read;
        return 1;
    }
    case kBlockCount: {
        const auto* name = static_cast<const std::string*>(p);
        if (!name) return 0;
        std::vector<StockUserInfo*> read;
        ReadBlockFile(&read, *name, 0, nullptr, nullptr);
        return std::intptr_t(read.size());
    }
    case kBlockRead: {
        auto* record = static_cast<BlockCopyRecord*>(p);
        if (!record || !record->block || !record->stocks) return 0;
        return ReadBlockFile(record->stocks, *record->block, 0, nullptr, nullptr);
    }
    case kPageStocks:
        return PageStocks(*this, l);
    case kRegisterBlockList:
        if (l) windows.blockList = WindowOfParam(l);
        return 0;
    case kUserBlockNames: {
        std::vector<std::string> names;
        EnumBlocks(0xF1, &names);
        SendCompileDataTo(windows.blockList, 2, AsAnswer(&names));
        return std::intptr_t(names.size());
    }
    case kTradeTest:
        RefreshCalcPointers();
        return services.RunTradeTestStock(p);
    case kRangeList:
        if (!p) return 0;
        BuildStockRange(static_cast<const std::vector<StockArea*>*>(p));
        return AsAnswer(&GetFormulaCalcContext().stocks);
    case kRequestRange: {
        const auto* request = static_cast<const SelStockRequest*>(p);
        if (!request || !request->areas) return 0;
        BuildStockRange(request->areas);
        return AsAnswer(&GetFormulaCalcContext().stocks);
    }
    case kMarketUnit:
        return services.GetMarketUnit(std::uint16_t(l & 0xFFFF));
    case kCurrentStock: {
        CViewCutPage* page = GetActivePage();
        return page ? AsAnswer(page->GetCurrentStock()) : 0;
    }
    case kAddToChosenBlock:
        return AddToChosenBlock(codeInfo);
    case kAnswerOne:
        return 1;
    case kAnswerTwo:
        return 2;
    default:
        break;
    }
    if (std::intptr_t answer = 0; OnSelStockRequest(*this, code, l, answer)) return answer;
    if (std::intptr_t answer = 0; OnBlockStatRequest(*this, code, l, answer)) return answer;
    if (std::intptr_t answer = 0; OnAlarmRequest(*this, code, l, answer)) return answer;
    // 3, 0x23, 0x26, 0x2D and unknown codes.
    return 0;
}

bool FormulaRequestServices::StartBlockCalc(plat::WindowId grid, const SelStockRequest& request)
{
    return BlockAnalysisCalculator::Start(grid, request);
}

bool& ReportCommandFromRun()
{
    static bool fromRun = false;
    return fromRun;
}

int ReportPageKindOfCommand(std::uint32_t id)
{
    // Adding an indicator stays on the ranking page, the user's own period sort on the period page.
    if (id == kCmdTechSortAdd) return GetReportKindOfCommand(kCmdTechSortReplace);
    if (id == kPhaseKindUser) return GetReportKindOfCommand(kPhaseKindChange);
    // The screening windows of the formula library.
    if (id >= kCmdSelStockFirst && id <= kCmdSelStockLast) return -1;
    return GetReportKindOfCommand(id);
}

bool IsReportResultCommand(std::uint32_t id)
{
    return (id >= kCmdReportAddIndicator && id <= kCmdStrengthPeriods) || id == kCmdOpenLeader ||
           id == kCmdOpenLaggard;
}

bool RouteReportCommand(CKtChildFrame& frame, std::uint32_t id)
{
    FormulaRequestServices& services = GetFormulaRequestServices();
    // The settings of the report on show (its menu and title items): the report's grid takes them.
    if (IsReportResultCommand(id)) {
        CKtChildFrame* report = services.OpenReportFrame();
        const plat::WindowId grid = report ? services.ReportGridOf(report) : 0;
        if (auto* analysis = dynamic_cast<CGridReportAnalysisBase*>(plat::Window::fromId(grid))) analysis->OnResultCommand(id);
        return true;
    }
    const int kind = ReportPageKindOfCommand(id);
    if (kind < 0) return false;
    // "重新计算" belongs to the report page the user is on.
    if (id == kCmdBlockRecalc) {
        const plat::WindowId grid = services.ReportGridOf(&frame);
        if (!grid) return false;
        SendCompileDataTo(grid, id, -1);
        return true;
    }
    // A report run that found no grid asks for the page this way; it opens the frame itself.
    if (ReportCommandFromRun()) return false;
    CKtChildFrame* report = services.OpenReportFrame();
    if (!report) return false;
    formula::FormulaParamInfo record;
    record.first = kind;
    // The report grid reads its command from the first four bytes of the code.
    const std::int32_t command = std::int32_t(id);
    std::memcpy(record.code, &command, sizeof command);
    services.OpenPhaseReportPage(report, record);
    const plat::WindowId grid = services.ReportGridOf(report);
    if (!grid) return true;
    // The block report and the indicator ranking start their own run: their grid only comes to the front.
    if (id == kCmdBlockReport || id == kCmdTechSortReplace || id == kCmdTechSortAdd)
        SendCompileDataTo(grid, id, -1);
    else
        SendCompileDataTo(report->id(), id, 0);
    return true;
}
