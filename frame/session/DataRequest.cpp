#include "frame/session/DataRequest.h"

#include "data/comm/CommDataManager.h"
#include "platform/ui/App.h"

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
    if (!IsMultiServerMode())
        kind = 1;
    if (const DataRequestSender& sender = DataRequestSenderHook())
        return sender(packet, length, flags, kind);
    // The local data store is not kept in this program: a local-only request goes nowhere.
    if (flags & kSendLocalOnly)
        return 0;
    CCommDataManager& manager = GetCommDataManager();
    CommConnection* connection =
        (flags & kSendOnlyIfServed) ? manager.FindLiveConnection(kind) : manager.GetConnection(kind);
    if (!connection || !connection->IsConnected())
        return 0;
    const int sent = connection->SendData(packet, length);
    return sent > 0 ? sent : 0;
}

void SetDataRequestSenderForTests(DataRequestSender sender) { DataRequestSenderHook() = std::move(sender); }

const std::string& GetRelayText() { return RelayTextStore(); }

void SetRelayText(const std::string& text) { RelayTextStore() = text; }
