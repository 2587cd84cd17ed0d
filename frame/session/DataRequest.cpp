#include "frame/session/DataRequest.h"

#include "data/comm/CommDataManager.h"
#include "platform/ui/App.h"
#include "view/pagefile/RequestSwitch.h"

namespace {

DataRequestSender& DataRequestSenderHook()
{
    static DataRequestSender sender;
    return sender;
}

std::string& RelayTextStore()
{
    static std::string text;
    return text;
}

} // namespace

int SendDataRequest(const std::uint8_t* packet, int length, std::uint32_t flags, int kind)
{
    if (!packet || length <= 0 || !plat::App::isUiThread())
        return 0;
    // While a page file is loading no request leaves.
    if (GetRequestSwitch() == 0)
        return 0;
    if (!IsMultiServerMode())
        kind = 1;
    if (const DataRequestSender& sender = DataRequestSenderHook())
        return sender(packet, length, flags, kind);
    // The local data store is not kept in this program: a local-only request goes nowhere.
    if (flags & kSendLocalOnly)
        return 0;
    CCommDataManager& manager = GetCommDataManager();
    // The live connection of the kind, else one that serves it; with kSendOnlyIfServed only a
    // connection of the kind itself.
    CommThreadData* owner = nullptr;
    CommConnection* connection = manager.FindLiveConnection(kind, &owner);
    if (connection && (flags & kSendOnlyIfServed) && (!owner || owner->kind != kind))
        connection = nullptr;
    if (!connection || connection->handle == 0)
        return 0;
    const int sent = connection->SendData(packet, length);
    return sent > 0 ? sent : 0;
}

void SetDataRequestSenderForTests(DataRequestSender sender) { DataRequestSenderHook() = std::move(sender); }

const std::string& GetRelayText() { return RelayTextStore(); }

void SetRelayText(const std::string& text) { RelayTextStore() = text; }
