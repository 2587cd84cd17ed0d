// Frames, marker numbers, the compressed packet and its inflation.
#include "comm/core/CommFrame.h"

#include "platform/system/Zlib.h"

#include <gtest/gtest.h>

namespace {

TEST(CommFrame, MarkerFromNumber)
{
    struct Case {
        std::int32_t number;
        const char* marker;
    } cases[] = {{7, "0007"}, {419, "0419"}, {9999, "9999"}, {12345, "1234"}, {0, "0419"}, {-3, "0419"}};
    for (const auto& c : cases)
        EXPECT_EQ(CommMarkerFromNumber(c.number), c.marker) << c.number;
    EXPECT_EQ(CommMarkerFromNumber(0, "0007"), "0007");
}

TEST(CommFrame, FrameIsMarkerLengthPayload)
{
    const CommBytes payload = {1, 2, 3};
    const CommBytes frame = CommBuildFrame("0419", payload);
    EXPECT_EQ(frame, (CommBytes{'0', '4', '1', '9', 3, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(CommBuildFrame("0007", {}), (CommBytes{'0', '0', '0', '7', 0, 0, 0, 0}));
}

CommBytes Payload(std::size_t size)
{
    CommBytes p(size);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = std::uint8_t(i % 7);
    return p;
}

TEST(CommFrame, CompressedPacketRoundTrip)
{
    const CommBytes payload = Payload(400);
    const auto packet = CommCompressPacket(payload);
    ASSERT_TRUE(packet);
    EXPECT_EQ(CommGetU16(packet->data()), kCommTypeCompressed);
    EXPECT_EQ(CommGetU16(packet->data() + 2), 0);
    const std::int32_t packed = CommGetI32(packet->data() + 4);
    EXPECT_EQ(packet->size(), std::size_t(packed) + 13);
    EXPECT_EQ(CommGetI32(packet->data() + 8), 400);
    EXPECT_EQ(packet->back(), 0);
    CommBytes out;
    EXPECT_EQ(CommInflatePacket(*packet, out), CommInflateResult::Inflated);
    EXPECT_EQ(out, payload);
    EXPECT_FALSE(CommCompressPacket(Payload(49)));
}

TEST(CommFrame, DamagedCompressedPacketsAreDropped)
{
    const CommBytes good = *CommCompressPacket(Payload(400));
    struct Case {
        const char* name;
        std::function<void(CommBytes&)> damage;
    } cases[] = {
        {"uncompressed length disagrees", [](CommBytes& p) { CommPutI32(p.data() + 8, 399); }},
        {"packed length beyond the packet", [](CommBytes& p) { CommPutI32(p.data() + 4, std::int32_t(p.size())); }},
        {"packed length zero", [](CommBytes& p) { CommPutI32(p.data() + 4, 0); }},
        {"uncompressed length negative", [](CommBytes& p) { CommPutI32(p.data() + 8, -1); }},
        {"uncompressed length at the bound", [](CommBytes& p) { CommPutI32(p.data() + 8, 104857600); }},
        {"stream damaged", [](CommBytes& p) { p[14] ^= 0xFF; p[15] ^= 0xFF; }},
    };
    for (const auto& c : cases) {
        CommBytes packet = good;
        c.damage(packet);
        CommBytes out;
        EXPECT_EQ(CommInflatePacket(packet, out), CommInflateResult::Dropped) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
    CommBytes other = {0x05, 0x09, 0, 0};
    CommBytes out;
    EXPECT_EQ(CommInflatePacket(other, out), CommInflateResult::NotCompressed);
    CommBytes shortOne(12, 0);
    CommPutU16(shortOne.data(), kCommTypeCompressed);
    EXPECT_EQ(CommInflatePacket(shortOne, out), CommInflateResult::NotCompressed);
}

}  // namespace
