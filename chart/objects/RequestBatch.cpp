#include "chart/objects/RequestBatch.h"

#include "chart/objects/KtRequest.h"
#include "data/comm/CommDataManager.h"
#include "data/comm/RelayText.h"
#include "host/RequestChannel.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Time.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr std::uint32_t kBatchAppWindowStyle = 0x00040000;  // the extended style the timer window asks
constexpr int kBatchPushKinds[] = {1, 2, 4, 5, 6};
constexpr std::uint16_t kBatchFuturesMarkets[] = {0x4400, 0x4900, 0x5900};
constexpr std::uint8_t kBatchFlagBits = 0x03;
constexpr int kBatchCodeCountAt = 16;

struct KtRequestGroup {
    std::uint8_t serial = 0;
    std::vector<KtRequestBuffer> buffers;
    std::vector<std::uint16_t> lengths;
    bool push = true;
    std::uint32_t flags = 0;
    int kind = 1;
};

struct KtRequestBatch {
    std::map<int, KtRequestGroup> groups;  // by server kind, sent in kind order
    std::uint32_t flags = 0;
    std::uint8_t mark = 0;
    std::vector<CodeInfo> instruments;
    std::set<std::uint32_t> owners;  // the objects that asked (each sub-request's owner)
};

// The pending batches by their timer id (a handle, so a stale id finds nothing).
struct KtBatchState {
    plat::HandleTable ids;
    std::map<std::uint32_t, std::unique_ptr<KtRequestBatch>> pending;
    std::uint32_t armed = 0;
    KtBatchTimers* timers = nullptr;
};

KtBatchState& BatchState()
{
    static KtBatchState state;
    return state;
}

class KtBatchTimerWindow : public plat::Window {
protected:
    void onTimer(std::uint32_t timerId) override { BatchTimerProc(id(), timerId); }
};

class KtWindowBatchTimers : public KtBatchTimers {
public:
    bool Start(plat::WindowId window, std::uint32_t id, std::uint32_t ms) override
    {
        plat::Window* w = plat::Window::fromId(window);
        return w && w->setTimer(id, ms, true);
    }
    void Stop(plat::WindowId window, std::uint32_t id) override { plat::killTimer(window, id); }
};

KtBatchTimers& ActiveBatchTimers()
{
    static KtWindowBatchTimers windowTimers;
    KtBatchState& state = BatchState();
    return state.timers ? *state.timers : windowTimers;
}

void PutBatchU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void PutBatchU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

bool IsBatchFuturesMarket(std::uint16_t market)
{
    const std::uint16_t key = std::uint16_t(market & 0xFFF0);
    return std::find(std::begin(kBatchFuturesMarkets), std::end(kBatchFuturesMarkets), key) !=
           std::end(kBatchFuturesMarkets);
}

// The registration of one type for one kind; codes already taken are not taken twice.
KtRequestBuffer BuildPushRegistration(std::uint16_t type, std::uint8_t serial, int kind,
                                      const std::vector<CodeInfo>& instruments)
{
    std::vector<CodeInfo> codes;
    for (const CodeInfo& code : instruments) {
        const int codeKind = GetMarketKindIndex(&code);
        bool wanted = false;
        if (type == kRequestPushQuotes)
            wanted = kind == 0 || codeKind == kind;
        else
            wanted = IsBatchFuturesMarket(code.market) &&
                     (kind == 0 || !IsMultiServerMode() || IsMarketKindEnabled(kind) || codeKind == kind);
        if (wanted && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    KtRequestBuffer packet(kPushRegistrationBase + CodeInfo::kImageSize * codes.size(), 0);
    PutBatchU16(packet.data(), type);
    packet[kRequestSerialAt] = serial;
    packet[kRequestKindAt] = std::uint8_t(kind << 2);
    PutBatchU16(packet.data() + kBatchCodeCountAt, std::uint16_t(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i].toBytes(packet.data() + kRequestCodesAt + CodeInfo::kImageSize * i);
    return packet;
}

void SendBatchGroups(KtRequestBatch& batch)
{
    for (auto& [key, group] : batch.groups) {
        const bool push = (batch.flags & kBatchNoPush) ? false : group.push;
        const std::uint8_t mark = (batch.flags & kBatchMarkOne) ? 1 : batch.mark;
        BuildCombinedRequest(group.serial, group.buffers, group.lengths, batch.instruments, push, group.flags,
                             group.kind, mark, nullptr);
    }
    batch.groups.clear();
}

// Takes the armed batch out of the pending set: dropped, or sent at once when another asker's
// newer batch takes its place (a newer batch replaces only the same asker's older one: the
// page asked for its trend and the quote table's round, a few milliseconds later, dropped it).
void DropArmedBatch(KtBatchState& state, const std::set<std::uint32_t>& newOwners)
{
    if (!state.armed)
        return;
    ActiveBatchTimers().Stop(GetBatchTimerWindow(), state.armed);
    std::unique_ptr<KtRequestBatch> armed;
    if (auto it = state.pending.find(state.armed); it != state.pending.end()) {
        armed = std::move(it->second);
        state.pending.erase(it);
    }
    state.ids.release(state.armed);
    state.armed = 0;
    if (!armed)
        return;
    const bool sameAsker = std::any_of(armed->owners.begin(), armed->owners.end(),
                                       [&](std::uint32_t owner) { return newOwners.count(owner) != 0; });
    if (!sameAsker)
        SendBatchGroups(*armed);
}

} // namespace

bool BuildCombinedRequest(std::uint8_t serial, std::vector<KtRequestBuffer>& buffers,
                          std::vector<std::uint16_t>& lengths, const std::vector<CodeInfo>& instruments,
                          bool push, std::uint32_t flags, int kind, std::uint8_t mark, KtRequestBuffer* out)
{
    lengths.resize(buffers.size(), 0);
    if (push) {
        for (std::uint16_t type : {kRequestPushQuotes, kRequestPushFutures}) {
            KtRequestBuffer reg = BuildPushRegistration(type, serial, kind, instruments);
            lengths.push_back(std::uint16_t(reg.size()));
            buffers.push_back(std::move(reg));
        }
    }
    const std::size_t n = buffers.size();
    if (n < 1 || n > 0xFFFF)
        return false;
    const bool stamped = !GetRelayText().empty();
    const std::size_t stamp = stamped ? kRequestStampSize : 0;
    // A slot is never longer than its buffer, so nothing past the buffer is read.
    std::size_t total = kCombinedHeadSize + 2 * n;
    for (std::size_t i = 0; i < n; ++i) {
        lengths[i] = std::uint16_t(std::min<std::size_t>(lengths[i], buffers[i].size()));
        if (lengths[i] > 0)
            total += lengths[i] + stamp;
    }
    KtRequestBuffer packet(total, 0);
    PutBatchU16(packet.data(), kRequestCombined);
    if (!stamped)
        packet[kRequestKindAt] = mark;
    PutBatchU16(packet.data() + kBatchCodeCountAt, std::uint16_t(n));
    std::size_t at = kCombinedHeadSize + 2 * n;
    const std::uint32_t tick = stamped ? plat::tickCount32() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t len = lengths[i];
        if (len == 0) {
            PutBatchU16(packet.data() + kCombinedHeadSize + 2 * i, 0);
            continue;
        }
        PutBatchU16(packet.data() + kCombinedHeadSize + 2 * i, std::uint16_t(len + stamp));
        if (stamped) {
            PutBatchU16(packet.data() + at, kRequestStamp);
            PutBatchU32(packet.data() + at + 4, len);
            PutBatchU32(packet.data() + at + 8, tick);
            at += stamp;
        }
        std::copy_n(buffers[i].begin(), len, packet.begin() + std::ptrdiff_t(at));
        at += len;
    }
    buffers.clear();
    lengths.clear();
    if (out) {
        *out = std::move(packet);
        return true;
    }
    RequestSendPacket(packet.data(), int(packet.size()), flags, kind);
    return true;
}

bool SendPushReset()
{
    std::vector<KtRequestBuffer> buffers;
    std::vector<std::uint16_t> lengths;
    return BuildCombinedRequest(0, buffers, lengths, {}, true, 0, 1, 0, nullptr);
}

int SendBatchedRequests(std::uint8_t serial, std::vector<KtRequestBuffer>& buffers,
                        std::vector<std::uint16_t>& lengths, const std::vector<CodeInfo>& instruments,
                        std::uint32_t flags)
{
    auto batch = std::make_unique<KtRequestBatch>();
    batch->instruments = instruments;
    batch->flags = flags;
    lengths.resize(buffers.size(), 0);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        KtRequestBuffer& buffer = buffers[i];
        const std::size_t len = std::min<std::size_t>(lengths[i], buffer.size());
        if (len == 0)
            continue;
        const int kind = IsMultiServerMode() ? GetRequestServerKind(buffer.data(), int(len)) : 1;
        if (kind == -1) {
            buffer.clear();
            lengths[i] = 0;
            continue;
        }
        if (len > kRequestKindAt) {
            buffer[kRequestKindAt] &= kBatchFlagBits;
            batch->mark |= buffer[kRequestKindAt];
        }
        const int key = (kind >= 2 && kind <= 6) ? kind : 1;
        if (len >= std::size_t(kRequestOwnerAt) + 4)
            batch->owners.insert(std::uint32_t(buffer[kRequestOwnerAt]) | (std::uint32_t(buffer[kRequestOwnerAt + 1]) << 8) |
                                 (std::uint32_t(buffer[kRequestOwnerAt + 2]) << 16) |
                                 (std::uint32_t(buffer[kRequestOwnerAt + 3]) << 24));
        KtRequestGroup& group = batch->groups[key];
        group.buffers.emplace_back(buffer.begin(), buffer.begin() + std::ptrdiff_t(len));
        group.lengths.push_back(std::uint16_t(len));
        group.serial = serial;
        group.push = !(flags & kBatchNoGroupPush);
        group.flags = flags;
        group.kind = kind;
        buffer.clear();
        lengths[i] = 0;
    }

    if (!(flags & kBatchNoPush)) {
        if (batch->groups.empty() && !instruments.empty()) {
            const std::uint8_t mark = (flags & kBatchMarkOne) ? 1 : batch->mark;
            for (int kind : kBatchPushKinds)
                BuildCombinedRequest(serial, buffers, lengths, instruments, true, flags, kind, mark, nullptr);
            return 1;
        }
        SendPushReset();
    }
    if (flags & kBatchSendNow) {
        SendBatchGroups(*batch);
        return 1;
    }
    KtBatchState& state = BatchState();
    const plat::WindowId window = GetBatchTimerWindow();
    if (batch->groups.empty() || (!window && !state.timers))
        return 1;
    if (state.armed) {
        auto armed = state.pending.find(state.armed);
        if ((flags & kBatchKeepPending) && armed != state.pending.end()) {
            for (const auto& [key, group] : armed->second->groups)
                if (group.serial == serial)
                    return 1;
        }
        DropArmedBatch(state, batch->owners);
    }
    KtRequestBatch* raw = batch.get();
    const std::uint32_t id = state.ids.add(raw);
    if (!ActiveBatchTimers().Start(window, id, kBatchGraceMs)) {
        state.ids.release(id);
        return 1;
    }
    state.armed = id;
    state.pending[id] = std::move(batch);
    return 1;
}

void BatchTimerProc(plat::WindowId window, std::uint32_t id)
{
    KtBatchState& state = BatchState();
    ActiveBatchTimers().Stop(window, id);
    if (id == 0)
        return;
    auto it = state.pending.find(id);
    if (it == state.pending.end())
        return;
    std::unique_ptr<KtRequestBatch> batch = std::move(it->second);
    state.pending.erase(it);
    state.ids.release(id);
    if (state.armed == id)
        state.armed = 0;
    SendBatchGroups(*batch);
}

void SetKtBatchTimers(KtBatchTimers* timers) { BatchState().timers = timers; }

plat::WindowId GetBatchTimerWindow()
{
    // Made once and kept for the whole run.
    static std::unique_ptr<KtBatchTimerWindow> window;
    if (!window) {
        auto made = std::make_unique<KtBatchTimerWindow>();
        plat::CreateParams params;
        params.className = "CWnd_Timer";
        params.style = plat::WS_POPUP;
        params.exStyle = kBatchAppWindowStyle;
        if (!made->create(params))
            return 0;
        window = std::move(made);
    }
    return window->id();
}

std::uint32_t GetArmedBatchId() { return BatchState().armed; }

int GetPendingBatchCount() { return int(BatchState().pending.size()); }
