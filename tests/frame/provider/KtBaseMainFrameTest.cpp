// The stock-list provider over a synthetic stock table: market lists and their groups, blocks,
// barred markets and their request, the current provider.
#include "frame/provider/KtBaseMainFrame.h"

#include "chart/objects/RequestBatch.h"
#include "common/MarketFilter.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockLookup.h"
#include "frame/session/DataRequest.h"
#include "frame/FrameTestSupport.h"
#include "platform/base/Path.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace ktbasemainframetest_local {

struct TypeSpec {
    std::uint16_t market;
    std::vector<const char*> codes;
};

class ProviderTest : public ::testing::Test {
protected:
    // Requests leave only from the UI thread, which needs the program object.
    static void SetUpTestSuite() { frametest::EnsurePlatformApp(); }
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("orvex-provider-" + std::to_string(plat::currentProcessId()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Block");
        plat::setProgramDirForTests(dir.string());
        Table(0x1100, {{0x1101, {"600000", "600001"}}, {0x1102, {"900901"}}});
        Table(0x1200, {{0x1201, {"000001", "000002"}}, {0x1206, {"002001", "002002"}}, {0x120B, {"300001"}}});
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t flags, int kind) {
            sent.emplace_back(p, p + n);
            sentFlags.push_back(flags);
            return n;
        });
    }
    void TearDown() override
    {
        SetDataRequestSenderForTests({});
        ClearRestrictedMarkets();
        RemoveBourse(0x1100);
        RemoveBourse(0x1200);
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    // A table whose types hold the codes in order; the whole exchange is type 0.
    void Table(std::uint16_t word, const std::vector<TypeSpec>& types)
    {
        CKtBourseInfo* b = FindOrCreateBourse(word);
        int total = 0;
        for (const TypeSpec& t : types) total += int(t.codes.size());
        ASSERT_TRUE(b->PrepareStockArray(total));
        MarketRecord& rec = b->record();
        rec.typeCount = 12;
        for (int i = 0; i < 12; ++i) {
            rec.types[i].name = "类" + std::to_string(i);
            rec.types[i].market = std::uint16_t(word + i);
        }
        rec.types[0].count = std::int16_t(total);
        int at = 0;
        for (const TypeSpec& t : types) {
            MarketTypeEntry& e = rec.types[t.market & 0xF];
            e.first = std::int16_t(at);
            e.count = std::int16_t(t.codes.size());
            for (const char* c : t.codes) {
                b->GetStockAt(at)->key = CodeInfo(t.market, c);
                b->AddStockKeys(c, c, "", at);
                ++at;
            }
        }
    }
    static FormulaParamInfo Request(std::uint16_t market, std::uint32_t kind, const char* code = "")
    {
        FormulaParamInfo r;
        r.market = market;
        r.second = std::int32_t(kind);
        std::memcpy(r.code, code, std::min(std::strlen(code), sizeof r.code));  // six bytes, no terminator
        return r;
    }
    static std::vector<std::string> Codes(const std::vector<StockUserInfo*>& list)
    {
        std::vector<std::string> out;
        for (const StockUserInfo* s : list) out.push_back(s ? s->key.codeText() : "-");
        return out;
    }
    std::filesystem::path dir;
    CKtBaseMainFrame provider;
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<std::uint32_t> sentFlags;
};

} // namespace ktbasemainframetest_local
using namespace ktbasemainframetest_local;

TEST_F(ProviderTest, ShanghaiAWithTheCombinedBitListsFourMarketsInOrder)
{
    const FormulaParamInfo r = Request(0x1141, kCodeListMarket, "002002");
    std::vector<StockUserInfo*> out;
    int count = -5, position = -1;
    EXPECT_EQ(provider.EnumerateCodes(&r, &count, &out, &position), nullptr);
    EXPECT_EQ(Codes(out), (std::vector<std::string>{"600000", "600001", "000001", "000002", "002001", "002002", "300001"}));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(position, 6);
    // Without an output list a combined request lists nothing.
    count = -5;
    EXPECT_EQ(provider.EnumerateCodes(&r, &count, nullptr, nullptr), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(ProviderTest, SubMarketWordsListThoseMarketsWithoutAPositionSearch)
{
    FormulaParamInfo r = Request(0x1101, kCodeListMarket, "600000");
    r.params[0] = 0x1101;
    r.params[1] = 0x1201;
    r.params[3] = 0x1206;  // past the zero word: not read
    std::vector<StockUserInfo*> out;
    int count = 0, position = -1;
    provider.EnumerateCodes(&r, &count, &out, &position);
    EXPECT_EQ(Codes(out), (std::vector<std::string>{"600000", "600001", "000001", "000002"}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(position, -1);
}

TEST_F(ProviderTest, ASingleMarketFindsItsOwnCodeAndWithoutAListAnswersItsFirstRecord)
{
    const FormulaParamInfo r = Request(0x1206, 0, "002002");
    std::vector<StockUserInfo*> out;
    int count = 0, position = -1;
    provider.EnumerateCodes(&r, &count, &out, &position);
    EXPECT_EQ(Codes(out), (std::vector<std::string>{"002001", "002002"}));
    EXPECT_EQ(position, 2);
    StockUserInfo* first = provider.EnumerateCodes(&r, &count, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key.codeText(), "002001");
    EXPECT_EQ(count, 2);
    // Unknown exchanges, 0xFFFF and kind 0x700 list nothing; a null request neither.
    for (const FormulaParamInfo& none : {Request(0x3101, 0), Request(0xFFFF, 0), Request(0x1101, kCodeListNone)}) {
        out.clear();
        count = 9;
        EXPECT_EQ(provider.EnumerateCodes(&none, &count, &out, nullptr), nullptr);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(provider.EnumerateCodes(nullptr, &count, &out, nullptr), nullptr);
}

TEST_F(ProviderTest, AnEmptyBlockNameReadsTheFavourites)
{
    CKtBourseInfo* sh = FindBourse(0x1100);
    ASSERT_TRUE(ReplaceBlockStocks(kFavouriteBlock, {sh->GetStockAt(0), sh->GetStockAt(1)}));
    const FormulaParamInfo r = Request(0, kCodeListBlock);
    std::vector<StockUserInfo*> out;
    int count = 0;
    provider.EnumerateCodes(&r, &count, &out, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Codes(out), (std::vector<std::string>{"600000", "600001"}));
}

TEST_F(ProviderTest, ABarredMarketListsNothingAndTellsTheServer)
{
    AddRestrictedMarket(0x1101);
    const FormulaParamInfo r = Request(0x1101, 0, "600000");
    std::vector<StockUserInfo*> out;
    int count = 3;
    EXPECT_EQ(provider.EnumerateCodes(&r, &count, &out, nullptr), nullptr);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(count, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sentFlags[0], 1u);
    const std::vector<std::uint8_t>& p = sent[0];
    ASSERT_GE(p.size(), std::size_t(kCombinedHeadSize + 2 + kRestrictedRequestSize));
    EXPECT_EQ(p[0] | p[1] << 8, kRequestCombined);
    EXPECT_EQ(p[kCombinedHeadSize] | p[kCombinedHeadSize + 1] << 8, kRestrictedRequestSize);
    const std::uint8_t* q = p.data() + kCombinedHeadSize + 2;
    EXPECT_EQ(q[0] | q[1] << 8, kRequestRestrictedMarket);
    EXPECT_EQ(CodeInfo::fromBytes(q + 8), CodeInfo(0x1101, "600000"));
    EXPECT_EQ(q[16] | q[17] << 8, 34);
    EXPECT_EQ(q[280] | q[281] << 8 | q[282] << 16 | q[283] << 24, kRestrictedKindViewBarred);
    for (int i : {4, 5, 6, 7, 18, 19, 100, 279, 284, 296}) EXPECT_EQ(q[i], 0) << i;
    // Without a code the request names the stock category.
    sent.clear();
    SendRestrictedMarketRequest(nullptr, 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(CodeInfo::fromBytes(sent[0].data() + kCombinedHeadSize + 2 + 8), CodeInfo(0x1000, ""));
}

TEST_F(ProviderTest, TheCurrentProviderGoesWithAnyProvider)
{
    EXPECT_EQ(provider.GetProvider(), &provider);
    EXPECT_EQ(GetStockManager(nullptr), &provider);
    {
        CKtBaseMainFrame other;
        EXPECT_EQ(GetStockManager(nullptr), &other);
    }
    // The other one went: no provider is answered, not even this one.
    EXPECT_EQ(GetStockManager(nullptr), nullptr);
    const CodeInfo code(0x1101, "600001");
    ASSERT_NE(FindStockByCodeInfo(&code, false), nullptr);
    {
        CodeListRefreshScope scope(1);
        EXPECT_EQ(IsRefreshingCodeLists(), 1);
    }
    EXPECT_EQ(IsRefreshingCodeLists(), 0);
    DragDataInfo drag;
    drag.SetText("600000");
    SetLastDragData(&drag);
    EXPECT_EQ(GetLastDragData().GetText(), "600000");
    SetLastDragData(nullptr);
    EXPECT_EQ(GetLastDragData().GetText(), "");
    EXPECT_EQ(provider.GetFrameCode()->market, 0);
    EXPECT_EQ(provider.GetChildFrame(), nullptr);
}

TEST_F(ProviderTest, ReleasingTheStockTablesLeavesNothingToList)
{
    ReleaseStockTables();
    EXPECT_EQ(FindBourse(0x1100), nullptr);
    const FormulaParamInfo r = Request(0x1101, 0);
    std::vector<StockUserInfo*> out;
    int count = 0;
    provider.EnumerateCodes(&r, &count, &out, nullptr);
    EXPECT_TRUE(out.empty());
}
