#include "formula/tradetest/ExchCalcMain.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/LibraryState.h"
#include "formula/tradetest/ExchStatistics.h"
#include "platform/base/Archive.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <limits>

namespace formula {

int32_t TestStartDate = 0;
int32_t TestEndDate = 0;
int32_t CountForcedClose = 1;
double InitialCapital = 100000.0;
double SharedCash = 100000.0;
double CommissionRate = 0.0035;
int32_t LastDealCount = 0;

namespace {

CExchCalcMain* g_currentTest = nullptr;

// A settings file is a few kilobytes; anything this large is not one.
inline constexpr uint64_t kMaxSettingsBytes = 16u << 20;
inline constexpr const char* kResultFilter = "评测文件(*.exh)|*.exh|所有文件(*.*)|*.*||";

// The formula's name, its type byte, exRights and periodCode; no formula writes an empty name and 0.
void WriteFormulaReference(plat::Archive& ar, const TExchExp& exp)
{
    ar.writeString(exp.formula ? exp.formula->GetName() : std::string());
    ar.writeU8(exp.formula ? exp.formula->GetKind() : 0);
    ar.writeI32(exp.exRights);
    ar.writeI32(exp.periodCode);
}

void ReadFormulaReference(plat::Archive& ar, TExchExp& exp)
{
    std::string name;
    uint8_t kind = 0;
    if (!ar.readString(name) || !ar.readU8(kind))
        return;
    exp.formula = nullptr;
    CMapVariabile* map = SharedFormulaMap();
    CValue* found = nullptr;
    if (!name.empty() && map && map->LookupTyped(name, kind, found) && found)
        exp.formula = found->GetExpression();
    ar.readI32(exp.exRights);
    ar.readI32(exp.periodCode);
}

} // namespace

intptr_t AskMainWindow(uintptr_t code, intptr_t argument, intptr_t noMainWindow)
{
    if (!plat::isWindow(Library().mainWindow))
        return noMainWindow;
    return SendCompileDataToMain(code, argument);
}

StockUserInfo* ResolveKnownStock(const CodeInfo* code)
{
    auto* stock = reinterpret_cast<StockUserInfo*>(AskMainWindow(kExchAskStock, reinterpret_cast<intptr_t>(code), 0));
    // The main program answers an unknown code with its default record: the whole code (market
    // word too) tells it apart, as 000001 is both a Shanghai index and a Shenzhen stock.
    if (!stock || !code || !(stock->key == *code))
        return nullptr;
    return stock;
}

CExchCalcMain* CurrentTest() { return g_currentTest; }
void SetCurrentTest(CExchCalcMain* test) { g_currentTest = test; }

int CExchCalcMain::ApplySettings(const TExchHead* settings)
{
    // The worker reads the settings and the library-wide values while a run is active.
    if (!settings || updateEnabled != 1 || RunState() != kRunStopped)
        return 1;
    switch (settings->Kind()) {
    case kExchKindExp: {
        const auto* exp = dynamic_cast<const TExchExp*>(settings);
        if (!exp)
            return 0;
        m_exp.formula = exp->formula;
        m_formulaKind = exp->formula ? exp->formula->GetKind() : 0;
        m_exp.periodCode = exp->periodCode;
        m_exp.exRights = exp->exRights;
        return 1;
    }
    case kExchKindModel: {
        const auto* model = dynamic_cast<const TExchModel*>(settings);
        if (!model)
            return 0;
        m_model = *model;
        InitialCapital = m_model.initialCapital;
        SharedCash = m_model.initialCapital;
        return 1;
    }
    case kExchKindBuy: {
        const auto* buy = dynamic_cast<const TExchBuy*>(settings);
        if (!buy)
            return 0;
        m_buy = *buy;
        ForgetParsedTexts();
        CountForcedClose = m_buy.excludeForced == 0 ? 1 : 0;
        return 1;
    }
    case kExchKindSell: {
        const auto* sell = dynamic_cast<const TExchSell*>(settings);
        if (!sell)
            return 0;
        m_sell = *sell;
        return 1;
    }
    case kExchKindOptimize: {
        const auto* optimize = dynamic_cast<const TExchOptimize*>(settings);
        if (!optimize)
            return 0;
        m_optimize.CopyFrom(*optimize);
        return 1;
    }
    default:
        return 0;
    }
}

int CExchCalcMain::SetFormula(CExpression* formula)
{
    if (!formula || RunState() != kRunStopped)
        return 0;
    m_exp.formula = formula;
    m_formulaKind = formula->GetKind();
    return 1;
}

void CExchCalcMain::LoadSettings()
{
    plat::Archive ar;
    if (!ar.loadFile(GetUserDataPath(kFolderSetting) + kExchSettingsFile, kMaxSettingsBytes))
        return; // a missing file leaves the defaults
    ReadFormulaReference(ar, m_exp);
    m_formulaKind = m_exp.formula ? m_exp.formula->GetKind() : 0;
    m_buy.Serialize(ar);
    ForgetParsedTexts();
    m_sell.Serialize(ar);
    m_model.resolveStock = ResolveKnownStock;
    m_model.Serialize(ar);
    m_optimize.Serialize(ar);
    if (ar.failed())
        WriteRunLog("Read seting: the settings file ends early; what was whole is kept");
}

bool CExchCalcMain::SaveSettings() const
{
    plat::Archive ar;
    WriteFormulaReference(ar, m_exp);
    TExchBuy buy = m_buy;
    buy.Serialize(ar);
    TExchSell sell = m_sell;
    sell.Serialize(ar);
    TExchModel model = m_model;
    model.Serialize(ar);
    TExchOptimize optimize = m_optimize;
    optimize.Serialize(ar);
    if (ar.saveToFile(GetUserDataPath(kFolderSetting) + kExchSettingsFile))
        return true;
    WriteRunLog("Exch : Write seting failed: " + GetUserDataPath(kFolderSetting) + kExchSettingsFile);
    return false;
}

int CExchCalcMain::SaveResult(plat::Window* parent)
{
    plat::Window* owner = parent ? parent : plat::Window::fromId(notifyWindow);
    plat::FileDialog dialog(false, "exh", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, kResultFilter, owner);
    if (dialog.doModal() != plat::IDOK)
        return 1;
    return SaveResultTo(dialog.getPathName(), owner);
}

int CExchCalcMain::SaveResultTo(const std::string& path, plat::Window* parent)
{
    TExchCaclResult* run = LastRun();
    if (!run || path.empty())
        return 1;
    plat::Archive ar;
    WriteFormulaReference(ar, m_exp);
    TExchModel model = m_model;
    model.Serialize(ar);
    TExchBuy buy = m_buy;
    buy.Serialize(ar);
    TExchSell sell = m_sell;
    sell.Serialize(ar);
    run->summary.Write(ar);
    ar.writeI32(static_cast<int32_t>(run->stockResults.size()));
    for (const auto& r : run->stockResults)
        if (r)
            r->Write(ar);
    ar.writeI32(static_cast<int32_t>(run->flows.size()));
    for (const auto& flow : run->flows) {
        ar.writeI32(LastDealCount);
        ar.writeF64(InitialCapital);
        ar.writeI32(CountForcedClose);
        ar.writeF64(SharedCash);
        ar.writeGbkBytes(flow->code.codeText());
        ar.writeU16(flow->code.market);
        ar.writeString(flow->name);
        ar.writeI32(flow->heldVolume);
        ar.writeF64(flow->cash);
        ar.writeF64(flow->firstClose);
        ar.writeF64(flow->lastClose);
        for (int32_t n : {flow->barCount, flow->signalCount, flow->successCount, flow->up5Count, flow->up10Count,
                          flow->up20Count, flow->upNCount})
            ar.writeI32(n);
        ar.writeF64(flow->positionCost);
        ar.writeI32(flow->eventCount);
        ar.writeF64(flow->maxFloatProfit);
        ar.writeF64(flow->maxFloatLoss);
        ar.writeI32(static_cast<int32_t>(flow->deals.size()));
        for (const auto& deal : flow->deals) {
            ar.writeI16(deal.type);
            ar.writeI32(deal.date);
            ar.writeF64(deal.price);
            ar.writeI32(deal.volume);
            ar.writeF64(deal.profit);
            ar.writeI32(deal.periods);
        }
    }
    TExchOptimize optimize = m_optimize;
    optimize.Serialize(ar);
    if (ar.saveToFile(path))
        return 0;
    plat::messageBox(parent, "保存结果失败：" + path, "评测系统提示", plat::MB_OK | plat::MB_ICONWARNING);
    return 1;
}

int CExchCalcMain::ClearData()
{
    runs.clear();
    return 1;
}

TExchCaclResult* CExchCalcMain::GetRun(int key) const
{
    if (key == -1)
        return LastRun();
    for (const auto& run : runs)
        if (run && run->key == key)
            return run.get();
    return nullptr;
}

TCaclOneStockResult* CExchCalcMain::GetSummary(int key) const
{
    TExchCaclResult* run = GetRun(key);
    return run ? &run->summary : nullptr;
}

std::vector<std::unique_ptr<TDealFlowStock>>* CExchCalcMain::GetFlows(int key) const
{
    TExchCaclResult* run = GetRun(key);
    return run ? &run->flows : nullptr;
}

TDealFlowStock* CExchCalcMain::FindFlow(const CodeInfo* code) const
{
    TExchCaclResult* run = LastRun();
    if (!run || run->flows.empty())
        return nullptr;
    if (!code)
        return run->flows.back().get();
    for (const auto& flow : run->flows)
        if (std::memcmp(flow->code.code, code->code, CodeInfo::kCodeLength) == 0)
            return flow.get();
    return nullptr;
}

double CExchCalcMain::GetRunValue(const TExchCaclResult* run, int column) const
{
    if (!run)
        return 0.0;
    const TCaclOneStockResult& s = run->summary;
    switch (column) {
    case 0:
        return static_cast<double>(static_cast<uint32_t>(run->key));
    case 2:
        return s.annualReturn;
    case 3:
        return s.winRate;
    case 4:
        return s.tradeCount;
    case 5:
        return s.successRate;
    default:
        return s.profitRate;
    }
}

TExchCaclResult* CExchCalcMain::BestRun(int column) const
{
    TExchCaclResult* best = nullptr;
    double bestValue = -1000000.0;
    for (const auto& run : runs) {
        const double v = GetRunValue(run.get(), column);
        if (run && v > bestValue) {
            bestValue = v;
            best = run.get();
        }
    }
    return best;
}

int CExchCalcMain::CompareRuns(int key1, int key2, int column) const
{
    const TExchCaclResult* a = GetRun(key1);
    const TExchCaclResult* b = GetRun(key2);
    if (!a)
        return 1;
    if (!b)
        return -1;
    const double va = GetRunValue(a, column), vb = GetRunValue(b, column);
    return va > vb ? 1 : va < vb ? -1 : 0;
}

} // namespace formula
