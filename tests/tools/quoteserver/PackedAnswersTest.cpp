// Long answers are packed on from a kept state: every packing must stay the bytes compress()
// gives, whatever was kept before, and an answer whose head changed must not go on from a state
// kept for another.
#include "tools/quoteserver/PackedAnswers.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/StandInClock.h"
#include "tools/quoteserver/FramedClient.h"

namespace packedanswerstest_local {

using Bytes = std::vector<std::uint8_t>;

Bytes Compressed(const Bytes& b)
{
    uLongf size = compressBound(uLong(b.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, b.data(), uLong(b.size())), Z_OK);
    out.resize(size);
    return out;
}

// A history-like answer: a head, then `bars` 40-byte bars walking from a price.
Bytes History(int bars, std::uint32_t from)
{
    Bytes b(26, 0x11);
    std::uint32_t price = from, h = from;
    for (int i = 0; i < bars; ++i) {
        h = h * 1103515245u + 12345u;
        price += (h >> 8) % 61 - 30;
        const std::uint32_t fields[10] = {20200101u + std::uint32_t(i), price, price + 5, price - 5, price + 1,
                                          (h >> 4) % 1000000, (h >> 6) % 100000, 0, 0, 0};
        for (std::uint32_t v : fields)
            for (int k = 0; k < 4; ++k)
                b.push_back(std::uint8_t(v >> (8 * k)));
    }
    return b;
}

TEST(PackedAnswers, EveryAnswerPacksAsCompressDoesWhateverWasKeptBefore)
{
    const Bytes base = History(1000, 10000);
    Bytes newTail = base;
    newTail.back() ^= 0x5A;
    newTail[newTail.size() - quoteserver::AnswerPacker::kTail] ^= 1;
    Bytes newHead = base;
    newHead[30] ^= 1;  // the same size, a bar of the head changed
    Bytes longer = base;
    const Bytes oneMore = History(1, 777);
    longer.insert(longer.end(), oneMore.begin() + 26, oneMore.end());
    Bytes noise(64 * 1024);
    std::uint32_t h = 99;
    for (std::uint8_t& c : noise) {
        h = h * 1103515245u + 12345u;
        c = std::uint8_t(h >> 16);
    }
    Bytes atTheLimit = History(1000, 5000);
    atTheLimit.resize(4096);

    struct Case {
        const char* what;
        Bytes answer;
        bool reused;  // whether it goes on from a kept state
    };
    // In turn through one packer keeping two states of answers from 4096 bytes on.
    const std::vector<Case> cases = {
        {"a short answer", Bytes(100, 7), false},
        {"a history first seen", base, false},
        {"the same history again", base, true},
        {"the history with its newest bar changed", newTail, true},
        {"the history with an older bar changed", newHead, false},
        {"the history one bar longer", longer, false},
        {"the first history, its state given up for the two since", base, false},
        {"the one bar longer again", longer, true},
        {"bytes that do not pack", noise, false},
        {"bytes that do not pack, again", noise, true},
        {"an answer of the least length kept", atTheLimit, false},
        {"it again", atTheLimit, true},
        {"an empty answer", Bytes{}, false},
    };
    quoteserver::AnswerPacker packer(2, 4096);
    for (const Case& c : cases) {
        const std::uint64_t before = packer.Reused();
        Bytes packed;
        ASSERT_TRUE(packer.Pack(c.answer, packed)) << c.what;
        EXPECT_EQ(packed, Compressed(c.answer)) << c.what;
        EXPECT_EQ(packer.Reused() > before, c.reused) << c.what;
        EXPECT_LE(packer.KeptStates(), std::size_t(2)) << c.what;
    }
}

std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

Bytes Code(std::uint16_t market, const std::string& code)
{
    Bytes image(8, 0);
    Put16(image, 0, market);
    std::copy(code.begin(), code.end(), image.begin() + 2);
    return image;
}

// The operator download of a code's whole day history.
Bytes DownloadRequest(const Bytes& code)
{
    Bytes request(62, 0);
    Put16(request, 0, 0x0403);
    Put32(request, 4, 7);
    Put16(request, 20, 1);
    Put32(request, 22, 16);
    Put32(request, 26, 0xFFFFFFFFu);
    Put32(request, 42, 1);
    std::copy(code.begin(), code.end(), request.begin() + 46);
    return request;
}

// A K-line request of `count` one-minute bars (unit 0xC0) or day bars (0x10).
Bytes KLineRequest(const Bytes& code, std::uint16_t unit, std::uint16_t count)
{
    Bytes request(44, 0);
    Put16(request, 0, 0x0E07);
    std::copy(code.begin(), code.end(), request.begin() + 8);
    Put16(request, 20, 1);
    Put16(request, 28, count);
    Put16(request, 30, unit);
    return request;
}

// The answers of one connection, packed ones unpacked; *packedRight is false when a packed one is
// not the bytes compress() gives of what it holds.
std::vector<Bytes> Answers(std::uint16_t port, const std::vector<Bytes>& requests, bool* packedRight)
{
    std::vector<Bytes> answers;
    quoteserver::FramedClient client(port);
    EXPECT_TRUE(client.Connected());
    for (const Bytes& request : requests) {
        EXPECT_TRUE(client.Send(request));
        const std::uint16_t type = U16(request, 0);
        bool done = false;
        for (int round = 0; round < 500 && !done; ++round)
            for (Bytes& b : client.Receive(20)) {
                if (b.size() >= 12 && U16(b, 0) == 0x8001) {
                    const Bytes packed(b.begin() + 12, b.begin() + 12 + std::ptrdiff_t(U32(b, 4)));
                    uLongf size = U32(b, 8);
                    Bytes plain(size);
                    EXPECT_EQ(uncompress(plain.data(), &size, packed.data(), uLong(packed.size())), Z_OK);
                    plain.resize(size);
                    if (Compressed(plain) != packed)
                        *packedRight = false;
                    b = std::move(plain);
                }
                if (b.size() < 18 || U16(b, 0) != type)
                    continue;
                done = type != 0x0403 || U16(b, 16) == 4096;
                answers.push_back(std::move(b));
            }
        EXPECT_TRUE(done) << "no answer to 0x" << std::hex << type;
    }
    return answers;
}

struct ClockReset {
    ~ClockReset() { standin::Clock() = {}; }
};

TEST(PackedAnswers, AServerPackingOnFromKeptStatesAnswersAsOneThatPacksNothing)
{
    ClockReset reset;
    quoteserver::Options packing;
    packing.seed = 311;
    // The market clock at 10:00, a minute so long that it stands there while the test runs.
    packing.marketTime = 1000;
    packing.minuteMs = 1 << 30;
    quoteserver::Options plain = packing;
    plain.compress = false;
    quoteserver::Server server(packing);
    ASSERT_TRUE(server.Start());
    std::vector<Bytes> requests;
    // A share, an index, a future and a Hong Kong share.
    for (const Bytes& code :
         {Code(0x1101, "600000"), Code(0x110E, "000001"), Code(0x4001, "CU0000"), Code(0x2101, "00001")}) {
        requests.push_back(DownloadRequest(code));
        requests.push_back(KLineRequest(code, 0xC0, 2000));
        requests.push_back(KLineRequest(code, 0x10, 900));
    }
    // A Tuesday and the Wednesday after it: today and every day before it move on a day, the
    // heads kept for the Tuesday no longer match.
    std::vector<Bytes> earlier;
    for (const char* moment : {"2026-12-29 02:00:00", "2026-12-30 02:00:00"}) {
        SCOPED_TRACE(moment);
        ASSERT_TRUE(standin::SetClock(moment));
        bool packedRight = true;
        const std::vector<Bytes> first = Answers(server.Port(), requests, &packedRight);
        const std::vector<Bytes> again = Answers(server.Port(), requests, &packedRight);
        EXPECT_TRUE(packedRight) << "a packed answer is not what compress() makes of it";
        quoteserver::Server fresh(plain);
        ASSERT_TRUE(fresh.Start());
        const std::vector<Bytes> unpacked = Answers(fresh.Port(), requests, &packedRight);
        fresh.Stop();
        ASSERT_EQ(first.size(), std::size_t(16)) << "per code a download's file and end, and two K-lines";
        ASSERT_EQ(unpacked.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i], unpacked[i]) << "answer " << i;
        EXPECT_EQ(again, first);
        if (!earlier.empty()) {
            // Every download's file and K-line; the download's end is the same on any day.
            for (std::size_t i = 0; i < first.size(); ++i) {
                if (i % 4 != 1) {
                    EXPECT_NE(first[i], earlier[i]) << "answer " << i << " stayed at the earlier moment";
                }
            }
        }
        earlier = first;
    }
    server.Stop();
}

}  // namespace packedanswerstest_local
