#include "info/service/InfoServiceRequests.h"

#include "common/TableRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/comm/DataAnswer.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

namespace {

constexpr std::uint32_t kTableSendTimerId = 0x0C0A0040;
constexpr int kTableSendFlags = 1;
constexpr int kTableServerKind = 1;
constexpr std::size_t kTableAnswerRequesterAt = 4;
constexpr std::size_t kTableAnswerLengthAt = 16;
constexpr std::size_t kTableAnswerBodyAt = 20;
constexpr const char* kTableVerbPrefix = "Action=";

struct TableSendQueue {
    std::deque<std::vector<std::uint8_t>> waiting;
    std::uint64_t lastSent = 0;
    bool sentOnce = false;
};

struct TableRequesters {
    plat::HandleTable handles;
    std::map<const plat::Window*, plat::HandleTable::Handle> byWindow;
    std::map<plat::WindowId, TableSendQueue> queues;
};

// UI thread only, as the windows.
TableRequesters& RequestState()
{
    static TableRequesters state;
    return state;
}

void DeliverCarrier(const std::vector<std::uint8_t>& carrier)
{
    if (!WorkspaceHasFrame())
        return;
    std::vector<std::uint8_t> copy = carrier;
    RequestSend(copy.data(), int(copy.size()), nullptr, kTableServerKind, kTableSendFlags, nullptr, 0);
}

void OnTableSendTimer(plat::WindowId window, plat::MsgId, std::uint32_t, std::uint32_t);

void ArmSendTimer(plat::WindowId window, std::uint32_t ms)
{
    if (plat::Window* w = plat::Window::fromId(window))
        w->setTimer(kTableSendTimerId, ms == 0 ? 1 : ms, &OnTableSendTimer, true);
}

void OnTableSendTimer(plat::WindowId window, plat::MsgId, std::uint32_t, std::uint32_t)
{
    auto& queues = RequestState().queues;
    const auto it = queues.find(window);
    if (it == queues.end())
        return;
    if (!plat::Window::fromId(window)) {
        queues.erase(it);
        return;
    }
    TableSendQueue& q = it->second;
    if (q.waiting.empty())
        return;
    const std::uint64_t now = plat::tickCount();
    if (q.sentOnce && now - q.lastSent < kTableRequestSpacingMs) {
        ArmSendTimer(window, std::uint32_t(kTableRequestSpacingMs - (now - q.lastSent)));
        return;
    }
    const std::vector<std::uint8_t> carrier = std::move(q.waiting.front());
    q.waiting.pop_front();
    q.lastSent = now;
    q.sentOnce = true;
    const bool more = !q.waiting.empty();
    DeliverCarrier(carrier);
    if (more)
        ArmSendTimer(window, kTableRequestSpacingMs);
}

bool QueueCarrier(std::vector<std::uint8_t> carrier, plat::Window& requester)
{
    const plat::WindowId window = requester.id();
    // The windows and their queues are the UI thread's.
    if (window == 0 || carrier.empty() || !plat::App::isUiThread())
        return false;
    // Windows that went with requests still waiting leave nothing behind.
    std::erase_if(RequestState().queues,
                  [](const auto& entry) { return !plat::isWindow(entry.first); });
    TableSendQueue& q = RequestState().queues[window];
    const std::uint64_t now = plat::tickCount();
    if (q.waiting.empty() && (!q.sentOnce || now - q.lastSent >= kTableRequestSpacingMs)) {
        q.lastSent = now;
        q.sentOnce = true;
        DeliverCarrier(carrier);
        return true;
    }
    const bool armed = !q.waiting.empty();
    q.waiting.push_back(std::move(carrier));
    if (!armed)
        ArmSendTimer(window, std::uint32_t(kTableRequestSpacingMs -
                                           std::min<std::uint64_t>(now - q.lastSent,
                                                                   kTableRequestSpacingMs)));
    return true;
}

std::uint32_t AnswerWord32(const std::uint8_t* p)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

plat::HandleTable::Handle TableRequesterOf(plat::Window& window)
{
    TableRequesters& s = RequestState();
    const auto it = s.byWindow.find(&window);
    if (it != s.byWindow.end())
        return it->second;
    const plat::HandleTable::Handle h = s.handles.add(&window);
    s.byWindow[&window] = h;
    return h;
}

void ReleaseTableRequester(plat::Window& window)
{
    TableRequesters& s = RequestState();
    s.handles.releaseObject(&window);
    s.byWindow.erase(&window);
    if (window.id() != 0) {
        window.killTimer(kTableSendTimerId);
        s.queues.erase(window.id());
    }
}

bool SendTableRequest(const std::vector<std::uint8_t>& procedure, plat::Window& requester)
{
    if (procedure.empty())
        return false;
    std::vector<std::uint8_t> carrier;
    if (BuildTableRequest(procedure, carrier, std::int32_t(TableRequesterOf(requester))) == 0)
        return false;
    return QueueCarrier(std::move(carrier), requester);
}

bool SendVerbRequest(const std::string& verb, plat::Window& requester)
{
    if (verb.empty())
        return false;
    const std::string text = plat::toGbk(kTableVerbPrefix + verb);
    std::vector<std::uint8_t> carrier;
    if (BuildTableRequest(std::vector<std::uint8_t>(text.begin(), text.end()), carrier,
                          std::int32_t(TableRequesterOf(requester))) == 0)
        return false;
    return QueueCarrier(std::move(carrier), requester);
}

std::size_t PendingTableRequests(const plat::Window& window)
{
    const auto it = RequestState().queues.find(window.id());
    return it == RequestState().queues.end() ? 0 : it->second.waiting.size();
}

bool ReadInfoServiceAnswer(const CommEventRecord& record, plat::Window& window, std::string& body)
{
    if (record.word4 != kEventSubKindWhole || !record.data ||
        record.received < int(kTableAnswerBodyAt))
        return false;
    const std::uint8_t* p = record.data;
    if (std::uint16_t(p[0] | p[1] << 8) != kRequestTableQuery)
        return false;
    const auto it = RequestState().byWindow.find(&window);
    if (it == RequestState().byWindow.end() ||
        AnswerWord32(p + kTableAnswerRequesterAt) != it->second)
        return false;
    const std::uint32_t length = AnswerWord32(p + kTableAnswerLengthAt);
    if (length > std::uint32_t(record.received) - kTableAnswerBodyAt)
        return false;
    body.assign(reinterpret_cast<const char*>(p + kTableAnswerBodyAt), length);
    return true;
}

bool ReadTableAnswer(const CommEventRecord& record, plat::Window& window, TableReplyFrame& frame,
                     std::string& errorText)
{
    std::string body;
    if (!ReadInfoServiceAnswer(record, window, body))
        return false;
    const std::uint8_t* at = record.data + kTableAnswerBodyAt;
    return ReadTableReplyFrame(at, body.size(), frame, errorText) == 0;
}
