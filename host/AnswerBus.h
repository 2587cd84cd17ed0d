// The road of whole data answers: the session publishes each answer once; every window that
// reads answers holds a subscription, filtered by the publisher, the connection, the answer
// types and its own request serials. Dropping the subscription ends the delivery.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct CommEventRecord;

namespace host {

// One whole answer as the session hands it on. The record lives only while it is published.
struct Answer {
    const CommEventRecord* record = nullptr;
    plat::WindowId source = 0;        // the publisher (the frame whose session read it)
    std::int32_t connection = 0;      // the handle of the connection it came on
    std::uint16_t type = 0;           // the answer type, the packet's first word
    std::uint8_t serial = 0;          // the serial of the request it answers
    bool otherServer = false;         // not from the stock connection
};

// The byte of a packet that carries the request serial.
inline constexpr int kAnswerSerialAt = 2;

// What a subscriber hears; an empty list or an unset field takes every value.
struct AnswerFilter {
    plat::WindowId source = 0;
    std::optional<std::int32_t> connection;
    std::vector<std::uint16_t> types;
    std::vector<std::uint8_t> serials;
    // The subscriber's own test of the answers it waits for (those of its requests), asked last.
    std::function<bool(const Answer&)> takes;

    bool Matches(const Answer& answer) const;
};

// Subscribers hear an answer band by band, lowest first; inside a band, in the order they
// subscribed. The bands are the order the receivers have always heard an answer in.
enum class AnswerBand : int {
    Pages = 100,
    InfoBrowser = 300,
    CompileTarget = 400,
    MiniDialog = 500,
    Replay = 600,
    FloatingQuote = 700,
    TopWindows = 800,
    AlarmList = 900,
};

class AnswerBus;

// Holds one subscription; destroying or resetting it unsubscribes, also in the middle of a
// publish (the subscriber is not called again). Safe to outlive its bus.
class AnswerSubscription {
public:
    AnswerSubscription() = default;
    ~AnswerSubscription() { Reset(); }
    AnswerSubscription(AnswerSubscription&& other) noexcept;
    AnswerSubscription& operator=(AnswerSubscription&& other) noexcept;
    AnswerSubscription(const AnswerSubscription&) = delete;
    AnswerSubscription& operator=(const AnswerSubscription&) = delete;

    void Reset();
    bool Active() const;

private:
    friend class AnswerBus;
    struct State;
    AnswerSubscription(std::weak_ptr<State> state, std::uint64_t id) : m_state(std::move(state)), m_id(id) {}
    std::weak_ptr<State> m_state;
    std::uint64_t m_id = 0;
};

class AnswerBus {
public:
    using Handler = std::function<void(const Answer&)>;

    AnswerBus();
    ~AnswerBus();
    AnswerBus(const AnswerBus&) = delete;
    AnswerBus& operator=(const AnswerBus&) = delete;

    [[nodiscard]] AnswerSubscription Subscribe(AnswerBand band, AnswerFilter filter, Handler handler);
    // Calls then once, when a subscriber has first said it shows an answer (NoteShown): at the
    // end of that publish. Dropping the handle first calls nothing.
    [[nodiscard]] AnswerSubscription AfterFirstShown(std::function<void()> then);
    // Said by a subscriber whose window shows the answer it is handed (a table filling its rows).
    void NoteShown();
    // Calls each subscriber whose filter takes the answer. One that subscribes during the
    // publish first hears the next answer.
    void Publish(const Answer& answer);
    std::size_t SubscriberCount() const;

private:
    std::shared_ptr<AnswerSubscription::State> m_state;
};

// The subscriptions of windows that keep them beside their class, one per window: held from
// the window's constructor, dropped in its destructor.
class AnswerSubscriptions {
public:
    // Replaces what the owner held.
    void Hold(const void* owner, AnswerSubscription subscription);
    void Drop(const void* owner);
    bool Holds(const void* owner) const;

private:
    std::vector<std::pair<const void*, AnswerSubscription>> m_held;
};

// The program's bus.
AnswerBus& Answers();

// The answer fields read from a whole packet.
Answer ReadAnswer(const CommEventRecord& record, plat::WindowId source, bool otherServer);

} // namespace host
