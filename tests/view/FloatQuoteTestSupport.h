// The floating quote tests' fixture: a child frame with shares (0x1101), a forex market
// (0x8100), futures (0x4200) and Hong Kong shares (0x2100), the block "悬浮看盘板块", the sent
// requests and the simulated timers.
#pragma once

#include "tests/frame/GridChildFrameFixture.h"

#include "common/SessionState.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockLookup.h"
#include "common/settings/PublicData.h"
#include "frame/session/DataRequest.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/ui/TestSupport.h"
#include "dialogs/DialogFloat.h"
#include "view/ViewUserDefIndex.h"

#include <cstring>
#include <memory>
#include <vector>

namespace floattest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
inline void Put32(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }
inline std::uint16_t Get16(const Bytes& b, std::size_t at)
{
    std::uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
inline std::uint32_t Get32(const Bytes& b, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// One real-time record of a quote-list answer: code, head (previous close at 24), quote from 32.
struct QuoteRecord {
    CodeInfo code;
    std::int32_t prevClose = 0, high = 0, low = 0, price = 0, settlement = 0;
};

inline int RecordSizeOf(std::uint16_t market)
{
    switch (market & 0xF000) {
    case 0x1000: return 32 + ((market & 0x0F) == 0 ? 80 : 112);
    case 0x2000: return 32 + 108;
    case 0x4000:
    case 0x5000: return 32 + 96;
    case 0x8000: return 32 + 56;
    default: return 0;
    }
}

class FloatQuoteFixture : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("外汇", 0x8100, 20240305, 1, {{"汇率", 0x8100, 2, 0}},
                                                        {{"美元指数", 0x8100, "USD", 9000, 0},
                                                         {"欧元美元", 0x8100, "EURUSD", 11000, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上期所", 0x4200, 20240305, 1, {{"铜", 0x4201, 1, 0}},
                                                        {{"沪铜", 0x4201, "CU2405", 70000, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("港股", 0x2100, 20240305, 1, {{"主板", 0x2101, 1, 0}},
                                                        {{"长和", 0x2101, "00001", 40000, 0}})),
                  nullptr);
        SetDataRequestSenderForTests([this](const std::uint8_t* data, int length, std::uint32_t, int) {
            sent.emplace_back(data, data + length);
            return length;
        });
        plat::test::useSimulatedTimers(true);
        CViewUserDefIndex::ResetRunFlagsForTests();
        SetServerOptionWord(0);
    }
    void TearDown() override
    {
        views.clear();
        FloatItemList().clear();
        FloatSlotList().clear();
        plat::test::useSimulatedTimers(false);
        SetDataRequestSenderForTests({});
        SetServerOptionWord(0);
        ChildFrameFixture::TearDown();
    }
    void WriteBlock(const std::vector<CodeInfo>& codes)
    {
        ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath(CViewUserDefIndex::kBlockName), BlockImageOf(codes)));
    }
    static std::vector<CodeInfo> ShareCodes(int n)
    {
        std::vector<CodeInfo> codes;
        for (int i = 0; i < n; ++i) codes.emplace_back(0x1101, std::to_string(600000 + i));
        return codes;
    }
    CViewUserDefIndex* MakeView(int width = 300, int height = 600)
    {
        auto view = std::make_unique<CViewUserDefIndex>();
        if (!view->createView(*child, plat::Rect{0, 0, width, height}, 7300 + int(views.size()), nullptr)) return nullptr;
        views.push_back(std::move(view));
        return views.back().get();
    }
    // The view's quote-list answer of the records.
    Bytes Answer(const CViewUserDefIndex& view, const std::vector<QuoteRecord>& records)
    {
        std::size_t size = 20;
        for (const QuoteRecord& r : records) size += std::size_t(RecordSizeOf(r.code.market));
        Bytes b(size, 0);
        Put16(b, 0, CViewUserDefIndex::kRequestQuoteList);
        Put32(b, 4, std::int32_t(view.GetOwnerWord()));
        if (!records.empty()) records.front().code.toBytes(&b[8]);
        Put16(b, 16, std::uint16_t(records.size()));
        std::size_t at = 20;
        for (const QuoteRecord& r : records) {
            r.code.toBytes(&b[at]);
            Put32(b, at + 24, r.prevClose);
            Put32(b, at + 36, r.high);
            Put32(b, at + 40, r.low);
            Put32(b, at + 44, r.price);
            Put32(b, at + 72, r.settlement);
            at += std::size_t(RecordSizeOf(r.code.market));
        }
        return b;
    }
    static CommEventRecord Event(const Bytes& b)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.data = b.data();
        e.total = e.received = std::int32_t(b.size());
        return e;
    }
    // A pushed entry's data block: price, then the previous close at 12.
    static Bytes PushData(std::int32_t price, std::int32_t prevClose = 0)
    {
        Bytes b(28, 0);
        Put32(b, 0, price);
        Put32(b, 12, prevClose);
        return b;
    }
    static void Push(const CodeInfo& code, std::int32_t price, std::int32_t prevClose = 0)
    {
        const Bytes data = PushData(price, prevClose);
        UpdateFloatItemsFromPush(&code, data.data());
    }

    std::vector<Bytes> sent;
    std::vector<std::unique_ptr<CViewUserDefIndex>> views;
};

} // namespace floattest
