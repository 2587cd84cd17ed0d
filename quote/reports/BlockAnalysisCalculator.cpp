#include "quote/reports/BlockAnalysisCalculator.h"

#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/NodeElement.h"
#include "formula/functions/RangeFunctions.h"
#include "host/FormulaHost.h"
#include "platform/ui/DeferredDelete.h"
#include "quote/reports/BlockAnalysisData.h"
#include "quote/reports/GridBlockReport.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <map>

namespace {

std::unique_ptr<BlockAnalysisCalculator>& CalculatorSlot()
{
    static std::unique_ptr<BlockAnalysisCalculator> slot;
    return slot;
}

using QuoteMap = std::map<std::string, std::unique_ptr<BlockMemberQuote>>;

// The two functions whose value is a member's position in the list, shown as its name.
bool IsLeaderFunction(const formula::CFunExpresion& function)
{
    return function.GetImpl() == formula::FunBkLingZhang || function.GetImpl() == formula::FunBkLingDie;
}

// The two turnover functions give the block's hands over its float of hands; their columns, like
// the quote table's 换手率, read in per cent.
bool IsTurnoverFunction(const formula::CFunExpresion& function)
{
    return function.GetImpl() == formula::FunBkDeal || function.GetImpl() == formula::FunBkHuanShouLv;
}

// The exchanges' indexes and the sector indexes.
bool IsIndexInstrument(const StockUserInfo& stock)
{
    const int market = stock.key.market;
    return IsIndexMarket(market) || (market & 0xFF00) == kClassSectorIndex;
}

} // namespace

BlockAnalysisCalculator::BlockAnalysisCalculator() = default;

BlockAnalysisCalculator::~BlockAnalysisCalculator() { destroy(); }

BlockAnalysisCalculator* BlockAnalysisCalculator::Current() { return CalculatorSlot().get(); }

bool BlockAnalysisCalculator::Start(plat::WindowId target, const formula::SelStockRequest& request)
{
    Stop();
    const auto* block = static_cast<const ReportColumnBlock*>(request.columnBlock);
    if (!block || !block->columns || !block->blockList) return false;
    auto calculator = std::make_unique<BlockAnalysisCalculator>();
    if (!calculator->createPopup(0, plat::Rect{0, 0, 0, 0})) return false;
    calculator->m_target = target;
    calculator->m_columns = *block->columns;
    calculator->m_blocks = static_cast<const std::vector<std::unique_ptr<BlockInfo>>*>(block->blockList);
    calculator->m_quotes = block->quoteMap;
    calculator->m_watchProgress = CGridReportAnalysisBase::LiveReportProgress() != nullptr;
    if (!calculator->setTimer(kSliceTimer, 1)) return false;
    CalculatorSlot() = std::move(calculator);
    return true;
}

bool BlockAnalysisCalculator::Stop()
{
    BlockAnalysisCalculator* running = Current();
    if (!running) return false;
    running->Finish();
    return true;
}

bool BlockAnalysisCalculator::StepOne()
{
    if (!m_blocks || m_next >= m_blocks->size()) return false;
    ComputeOne(m_next++);
    return true;
}

BlockAnalysisCalculator::BlockValues BlockAnalysisCalculator::ComputeBlock(const BlockInfo& block,
                                                                           const std::vector<ReportColumnDef*>& columns,
                                                                           const void* quoteMap)
{
    BlockValues out;
    // The members in block order; one without a quote stays in the list as a gap, so that the
    // count is the block's and a position names the block's member.
    // An index a user put in the block is no member: its turnover is the market's.
    std::vector<const StockUserInfo*> members;
    members.reserve(block.stocks.size());
    for (const StockUserInfo* stock : block.stocks)
        if (!stock || !IsIndexInstrument(*stock)) members.push_back(stock);
    std::vector<const std::uint8_t*> records;
    records.reserve(members.size());
    const auto* quotes = static_cast<const QuoteMap*>(quoteMap);
    for (const StockUserInfo* stock : members) {
        const BlockMemberQuote* quote = nullptr;
        if (stock && quotes) {
            auto it = quotes->find(stock->key.codeText());
            if (it != quotes->end()) quote = it->second.get();
        }
        records.push_back(quote ? quote->bytes.data() : nullptr);
    }
    formula::BlockMemberList list;
    list.members = records.data();
    list.count = std::int32_t(records.size());
    formula::nodElement node;
    node.code = formula::kNodeConst;
    node.data = &list;
    formula::FunctionParam args;
    args.arguments.Add(&node);
    formula::CKtDataSource source;
    formula::CKtDataSource* own = &source;
    formula::CExpression expression;
    expression.SetDataSourceLink(&own);
    for (const ReportColumnDef* column : columns) {
        auto* function =
            column ? dynamic_cast<formula::CFunExpresion*>(static_cast<formula::CValue*>(column->function)) : nullptr;
        if (!function) continue;
        // An empty block says so with its count; the library computes nothing without members.
        if (members.empty()) {
            if (function->GetImpl() == formula::FunBkNum) out.values.emplace_back(column->id, 0.0);
            continue;
        }
        formula::ExpCalcContext frame(0u);
        double value = formula::kNoValue;
        function->Call(&expression, &args, &frame, value);
        if (value == formula::kNoValue) continue;
        if (IsLeaderFunction(*function)) {
            const double position = value;
            if (position >= 0 && position < double(members.size()))
                if (const StockUserInfo* member = members[std::size_t(position)])
                    out.texts.emplace_back(column->id, member->GetName());
            continue;
        }
        out.values.emplace_back(column->id, IsTurnoverFunction(*function) ? value * 100.0 : value);
    }
    // Borrowed: the node never frees the list.
    node.data = nullptr;
    return out;
}

void BlockAnalysisCalculator::ComputeOne(std::size_t index)
{
    const BlockInfo* block = (*m_blocks)[index].get();
    // A block without its sector record has no row to fill.
    StockUserInfo* stock = block ? CGridBlockReport::FindBlockStock(block->name) : nullptr;
    if (!stock) return;
    const BlockValues values = ComputeBlock(*block, m_columns, m_quotes);
    ReportInstrumentResult result;
    result.stock = stock;
    ReportFormulaResult formulaResult;
    for (const auto& [id, value] : values.values) formulaResult.values[id] = &value;
    for (const auto& [id, text] : values.texts) formulaResult.texts[id] = &text;
    result.formulas.push_back(std::move(formulaResult));
    ReportProgressRecord progress;
    progress.count = std::int32_t(m_blocks->size());
    progress.done = std::int32_t(index + 1);
    progress.result = &result;
    SendCompileDataTo(m_target, reportcode::kResultRow, reinterpret_cast<std::intptr_t>(&progress));
}

void BlockAnalysisCalculator::Finish()
{
    killTimer(kSliceTimer);
    std::unique_ptr<BlockAnalysisCalculator> self = std::move(CalculatorSlot());
    SendCompileDataTo(m_target, reportcode::kRunEnd, 0);
    // Finishing may happen inside this window's own timer handler.
    if (self) plat::deleteLater(std::unique_ptr<plat::Window>(self.release()));
}
