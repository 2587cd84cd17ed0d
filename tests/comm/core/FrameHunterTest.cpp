// Cutting scripted byte streams into frames, read by read.
#include "comm/core/FrameHunter.h"
#include "comm/core/SecondLogin.h"

#include "comm/core/SessionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tesseltest::FrameOf;

struct Log {
    std::vector<std::string> lines;
    FrameHunter::Events events;
    Log()
    {
        events.started = [this](std::int32_t n) { lines.push_back("start " + std::to_string(n)); };
        events.complete = [this](CommBytes& p) {
            lines.push_back("packet " + std::string(p.begin(), p.end()));
            return true;
        };
        events.secondAnswer = [this](const CommBytes& p) {
            lines.push_back("second " + std::to_string(p.size()));
            return true;
        };
    }
};

CommBytes Str(const std::string& s) { return CommBytes(s.begin(), s.end()); }

CommBytes Cat(std::initializer_list<CommBytes> parts)
{
    CommBytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(FrameHunter, ScriptedStreams)
{
    const CommBytes a = FrameOf("0419", Str("hello"));
    const CommBytes b = FrameOf("0419", Str("world!"));
    CommBytes bad = Str("0419");
    bad.insert(bad.end(), {0x00, 0x00, 0x40, 0x06});  // 104857600
    struct Case {
        const char* name;
        std::vector<CommBytes> reads;
        std::vector<std::string> want;
    } cases[] = {
        {"marker split across reads", {CommBytes(a.begin(), a.begin() + 2), CommBytes(a.begin() + 2, a.end())},
         {"start 5", "packet hello"}},
        {"length split across reads", {CommBytes(a.begin(), a.begin() + 6), CommBytes(a.begin() + 6, a.end())},
         {"start 5", "packet hello"}},
        {"garbage before a marker", {Cat({Str("xx04\x01\x02" "0"), a})}, {"start 5", "packet hello"}},
        {"repeated first marker character", {Cat({Str("00"), a})}, {"start 5", "packet hello"}},
        {"a byte that breaks a match starts one", {Cat({Str("xy0"), a})}, {"start 5", "packet hello"}},
        {"garbage then two frames", {Cat({Str("04104x9"), a, b})},
         {"start 5", "packet hello", "start 6", "packet world!"}},
        {"two frames in one read", {Cat({a, b})}, {"start 5", "packet hello", "start 6", "packet world!"}},
        {"length at the bound is no frame", {Cat({bad, a})}, {"start 5", "packet hello"}},
        {"a marker inside a payload of known length is payload", {Cat({CommBytes(b.begin(), b.begin() + 10), a})},
         {"start 6", "packet wo0419"}},
        {"an out-of-bounds length holding the marker hunts on inside it", {Cat({Str("0419"), a})},
         {"start 5", "packet hello"}},
        {"marker characters inside a payload are kept", {FrameOf("0419", Str("0410x4190"))},
         {"start 9", "packet 0410x4190"}},
        {"an empty frame completes at once", {Cat({FrameOf("0419", {}), a})},
         {"start 0", "packet ", "start 5", "packet hello"}},
        {"a payload ending in the marker's first character", {FrameOf("0419", Str("ab0"))},
         {"start 3", "packet ab0"}},
    };
    for (const auto& c : cases) {
        Log log;
        FrameHunter hunter;
        for (const auto& r : c.reads)
            EXPECT_EQ(hunter.Feed(r, log.events), FrameHunter::Result::Done) << c.name;
        EXPECT_EQ(log.lines, c.want) << c.name;
    }
}

TEST(FrameHunter, LengthJustBelowTheBoundStartsAPacket)
{
    CommBytes head = Str("0007");
    head.insert(head.end(), {0xFF, 0xFF, 0x3F, 0x06});  // 104857599
    Log log;
    FrameHunter hunter("0007");
    EXPECT_EQ(hunter.Feed(head, log.events), FrameHunter::Result::Done);
    EXPECT_EQ(log.lines, std::vector<std::string>{"start 104857599"});
    EXPECT_TRUE(hunter.InProgress());
    EXPECT_EQ(hunter.Expected(), 104857599);
    EXPECT_EQ(hunter.Filled(), 0);
    // The announced length reserves nothing: the buffer grows with the bytes that come.
    EXPECT_EQ(hunter.Buffer().capacity(), 0u);
    const CommBytes some(3000, 'x');
    EXPECT_EQ(hunter.Feed(some, log.events), FrameHunter::Result::Done);
    EXPECT_EQ(hunter.Filled(), 3000);
    EXPECT_LT(hunter.Buffer().capacity(), 8192u);
}

// A hunter told the largest payload refuses a head above it and starts afresh; the bytes
// after it are hunted again.
TEST(FrameHunter, AHeadAboveTheLargestPayloadIsRefused)
{
    FrameHunter hunter("0007");
    hunter.SetLargestPayload(100);
    Log log;
    CommBytes head = Str("0007");
    head.insert(head.end(), {101, 0, 0, 0});
    EXPECT_EQ(hunter.Feed(head, log.events), FrameHunter::Result::TooLarge);
    EXPECT_EQ(hunter.RefusedLength(), 101);
    EXPECT_FALSE(hunter.InProgress());
    EXPECT_TRUE(log.lines.empty());
    CommBytes whole = Str("0007");
    whole.insert(whole.end(), {2, 0, 0, 0, 'o', 'k'});
    EXPECT_EQ(hunter.Feed(whole, log.events), FrameHunter::Result::Done);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start 2", "packet ok"}));
}

// Payloads that hold the marker at every offset arrive whole, whether each comes alone, all
// back to back in one read, or the stream arrives in reads of any size.
TEST(FrameHunter, TheMarkerAnywhereInAPayloadKeepsTheFrameWhole)
{
    std::vector<std::string> payloads;
    for (std::size_t length : {4u, 5u, 9u, 28u, 92u})
        for (std::size_t at = 0; at + 4 <= length; ++at) {
            std::string p(length, 'a');
            p.replace(at, 4, "0419");
            payloads.push_back(p);
        }
    payloads.push_back("04190419");
    payloads.push_back("00419041");

    CommBytes stream;
    std::vector<std::string> want;
    for (const auto& p : payloads) {
        Log log;
        FrameHunter hunter;
        const CommBytes frame = FrameOf("0419", Str(p));
        EXPECT_EQ(hunter.Feed(frame, log.events), FrameHunter::Result::Done) << p;
        const std::vector<std::string> one{"start " + std::to_string(p.size()), "packet " + p};
        EXPECT_EQ(log.lines, one) << p;
        EXPECT_FALSE(hunter.InProgress()) << p;
        stream.insert(stream.end(), frame.begin(), frame.end());
        want.insert(want.end(), one.begin(), one.end());
    }
    for (std::size_t read : {stream.size(), std::size_t(1), std::size_t(3), std::size_t(7)}) {
        Log log;
        FrameHunter hunter;
        for (std::size_t at = 0; at < stream.size(); at += read) {
            const std::size_t n = std::min(read, stream.size() - at);
            EXPECT_EQ(hunter.Feed(std::span<const std::uint8_t>(stream.data() + at, n), log.events),
                      FrameHunter::Result::Done);
        }
        EXPECT_EQ(log.lines, want) << "reads of " << read;
    }
}

TEST(FrameHunter, StoppedChunkLeavesTheRest)
{
    Log log;
    log.events.complete = [&](CommBytes& p) {
        log.lines.push_back("packet " + std::string(p.begin(), p.end()));
        return false;
    };
    FrameHunter hunter;
    const CommBytes two = Cat({FrameOf("0419", Str("one")), FrameOf("0419", Str("two"))});
    EXPECT_EQ(hunter.Feed(two, log.events), FrameHunter::Result::Stopped);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start 3", "packet one"}));
}

TEST(FrameHunter, SecondProtocolPacketsAndTheirBound)
{
    CommBytes answer(30, 0);
    CommPutU16(answer.data(), kSecondLoginType);
    CommPutI32(answer.data() + 2, 24 + 8);
    const CommBytes text = Str("errno=0\n");
    answer.insert(answer.end(), text.begin(), text.end());
    Log log;
    FrameHunter hunter;
    hunter.SetSecondProtocol(true);
    EXPECT_EQ(hunter.Feed(Cat({Str("zz"), CommBytes(answer.begin(), answer.begin() + 9)}), log.events),
              FrameHunter::Result::Done);
    EXPECT_EQ(hunter.Feed(CommBytes(answer.begin() + 9, answer.end()), log.events), FrameHunter::Result::Done);
    EXPECT_EQ(log.lines, std::vector<std::string>{"second 38"});

    CommBytes huge(6, 0);
    CommPutU16(huge.data(), kSecondLoginType);
    CommPutI32(huge.data() + 2, 40000);
    EXPECT_EQ(hunter.Feed(huge, log.events), FrameHunter::Result::Overflow);
}

std::string Text(const CommBytes& b) { return std::string(b.begin(), b.end()); }

// Feeds the stream in reads of `read` bytes; the reader refuses every packet that begins "cut "
// and gives its bytes back.
std::vector<std::string> ReadRefusingCut(const CommBytes& stream, std::size_t read, FrameHunter& hunter)
{
    Log log;
    log.events.complete = [&](CommBytes& p) {
        log.lines.push_back("packet " + Text(p));
        if (Text(p).rfind("cut ", 0) == 0)
            hunter.GiveBack(p);
        return true;
    };
    for (std::size_t at = 0; at < stream.size(); at += read) {
        const std::size_t n = std::min(read, stream.size() - at);
        EXPECT_EQ(hunter.Feed(std::span<const std::uint8_t>(stream.data() + at, n), log.events),
                  FrameHunter::Result::Done);
    }
    return log.lines;
}

// A head that promised more than came before the next frames: its reader refuses the packet, and
// the frames whose bytes it took are read from their own heads, whatever the reads.
TEST(FrameHunter, ACutFrameGivesItsBytesBackFromTheNextHead)
{
    CommBytes cutHead = FrameOf("0419", CommBytes(40, 'x'));
    cutHead.resize(8);  // the head alone: its 40 bytes never come
    const CommBytes one = FrameOf("0419", Str("one")), two = FrameOf("0419", Str("two")),
                    three = FrameOf("0419", Str("three and more bytes")), four = FrameOf("0419", Str("four"));
    const CommBytes deep = FrameOf("0419", Str("deep"));
    const CommBytes inner = FrameOf("0419", Cat({Str("cut "), deep}));
    const CommBytes after = FrameOf("0419", Str("after"));
    struct Case {
        const char* name;
        CommBytes stream;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"the frames after it",
         Cat({cutHead, Str("cut "), one, two, three, four}),
         {"start 40", "packet cut " + Text(one) + Text(two) + Text(three).substr(0, 14), "start 3", "packet one",
          "start 3", "packet two", "start 20", "packet three and more bytes", "start 4", "packet four"}},
        // The frame given back is cut as well: its bytes go back in turn, before the rest.
        {"a cut frame inside a cut frame",
         Cat({cutHead, Str("cut "), inner, after}),
         {"start 40", "packet cut " + Text(inner) + Text(after).substr(0, 12), "start 16", "packet " + Text(inner).substr(8),
          "start 4", "packet deep", "start 5", "packet after"}},
        // Nothing in it looks like a head: hunting goes on after it.
        {"no head in its bytes",
         Cat({cutHead, Str("cut "), CommBytes(36, 'z'), four}),
         {"start 40", "packet cut " + std::string(36, 'z'), "start 4", "packet four"}},
    };
    for (const Case& c : cases) {
        for (const std::size_t read : {std::size_t(1), std::size_t(5), std::size_t(13), c.stream.size()}) {
            FrameHunter hunter;
            EXPECT_EQ(ReadRefusingCut(c.stream, read, hunter), c.want) << c.name << ", reads of " << read;
            EXPECT_FALSE(hunter.InProgress()) << c.name << ", reads of " << read;
        }
    }
}

// A head whose bytes never come, and frames the peer sent after it: given up, the frames inside
// it are read, and one begun inside it is read on from the next bytes.
TEST(FrameHunter, AFrameGivenUpIsReadFromTheHeadsInside)
{
    const CommBytes link = CommLinkTestPacket();
    CommBytes stalled = FrameOf("0419", CommBytes(8, 0));
    stalled.resize(8);
    CommPutI32(stalled.data() + 4, 60000000);
    const CommBytes half = FrameOf("0419", Str("half and half"));
    const CommBytes stream = Cat({stalled, Str("junk"), FrameOf("0419", Str("one")), FrameOf("0419", link),
                                  FrameOf("0419", Str("two")), CommBytes(half.begin(), half.begin() + 12)});
    Log log;
    FrameHunter hunter;
    EXPECT_EQ(hunter.GiveUp(log.events), FrameHunter::Result::Done);  // nothing in progress
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(hunter.Feed(stream, log.events), FrameHunter::Result::Done);
    EXPECT_EQ(log.lines, std::vector<std::string>{"start 60000000"});
    EXPECT_TRUE(hunter.Holds(link));
    EXPECT_FALSE(hunter.Holds(Str("three")));
    EXPECT_FALSE(hunter.Holds(Str("on")));  // a payload is matched whole, with its length

    EXPECT_EQ(hunter.GiveUp(log.events), FrameHunter::Result::Done);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start 60000000", "start 3", "packet one", "start 4",
                                                   "packet " + Text(link), "start 3", "packet two", "start 13"}));
    EXPECT_TRUE(hunter.InProgress());
    EXPECT_FALSE(hunter.Holds(link));
    EXPECT_EQ(hunter.Feed(CommBytes(half.begin() + 12, half.end()), log.events), FrameHunter::Result::Done);
    EXPECT_EQ(log.lines.back(), "packet half and half");
    EXPECT_FALSE(hunter.InProgress());
}

}  // namespace
