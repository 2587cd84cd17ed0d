// Block statistics of the formula library: the block types with their blocks and instruments,
// the stock list of a type, the values handed over per instrument and the progress dialog.
#include "frame/requests/FormulaRequests.h"

#include "chart/SelStockCalculator.h"
#include "common/DateHelpers.h"
#include "common/blocks/BlockFiles.h"
#include "dialogs/ProgressDlg.h"
#include "frame/KtChildFrame.h"

#include <algorithm>
#include <cstdio>

namespace blockstat_local {

std::unique_ptr<BlockInfo> MakeBlock(const std::string& name)
{
    auto block = std::make_unique<BlockInfo>();
    block->name = name;
    std::vector<StockUserInfo*> read;
    ReadBlockFile(&read, name, 0, nullptr, nullptr);
    block->stocks = std::move(read);
    return block;
}

// The type at the index, null outside the list.
BlockTypeInfo* TypeAt(std::intptr_t index)
{
    BlockStatState& s = GetBlockStatState();
    if (!s.types || index < 0 || std::size_t(index) >= s.types->size()) return nullptr;
    return (*s.types)[std::size_t(index)].get();
}

// Skipped while no block-analysis window is registered.
void SendToAnalysis(std::uintptr_t w, std::intptr_t l) { SendCompileDataTo(GetCompileWindows().blockAnalysis, w, l); }

void BuildTypes()
{
    BlockStatState& s = GetBlockStatState();
    std::vector<std::string> names;
    EnumBlocks(0xF3, &names);
    s.types = std::make_unique<BlockTypeList>();
    auto all = std::make_unique<BlockTypeInfo>();
    all->name = kAllBlocksType;
    for (const std::string& name : names) all->blocks.push_back(MakeBlock(name));
    s.types->push_back(std::move(all));
    for (const std::string& section : GetFormulaRequestServices().BlockSectionKeys({})) {
        auto type = std::make_unique<BlockTypeInfo>();
        type->name = section;
        s.types->push_back(std::move(type));
    }
    SendToAnalysis(0, reinterpret_cast<std::intptr_t>(s.types.get()));
}

void FillType(std::intptr_t index)
{
    BlockTypeInfo* type = TypeAt(index);
    if (!type) return;
    for (const std::string& name : GetFormulaRequestServices().BlockSectionKeys(type->name))
        type->blocks.push_back(MakeBlock(name));
    SendToAnalysis(2, index);
}

void PrepareType(CKtChildFrame& frame, std::intptr_t index)
{
    const std::string prepare = kTextPrepare;
    frame.OnCompileData(compile::kBlockProgressDialog, reinterpret_cast<std::intptr_t>(&prepare));
    BlockStatState& s = GetBlockStatState();
    BlockTypeInfo* type = TypeAt(index);
    if (!type) return;
    s.current = int(index);
    if (!s.range) s.range = std::make_unique<std::vector<std::unique_ptr<StockArea>>>();
    s.range->clear();
    s.rangeView.clear();
    for (const auto& block : type->blocks) {
        auto area = std::make_unique<StockArea>();
        area->name = block->name;
        area->id = kBlockStockArea;
        s.rangeView.push_back(area.get());
        s.range->push_back(std::move(area));
    }
    BuildStockRange(&s.rangeView);
    if (type->blocks.empty()) return;
    FormulaCalcContext& c = GetFormulaCalcContext();
    type->stocks = c.stocks;
    type->results.clear();
    type->otherData.clear();
    RefreshCalcPointers();
    c.target = frame.id();
    // Today's first-line values of the tab's formulas and the weight of each instrument come
    // back as 0x0F, which fills the tab and tells the dialog at the end.
    std::vector<std::string> formulas;
    if (type->formulaNames) formulas = *type->formulaNames;
    SelStockCalculator::StartBlockCalc(type->stocks, std::move(formulas), std::uint32_t(GetDateYYYYMMDD()),
                                       [frame = frame.id()](std::int32_t index, const std::vector<double>* values) {
                                           BlockStockResult record{index, values};
                                           SendCompileDataTo(frame, compile::kBlockStockResult,
                                                             reinterpret_cast<std::intptr_t>(&record));
                                       });
}

void StockResult(CKtChildFrame& frame, const BlockStockResult* record)
{
    BlockTypeInfo* type = TypeAt(GetBlockStatState().current);
    if (!record || !type) return;
    const std::int32_t n = std::int32_t(type->stocks.size());
    if (record->index > n) {
        SendToAnalysis(1, GetBlockStatState().current);
        return;
    }
    if (n == 0) return;
    // An answer without values keeps its place with an empty entry and no weight, so the
    // values stay parallel to the instruments.
    auto other = std::make_unique<BlockOtherData>();
    if (!record->values || record->values->empty()) {
        type->results.push_back(std::make_unique<BlockCalcRet>());
    } else {
        const std::vector<double>& values = *record->values;
        type->results.push_back(std::make_unique<BlockCalcRet>(values.begin(), values.end() - 1));
        other->value = values.back();
    }
    type->otherData.push_back(std::move(other));
    frame.OnCompileData(compile::kBlockProgress, std::intptr_t(record->index) * 100 / n);
}

void Progress(std::intptr_t step)
{
    CompileWindowRegistry& w = GetCompileWindows();
    CProgressDlg* dialog = LiveProgress(w.blockProgress, w.blockProgressSlot);
    if (!dialog) {
        GetFormulaRequestServices().CalcPauseCheck();
        SendToAnalysis(3, 0);
        return;
    }
    if (step < 100) {
        dialog->SetStatusText(kTextStockCalc);
        dialog->SetProgressPos(double(step) / 100.0);
    } else {
        dialog->SetStatusText(kTextBlockCalc);
        dialog->SetProgressPos(double(step - 100) / 100.0);
    }
}

void ProgressDialog(const std::string* text)
{
    CompileWindowRegistry& w = GetCompileWindows();
    if (!text) {
        if (w.blockProgress) w.blockProgress->SetStatusText(kTextTerminate);
        w.blockProgress.reset();
        w.blockProgressSlot = nullptr;
        return;
    }
    CProgressDlg* dialog =
        LiveOrNewProgress(w.blockProgress, w.blockProgressSlot, plat::Window::fromId(w.blockAnalysis));
    if (!dialog) return;
    dialog->SetStatusText(*text);
    dialog->cancelKind = kBlockProgressKind;
    dialog->show(plat::SW_SHOW);
}

void ImportProgress(std::intptr_t percent)
{
    CompileWindowRegistry& w = GetCompileWindows();
    CProgressDlg* dialog = LiveProgress(w.blockProgress, w.blockProgressSlot);
    if (!dialog) return;
    const int p = int(std::clamp<std::intptr_t>(percent, 0, 100));
    char text[64];
    std::snprintf(text, sizeof text, kTextImport, p);
    dialog->SetStatusText(text);
    dialog->SetProgressPos(p / 100.0);
}

void Release()
{
    BlockStatState& s = GetBlockStatState();
    s.types.reset();
    GetCompileWindows().blockAnalysis = 0;
    s.range.reset();
    s.rangeView.clear();
}

} // namespace blockstat_local

bool OnBlockStatRequest(CKtChildFrame& frame, std::uintptr_t code, std::intptr_t l, std::intptr_t& answer)
{
    using namespace blockstat_local;
    using namespace compile;
    answer = 0;
    switch (code) {
    case kRegisterBlockAnalysis: {
        auto* window = reinterpret_cast<plat::Window*>(l);
        GetCompileWindows().blockAnalysis = window ? window->id() : 0;
        return true;
    }
    case kBlockTypes:
        if (l == 0) BuildTypes();
        else FillType(l);
        return true;
    case kBlockPrepare:
        PrepareType(frame, l);
        return true;
    case kBlockStockResult:
        StockResult(frame, reinterpret_cast<const BlockStockResult*>(l));
        return true;
    case kBlockProgress:
        Progress(l);
        return true;
    case kBlockProgressDialog:
        ProgressDialog(reinterpret_cast<const std::string*>(l));
        return true;
    case kImportProgress:
        ImportProgress(l);
        return true;
    case kBlockRelease:
        Release();
        return true;
    default:
        return false;
    }
}
