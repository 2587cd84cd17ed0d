#include "frame/session/DataRequest.h"

#include "chart/objects/KtRequest.h"

#include "data/comm/CommDataManager.h"
#include "platform/ui/App.h"
#include "host/RequestSwitch.h"
#include "common/settings/KtConfigBase.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "common/settings/PublicData.h"
#include "data/store/DiskCommandRecord.h"
#include "data/store/KtDiskCommunication.h"
#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "common/comm/DataAnswer.h"
#include "platform/ui/Ipc.h"

#include <atomic>
#include <mutex>

namespace {

DataRequestSender& DataRequestSenderHook()
{
    static DataRequestSender sender;
    return sender;
}

LocalStoreSender& LocalStoreSenderHook()
{
    static LocalStoreSender sender;
    return sender;
}

std::atomic<bool> g_relayMode{false};
std::mutex g_relayPeerLock;
plat::RemoteWindow g_relayPeer;

plat::RemoteWindow RelayPeer()
{
    std::lock_guard<std::mutex> lock(g_relayPeerLock);
    return g_relayPeer;
}

// The request goes to the peer program as a copy of its bytes; the peer's answer is the result.
int RelayToPeer(const std::uint8_t* packet, int length)
{
    const plat::RemoteWindow peer = RelayPeer();
    if (!peer.valid() || std::size_t(length) > plat::Ipc::kMaxCopyData) return 0;
    plat::LParam answer = 0;
    if (!plat::Ipc::sendCopyData(peer, 0, kRelayCopyDataKind, packet, std::size_t(length), &answer)) return 0;
    return int(answer);
}

bool LocalStorePresent()
{
    if (LocalStoreSenderHook()) return true;
    const std::uint32_t handle = GetLocalStoreHandle();
    return handle != 0 && CKtDiskCommunication::FindStore(handle) != nullptr;
}

int SendToLocalStore(const DiskCommandRecord& record)
{
    if (const LocalStoreSender& sender = LocalStoreSenderHook()) return sender(record);
    CKtDiskCommunication channel;
    return channel.SendData(GetLocalStoreHandle(), &record);
}

int ReadFromDiskOption()
{
    // The option's default is on, also before the settings are loaded.
    CPublicData* data = GetPublicData();
    return data && data->LookupSetting(kOptionReadFromDisk) ? data->GetOptionInt(kOptionReadFromDisk) : 1;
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
    NoteSentRequest(packet, length);
    if (const DataRequestSender& sender = DataRequestSenderHook())
        return sender(packet, length, flags, kind);
    int result = 0;
    bool carried = false;
    if (!(flags & kSendLocalOnly)) {
        CCommDataManager& manager = GetCommDataManager();
        // The live connection of the kind, else one that serves it; with kSendOnlyIfServed only
        // a connection of the kind itself.
        CommThreadData* owner = nullptr;
        CommConnection* connection = manager.FindLiveConnection(kind, &owner);
        if (connection && (flags & kSendOnlyIfServed) && (!owner || owner->kind != kind))
            connection = nullptr;
        if (connection && connection->handle != 0) {
            carried = true;
            if (IsRelayMode()) {
                result = RelayToPeer(packet, length);
            } else {
                // The data-flow indicator starts anew with each request that goes out.
                if (CKtChildFrame* frame = GetCurrentChildFrame()) frame->ReportCommActivity(0);
                const int sent = connection->SendData(packet, length);
                result = sent > 0 ? sent : 0;
            }
        }
    }
    if (!LocalStorePresent())
        return result;
    if (carried && !(flags & kSendAlsoLocal) && result != 0)
        return result;
    // Not carried, failed, or asked for: the store answers from its files.
    DiskCommandRecord record;
    record.command = kDiskAnswer;
    record.length = length;
    record.data = packet;
    record.flagOrLength = carried ? ReadFromDiskOption() : 1;
    return SendToLocalStore(record);
}

bool IsAlwaysKeptAnswer(std::uint16_t type)
{
    switch (type) {
    case 0x0A0F: case 0x0A10: case 0x040C: case 0x040F: case 0x1400: case 0x1401:
        return true;
    default:
        return IsInfoAnswerType(type);
    }
}

int StoreAnswerLocally(const std::uint8_t* answer, int length, int length2)
{
    if (!answer || length < 2 || !LocalStorePresent()) return 0;
    if (!IsAlwaysKeptAnswer(AnswerType(answer, length)) && ReadFromDiskOption() == 0) return 0;
    DiskCommandRecord record;
    record.command = kDiskInstall;
    record.date = GetCommonTradeDate();
    record.length = length;
    record.data = answer;
    record.flagOrLength = length2;
    return SendToLocalStore(record);
}

bool IsRelayMode() { return g_relayMode.load(); }
void SetRelayMode(bool on) { g_relayMode = on; }

void SetRelayPeer(const plat::RemoteWindow& peer)
{
    std::lock_guard<std::mutex> lock(g_relayPeerLock);
    g_relayPeer = peer;
}

void SetLocalStoreSenderForTests(LocalStoreSender sender) { LocalStoreSenderHook() = std::move(sender); }

void SetDataRequestSenderForTests(DataRequestSender sender) { DataRequestSenderHook() = std::move(sender); }

std::int32_t GetCommonTradeDate()
{
    CKtBourseInfo* sh = FindBourse(0x1100);
    CKtBourseInfo* sz = FindBourse(0x1200);
    if (!sh || !sz || sh->record().date != sz->record().date) return 0;
    return sh->record().date;
}

std::int16_t GetConnectionCount() { return std::int16_t(GetCommDataManager().CountConnections()); }

bool IsSiteMainServerLogin(int loginType, int kind)
{
    CommSiteInfo site;
    CKtConfigBase config;
    if (!config.ReadSiteInfo(site, CommIniPath())) return true;
    int mainKind = 0;
    for (int i = 0; i < 6; ++i) mainKind += site.bytes[CommSiteInfo::kKindSwitches + i];
    if (mainKind <= 0) mainKind = 1;
    if (kind != -1) return kind == mainKind;
    static const int kLoginTypes[] = {0, 0x0102, 0x0108, 0x010B, 0x0109, 0x0107, 0x010A};
    return mainKind >= 1 && mainKind <= 6 && loginType == kLoginTypes[mainKind];
}

std::string SaveBufferToFile(const std::uint8_t* data, int length, const std::string& path)
{
    if (!data || length <= 0) return std::string();
    const std::string target = path.empty() ? plat::programDir() + "Setting/temp.txt" : path;
    if (!plat::writeFileAtomic(target, std::string_view(reinterpret_cast<const char*>(data), std::size_t(length))))
        return std::string();
    return target;
}
