// What the technical-analysis page tests share: the intraday tests' markets plus a forex
// market, a frame that says whether a reply came from the local store, the page's round of
// requests after the grace period, and K-line replies and quote pushes laid out byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/intraday/IntradayTestSupport.h"
#include "chart/kline/CutTechAnalysis.h"
#include "data/store/DataFolders.h"

namespace techpagetest {

using intradaytest::Put16;
using intradaytest::Put32;

class TechFrame : public intradaytest::TrendFrame {
public:
    int IsLocalData(void* record) override { return local ? 1 : 0; }
    bool local = false;
};

// A 32-byte wire bar.
struct WireBar {
    std::uint32_t date = 0;
    std::int32_t open = 0, high = 0, low = 0, close = 0, amount = 0;
    std::uint32_t volume = 0;
};

inline WireBar Bar(std::uint32_t date, std::int32_t close)
{
    return {date, close, close + 5, close - 5, close, 1000, 100};
}

// A K-line reply (0x0E07): count at 16, last time at 20, offset at 24, period code at 28,
// bars from 32; `claimed` overrides the count, `owner` the page's handle.
inline std::vector<std::uint8_t> KLineReply(std::uint32_t owner, const CodeInfo& code, int periodCode,
                                            const std::vector<WireBar>& bars, int claimed = -1, int offset = 0)
{
    std::vector<std::uint8_t> b = intradaytest::AnswerHead(32 + 32 * bars.size(), 0x0E07, owner, code);
    Put32(b, 16, std::uint32_t(claimed >= 0 ? claimed : int(bars.size())));
    Put32(b, 24, std::uint32_t(offset));
    Put32(b, 28, std::uint32_t(periodCode));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        const WireBar& w = bars[i];
        Put32(b, at, w.date);
        Put32(b, at + 4, std::uint32_t(w.open));
        Put32(b, at + 8, std::uint32_t(w.high));
        Put32(b, at + 12, std::uint32_t(w.low));
        Put32(b, at + 16, std::uint32_t(w.close));
        Put32(b, at + 20, std::uint32_t(w.amount));
        Put32(b, at + 24, w.volume);
    }
    return b;
}

struct Trade {
    std::int32_t open = 0, high = 0, low = 0, last = 0;
    std::uint32_t volume = 0;
    float amount = 0.0f;
    std::uint16_t minute = 0;
    std::uint16_t lot = 100;
};

// A quote push (0x0A01) of one stock record: code, 24-byte other block (minute at 0), the
// 112-byte stock body (open, high, low, last, volume, amount, lot at 104).
inline std::vector<std::uint8_t> QuotePush(const CodeInfo& code, const Trade& t)
{
    std::vector<std::uint8_t> b(20 + 32 + 112, 0);
    Put16(b, 0, 0x0A01);
    Put32(b, 16, 1);
    code.toBytes(b.data() + 20);
    Put16(b, 28, t.minute);
    const std::size_t body = 52;
    Put32(b, body, std::uint32_t(t.open));
    Put32(b, body + 4, std::uint32_t(t.high));
    Put32(b, body + 8, std::uint32_t(t.low));
    Put32(b, body + 12, std::uint32_t(t.last));
    Put32(b, body + 16, t.volume);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &t.amount, 4);
    Put32(b, body + 20, bits);
    Put16(b, body + 104, t.lot);
    return b;
}

inline void Deliver(CCutTechAnalysis& page, const std::vector<std::uint8_t>& bytes, CKtView* view, int received = -1)
{
    CommEventRecord record;
    record.size = 36;
    record.event = 2;
    record.word4 = 4;
    record.total = int(bytes.size());
    record.received = received >= 0 ? received : int(bytes.size());
    record.data = bytes.data();
    page.OnReceiveData(&record, view);
}

class TechPageFixture : public intradaytest::IntradayFixture {
protected:
    void SetUp() override
    {
        IntradayFixture::SetUp();
        using instrtest::WireMarket;
        ASSERT_NE(instrtest::Load(WireMarket("外汇", 0x8100, kDate, 1, {{"直盘", 0x8101, 1, 0, 10000}},
                                             {{"美元日元", 0x8101, "USDJPY", 1500000, 0}})),
                  nullptr);
        frame.reset();
        tech = std::make_unique<TechFrame>();
        // Pages save their bars to the local store when they go: inside the sandbox.
        ResetDataFoldersForTests();
        InitDataFolders();
    }
    void TearDown() override
    {
        ResetDataFoldersForTests();
        IntradayFixture::TearDown();
    }
    std::unique_ptr<CCutTechAnalysis> MakePage(StockUserInfo* stock, int figures = 3, int period = 6)
    {
        return std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 800, 600}, &view, stock, figures, period, 0, 0,
                                                  nullptr);
    }
    // The parts of the combined request that carries the page's requests.
    std::vector<std::vector<std::uint8_t>> Round()
    {
        timers.Fire();
        for (const auto& p : sender.sent)
            if (charttest::U16At(p.bytes, 0) == 0x8FFE)
                for (const auto& part : intradaytest::SubRequests(p.bytes))
                    if (charttest::U16At(part, 0) == 0x0E07) {
                        auto parts = intradaytest::SubRequests(p.bytes);
                        sender.sent.clear();
                        return parts;
                    }
        sender.sent.clear();
        return {};
    }
    static std::vector<std::uint8_t> KLinePart(const std::vector<std::vector<std::uint8_t>>& parts)
    {
        for (const auto& p : parts)
            if (charttest::U16At(p, 0) == 0x0E07)
                return p;
        return {};
    }

    std::unique_ptr<TechFrame> tech;
    charttest::RecordingSender sender;
    intradaytest::TrendBatchTimers timers;
};

} // namespace techpagetest
