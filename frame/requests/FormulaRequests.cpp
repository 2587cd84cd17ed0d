#include "frame/requests/FormulaRequests.h"

#include "frame/ChildFrames.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "chart/FormulaCalc.h"
#include "chart/FormulaCalcAlarm.h"
#include "chart/SelStockCalculator.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "controls/grid/ColumnDictionary.h"
#include "quote/pages/GridSelStockResult.h"
#include "data/comm/HostCallbacks.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "dialogs/ProgressDlg.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/engine/DoubleValue.h"
#include "frame/KtChildFrame.h"
#include "dialogs/trading/RadarEvent.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "platform/frame/Sound.h"
#include "platform/ui/Messages.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <unordered_set>

namespace compile {

bool IsReportCode(std::uintptr_t code)
{
    return code == 0x74AE || code == 0x74AF || (code >= 0x74D9 && code <= 0x74DD) || code == 0x74C9 ||
           code == 0x74C8;
}

bool IsScreeningCode(std::uintptr_t code)
{
    return code == formula::kRequestSelStock || code == formula::kRequestSelStockB ||
           code == formula::kRequestSelStockC || code == formula::kRequestSelStockD;
}

} // namespace compile

namespace {

FormulaRequestServices g_defaultFormulaServices;
FormulaRequestServices* g_formulaServices = nullptr;

std::string CodeKeyOfStock(const StockUserInfo* s)
{
    return std::to_string(s->key.market) + ":" + s->key.codeText();
}

} // namespace

void RefreshCalcPointers()
{
    FormulaCalcContext& c = GetFormulaCalcContext();
    CPublicData* data = GetPublicData();
    if (!data) return;
    const std::vector<void*>& table = data->GetSharedObjects();
    auto at = [&table](std::size_t i) { return i < table.size() ? table[i] : nullptr; };
    c.formulas = static_cast<formula::CMapVariabile*>(at(formula::kSharedFormulas));
    c.variables = static_cast<formula::CMapVariabile*>(at(formula::kSharedVariables));
    c.functions = static_cast<formula::CMapVariabile*>(at(formula::kSharedFunctions));
    c.fourth = at(formula::kSharedDataSource);
}

std::vector<StockUserInfo*>& CalcRangeStocks() { return GetFormulaCalcContext().stocks; }

void BuildStockRange(const std::vector<StockArea*>* range, int)
{
    std::vector<StockUserInfo*>& out = GetFormulaCalcContext().stocks;
    out.clear();
    if (!range) return;
    std::unordered_set<std::string> seen;
    auto add = [&](StockUserInfo* s) {
        if (s && seen.insert(CodeKeyOfStock(s)).second) out.push_back(s);
    };
    for (const StockArea* area : *range) {
        if (!area) continue;
        std::vector<StockUserInfo*> found;
        if (area->id == kBlockStockArea) {
            ReadBlockFile(&found, area->name, 0, nullptr, nullptr);
        } else if (area->id == kCodeStockArea) {
            if (StockUserInfo* s = FindStockByCodeText(area->name, 0, 1, false)) found.push_back(s);
        } else {
            GetFormulaRequestServices().AppendAreaStocks(*area, found);
        }
        for (StockUserInfo* s : found) add(s);
    }
}

void FillFieldDictionary(formula::FieldDictionary& dictionary)
{
    BuildColumnDictionary();
    for (const char* name : {"股本数据", "财务数据", "股票行情字段", "联动分析"}) {
        std::map<std::uint16_t, std::string>& fields = dictionary.groups[name];
        fields.clear();
        if (const CMapWordToPtrEx* group = FindColumnGroup(name))
            group->ForEach([&](std::uint16_t id, const COstTableColProperty& entry) { fields[id] = entry.title; });
    }
}

CompileWindowRegistry& GetCompileWindows()
{
    static CompileWindowRegistry registry;
    return registry;
}

void ResetCompileWindows()
{
    SelStockCalculator::Stop();
    CFormulaCalcAlarm::Stop();
    CompileWindowRegistry& r = GetCompileWindows();
    r.runProgress.reset();
    r.runProgressSlot = nullptr;
    r.blockProgress.reset();
    r.blockProgressSlot = nullptr;
    r.resultGrid.reset();
    r.selDialog = r.blockAnalysis = r.alarmManager = r.blockList = 0;
    r.newsTicker = r.alertSettings = 0;
    if (r.alarmSounding) plat::stopSound();
    r.alarmSounding = false;
    BlockStatState& b = GetBlockStatState();
    b.types.reset();
    b.range.reset();
    b.rangeView.clear();
    b.current = 0;
    FormulaCalcContext& c = GetFormulaCalcContext();
    c.target = 0;
    c.request = nullptr;
    c.stocks.clear();
}

CProgressDlg* LiveProgress(std::unique_ptr<CProgressDlg>& dialog, CProgressDlg*& slot)
{
    if (!dialog) return nullptr;
    if (slot == dialog.get() && plat::isWindow(dialog->id())) return dialog.get();
    return nullptr;
}

CProgressDlg* LiveOrNewProgress(std::unique_ptr<CProgressDlg>& dialog, CProgressDlg*& slot, plat::Window* parent,
                                bool* made)
{
    if (made) *made = false;
    if (CProgressDlg* live = LiveProgress(dialog, slot)) return live;
    dialog.reset();
    slot = nullptr;
    auto fresh = std::make_unique<CProgressDlg>(parent, &slot);
    if (!fresh->Create()) return nullptr;
    dialog = std::move(fresh);
    if (made) *made = true;
    return dialog.get();
}

BlockStatState& GetBlockStatState()
{
    static BlockStatState state;
    return state;
}

CompileValueRecord* CopyValueRecord(const CompileValueRecord* source)
{
    if (!source) return nullptr;
    auto copy = std::make_unique<CompileValueRecord>();
    std::copy(std::begin(source->flags), std::end(source->flags), copy->flags);
    copy->value = source->value;
    copy->member = source->member;
    if (source->items && source->count > 0) {
        auto* items = static_cast<formula::DoubleValue*>(::HostAllocate(std::uintptr_t(source->count), kHostValueArray));
        if (!items) return nullptr;
        for (std::int32_t i = 0; i < source->count; ++i) items[i] = source->items[i];
        copy->items = items;
        copy->count = source->count;
    }
    return copy.release();
}

void FreeValueRecord(CompileValueRecord* record)
{
    if (!record) return;
    if (record->items) ::HostFree(record->items, kHostValueArray);
    delete record;
}

std::string FormatAlarmText(const AlarmDisplayData& hit)
{
    const std::string code = hit.CodeText();
    std::string time;
    FormatPackedTime(hit.time, time);
    std::string text = "股票" + code + "预警提示信息开始\r\n\r\n预警条件:";
    text += hit.condition;
    text += "\r\n预警时间:";
    text += time;
    text += "\r\n预警描述:";
    text += hit.description.empty() ? std::string("无") : hit.description;
    text += "\r\n\r\n股票" + code + "预警提示信息终止\r\n\r\n";
    return text;
}

int SignalChannelOf(std::int32_t kind)
{
    switch (kind) {
    case kCmdNewAlarmSystem: return 1;
    case kSignalScreening: return 2;
    case kSignalTrading: return 4;
    case kSignalFourth: return 6;
    default: return 0;
    }
}

std::string FormatSignalLine(const FormulaSignal& signal, int hour, int minute, int second)
{
    const char* label = nullptr;
    switch (signal.kind) {
    case kCmdNewAlarmSystem: label = "预警"; break;
    case kSignalScreening: label = "选股"; break;
    case kSignalTrading: label = "程序化交易"; break;
    default: return {};
    }
    std::string date;
    if (signal.dateText) date = *signal.dateText;
    else if (signal.date) date = std::to_string(*signal.date);
    char time[32];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", hour, minute, second);
    const std::string name = signal.stock ? signal.stock->name.substr(0, StockUserInfo::kNameBytes) : std::string();
    return std::string("[") + label + "：" + name + "]条件：" + (signal.condition ? signal.condition : "") +
           " \r\n日期：" + date + " \r\n时间：" + time;
}

int FormulaRequestServices::CheckCalcRequest()
{
    const FormulaCalcContext& c = GetFormulaCalcContext();
    CalcPauseCheck();
    if (!c.request) return -1;
    if (c.request->options & (0x8000 | 0x4000 | 0x2000 | 0x400)) return 1;
    if (!c.request->areas) return -1;
    if (c.stocks.empty()) return -2;
    // A screening by a single or a combined condition over a range runs too.
    if (c.request->options & (formula::kSelSingleCondition | formula::kSelCombinedCondition)) return 1;
    return 0;
}

int FormulaRequestServices::RunTradeTestStock(void* record)
{
    CFormulaCalc::SetFormulaTable(GetFormulaCalcContext().formulas);
    return CFormulaCalc::ExchCalcStock(static_cast<formula::TExchStockRequest*>(record));
}

void FormulaRequestServices::AppendAreaStocks(const StockArea& area, std::vector<StockUserInfo*>& out)
{
    CKtBaseMainFrame* provider = GetStockManager();
    if (!provider || area.id <= 0 || area.id > 0xFFFF) return;
    FormulaParamInfo request;
    request.second = std::int32_t(kCodeListMarket);
    request.params[0] = std::int16_t(std::uint16_t(area.id));
    provider->EnumerateCodes(&request, nullptr, &out, nullptr);
    // A market's range holds what its quote table lists (深证Ａ股 its other boards too).
    for (std::uint16_t board : BoardsListedWith(std::uint16_t(area.id))) {
        request.params[0] = std::int16_t(board);
        provider->EnumerateCodes(&request, nullptr, &out, nullptr);
    }
}

int FormulaRequestServices::GetMarketUnit(std::uint16_t market)
{
    const int unit = GetPriceUnitOfMarket(market);
    return unit > 0 ? unit : 1;
}

const void* FormulaRequestServices::FinanceData(const CodeInfo* code) { return code ? FindFinanceData(code) : nullptr; }

std::vector<std::string> FormulaRequestServices::BlockSectionKeys(const std::string& section)
{
    std::vector<std::string> keys;
    CPublicData* data = GetPublicData();
    if (!data) return keys;
    const char* name = section.empty() ? nullptr : section.c_str();
    // The user's blocks too, each name once: block.def's first, then those of UsrDefblock.def.
    std::vector<std::string> all;
    data->GetSectionKeys(name, &all, BlockDefPath(), UserBlockDefPath());
    for (std::string& key : all)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    return keys;
}

FormulaRequestServices& GetFormulaRequestServices()
{
    return g_formulaServices ? *g_formulaServices : g_defaultFormulaServices;
}

void SetFormulaRequestServicesForTests(FormulaRequestServices* services) { g_formulaServices = services; }

namespace {

// The requests' answers to the calculations: the services' records, the context's range and
// the screening run's progress dialog of the window registry.
class FrameFormulaHostImpl final : public FormulaHost {
public:
    const void* RealTimeRecord(const StockUserInfo* stock, int channel) override
    {
        return GetFormulaRequestServices().RealTimeRecord(stock, channel);
    }
    void BuildStockRange(const std::vector<StockArea*>* range) override { ::BuildStockRange(range); }
    bool OpenLibraryWindowOfCommand(std::uint32_t command) override { return ::OpenLibraryWindowOfCommand(command); }
    CProgressDlg* LiveRunProgress() override
    {
        CompileWindowRegistry& w = GetCompileWindows();
        return LiveProgress(w.runProgress, w.runProgressSlot);
    }
    CProgressDlg* LiveOrNewRunProgress(plat::Window* parent, bool* made) override
    {
        CompileWindowRegistry& w = GetCompileWindows();
        return LiveOrNewProgress(w.runProgress, w.runProgressSlot, parent, made);
    }
    void CloseRunProgress() override
    {
        CompileWindowRegistry& w = GetCompileWindows();
        w.runProgress.reset();
        w.runProgressSlot = nullptr;
    }
};

} // namespace

FormulaHost& FrameFormulaHost()
{
    static FrameFormulaHostImpl host;
    return host;
}

void InstallBlockFrameHooks()
{
    BlockFrameHooks hooks;
    hooks.notifyChange = [] {
        if (CKtChildFrame* frame = GetCurrentChildFrame()) frame->OnCompileData(compile::kBlockChanged, 0);
    };
    hooks.activeViewStocks = [](std::vector<StockUserInfo*>& out) {
        CKtChildFrame* frame = GetCurrentChildFrame();
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        if (!page) return false;
        page->AddRequestCode(&out, 0);
        return true;
    };
    SetBlockFrameHooks(std::move(hooks));
}
