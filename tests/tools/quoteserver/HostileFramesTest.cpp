// The stand-in's lying frames and their probes: a cut frame's announced length swallows probes
// (the fault a client must survive is losing them), a stalled head has them behind it, and a
// probed instrument keeps its price in whatever quote records go out after.
#include "tools/quoteserver/HostileFrames.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"

namespace hostileframestest_local {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSeed = 1;
const std::string kMarker = "0419";

std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::int32_t I32(const Bytes& b, std::size_t at)
{
    return std::int32_t(std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
                        (std::uint32_t(b[at + 3]) << 24));
}

Bytes Code(std::uint16_t market, int number)
{
    Bytes image(8, 0);
    image[0] = std::uint8_t(market);
    image[1] = std::uint8_t(market >> 8);
    char text[8];
    std::snprintf(text, sizeof text, "%06d", number % 1000000);
    std::copy(text, text + 6, image.begin() + 2);
    return image;
}

// A page of the table as the road shows it: Shanghai A shares from 600000.
std::vector<Bytes> Page()
{
    std::vector<Bytes> page;
    for (int i = 0; i < 20; ++i)
        page.push_back(Code(0x1101, 600000 + i));
    return page;
}

struct Probed {
    std::vector<Bytes> codes;
    quoteserver::ProbePrices prices;
    std::vector<Bytes> frames;
};

Probed Probe(const std::vector<Bytes>& page, std::uint32_t tick)
{
    Probed p;
    p.codes = quoteserver::ProbeCodes(page);
    for (const Bytes& code : p.codes)
        p.prices[code] = quoteserver::ProbePrice(code.data(), kSeed);
    for (const Bytes& code : p.codes) {
        Bytes push = quoteserver::AskedCodesPush({code}, kSeed, tick);
        quoteserver::KeepProbePrices(push, p.prices);
        p.frames.push_back(quoteserver::PlainFrame(kMarker, push));
    }
    return p;
}

// Where each probe frame begins in the bytes (they follow the lying frame's own bytes in order).
std::vector<std::size_t> ProbeStarts(const Bytes& bytes, const std::vector<Bytes>& frames)
{
    std::size_t total = 0;
    for (const Bytes& f : frames)
        total += f.size();
    std::vector<std::size_t> starts;
    std::size_t at = bytes.size() - total;
    for (const Bytes& f : frames) {
        starts.push_back(at);
        at += f.size();
    }
    return starts;
}

TEST(HostileFrames, ACutFramesLengthSwallowsThreeProbesWholeAndEndsInTheFourth)
{
    const std::vector<Bytes> page = Page();
    const Probed p = Probe(page, 3);
    ASSERT_EQ(p.codes.size(), quoteserver::kHostileProbes);
    const Bytes bytes = quoteserver::HostileFrameBytes("cut", kMarker, page, kSeed, 3, p.frames);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), kMarker);
    const std::size_t end = 8 + std::size_t(I32(bytes, 4));  // where the announced length ends
    const std::vector<std::size_t> starts = ProbeStarts(bytes, p.frames);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_LE(starts[i] + p.frames[i].size(), end) << "probe " << i;
    EXPECT_LT(starts[3], end);
    EXPECT_GT(starts[3] + p.frames[3].size(), end);
    EXPECT_GE(starts[4], end);
    // Its head promises records of one size filling the length; the one after those sent is read
    // from the first probe's marker, which is no market.
    ASSERT_EQ(U16(bytes, 8), 0x0A01);
    const std::int32_t count = I32(bytes, 8 + 16);
    ASSERT_GT(count, 1);
    const std::size_t record = (end - 8 - 20) / std::size_t(count);
    EXPECT_EQ((end - 8 - 20) % std::size_t(count), 0u);
    EXPECT_EQ((starts[0] - 8 - 20) % record, 0u);
    EXPECT_GT(starts[0], 8u + 20u);
    // The probes go out whole, in order, after it.
    for (std::size_t i = 0; i < p.frames.size(); ++i)
        EXPECT_TRUE(std::equal(p.frames[i].begin(), p.frames[i].end(), bytes.begin() + std::ptrdiff_t(starts[i])));
}

// A cut floating push: its 36-byte records after those sent are read from the probes, the
// first from a probe's head (at a record's end) or from inside one (the cut inside a record).
TEST(HostileFrames, ACutFloatingPushEndsInTheFourthProbeAndItsNextRecordIsNoRecord)
{
    const std::vector<Bytes> page = Page();
    const Probed p = Probe(page, 3);
    const std::vector<Bytes> floating = {Code(0x1100, 1), Code(0x1200, 399001)};
    for (const char* mode : {"truncated", "cut-payload"}) {
        const Bytes bytes = quoteserver::HostileFrameBytes(mode, kMarker, floating, kSeed, 3, p.frames);
        ASSERT_FALSE(bytes.empty()) << mode;
        ASSERT_EQ(U16(bytes, 8), 0x0A02) << mode;
        const std::size_t end = 8 + std::size_t(I32(bytes, 4));
        const std::size_t count = U16(bytes, 8 + 16);
        EXPECT_EQ(end, 8 + 20 + 36 * count) << mode;
        const std::vector<std::size_t> starts = ProbeStarts(bytes, p.frames);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_LE(starts[i] + p.frames[i].size(), end) << mode << " probe " << i;
        EXPECT_LT(starts[3], end) << mode;
        EXPECT_GT(starts[3] + p.frames[3].size(), end) << mode;
        const std::size_t intoRecord = (starts[0] - 8 - 20) % 36;
        EXPECT_EQ(intoRecord, std::string(mode) == "truncated" ? 0u : 18u) << mode;
        // The records sent are the codes' own, in turn.
        for (std::size_t at = 8 + 20, i = 0; at + 36 <= starts[0]; at += 36, ++i)
            EXPECT_TRUE(std::equal(floating[i % 2].begin(), floating[i % 2].end(), bytes.begin() + std::ptrdiff_t(at)))
                << mode << " " << i;
        for (std::size_t i = 0; i < p.frames.size(); ++i)
            EXPECT_TRUE(std::equal(p.frames[i].begin(), p.frames[i].end(), bytes.begin() + std::ptrdiff_t(starts[i])))
                << mode;
    }
    EXPECT_TRUE(quoteserver::HostileFrameBytes("truncated", kMarker, {}, kSeed, 3, p.frames).empty());
}

// The over-counted floating push: 92 bytes, a count of 65535, two records at prices no push
// gives (twice the previous close, whole hundredths), told to the caller.
TEST(HostileFrames, AnOverCountedFloatingPushHoldsTwoRecordsAtTheirProbePrices)
{
    const std::vector<Bytes> floating = {Code(0x1100, 1), Code(0x1200, 399001), Code(0x1101, 600000)};
    Bytes push = quoteserver::FloatQuotesPush(floating, kSeed, 4);
    const Bytes before = push;
    const quoteserver::ProbePrices probed = quoteserver::OverCountFloatingPush(push);
    ASSERT_EQ(push.size(), 92u);
    EXPECT_EQ(U16(push, 16), 65535);
    ASSERT_EQ(probed.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = 20 + 36 * i;
        const auto it = probed.find(floating[i]);
        ASSERT_NE(it, probed.end()) << i;
        EXPECT_EQ(I32(push, at + 8), it->second);
        EXPECT_EQ(it->second % 10, 0);
        EXPECT_GT(it->second, I32(before, at + 8));
        EXPECT_EQ(I32(push, at + 20), I32(before, at + 20));  // the previous close as sent
    }
    Bytes one = quoteserver::FloatQuotesPush({floating[0]}, kSeed, 4);
    EXPECT_TRUE(quoteserver::OverCountFloatingPush(one).empty());
}

TEST(HostileFrames, AStalledHeadHasEveryProbeBehindIt)
{
    const Probed p = Probe(Page(), 3);
    const Bytes bytes = quoteserver::HostileFrameBytes("stall", kMarker, Page(), kSeed, 3, p.frames);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(I32(bytes, 4), quoteserver::kStalledFrameLength);
    const std::vector<std::size_t> starts = ProbeStarts(bytes, p.frames);
    EXPECT_EQ(starts.front(), 8u);
}

TEST(HostileFrames, NoFrameWithoutEnoughToProbeOrForAnotherMode)
{
    const std::vector<Bytes> page = Page();
    const Probed p = Probe(page, 3);
    EXPECT_TRUE(quoteserver::HostileFrameBytes("cut", kMarker, {}, kSeed, 3, p.frames).empty());
    EXPECT_TRUE(quoteserver::HostileFrameBytes("cut", kMarker, page, kSeed, 3,
                                               std::vector<Bytes>(p.frames.begin(), p.frames.begin() + 3))
                    .empty());
    EXPECT_TRUE(quoteserver::HostileFrameBytes("unknown-market", kMarker, page, kSeed, 3, p.frames).empty());
    // A page of no quoting class gives no probes.
    EXPECT_TRUE(quoteserver::ProbeCodes({Code(0x3000, 1), Bytes(3, 1)}).empty());
}

TEST(HostileFrames, AProbePriceIsOneNoQuoteOfTheDayReaches)
{
    for (const Bytes& code : Page()) {
        const std::int32_t probe = quoteserver::ProbePrice(code.data(), kSeed);
        std::string text(code.begin() + 2, code.end());
        const quoteserver::SeededDay day = quoteserver::IntradayDay(0x1101, text, kSeed);
        ASSERT_FALSE(day.minutes.empty()) << text;
        EXPECT_GT(probe, day.high) << text;
        for (std::uint32_t tick = 0; tick < 600; tick += 7)
            EXPECT_GT(probe, quoteserver::LiveQuoteAt(day, code.data(), kSeed, tick).high) << text << " " << tick;
    }
}

TEST(HostileFrames, APriceIsWrittenAsTheTableShowsIt)
{
    const Bytes share = Code(0x1101, 600000);
    const struct {
        std::int32_t price;
        const char* text;
    } cases[] = {{69160, "69.16"}, {19380, "19.38"}, {20050, "20.05"}, {20000, "20.00"}, {90, "0.09"}};
    for (const auto& c : cases)
        EXPECT_EQ(quoteserver::ProbePriceText(share.data(), c.price), c.text) << c.price;
}

// Every record of a probed code in the answers that carry quotes keeps its price; others, and
// answers of other types, are left alone.
TEST(HostileFrames, ProbedCodesKeepTheirPriceInListsPushesAndFloatingPushes)
{
    const std::vector<Bytes> page = Page();
    const Probed p = Probe(page, 3);
    Bytes list(20, 0);
    list[0] = 0x01;
    list[1] = 0x02;
    list[16] = std::uint8_t(page.size());
    for (const Bytes& code : page)
        list.insert(list.end(), code.begin(), code.end());
    struct Case {
        const char* what;
        Bytes answer;
        std::size_t recordSize;  // 0: by market (144 for these shares)
        std::size_t priceAt;     // in a record
    };
    const std::vector<Case> cases = {
        {"quote list", quoteserver::QuoteListAnswer(list, kSeed, 9), 144, 32 + 12},
        {"quote push", quoteserver::AskedCodesPush(page, kSeed, 9), 144, 32 + 12},
        {"floating push", quoteserver::FloatQuotesPush(page, kSeed, 9), 36, 8},
    };
    for (Case c : cases) {
        ASSERT_GT(c.answer.size(), 20u) << c.what;
        const Bytes before = c.answer;
        quoteserver::KeepProbePrices(c.answer, p.prices);
        ASSERT_EQ(c.answer.size(), before.size());
        int kept = 0;
        for (std::size_t at = 20; at + c.recordSize <= c.answer.size(); at += c.recordSize) {
            const Bytes code(c.answer.begin() + std::ptrdiff_t(at), c.answer.begin() + std::ptrdiff_t(at) + 8);
            const auto probed = p.prices.find(code);
            if (probed == p.prices.end()) {
                EXPECT_TRUE(std::equal(c.answer.begin() + std::ptrdiff_t(at),
                                       c.answer.begin() + std::ptrdiff_t(at + c.recordSize),
                                       before.begin() + std::ptrdiff_t(at)))
                    << c.what;
                continue;
            }
            EXPECT_EQ(I32(c.answer, at + c.priceAt), probed->second) << c.what;
            ++kept;
        }
        EXPECT_EQ(kept, int(quoteserver::kHostileProbes)) << c.what;
    }
    Bytes other = quoteserver::AskedCodesPush(page, kSeed, 9);
    other[1] = 0x0B;  // another type (0x0B01) with the same bytes
    const Bytes before = other;
    quoteserver::KeepProbePrices(other, p.prices);
    EXPECT_EQ(other, before);
}

}  // namespace hostileframestest_local
