// The hot-block calculation: the block functions over the member quotes of each block, one
// result row per block with a sector record, the leaders as member names, then the end.
#include "tests/quote/GridTableTestSupport.h"
#include "tests/quote/reports/BlockReportTestSupport.h"

#include "host/Messages.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "formula/engine/FunExpresion.h"
#include "formula/functions/RangeFunctions.h"
#include "frame/requests/FormulaRequests.h"
#include "platform/base/Time.h"
#include "platform/ui/TestSupport.h"
#include "quote/reports/BlockAnalysisCalculator.h"
#include "quote/reports/BlockAnalysisData.h"
#include "quote/reports/GridBlockReport.h"

#include <map>

namespace block_analysis_calculator_local {

// The report grid's side of the run: what each "Compile Data" carried, copied on arrival.
class RecordingGrid : public plat::Window {
public:
    struct Row {
        std::string block;
        int done = 0, count = 0;
        std::map<int, double> values;
        std::map<int, std::string> texts;
    };
    std::vector<Row> rows;
    int ends = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        if (w == reportcode::kRunEnd) ++ends;
        if (w != reportcode::kResultRow || !l) return 1;
        const auto* progress = reinterpret_cast<const ReportProgressRecord*>(l);
        Row row;
        row.done = progress->done;
        row.count = progress->count;
        if (progress->result && progress->result->stock) row.block = progress->result->stock->GetName();
        if (progress->result)
            for (const ReportFormulaResult& f : progress->result->formulas) {
                for (const auto& [id, v] : f.values) row.values[id] = *v;
                for (const auto& [id, t] : f.texts) row.texts[id] = *t;
            }
        rows.push_back(row);
        return 1;
    }
};

class BlockAnalysisCalculatorTest : public gridtabletest::GridTableFixture {
protected:
    void SetUp() override
    {
        gridtabletest::GridTableFixture::SetUp();
        ASSERT_NE(blockreporttest::SetSectorBlocks({"银行", "地产"}), nullptr);
        for (auto* c : {&num, &leader, &laggard, &volume}) columns.push_back(c);
        ASSERT_TRUE(target.createChild(host, plat::Rect{0, 0, 10, 10}, 950));
    }
    void TearDown() override
    {
        BlockAnalysisCalculator::Stop();
        plat::test::useSimulatedTimers(false);
        target.destroy();
        gridtabletest::GridTableFixture::TearDown();
    }
    // A member quote: open, newest, hands.
    void Quote(int share, std::int32_t open, std::int32_t newest, std::int32_t hands)
    {
        auto q = std::make_unique<BlockMemberQuote>();
        q->SetCode(Share(share)->key);
        q->SetOpen(open);
        q->SetNewest(newest);
        q->SetHands(hands);
        quotes[Share(share)->key.codeText()] = std::move(q);
    }
    std::unique_ptr<BlockInfo> Block(const std::string& name, const std::vector<int>& shares)
    {
        auto block = std::make_unique<BlockInfo>();
        block->name = name;
        for (int s : shares) block->stocks.push_back(Share(s));
        return block;
    }

    formula::CFunExpresion numFunction{0xFFFF, "BK_NUM", 0, formula::FunBkNum};
    formula::CFunExpresion leaderFunction{0xFFFF, "BK_LINGZHANG", 0, formula::FunBkLingZhang};
    formula::CFunExpresion laggardFunction{0xFFFF, "BK_LINGDIE", 0, formula::FunBkLingDie};
    formula::CFunExpresion volumeFunction{0xFFFF, "BK_VOL", 0, formula::FunBkVol};
    ReportColumnDef num{11373, "股票数", {}, static_cast<formula::CValue*>(&numFunction)};
    ReportColumnDef leader{11371, "领涨股票", {}, static_cast<formula::CValue*>(&leaderFunction)};
    ReportColumnDef laggard{11372, "领跌股票", {}, static_cast<formula::CValue*>(&laggardFunction)};
    ReportColumnDef volume{11366, "成交量", {}, static_cast<formula::CValue*>(&volumeFunction)};
    std::vector<ReportColumnDef*> columns;
    std::map<std::string, std::unique_ptr<BlockMemberQuote>> quotes;
    RecordingGrid target;
};

TEST_F(BlockAnalysisCalculatorTest, ABlocksValuesComeFromItsMembersQuotes)
{
    // Share 2 has no quote: it still counts as a member, but computes nothing.
    Quote(0, 1000, 500, 100);
    Quote(1, 1000, 5000, 300);
    const auto block = Block("银行", {0, 1, 2});
    const BlockAnalysisCalculator::BlockValues v = BlockAnalysisCalculator::ComputeBlock(*block, columns, &quotes);
    const std::map<int, double> values(v.values.begin(), v.values.end());
    const std::map<int, std::string> texts(v.texts.begin(), v.texts.end());
    EXPECT_EQ(values.at(11373), 3);
    EXPECT_GT(values.at(11366), 0);
    EXPECT_EQ(texts.at(11371), Share(1)->GetName());
    EXPECT_EQ(texts.at(11372), Share(0)->GetName());

    // No member rose: no leader text; a column without a function is left out.
    Quote(1, 1000, 400, 300);
    ReportColumnDef unknown{11364, "涨幅(%)", {}, nullptr};
    std::vector<ReportColumnDef*> withUnknown = columns;
    withUnknown.push_back(&unknown);
    const auto fell = BlockAnalysisCalculator::ComputeBlock(*block, withUnknown, &quotes);
    for (const auto& [id, text] : fell.texts) EXPECT_NE(id, 11371) << text;
    for (const auto& [id, value] : fell.values) EXPECT_NE(id, 11364) << value;

    // An empty block computes no figure, and says so with a count of 0.
    const auto empty = BlockAnalysisCalculator::ComputeBlock(*Block("空", {}), columns, &quotes);
    ASSERT_EQ(empty.values.size(), 1u);
    EXPECT_EQ(empty.values[0].first, 11373);
    EXPECT_EQ(empty.values[0].second, 0.0);
    EXPECT_TRUE(empty.texts.empty());
}

// An index put in a block (a user's block holding 深证成指) is no member: neither counted, nor
// summed, nor named as a leader, wherever it stands in the block.
TEST_F(BlockAnalysisCalculatorTest, AnIndexInABlockIsNoMember)
{
    Quote(0, 1000, 1100, 100);
    Quote(1, 1000, 900, 300);
    const auto shares = Block("自选", {0, 1});
    const auto alone = BlockAnalysisCalculator::ComputeBlock(*shares, columns, &quotes);
    const std::map<int, double> expected(alone.values.begin(), alone.values.end());
    for (const std::uint16_t market : {0x1200, 0x1100, 0x140E}) {
        StockUserInfo index;
        index.key = CodeInfo(market, market == 0x1100 ? "1A0001" : "2A01");
        auto q = std::make_unique<BlockMemberQuote>();
        q->SetCode(index.key);
        q->SetOpen(1000);
        q->SetNewest(500);  // fell most
        q->SetHands(900000);
        quotes[index.key.codeText()] = std::move(q);
        for (std::size_t at : {std::size_t(0), std::size_t(1), std::size_t(2)}) {
            auto block = Block("自选", {0, 1});
            block->stocks.insert(block->stocks.begin() + std::ptrdiff_t(at), &index);
            const auto v = BlockAnalysisCalculator::ComputeBlock(*block, columns, &quotes);
            const std::map<int, double> values(v.values.begin(), v.values.end());
            const std::map<int, std::string> texts(v.texts.begin(), v.texts.end());
            EXPECT_EQ(values, expected) << std::hex << market << " at " << at;
            EXPECT_EQ(texts.at(11371), Share(0)->GetName()) << std::hex << market << " at " << at;
            EXPECT_EQ(texts.at(11372), Share(1)->GetName()) << std::hex << market << " at " << at;
        }
        quotes.erase(index.key.codeText());
    }
}

TEST_F(BlockAnalysisCalculatorTest, TheRunSendsOneRowPerBlockWithASectorRecordThenTheEnd)
{
    plat::test::useSimulatedTimers(true);
    Quote(0, 1000, 1100, 100);
    Quote(1, 1000, 900, 100);
    Quote(2, 1000, 1050, 100);
    std::vector<std::unique_ptr<BlockInfo>> blocks;
    blocks.push_back(Block("银行", {0, 1}));
    blocks.push_back(Block("无记录", {2}));  // no sector record: no row
    blocks.push_back(Block("地产", {2}));
    ReportColumnBlock block;
    block.columns = &columns;
    block.blockList = &blocks;
    block.quoteMap = &quotes;
    formula::SelStockRequest request;
    request.options = kBlockCalcKind;
    request.columnBlock = &block;
    ASSERT_TRUE(BlockAnalysisCalculator::Start(target.id(), request));
    EXPECT_TRUE(target.rows.empty());  // the run goes in timer slices
    plat::test::advanceTestClock(1);
    EXPECT_EQ(BlockAnalysisCalculator::Current(), nullptr);
    ASSERT_EQ(target.rows.size(), 2u);
    EXPECT_EQ(target.rows[0].block, "银行");
    EXPECT_EQ(target.rows[0].done, 1);
    EXPECT_EQ(target.rows[0].count, 3);
    EXPECT_EQ(target.rows[0].values.at(11373), 2);
    EXPECT_EQ(target.rows[0].texts.at(11371), Share(0)->GetName());
    EXPECT_EQ(target.rows[1].block, "地产");
    EXPECT_EQ(target.rows[1].done, 3);
    EXPECT_EQ(target.ends, 1);

    // A request without its block list starts nothing.
    block.blockList = nullptr;
    EXPECT_FALSE(BlockAnalysisCalculator::Start(target.id(), request));
    EXPECT_FALSE(BlockAnalysisCalculator::Stop());
}

} // namespace block_analysis_calculator_local
