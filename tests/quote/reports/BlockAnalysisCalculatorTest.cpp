// The hot-block calculation: the block functions over the member quotes of each block, one
// result row per block with a sector record, the leaders as member names, then the end.
#include "tests/quote/GridTableTestSupport.h"
#include "tests/quote/reports/BlockReportTestSupport.h"

#include "host/Messages.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/functions/RangeFunctions.h"
#include "frame/requests/FormulaRequests.h"
#include "platform/base/Time.h"
#include "platform/ui/TestSupport.h"
#include "quote/reports/BlockAnalysisCalculator.h"
#include "quote/reports/BlockAnalysisData.h"
#include "quote/reports/GridBlockReport.h"

#include <array>
#include <cstring>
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

// The two turnover columns read in per cent of the members' float, as the quote table's 换手率
// does: 成交比率 the block's hands over its float, 换手率 the mean of the members' own.
TEST_F(BlockAnalysisCalculatorTest, TheTurnoverColumnsReadInPerCentOfTheFloat)
{
    formula::CFunExpresion dealFunction{0xFFFF, "BK_DEAL", 0, formula::FunBkDeal};
    formula::CFunExpresion turnoverFunction{0xFFFF, "BK_HUANSHOULV", 0, formula::FunBkHuanShouLv};
    ReportColumnDef deal{11368, "成交比率(%)", {}, static_cast<formula::CValue*>(&dealFunction)};
    ReportColumnDef turnover{11369, "换手率(%)", {}, static_cast<formula::CValue*>(&turnoverFunction)};
    const std::vector<ReportColumnDef*> turnovers = {&deal, &turnover, &volume};
    // The float of each share, in ten thousands of shares (0: the share has no finance record).
    std::map<std::string, float> floats;
    std::array<std::uint8_t, formula::kFinanceRecordSize> record{};
    const formula::HostRequestsOff answers([&](std::uintptr_t code, void* arg) -> void* {
        if (code != formula::kRequestFinance || !arg) return nullptr;
        const std::string text(static_cast<const char*>(arg) + 2, 6);
        const auto it = floats.find(text);
        if (it == floats.end() || it->second == 0) return nullptr;
        record.fill(0);
        const float loaded = 1.0f;
        std::memcpy(record.data(), &loaded, sizeof loaded);
        std::memcpy(record.data() + 36, &it->second, sizeof it->second);
        return record.data();
    });
    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, float>> members;  // hands, float
        double deal, turnover;                                // per cent; < 0: no value
    } cases[] = {
        {"one share", {{6000, 30000.0f}}, 0.2, 0.2},
        {"two shares", {{6000, 30000.0f}, {3000, 10000.0f}}, 9000.0 / 40000.0, (0.2 + 0.3) / 2},
        {"a day's heavy trading", {{120000, 40000.0f}, {60000, 20000.0f}}, 3.0, 3.0},
        {"a share without its float", {{6000, 30000.0f}, {3000, 0.0f}}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quotes.clear();
        floats.clear();
        std::vector<int> shares;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const int share = int(i);
            Quote(share, 1000, 1010, c.members[i].first);
            // A hand word: the volume counts hands.
            const std::int16_t hand = 100;
            std::memcpy(quotes[Share(share)->key.codeText()]->bytes.data() + formula::kMemberHandWordAt, &hand, sizeof hand);
            floats[Share(share)->key.codeText()] = c.members[i].second;
            shares.push_back(share);
        }
        const auto v = BlockAnalysisCalculator::ComputeBlock(*Block("银行", shares), turnovers, &quotes);
        const std::map<int, double> values(v.values.begin(), v.values.end());
        if (c.deal < 0) {
            EXPECT_EQ(values.count(11368), 0u);
            EXPECT_EQ(values.count(11369), 0u);
            continue;
        }
        double hands = 0;
        for (const auto& m : c.members) hands += m.first;
        EXPECT_EQ(values.at(11366), hands);
        ASSERT_EQ(values.count(11368), 1u);
        ASSERT_EQ(values.count(11369), 1u);
        EXPECT_NEAR(values.at(11368), c.deal, 1e-9);
        EXPECT_NEAR(values.at(11369), c.turnover, 1e-9);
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
