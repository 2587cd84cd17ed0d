#include "data/comm/CommDataManager.h"

#include "common/FolderBuilder.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/ConnectBlockCopy.h"
#include "common/comm/RequestHeader.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketWord.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kWatchdogMs = 1000;
constexpr int kConnectCountdown = 3;
constexpr int kProbeCountdown = 10;
constexpr std::int16_t kStoreOnConnectMark = 100;
constexpr std::int16_t kInitialConnectFlags = 8;
constexpr std::int16_t kFlagUseBlockLogin = 0x0800;
constexpr const char* kSwitchSection = "通讯设置-市场分类开关";
constexpr std::size_t kKindTableSize = 8;
constexpr int kMenuColumn = 25;

std::int32_t g_kindConnected[kKindTableSize] = {};
std::int32_t g_loginServed[kKindTableSize] = {};
std::string g_commIniPath;
std::string g_settingsPath;

// Timer ids of the watchdogs are handles of their owners, so a stale tick finds nothing.
plat::HandleTable& WatchdogHandles()
{
    static plat::HandleTable table;
    return table;
}

// The first tick of a started watchdog, posted: a connection opened at start-up is tried at once
// instead of a whole period later.
constexpr plat::MsgId kFirstTickMessage = plat::WM_APP + 0x1A;
// The one timer of the host window: all watchdogs tick on it, so a terminal at rest wakes once
// a second for them, not once per connection.
constexpr std::uint32_t kSharedTickTimer = 1;

// A hidden window on the UI thread that carries the watchdogs' ticks.
class WatchdogHost : public plat::Window {
public:
    void onTimer(std::uint32_t timerId) override
    {
        if (timerId != kSharedTickTimer)
            return;
        // A tick may start or stop watchdogs: walk a copy, skipping those stopped meanwhile.
        const auto started = watchdogs;
        for (const Watchdog& w : started)
            if (Running(w.id))
                CommWatchdogTimerProc(w.window, w.id);
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != kFirstTickMessage)
            return plat::Window::onMessage(msg, w, l);
        RunFirstTick(std::uint32_t(w));
        return 0;
    }
    // Each first tick runs once: posted, or earlier when asked for.
    void RunFirstTick(std::uint32_t id)
    {
        // A watchdog stopped since is no longer listed, and finds nothing.
        const auto w = std::find_if(watchdogs.begin(), watchdogs.end(), [id](const Watchdog& e) { return e.id == id; });
        if (w == watchdogs.end() || !w->firstDue)
            return;
        w->firstDue = false;
        CommWatchdogTimerProc(w->window, id);
    }
    bool Running(std::uint32_t id) const
    {
        return std::any_of(watchdogs.begin(), watchdogs.end(), [id](const Watchdog& w) { return w.id == id; });
    }
    struct Watchdog {
        std::uint32_t id;
        plat::WindowId window;
        bool firstDue;  // its first tick has not run yet
    };
    // In the order they started, the order their own timers would have ticked in.
    std::vector<Watchdog> watchdogs;
};

class WindowTimers : public CommWatchdogTimers {
public:
    std::uint32_t Start(plat::WindowId window, std::uint32_t id) override
    {
        if (!plat::App::isUiThread())
            return 0;
        if (!m_host.exists()) {
            plat::CreateParams params;
            params.style = 0;
            if (!m_host.create(params))
                return 0;
        }
        if (m_host.watchdogs.empty() && !m_host.setTimer(kSharedTickTimer, kWatchdogMs))
            return 0;
        Forget(id);
        m_host.watchdogs.push_back({id, window, true});
        m_host.post(kFirstTickMessage, plat::WParam(id));
        return id;
    }
    void RunFirstTick(std::uint32_t id) override { m_host.RunFirstTick(id); }
    void Stop(plat::WindowId window, std::uint32_t id) override
    {
        Forget(id);
        if (m_host.watchdogs.empty() && m_host.exists())
            m_host.killTimer(kSharedTickTimer);
    }

private:
    void Forget(std::uint32_t id)
    {
        std::erase_if(m_host.watchdogs, [id](const auto& w) { return w.id == id; });
    }
    WatchdogHost m_host;
};

CommWatchdogTimers* g_timers = nullptr;

CommWatchdogTimers& Timers()
{
    if (g_timers)
        return *g_timers;
    // Never destroyed: its window must not outlive the application object at exit.
    static WindowTimers* windowTimers = new WindowTimers;
    return *windowTimers;
}

// Bucket order of the kinds' map, as the connection walks have always visited them.
unsigned Bucket(int kind) { return static_cast<unsigned>((16807u * static_cast<std::uint16_t>(kind)) % 17u); }

std::uint32_t KindBit(int kind)
{
    switch (kind) {
    case 1: return 0x01;
    case 2: return 0x08;
    case 4: return 0x10;
    case 5: return 0x02;
    case 6: return 0x04;
    default: return 0;
    }
}

bool IsOwnerConnected(CommThreadData* owner)
{
    return owner && owner->connection && owner->connection->handle != 0 && owner->connection->IsConnected();
}

// The owner's prerequisite kind must be up in the main manager (none: always true).
bool PrerequisiteMet(const CommThreadData* owner)
{
    if (owner->prerequisiteKind == -1)
        return true;
    CommThreadData* other = GetCommDataManager().FindOwner(owner->prerequisiteKind);
    return IsOwnerConnected(other);
}

void SetConnectedInMain(const CCommDataManager* manager, int kind, int value)
{
    if (manager && manager->IsMain())
        KindConnectedFlag(kind, value);
}

void CopyEntryText(CommConnectInfo& block, std::size_t off, std::size_t width, const std::uint8_t* entry,
                   std::size_t entryOff)
{
    const char* p = reinterpret_cast<const char*>(entry + entryOff);
    const void* end = std::memchr(p, 0, width);
    block.SetRawText(off, width, std::string(p, end ? static_cast<const char*>(end) - p : width));
}

std::uint16_t EntryU16(const std::uint8_t* entry, std::size_t off) { return std::uint16_t(entry[off] | (entry[off + 1] << 8)); }
std::uint32_t EntryU32(const std::uint8_t* entry, std::size_t off)
{
    return std::uint32_t(entry[off]) | (std::uint32_t(entry[off + 1]) << 8) | (std::uint32_t(entry[off + 2]) << 16) |
           (std::uint32_t(entry[off + 3]) << 24);
}

// The kind's current server into the block.
bool LoadKindServer(CommThreadData* owner)
{
    CKtConfigBase config;
    return config.LoadCurrentServer(owner->connection->block, owner->kind, &CommSiteRecord(), CommIniPath());
}

void Tick(CommThreadData* owner)
{
    if (!PrerequisiteMet(owner))
        return;
    CommConnection* conn = owner->connection.get();
    if (!conn || conn->block.Port() == 0 || conn->block.TextEmpty(CommConnectInfo::kAddress))
        return;
    if (owner->countdown > 0) {
        --owner->countdown;
        return;
    }
    const int status = conn->GetConnectStatus(0);
    if (status == kCommStatusConnecting || status == kCommStatusStarted)
        return;
    CCommDataManager* manager = owner->manager;
    if (conn->handle != 0 && conn->IsConnected()) {
        owner->countdown = kProbeCountdown;
        if (conn->SendData(nullptr, -1)) {
            SetConnectedInMain(manager, owner->kind, 1);
            return;
        }
        owner->countdown = 0;
        conn->Disconnect();
        SetConnectedInMain(manager, owner->kind, 0);
    } else {
        SetConnectedInMain(manager, owner->kind, 0);
    }

    CKtConfigBase config;
    const std::string ini = CommIniPath();
    CommSiteInfo site;
    config.ReadSiteInfo(site, ini);
    if (!owner->firstReconnectDone && site.U8(CommSiteInfo::kAutoConnect)) {
        owner->firstReconnectDone = 1;
        if (site.RandomServer(owner->kind)) {
            CommConnectInfo picked;
            if (config.PickRandomServer(picked, owner->kind, ini)) {
                CopySiteToConnectBlock(&conn->block, &picked, &site);
                config.SetCurrentServer(picked.Name(), owner->kind, ini);
            }
        } else if (!config.LoadCurrentServer(conn->block, owner->kind, &site, ini)) {
            return;
        }
        owner->countdown = kConnectCountdown;
        conn->Connect();
        return;
    }
    if (owner->currentServerName.empty())
        owner->currentServerName = CKtConfigBase::GetCurrentServerName(site, owner->kind);
    CommConnectInfo next;
    if (config.PickNextServer(owner->currentServerName, next, owner->kind, ini)) {
        owner->currentServerName = next.Name();
        CopySiteToConnectBlock(&conn->block, &next, &site);
        config.SetCurrentServer(owner->currentServerName, owner->kind, ini);
    }
    owner->countdown = kConnectCountdown;
    conn->Connect();
    owner->announceConnecting = 0;
}

} // namespace

// --- process-wide state -----------------------------------------------------------------------

std::string CommIniPath()
{
    if (g_commIniPath.empty())
        g_commIniPath = CommIniFilePath();
    return g_commIniPath;
}

std::string CommSettingsFilePath()
{
    if (g_settingsPath.empty())
        g_settingsPath = GetUserDataPath(kFolderSetting) + "Brannock.ini";
    return g_settingsPath;
}

CommSiteInfo& CommSiteRecord()
{
    static CommSiteInfo site;
    return site;
}

void SetCommWatchdogTimers(CommWatchdogTimers* timers) { g_timers = timers; }

void CommWatchdogTimerProc(plat::WindowId window, std::uint32_t timerId)
{
    if (window == 0 || timerId == 0)
        return;
    auto* owner = WatchdogHandles().findAs<CommThreadData>(timerId);
    if (!owner)
        return;
    try {
        Tick(owner);
    } catch (...) {
        // A failed tick ends quietly; the next one starts afresh.
    }
}

std::int32_t LoginServedMask(int kind, std::int32_t value)
{
    if (kind == -1) {
        std::fill(std::begin(g_loginServed), std::end(g_loginServed), 0);
        std::fill(std::begin(g_kindConnected), std::end(g_kindConnected), 0);
        return 0;
    }
    if (kind < 0 || kind >= int(kKindTableSize))
        return 0;
    g_loginServed[kind] = value;
    return g_loginServed[kind];
}

std::int32_t KindConnectedFlag(int kind, std::int32_t value)
{
    if (kind == -1) {
        std::fill(std::begin(g_kindConnected), std::end(g_kindConnected), 0);
        return 0;
    }
    if (kind < 0 || kind >= int(kKindTableSize))
        return 0;
    g_kindConnected[kind] = value;
    return g_kindConnected[kind];
}

std::int32_t IsKindConnected(int kind) { return kind >= 0 && kind < int(kKindTableSize) ? g_kindConnected[kind] : 0; }

int IsKindServedByMask(int kind, std::uint32_t mask) { return (KindBit(kind) & mask) ? 1 : 0; }

int IsKindServedByLogin(int kind)
{
    if (kind < 0 || kind >= int(kKindTableSize))
        return 0;
    return IsKindServedByMask(kind, static_cast<std::uint32_t>(g_loginServed[kind]));
}

int GetMarketKindIndex(const CodeInfo* code)
{
    if (!code)
        return -1;
    int kind = -1;
    switch (code->market & 0xF000) {
    case kCategoryStock: kind = kServerStocks; break;
    case kCategoryFutures: kind = kServerFutures; break;
    case kCategoryForex: kind = kServerForex; break;
    case kCategoryHongKong: kind = kServerHongKong; break;
    case kCategoryForeign: kind = kServerForeign; break;
    default: return -1;
    }
    return GetCommDataManager().ResolveServedKind(kind);
}

int GetRequestServerKind(const std::uint8_t* header, int length)
{
    if (!header || length < 16)
        return -1;
    const int bits = RequestKindFromBits(header[kReqKindBits]);
    if (bits != 0)
        return bits;
    const std::uint16_t type = std::uint16_t(header[kReqType] | (header[kReqType + 1] << 8));
    if (type == kRequestCombined)
        return -1;
    if (length >= int(kRequestWithCodeSize)) {
        CodeInfo code;
        std::memcpy(&code, header + kReqCode, sizeof code);
        if (code.market == 0)
            std::memcpy(&code, header + kReqCodes, sizeof code);
        return GetMarketKindIndex(&code);
    }
    return -1;
}

int CountEnabledMarkets()
{
    CKtConfigBase config;
    CommSiteInfo site;
    if (!plat::fileExists(CommIniPath()) || config.ReadSiteInfo(site, CommIniPath()) == 0)
        return 1;
    const int sum = site.SwitchSum();
    return sum > 0 ? sum : 1;
}

// --- CCommDataNotify --------------------------------------------------------------------------

void CCommDataNotify::Reconnect(int kind, int, bool disconnectAllFirst)
{
    CCommDataManager& manager = GetCommDataManager();
    CommThreadData* owner = manager.FindOwner(kind);
    if (!owner || !owner->connection || !PrerequisiteMet(owner))
        return;
    if (disconnectAllFirst)
        manager.ToggleConnection(-1);
    if (owner->connection->handle != 0)
        owner->connection->Disconnect();
    if (LoadKindServer(owner)) {
        owner->countdown = kConnectCountdown;
        owner->connection->Connect();
    }
}

// --- CommConnection ---------------------------------------------------------------------------

CommConnection::CommConnection() = default;

CommConnection::~CommConnection()
{
    extraData.clear();
    if (channel)
        channel->Disconnect(handle);
}

void CommConnection::SetExtraLoginData(const void* data, int length, std::int32_t value)
{
    extraData.clear();
    extraLength = 0;
    if (data && length > 0) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        extraData.assign(p, p + length);
        extraLength = std::int16_t(length);
    }
    extraValue = value;
}

int CommConnection::Connect()
{
    if (!channel)
        return 0;
    if (extraLength > 0 && !extraData.empty()) {
        // The data themselves stay with the connection; the block only tells their length.
        block.SetI16(CommConnectInfo::kExtraLength, extraLength);
    }
    block.SetI32(CommConnectInfo::kHandleOut, 0);
    const int result = channel->Connect(&block);
    if (const std::int32_t written = block.I32(CommConnectInfo::kHandleOut))
        handle = written;
    return result;
}

int CommConnection::Disconnect()
{
    const int result = channel ? channel->Disconnect(handle) : 0;
    handle = 0;
    return result;
}

int CommConnection::IsConnected() { return channel ? channel->IsConnect(handle) : 0; }

int CommConnection::SendData(const void* data, int length)
{
    if (!channel || handle == 0)
        return 0;
    CommSendRecord record;
    record.data = data;
    record.length = length;
    return channel->SendData(handle, &record, 0);
}

int CommConnection::GetConnectStatus(int value) { return channel ? channel->GetConnectStatus(handle, value) : -1; }

int CommConnection::SetCommOptions(int flags, std::intptr_t window, std::intptr_t parent)
{
    return channel ? channel->SetCommOptions(parent, &block, window, flags, &block) : 0;
}

int CommConnection::Release() { return channel ? channel->SendFile(handle, 0) : 0; }

int CommConnection::CommInit(const std::string& settingsPath)
{
    return channel ? channel->CommInit(settingsPath, &block) : 0;
}

// --- CommThreadData ---------------------------------------------------------------------------

CommThreadData::CommThreadData(CCommDataManager* owner, plat::WindowId window, int k, std::int32_t type)
    : notifyWindow(window), kind(std::int16_t(k)), loginType(type), manager(owner)
{
}

CommThreadData::~CommThreadData()
{
    Stop();
    WatchdogHandles().releaseObject(this);
    connection.reset();
}

int CommThreadData::Stop()
{
    if (timerId) {
        Timers().Stop(notifyWindow, timerId);
        WatchdogHandles().release(timerId);
        timerId = 0;
    }
    return OstThread::Stop();
}

std::uint32_t CommThreadData::EnableKeepAlive(bool on)
{
    if (timerId) {
        Timers().Stop(notifyWindow, timerId);
        WatchdogHandles().release(timerId);
        timerId = 0;
    }
    if (on) {
        const std::uint32_t id = WatchdogHandles().add(this);
        timerId = Timers().Start(notifyWindow, id);
        if (!timerId)
            WatchdogHandles().release(id);
    }
    SetConnectedInMain(manager, kind, IsOwnerConnected(this) ? 1 : 0);
    return timerId;
}

int CommThreadData::CreateConnection(const std::uint8_t* loginEntry, std::int32_t extraValue)
{
    if (connection)
        return 1;
    if (notifyWindow == 0)
        return 0;
    auto conn = std::make_unique<CommConnection>();
    conn->channel = std::make_unique<CApiCommunication>();
    CommConnectInfo& block = conn->block;
    block.SetU32(CommConnectInfo::kWindow, notifyWindow);
    block.SetI16(CommConnectInfo::kFlags, kInitialConnectFlags);
    block.SetI16(CommConnectInfo::kStoreOnConnect, 0);
    block.SetU16(CommConnectInfo::kPort, 0);
    block.SetI32(CommConnectInfo::kLoginType, loginType);
    block.SetI16(CommConnectInfo::kKindExtra, std::int16_t(extraValue));
    connection = std::move(conn);
    if (manager && manager->secondary)
        return 1;
    if (!connection->CommInit(CommIniPath())) {
        connection.reset();
        return 0;
    }
    const int result = LoadKindServer(this) ? 1 : 0;
    if (loginEntry) {
        CopyEntryText(block, CommConnectInfo::kUser, CommConnectInfo::kUserWidth, loginEntry, kLoginEntryUser);
        CopyEntryText(block, CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, loginEntry, kLoginEntryPassword);
        CopyEntryText(block, CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, loginEntry, kLoginEntryAddress);
        block.SetU16(CommConnectInfo::kPort, EntryU16(loginEntry, kLoginEntryPort));
        CommSiteRecord().SetU8(CommSiteInfo::kExplicitLogin, 1);
    }
    return result;
}

// --- CCommDataManager -------------------------------------------------------------------------

CCommDataManager::CCommDataManager()
{
    CommIniPath();
    CommSettingsFilePath();
}

CCommDataManager::~CCommDataManager()
{
    parked.clear();
    owners.clear();
}

CommThreadData* CCommDataManager::FindOwner(int kind) const
{
    for (const auto& owner : owners)
        if (owner->kind == kind)
            return owner.get();
    return nullptr;
}

CommThreadData* CCommDataManager::OwnerOf(const CommConnection* connection) const
{
    for (const auto& owner : owners)
        if (connection && owner->connection.get() == connection)
            return owner.get();
    return nullptr;
}

void CCommDataManager::Park(CommThreadData* owner)
{
    auto it = std::find_if(owners.begin(), owners.end(), [owner](const auto& o) { return o.get() == owner; });
    if (it == owners.end())
        return;
    parked.push_back(std::move(*it));
    owners.erase(it);
}

void CCommDataManager::CreateOwner(plat::WindowId window, int kind, std::int32_t loginType,
                                   const std::uint8_t* loginEntry, std::int32_t extraValue)
{
    if (window == 0)
        return;
    auto owner = std::make_unique<CommThreadData>(this, window, kind, loginType);
    if (FindOwner(kind))
        return; // the kind keeps its first owner; the new one goes
    if (loginType != 0) {
        owner->CreateConnection(loginEntry, extraValue);
        if (!secondary && keepAliveOnCreate)
            owner->EnableKeepAlive(true);
    }
    // Within a bucket the newest owner comes first, as in the map it replaces.
    const unsigned bucket = Bucket(kind);
    auto pos = std::find_if(owners.begin(), owners.end(), [bucket](const auto& o) { return Bucket(o->kind) >= bucket; });
    owners.insert(pos, std::move(owner));
}

void CCommDataManager::OpenMarketConnections(plat::WindowId window, int stocks, int info, int futures, int forex,
                                             int hongKong, int foreign, int secondaryFlag,
                                             const std::uint8_t* loginEntry, std::int32_t extraValue)
{
    secondary = std::uint8_t(secondaryFlag);
    const std::string settings = CommSettingsFilePath();
    auto enabled = [&](int wanted, const char* key) {
        return wanted == 2 || (wanted == 1 && plat::profile::readInt(kSwitchSection, key, 1, settings) != 0);
    };
    if (stocks)
        CreateOwner(window, kServerStocks, kLoginTypeByKind[kServerStocks], loginEntry, extraValue);
    if (info && plat::profile::readInt(kSwitchSection, "资讯", 1, settings) != 0)
        CreateOwner(window, kServerInfo, info == 2 ? kLoginTypeByKind[kServerStocks] : kLoginTypeByKind[kServerInfo],
                    loginEntry, extraValue);
    if (enabled(futures, "期货"))
        CreateOwner(window, kServerFutures, kLoginTypeByKind[kServerFutures], loginEntry, extraValue);
    if (enabled(forex, "外汇"))
        CreateOwner(window, kServerForex, kLoginTypeByKind[kServerForex], loginEntry, extraValue);
    if (enabled(hongKong, "港股"))
        CreateOwner(window, kServerHongKong, kLoginTypeByKind[kServerHongKong], loginEntry, extraValue);
    if (enabled(foreign, "外盘"))
        CreateOwner(window, kServerForeign, kLoginTypeByKind[kServerForeign], loginEntry, extraValue);
}

int CCommDataManager::ResolveServedKind(int kind)
{
    CommThreadData* own = FindOwner(kind);
    if (IsOwnerConnected(own))
        return kind;
    for (const auto& owner : owners) {
        if (owner->kind != kind && IsOwnerConnected(owner.get()) && (owner->servedMask & KindBit(kind)))
            return owner->kind;
    }
    return kind;
}

CommConnection* CCommDataManager::FindLiveConnection(int kind, CommThreadData** ownerOut)
{
    CommThreadData* own = FindOwner(kind);
    if (IsOwnerConnected(own)) {
        if (ownerOut)
            *ownerOut = own;
        return own->connection.get();
    }
    for (const auto& owner : owners) {
        if (owner->kind != kind && owner->connection && owner->connection->handle != 0 &&
            (owner->servedMask & KindBit(kind))) {
            if (ownerOut)
                *ownerOut = owner.get();
            return owner->connection.get();
        }
    }
    return nullptr;
}

CommConnection* CCommDataManager::GetConnection(int kind, CommThreadData** ownerOut)
{
    CommThreadData* owner = FindOwner(kind);
    if (ownerOut)
        *ownerOut = owner;
    return owner ? owner->connection.get() : nullptr;
}

CommConnection* CCommDataManager::FindConnectionByHandle(std::int32_t handle, int* kind, CommThreadData** ownerOut)
{
    if (handle == 0)
        return nullptr;
    for (const auto& owner : owners) {
        if (owner->connection && owner->connection->handle == handle) {
            if (kind)
                *kind = owner->kind;
            if (ownerOut)
                *ownerOut = owner.get();
            return owner->connection.get();
        }
    }
    return nullptr;
}

CommConnection* CCommDataManager::FindConnectionByLoginType(std::int32_t loginType, CommThreadData** ownerOut)
{
    for (const auto& owner : owners) {
        if (owner->HasLoginType(loginType)) {
            if (ownerOut)
                *ownerOut = owner.get();
            return owner->connection.get();
        }
    }
    return nullptr;
}

int CCommDataManager::IsAnnouncing(int kind)
{
    CommThreadData* owner = FindOwner(kind);
    return owner && owner->connection ? owner->announceConnecting : 0;
}

int CCommDataManager::IsAnnouncingByHandle(std::int32_t handle)
{
    CommThreadData* owner = nullptr;
    return FindConnectionByHandle(handle, nullptr, &owner) ? owner->announceConnecting : 0;
}

int CCommDataManager::CountConnections(int* pending)
{
    int connected = 0, others = 0;
    for (const auto& owner : owners) {
        if (!owner->connection)
            continue;
        if (IsKindConnected(owner->kind))
            ++connected;
        else if (owner->connection->block.Port() != 0 && !owner->connection->block.TextEmpty(CommConnectInfo::kName))
            ++others;
    }
    if (pending)
        *pending = others;
    return connected;
}

int CCommDataManager::TakePendingConnect()
{
    for (const auto& owner : owners) {
        if (owner->connection && owner->connection->handle == 0 && owner->pendingConnect) {
            owner->pendingConnect = 0;
            return owner->kind;
        }
    }
    return -1;
}

void CCommDataManager::ToggleConnection(int kind, const std::string& serverName)
{
    if (kind == -1) {
        for (const auto& owner : owners) {
            if (!owner->connection)
                continue;
            owner->firstReconnectDone = 0;
            owner->servedMask = 0;
            owner->connection->Disconnect();
            SetConnectedInMain(this, owner->kind, 0);
        }
        return;
    }
    kind &= 0x0F;
    CommThreadData* owner = FindOwner(kind);
    if (!owner || !owner->connection)
        return;
    CommConnection* conn = owner->connection.get();
    if (!serverName.empty() && serverName.find(conn->block.Name()) == std::string::npos) {
        conn->Disconnect();
        CKtConfigBase config;
        CommConnectInfo record;
        if (config.ReadServerInfo(serverName, record, kind, CommIniPath())) {
            owner->currentServerName = record.Name();
            CommSiteInfo site;
            config.ReadSiteInfo(site, CommIniPath());
            CopySiteToConnectBlock(&conn->block, &record, &site);
            config.SetCurrentServer(owner->currentServerName, kind, CommIniPath());
        }
    }
    if (conn->handle != 0 && conn->IsConnected()) {
        owner->firstReconnectDone = 0;
        owner->servedMask = 0;
        conn->Disconnect();
        SetConnectedInMain(this, kind, 0);
    } else {
        owner->countdown = kConnectCountdown;
        conn->Connect();
        GetCommDataManager().SetKeepAlive(true, kind);
    }
}

void CCommDataManager::DisconnectKind(int kind)
{
    CommThreadData* owner = FindOwner(kind & 0x0F);
    if (!IsOwnerConnected(owner))
        return;
    owner->firstReconnectDone = 0;
    owner->servedMask = 0;
    owner->connection->Disconnect();
    // The program's flag is the main manager's: a link of its own closing leaves the session up.
    SetConnectedInMain(this, owner->kind, 0);
}

void CCommDataManager::SetKeepAlive(bool on, int kind, bool byLoginType)
{
    if (kind == -1) {
        for (const auto& owner : owners) {
            if (!owner->connection)
                continue;
            owner->EnableKeepAlive(on);
            owner->pendingConnect = 1;
        }
        return;
    }
    CommThreadData* owner = nullptr;
    if (byLoginType)
        FindConnectionByLoginType(kind, &owner);
    else
        owner = FindOwner(kind);
    if (owner)
        owner->EnableKeepAlive(on);
}

void CCommDataManager::StartKeepAliveNow()
{
    SetKeepAlive(true, -1, true);
    // In the walk order, the order the posted ticks would have run in; a tick may stop watchdogs.
    std::vector<std::uint32_t> started;
    for (const auto& owner : owners)
        if (owner->timerId)
            started.push_back(owner->timerId);
    for (const std::uint32_t id : started)
        Timers().RunFirstTick(id);
}

void CCommDataManager::CloseAllConnections()
{
    while (!owners.empty()) {
        CommThreadData* owner = owners.front().get();
        if (owner->connection && owner->connection->handle != 0) {
            owner->Stop();
            if (owner->connection->Disconnect())
                Park(owner);
        } else {
            owner->Stop();
            Park(owner);
        }
    }
    while (!parked.empty())
        parked.pop_back();
}

plat::LParam CCommDataManager::OnCommMessage(CCommDataNotify* notify, plat::WParam w, plat::LParam l)
{
    if (!secondary && !plat::App::isUiThread())
        return 0;
    if (l == 0)
        return 0;
    if (w == kCommCmdConnect || w == kCommCmdIsConnected || w == kCommCmdDisconnect) {
        // Only a connection of this manager is acted on.
        auto* conn = reinterpret_cast<CommConnection*>(l);
        if (!OwnerOf(conn))
            return 0;
        if (w == kCommCmdConnect)
            return conn->Connect();
        if (w == kCommCmdIsConnected)
            return conn->handle != 0 && conn->IsConnected() ? 1 : 0;
        return conn->Disconnect();
    }
    auto* event = reinterpret_cast<CommEventRecord*>(l);
    if (event->size < 20)
        return 0;
    if (secondary && event->event == kCommEventConnected) {
        CommThreadData* owner = nullptr;
        if (!GetConnection(event->kind & 0xFFFF, &owner))
            return 0;
        event->kind = owner->connection->block.I32(CommConnectInfo::kLoginType);
        owner->connection->handle = event->handle;
    }
    if (!notify)
        return 0;
    int kind = 0;
    CommThreadData* owner = nullptr;
    CommConnection* conn = FindConnectionByHandle(event->handle, &kind, &owner);
    if (!conn) {
        notify->OnQuoteEvent(w, l);
        notify->OnInfoEvent(w, l);
        return 0;
    }
    if (event->event == kCommEventClosed && event->word4 != 0) {
        conn->Release();
        conn->handle = 0;
        if (owner->GetState() == kOstThreadStopping)
            Park(owner);
    }
    if (event->event == kCommEventConnected && !secondary)
        KindConnectedFlag(kind, 1);
    if ((event->event == kCommEventConnected || event->event == kCommEventData) &&
        conn->block.I16(CommConnectInfo::kStoreOnConnect) == kStoreOnConnectMark) {
        conn->block.SetI16(CommConnectInfo::kStoreOnConnect, 0);
        CKtConfigBase config;
        config.WriteServerInfo(conn->block.Name(), conn->block, CommIniPath());
    }
    if (kind == kServerInfo)
        return notify->OnInfoEvent(w, l);
    if (kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6)
        return notify->OnQuoteEvent(w, l);
    return 0;
}

int CCommDataManager::BuildConnectMenu(plat::Menu& menu, bool withCommands)
{
    int connectedCount = 0;
    for (const auto& owner : owners) {
        if (!owner->connection || !LoadKindServer(owner.get()))
            continue;
        const bool connected = IsOwnerConnected(owner.get());
        const std::string state = connected ? " 已连接" : " 没有连接";
        const std::string action = connected ? "断开" : "连接";
        if (connected)
            ++connectedCount;
        const std::string name = owner->connection->block.Name();
        plat::Menu sub;
        if (BuildServerSubmenu(sub, owner->kind, name, action))
            menu.appendPopup(name + state, sub);
        else
            menu.appendMenu(plat::MF_STRING, std::uint32_t(owner->kind), action + name);
    }
    if (withCommands) {
        if (menu.getMenuItemCount() > 0)
            menu.appendSeparator();
        if (connectedCount > 1)
            menu.appendMenu(plat::MF_STRING, kCmdDisconnectAll, "断开所有");
        menu.appendMenu(plat::MF_STRING, kCmdCommSettings, "通讯设置...");
        menu.appendMenu(plat::MF_STRING, kCmdReconnectAll, "全部重新连接...");
    }
    return connectedCount;
}

bool BuildServerSubmenu(plat::Menu& menu, int kind, const std::string& currentName, const std::string& action)
{
    CKtConfigBase config;
    std::vector<std::string> names;
    if (config.ListSections(names, kind, CommIniPath()) <= 1)
        return false;
    int added = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            continue;
        const std::uint32_t id = std::uint32_t(kind) | std::uint32_t(0x1000 + 16 * added);
        std::uint32_t flags = plat::MF_STRING;
        if ((i + 1) % kMenuColumn == 0)
            flags |= plat::MF_MENUBREAK | plat::MF_MENUBARBREAK;
        if (plat::toLowerAscii(names[i]) == plat::toLowerAscii(currentName))
            menu.appendMenu(flags | plat::MF_CHECKED, id, action + names[i]);
        else
            menu.appendMenu(flags, id, names[i]);
        ++added;
    }
    return true;
}

std::string CCommDataManager::GetConnectionStatusText()
{
    std::string text;
    for (const auto& owner : owners) {
        if (!owner->connection || !LoadKindServer(owner.get()))
            continue;
        if (!text.empty())
            text += "\r\n";
        const CommConnectInfo& block = owner->connection->block;
        text += block.Name() + "：";
        if (IsOwnerConnected(owner.get())) {
            text += "连接";
            if (const std::int16_t number = block.I16(CommConnectInfo::kLiveNumber))
                text += " " + std::to_string(number);
        } else {
            text += owner->statusText.empty() ? "断开" : owner->statusText;
        }
    }
    return text;
}

CCommDataManager& GetCommDataManager()
{
    static CCommDataManager manager;
    return manager;
}

void ConnectMarketServer(CCommDataManager* manager, int kind, bool force, const std::uint8_t* loginEntry,
                         std::int32_t extraFlags)
{
    if (!manager)
        return;
    CommThreadData* owner = nullptr;
    CommConnection* conn = manager->GetConnection(kind, &owner);
    if (!conn)
        return;
    if (!force && !PrerequisiteMet(owner))
        return;
    if (conn->handle != 0)
        conn->Disconnect();
    CommConnectInfo& block = conn->block;
    if (loginEntry) {
        CopyEntryText(block, CommConnectInfo::kUser, CommConnectInfo::kUserWidth, loginEntry, kLoginEntryUser);
        CopyEntryText(block, CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, loginEntry, kLoginEntryPassword);
        CopyEntryText(block, CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, loginEntry, kLoginEntryAddress);
        block.SetU16(CommConnectInfo::kPort, EntryU16(loginEntry, kLoginEntryPort));
        block.SetU32(CommConnectInfo::kFrameMarker, EntryU32(loginEntry, kLoginEntryFrameMarker));
        CommSiteRecord().SetU8(CommSiteInfo::kExplicitLogin, 1);
    } else if (!LoadKindServer(owner)) {
        return;
    }
    if (extraFlags != 0) {
        block.SetI16(CommConnectInfo::kFlags, std::int16_t(block.I16(CommConnectInfo::kFlags) | extraFlags));
        block.SetI32(CommConnectInfo::kFlagsHigh, extraFlags);
    }
    owner->countdown = kConnectCountdown;
    conn->Connect();
}

void CloseKindConnection(CCommDataManager* manager, int kind)
{
    if (manager)
        manager->DisconnectKind(kind);
}

int ConnectWithLoginEntry(CommConnection* connection, const std::uint8_t* loginEntry)
{
    if (!connection)
        return 0;
    if (connection->handle != 0)
        connection->Disconnect();
    if (loginEntry) {
        CommConnectInfo& block = connection->block;
        if (loginEntry[kLoginEntryUser])
            CopyEntryText(block, CommConnectInfo::kUser, CommConnectInfo::kUserWidth, loginEntry, kLoginEntryUser);
        if (loginEntry[kLoginEntryPassword])
            CopyEntryText(block, CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, loginEntry,
                          kLoginEntryPassword);
        if (loginEntry[kLoginEntryAddress])
            CopyEntryText(block, CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, loginEntry,
                          kLoginEntryAddress);
        if (EntryU32(loginEntry, kLoginEntryPort))
            block.SetU16(CommConnectInfo::kPort, EntryU16(loginEntry, kLoginEntryPort));
        CommSiteRecord().SetU8(CommSiteInfo::kExplicitLogin, 1);
        block.SetI16(CommConnectInfo::kStoreOnConnect, kStoreOnConnectMark);
    }
    return connection->Connect();
}

// --- server mode of the requests ---------------------------------------------------------------

namespace {
bool g_commMultiServerMode = false;
} // namespace

bool IsMultiServerMode() { return g_commMultiServerMode; }

void SetMultiServerMode(bool on) { g_commMultiServerMode = on; }

bool IsMarketKindEnabled(int kind)
{
    if (kind < 1 || kind > 6)
        return false;
    return CommSiteRecord().U8(CommSiteInfo::kKindSwitches + std::size_t(kind - 1)) != 0;
}

bool IsServerKindConnected(int kind)
{
    CommConnection* connection = GetCommDataManager().FindLiveConnection(kind);
    return connection && connection->handle != 0 && connection->IsConnected();
}
