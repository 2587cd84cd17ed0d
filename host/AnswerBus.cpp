#include "host/AnswerBus.h"
#include "host/WindowSubscriptions.h"

#include "common/comm/CommLibraryAbi.h"

#include <algorithm>
#include <utility>

namespace host {

struct AnswerSubscription::State {
    struct Entry {
        std::uint64_t id = 0;
        int band = 0;
        AnswerFilter filter;
        std::shared_ptr<AnswerBus::Handler> handler;
    };
    std::vector<Entry> entries;  // by band, then by subscription
    // AfterFirstShown, in the order asked.
    std::vector<std::pair<std::uint64_t, std::function<void()>>> watches;
    int publishing = 0;  // publishes under way (one may publish inside another)
    bool shown = false;  // said during them
    std::uint64_t nextId = 1;

    bool Watches(std::uint64_t id) const
    {
        return std::any_of(watches.begin(), watches.end(), [id](const auto& w) { return w.first == id; });
    }
    void CallWatches()
    {
        // Taken off the list before any is called: a call may publish or watch again.
        auto due = std::exchange(watches, {});
        for (auto& [id, then] : due) then();
    }

    const Entry* Find(std::uint64_t id) const
    {
        const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        return it == entries.end() ? nullptr : &*it;
    }
};

bool AnswerFilter::Matches(const Answer& answer) const
{
    if (source && answer.source != source) return false;
    if (connection && answer.connection != *connection) return false;
    if (!types.empty() && std::find(types.begin(), types.end(), answer.type) == types.end()) return false;
    if (!serials.empty() && std::find(serials.begin(), serials.end(), answer.serial) == serials.end()) return false;
    return !takes || takes(answer);
}

AnswerSubscription::AnswerSubscription(AnswerSubscription&& other) noexcept
    : m_state(std::move(other.m_state)), m_id(other.m_id)
{
    other.m_id = 0;
}

AnswerSubscription& AnswerSubscription::operator=(AnswerSubscription&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_state = std::move(other.m_state);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void AnswerSubscription::Reset()
{
    if (const std::shared_ptr<State> state = m_state.lock()) {
        auto& entries = state->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [this](const State::Entry& e) { return e.id == m_id; }),
                      entries.end());
        auto& watches = state->watches;
        watches.erase(std::remove_if(watches.begin(), watches.end(), [this](const auto& w) { return w.first == m_id; }),
                      watches.end());
    }
    m_state.reset();
    m_id = 0;
}

bool AnswerSubscription::Active() const
{
    const std::shared_ptr<State> state = m_state.lock();
    return state && (state->Find(m_id) || state->Watches(m_id));
}

AnswerBus::AnswerBus() : m_state(std::make_shared<AnswerSubscription::State>()) {}

AnswerBus::~AnswerBus() = default;

AnswerSubscription AnswerBus::Subscribe(AnswerBand band, AnswerFilter filter, Handler handler)
{
    if (!handler) return {};
    AnswerSubscription::State::Entry entry;
    entry.id = m_state->nextId++;
    entry.band = int(band);
    entry.filter = std::move(filter);
    entry.handler = std::make_shared<Handler>(std::move(handler));
    auto& entries = m_state->entries;
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.band,
                                     [](int b, const AnswerSubscription::State::Entry& e) { return b < e.band; });
    const std::uint64_t id = entry.id;
    entries.insert(at, std::move(entry));
    return AnswerSubscription(m_state, id);
}

AnswerSubscription AnswerBus::AfterFirstShown(std::function<void()> then)
{
    if (!then) return {};
    const std::uint64_t id = m_state->nextId++;
    m_state->watches.emplace_back(id, std::move(then));
    return AnswerSubscription(m_state, id);
}

void AnswerBus::NoteShown()
{
    if (m_state->publishing > 0)
        m_state->shown = true;
    else
        m_state->CallWatches();
}

void AnswerBus::Publish(const Answer& answer)
{
    // The state is held for the whole publish: a subscriber may drop the last handle of the bus.
    const std::shared_ptr<AnswerSubscription::State> state = m_state;
    struct Depth {
        AnswerSubscription::State& state;
        explicit Depth(AnswerSubscription::State& s) : state(s) { ++state.publishing; }
        ~Depth() { --state.publishing; }
    } depth(*state);
    std::vector<std::uint64_t> ids;
    ids.reserve(state->entries.size());
    for (const auto& entry : state->entries) ids.push_back(entry.id);
    for (const std::uint64_t id : ids) {
        // Looked up again: an earlier subscriber may have ended this one.
        const AnswerSubscription::State::Entry* entry = state->Find(id);
        if (!entry || !entry->filter.Matches(answer)) continue;
        const std::shared_ptr<Handler> handler = entry->handler;  // lives on if it unsubscribes itself
        (*handler)(answer);
    }
    // The outermost publish calls them, once every subscriber has had the answer.
    if (state->publishing == 1 && std::exchange(state->shown, false)) state->CallWatches();
}

std::size_t AnswerBus::SubscriberCount() const { return m_state->entries.size(); }

void AnswerSubscriptions::Hold(const void* owner, AnswerSubscription subscription)
{
    for (auto& [held, sub] : m_held)
        if (held == owner) {
            sub = std::move(subscription);
            return;
        }
    m_held.emplace_back(owner, std::move(subscription));
}

void AnswerSubscriptions::Drop(const void* owner)
{
    // Moved out first: the subscription ends after the list no longer names it.
    AnswerSubscription ending;
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
        if (it->first == owner) {
            ending = std::move(it->second);
            m_held.erase(it);
            break;
        }
}

bool AnswerSubscriptions::Holds(const void* owner) const
{
    return std::any_of(m_held.begin(), m_held.end(), [owner](const auto& held) { return held.first == owner; });
}

AnswerBus& Answers()
{
    static AnswerBus bus;
    return bus;
}

AnswerSubscriptions& WindowSubscriptions()
{
    static AnswerSubscriptions& held = *new AnswerSubscriptions;
    return held;
}

Answer ReadAnswer(const CommEventRecord& record, plat::WindowId source, bool otherServer)
{
    Answer answer;
    answer.record = &record;
    answer.source = source;
    answer.connection = record.handle;
    answer.otherServer = otherServer;
    if (record.data && record.received >= 2) answer.type = std::uint16_t(record.data[0] | record.data[1] << 8);
    if (record.data && record.received > kAnswerSerialAt) answer.serial = record.data[kAnswerSerialAt];
    return answer;
}

} // namespace host
