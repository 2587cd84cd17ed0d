// The answer bus against a fake session: what each subscriber hears, in what order, and what
// happens when subscribers come and go while an answer is handed on.
#include "host/AnswerBus.h"

#include "common/comm/CommLibraryAbi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Publishes packets as a session does: its own tag, the connection, the packet's type and serial.
class FakeSession {
public:
    FakeSession(host::AnswerBus& bus, plat::WindowId id) : m_bus(bus), m_id(id) {}
    plat::WindowId id() const { return m_id; }
    void Answer(std::int32_t connection, std::uint16_t type, std::uint8_t serial, bool other = false)
    {
        std::vector<std::uint8_t> packet = {std::uint8_t(type & 0xFF), std::uint8_t(type >> 8), serial, 0};
        CommEventRecord record;
        record.handle = connection;
        record.word4 = 4;
        record.data = packet.data();
        record.total = record.received = int(packet.size());
        m_bus.Publish(host::ReadAnswer(record, m_id, other));
    }

private:
    host::AnswerBus& m_bus;
    plat::WindowId m_id;
};

struct Heard {
    std::vector<std::string> log;
    host::AnswerBus::Handler Note(std::string name)
    {
        return [this, name](const host::Answer& a) {
            log.push_back(name + ":" + std::to_string(a.type) + "/" + std::to_string(a.serial));
        };
    }
};

TEST(AnswerBus, ReadAnswerTakesTypeSerialAndConnectionFromThePacket)
{
    const std::uint8_t packet[] = {0x01, 0x02, 0x2A, 0x00};
    CommEventRecord record;
    record.handle = 9;
    record.data = packet;
    record.received = record.total = 4;
    const host::Answer a = host::ReadAnswer(record, 5, true);
    EXPECT_EQ(a.type, 0x0201);
    EXPECT_EQ(a.serial, 0x2A);
    EXPECT_EQ(a.connection, 9);
    EXPECT_TRUE(a.otherServer);
    EXPECT_EQ(a.record, &record);
    EXPECT_EQ(a.source, 5u);
    // Short packets give zeros, never a read past the bytes.
    record.received = 1;
    EXPECT_EQ(host::ReadAnswer(record, 0, false).type, 0);
    record.received = 2;
    EXPECT_EQ(host::ReadAnswer(record, 0, false).serial, 0);
    record.data = nullptr;
    record.received = 4;
    EXPECT_EQ(host::ReadAnswer(record, 0, false).type, 0);
}

TEST(AnswerBus, EachSubscriberHearsOnlyWhatItsFilterTakes)
{
    host::AnswerBus bus;
    FakeSession session(bus, 11), otherSession(bus, 12);
    Heard heard;
    struct Case {
        const char* name;
        host::AnswerFilter filter;
    };
    const std::vector<Case> cases = {
        {"all", {}},
        {"session", {session.id(), std::nullopt, {}, {}, {}}},
        {"conn7", {0, 7, {}, {}, {}}},
        {"types", {0, std::nullopt, {0x0201, 0x0301}, {}, {}}},
        {"serial5", {0, std::nullopt, {}, {5}, {}}},
        {"both", {0, 7, {0x0301}, {5, 6}, {}}},
        // The subscriber's own test, after the fields: the answers to its requests of serial 6.
        {"own", {session.id(), std::nullopt, {}, {}, [](const host::Answer& a) { return a.serial == 6; }}},
    };
    std::vector<host::AnswerSubscription> subs;
    for (const Case& c : cases) subs.push_back(bus.Subscribe(host::AnswerBand::Pages, c.filter, heard.Note(c.name)));
    session.Answer(7, 0x0201, 5);
    otherSession.Answer(8, 0x0301, 6);
    session.Answer(7, 0x0301, 6);
    EXPECT_EQ(heard.log, (std::vector<std::string>{
                             "all:513/5", "session:513/5", "conn7:513/5", "types:513/5", "serial5:513/5",
                             "all:769/6", "types:769/6",
                             "all:769/6", "session:769/6", "conn7:769/6", "types:769/6", "both:769/6",
                             "own:769/6"}));
}

TEST(AnswerBus, BandsComeFirstThenTheOrderOfSubscribing)
{
    host::AnswerBus bus;
    FakeSession session(bus, 11);
    Heard heard;
    const auto top = bus.Subscribe(host::AnswerBand::TopWindows, {}, heard.Note("top"));
    const auto page1 = bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("page1"));
    const auto replay = bus.Subscribe(host::AnswerBand::Replay, {}, heard.Note("replay"));
    const auto browser = bus.Subscribe(host::AnswerBand::InfoBrowser, {}, heard.Note("browser"));
    const auto page2 = bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("page2"));
    session.Answer(1, 1, 0);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"page1:1/0", "page2:1/0", "browser:1/0", "replay:1/0", "top:1/0"}));
}

TEST(AnswerBus, ADroppedSubscriptionHearsNothingMoreAndMovesKeepOneDelivery)
{
    host::AnswerBus bus;
    FakeSession session(bus, 11);
    Heard heard;
    host::AnswerSubscription sub = bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("a"));
    host::AnswerSubscription moved = std::move(sub);
    EXPECT_FALSE(sub.Active());
    EXPECT_TRUE(moved.Active());
    session.Answer(1, 1, 0);
    EXPECT_EQ(heard.log.size(), 1u);
    {
        host::AnswerSubscription assigned;
        assigned = std::move(moved);
        EXPECT_EQ(bus.SubscriberCount(), 1u);
    }
    EXPECT_EQ(bus.SubscriberCount(), 0u);
    session.Answer(1, 1, 0);
    EXPECT_EQ(heard.log.size(), 1u);
    // Assigning over a live subscription ends the old one.
    host::AnswerSubscription x = bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("x"));
    x = bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("y"));
    EXPECT_EQ(bus.SubscriberCount(), 1u);
    session.Answer(1, 2, 0);
    EXPECT_EQ(heard.log.back(), "y:2/0");
    // A subscription without a handler is none.
    EXPECT_FALSE(bus.Subscribe(host::AnswerBand::Pages, {}, nullptr).Active());
}

TEST(AnswerBus, UnsubscribingDuringAPublishSkipsOnlyTheOnesNotYetCalled)
{
    host::AnswerBus bus;
    FakeSession session(bus, 11);
    Heard heard;
    host::AnswerSubscription first, second, third;
    first = bus.Subscribe(host::AnswerBand::Pages, {}, [&](const host::Answer&) {
        heard.log.push_back("first");
        // The first ends itself and the third; the second still hears this answer.
        first.Reset();
        third.Reset();
    });
    second = bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("second"));
    third = bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("third"));
    session.Answer(1, 3, 0);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"first", "second:3/0"}));
    session.Answer(1, 4, 0);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"first", "second:3/0", "second:4/0"}));
}

// A window holding its subscription as a member, as the program's windows do.
struct Window {
    Heard* heard;
    std::string name;
    host::AnswerSubscription answers;
    Window(host::AnswerBus& bus, Heard& h, std::string n, std::function<void()> onAnswer = {}) : heard(&h), name(std::move(n))
    {
        answers = bus.Subscribe(host::AnswerBand::Pages, {}, [this, onAnswer](const host::Answer&) {
            heard->log.push_back(name);
            if (onAnswer) onAnswer();
        });
    }
};

TEST(AnswerBus, AWindowDestroyedWhileAnAnswerIsHandedOnIsNotCalled)
{
    host::AnswerBus bus;
    FakeSession session(bus, 11);
    Heard heard;
    std::unique_ptr<Window> closing;
    std::unique_ptr<Window> closer = std::make_unique<Window>(bus, heard, "closer", [&] { closing.reset(); });
    closing = std::make_unique<Window>(bus, heard, "closing");
    session.Answer(1, 1, 0);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"closer"}));
    // A window may also close itself while it takes an answer.
    std::unique_ptr<Window> self;
    self = std::make_unique<Window>(bus, heard, "self", [&] { self.reset(); });
    closer.reset();
    session.Answer(1, 1, 0);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"closer", "self"}));
    EXPECT_EQ(bus.SubscriberCount(), 0u);
}

TEST(AnswerBus, ASubscriberAddedDuringAPublishFirstHearsTheNextAnswer)
{
    host::AnswerBus bus;
    FakeSession session(bus, 11);
    Heard heard;
    host::AnswerSubscription late;
    const auto adder = bus.Subscribe(host::AnswerBand::TopWindows, {}, [&](const host::Answer&) {
        if (!late.Active()) late = bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("late"));
    });
    session.Answer(1, 1, 0);
    EXPECT_TRUE(heard.log.empty());
    session.Answer(1, 2, 0);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"late:2/0"}));
}

TEST(AnswerBus, ASubscriptionOutlivingItsBusEndsQuietly)
{
    host::AnswerSubscription kept;
    {
        host::AnswerBus bus;
        kept = bus.Subscribe(host::AnswerBand::Pages, {}, [](const host::Answer&) {});
        EXPECT_TRUE(kept.Active());
    }
    EXPECT_FALSE(kept.Active());
    kept.Reset();
}

TEST(AnswerBus, HeldSubscriptionsEndWhenTheirOwnerDropsThem)
{
    host::AnswerBus bus;
    FakeSession session(bus, 11);
    Heard heard;
    host::AnswerSubscriptions held;
    int a = 0, b = 0;
    held.Hold(&a, bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("a")));
    held.Hold(&b, bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("b")));
    // Holding again replaces: one delivery per owner.
    held.Hold(&a, bus.Subscribe(host::AnswerBand::Pages, {}, heard.Note("a2")));
    EXPECT_EQ(bus.SubscriberCount(), 2u);
    session.Answer(1, 1, 0);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"b:1/0", "a2:1/0"}));
    held.Drop(&b);
    EXPECT_FALSE(held.Holds(&b));
    EXPECT_TRUE(held.Holds(&a));
    held.Drop(&b);  // twice is nothing
    session.Answer(1, 2, 0);
    EXPECT_EQ(heard.log.back(), "a2:2/0");
    EXPECT_EQ(heard.log.size(), 3u);
    // An owner dropping itself while it hears an answer.
    held.Hold(&b, bus.Subscribe(host::AnswerBand::Pages, {}, [&](const host::Answer&) { held.Drop(&b); }));
    session.Answer(1, 3, 0);
    EXPECT_FALSE(held.Holds(&b));
    EXPECT_EQ(bus.SubscriberCount(), 1u);
}

} // namespace

// What waits for a page's first shown answer: called once, after every subscriber had the
// answer that one of them showed, never for answers nobody showed, and not once dropped.
TEST(AnswerBus, WhatWaitsForTheFirstShownAnswerIsCalledOnceAfterThatPublish)
{
    host::AnswerBus bus;
    FakeSession session(bus, 7);
    std::vector<std::string> log;
    bool show = false;
    auto shower = bus.Subscribe(host::AnswerBand::Pages, {}, [&](const host::Answer& a) {
        log.push_back("page:" + std::to_string(a.type));
        if (show) bus.NoteShown();
    });
    auto later = bus.Subscribe(host::AnswerBand::TopWindows, {}, [&](const host::Answer& a) {
        log.push_back("top:" + std::to_string(a.type));
    });
    int calls = 0;
    auto waiting = bus.AfterFirstShown([&] {
        ++calls;
        log.push_back("after");
    });
    int droppedCalls = 0;
    auto dropped = bus.AfterFirstShown([&] { ++droppedCalls; });
    dropped.Reset();
    EXPECT_TRUE(waiting.Active());

    session.Answer(1, 0x0101, 0);
    EXPECT_EQ(calls, 0) << "an answer nobody showed";
    show = true;
    session.Answer(1, 0x0E05, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(waiting.Active());
    session.Answer(1, 0x0E05, 2);
    EXPECT_EQ(calls, 1) << "once";
    EXPECT_EQ(droppedCalls, 0) << "dropped before the answer";
    EXPECT_EQ(log, (std::vector<std::string>{"page:257", "top:257", "page:3589", "top:3589", "after", "page:3589",
                                             "top:3589"}));
}

TEST(AnswerBus, ShownOutsideAPublishCallsWhatWaitsAtOnceAndANestedPublishWaitsForTheOuterOne)
{
    host::AnswerBus bus;
    FakeSession session(bus, 7);
    int calls = 0;
    auto first = bus.AfterFirstShown([&] { ++calls; });
    bus.NoteShown();
    EXPECT_EQ(calls, 1) << "a table filled from its files, outside any answer";

    std::vector<std::string> log;
    auto second = bus.AfterFirstShown([&] { log.push_back("after"); });
    auto outer = bus.Subscribe(host::AnswerBand::Pages, {}, [&](const host::Answer& a) {
        log.push_back("outer:" + std::to_string(a.serial));
        if (a.serial == 1) session.Answer(1, 0x0E05, 2);
        if (a.serial == 2) bus.NoteShown();
    });
    session.Answer(1, 0x0E05, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:1", "outer:2", "after"}));
}
