// Packing the requests of chart objects into combined requests per server kind, with their
// push registrations, sent at once or after a short grace period in which a newer batch wins.
#pragma once

#include <cstdint>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "platform/ui/Messages.h"

// One sub-request; an empty buffer is an empty slot.
using KtRequestBuffer = std::vector<std::uint8_t>;

// Flags of a collection (the send routine's own bits are passed on).
inline constexpr std::uint32_t kBatchNoGroupPush = 0x100;
inline constexpr std::uint32_t kBatchMarkOne = 0x200;
inline constexpr std::uint32_t kBatchNoPush = 0x800;
inline constexpr std::uint32_t kBatchSendNow = 0x1000;
inline constexpr std::uint32_t kBatchKeepPending = 0x2000;

inline constexpr std::uint16_t kRequestCombined = 0x8FFE;
inline constexpr std::uint16_t kRequestPushQuotes = 0x0A01;
inline constexpr std::uint16_t kRequestPushFutures = 0x0A0A;
inline constexpr std::uint16_t kRequestStamp = 0x0904;
inline constexpr int kCombinedHeadSize = 18;
inline constexpr int kRequestStampSize = 16;
inline constexpr int kPushRegistrationBase = 28;
inline constexpr std::uint32_t kBatchGraceMs = 150;

// Packs the slots with the push registrations of `kind` for the instruments (when push is
// set). With `out` the packet goes there; else it is sent and dropped. False when there is
// nothing to pack. The slots are emptied.
bool BuildCombinedRequest(std::uint8_t serial, std::vector<KtRequestBuffer>& buffers,
                          std::vector<std::uint16_t>& lengths, const std::vector<CodeInfo>& instruments,
                          bool push, std::uint32_t flags, int kind, std::uint8_t mark, KtRequestBuffer* out);
// An empty quote and futures registration for kind 1, sent at once.
bool SendPushReset();
// Takes the sub-requests (the slots it takes are emptied) and the instruments; answers 1.
int SendBatchedRequests(std::uint8_t serial, std::vector<KtRequestBuffer>& buffers,
                        std::vector<std::uint16_t>& lengths, const std::vector<CodeInfo>& instruments,
                        std::uint32_t flags);
// The grace period's end: sends the pending batch the id names.
void BatchTimerProc(plat::WindowId window, std::uint32_t id);

// The grace-period timer. The program's is a one-shot window timer on the hidden window
// "CWnd_Timer"; tests install their own and call BatchTimerProc on a simulated clock.
class KtBatchTimers {
public:
    virtual ~KtBatchTimers() = default;
    // A one-shot timer of ms whose end calls BatchTimerProc(window, id); false when it failed.
    virtual bool Start(plat::WindowId window, std::uint32_t id, std::uint32_t ms) = 0;
    virtual void Stop(plat::WindowId window, std::uint32_t id) = 0;
};
// Null goes back to the window timers.
void SetKtBatchTimers(KtBatchTimers* timers);
// The hidden window of the timers, made on first use; 0 when it could not be made.
plat::WindowId GetBatchTimerWindow();
// The id of the armed batch, 0 when none; the number of pending batches.
std::uint32_t GetArmedBatchId();
int GetPendingBatchCount();
