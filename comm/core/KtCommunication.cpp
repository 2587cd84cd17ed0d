#include "comm/core/KtCommunication.h"

#include "comm/core/CommMonitor.h"
#include "comm/core/DlgCommStatus.h"
#include "comm/settings/CommSettingsSheet.h"
#include "comm/settings/ConnectLoginPage.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/DialupLine.h"
#include "comm/settings/PasswordQuery.h"
#include "comm/settings/SrvTest.h"
#include "common/settings/InternetSettings.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/base/HandleTable.h"
#include "platform/ui/App.h"

#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

using ThreadMap = std::unordered_map<std::thread::id, std::unique_ptr<CKtCommunication::CommDataThread>>;

// The map from threads to their objects, its lock and the session handles of every thread (32
// bits, as the callers' records keep them). One object whose lifetime is the library's: it is
// made while the library starts, so it goes only after the library's exit has used it, and an
// unloaded library leaves nothing of it behind.
struct Registry {
    std::mutex lock;
    ThreadMap map;
    plat::HandleTable handles;
    Registry() { s_gone = false; }
    ~Registry()
    {
        ThreadMap gone;
        {
            std::lock_guard guard(lock);
            gone.swap(map);
        }
        gone.clear();
        s_gone = true;
    }
    // Set once the registry is destroyed: a late exit then finds nothing to do.
    static inline bool s_gone = false;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

std::mutex& MapLock() { return TheRegistry().lock; }
ThreadMap& Map() { return TheRegistry().map; }
plat::HandleTable& Handles() { return TheRegistry().handles; }

// The proxy stored in the site record.
ProxyInfo SiteProxy(const CommSiteInfo& site)
{
    ProxyInfo proxy;
    proxy.CopyBytes(0, site.data() + CommSiteInfo::kProxy, proxy.size());
    return proxy;
}

}  // namespace

CKtCommunication::CKtCommunication() = default;

CKtCommunication::~CKtCommunication()
{
    while (!m_sessions.empty())
        ReleaseSession(m_sessions.back().first);
}

CKtCommunication* CKtCommunication::GetThreadObject()
{
    std::lock_guard lock(MapLock());
    ThreadMap& map = Map();
    auto& entry = map[std::this_thread::get_id()];
    if (!entry) {
        entry = std::make_unique<CommDataThread>();
        entry->object = std::make_unique<CKtCommunication>();
    }
    return entry->object.get();
}

void CKtCommunication::PrepareThreadObjects() { TheRegistry(); }

void CKtCommunication::DestroyThreadObjects()
{
    if (Registry::s_gone)
        return;
    ThreadMap gone;
    {
        std::lock_guard lock(MapLock());
        gone.swap(Map());
    }
    // Outside the lock: closing sessions may call back into the library.
    gone.clear();
}

int CKtCommunication::CommInit(const char* settingsPath, int)
{
    if (CCommunicationDllApp* app = GetCommApp(); app && settingsPath)
        app->SetProfileFile(settingsPath);
    return 1;
}

int CKtCommunication::Connect(CommConnectInfo* block, int proxyFromSettings, const CommProxyRecord* proxy,
                              const void* extra, int extraLength)
{
    if (!block)
        return 0;
    if (block->TextEmpty(CommConnectInfo::kAddress) || block->Port() == 0) {
        // A refused start leaves the handle word at 0, as a failed one does.
        SetCommHandleWord(*block, 0);
        return 0;
    }
    // A configured dial-up line comes first (only where a dial-up library is bound).
    if (CCommunicationDllApp* app = GetCommApp()) {
        const std::string entry = DialupEntryForConnect(app->m_siteInfo, proxyFromSettings != 0, extra != nullptr);
        if (!EnsureDialupLine(entry, plat::WindowId(block->U32(CommConnectInfo::kWindow)))) {
            SetCommHandleWord(*block, 0);
            return 0;
        }
    }
    return ConnectSession(block, proxyFromSettings, proxy, extra, extraLength);
}

int CKtCommunication::ConnectSession(CommConnectInfo* block, int proxyFromSettings, const CommProxyRecord* proxy,
                                     const void* extra, int extraLength)
{
    if (!block)
        return 0;
    CCommunicationDllApp* app = GetCommApp();
    SessionOpenParams params;
    params.address = block->RawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth);
    params.port = block->Port();
    params.flags = CommFlagWord(*block);
    params.kind = CommServerKind(*block);
    params.block = block;
    params.extraLoginLength = block->I16(CommConnectInfo::kExtraLength);
    if (params.flags & kCommFlagOwnLogin) {
        params.user = block->RawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth);
        params.password = block->RawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth);
    } else if (app) {
        app->ReloadSiteInfo();
        params.user = app->m_siteInfo.RawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth);
        params.password = app->m_siteInfo.RawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth);
    }
    SetCommHandleWord(*block, 0);

    std::unique_ptr<CSession> session =
        CSession::Create(plat::WindowId(block->U32(CommConnectInfo::kWindow)), plat::registerMessage(kCommDataMessageName));
    if (!session)
        return 0;
    if (extra)
        session->SetExtra(extra, extraLength);

    ProxyInfo system;
    if (extra) {
        if (proxyFromSettings) {
            if (ReadSystemProxy(system))
                params.proxy = CommProxyFrom(system);
        } else if (proxy) {
            params.proxy = *proxy;
        }
    } else if (app) {
        const CommSiteInfo& site = app->m_siteInfo;
        if (site.U8(CommSiteInfo::kUseSystemSettings)) {
            if (ReadSystemProxy(system))
                params.proxy = CommProxyFrom(system);
        } else if (site.U8(CommSiteInfo::kUseProxy)) {
            params.proxy = CommProxyFrom(SiteProxy(site));
        }
    }

    CSession* opened = session.get();
    const std::uint32_t handle = Handles().add(opened);
    if (handle == plat::HandleTable::kNoHandle)
        return 0;
    params.handle = handle;
    SetCommHandleWord(*block, handle);
    m_sessions.emplace_back(handle, std::move(session));
    if (opened->Open(params))
        return 1;
    // Events of the start may have reached the caller, who may have released it already.
    ReleaseSession(handle);
    SetCommHandleWord(*block, 0);
    return 0;
}

CSession* CKtCommunication::FindSession(std::uint32_t handle) const
{
    if (handle == plat::HandleTable::kNoHandle)
        return nullptr;
    for (const auto& [h, session] : m_sessions) {
        if (h == handle)
            return session.get();
    }
    return nullptr;
}

int CKtCommunication::IsConnect(std::uint32_t handle)
{
    CSession* session = FindSession(handle);
    return session && session->IsConnect() ? 1 : 0;
}

int CKtCommunication::Disconnect(std::uint32_t handle)
{
    CSession* session = FindSession(handle);
    if (!session)
        return 0;
    const plat::WindowId owner = session->NotifyWindow();
    if (session->Close() == 1)
        return 1;  // an event is being delivered: the close finishes afterwards
    ReleaseSession(handle);
    OfferDialupHangUp(owner);
    return 0;
}

int CKtCommunication::SendData(std::uint32_t handle, const void* data, int length)
{
    CSession* session = FindSession(handle);
    if (!session || !session->IsConnect())
        return 0;
    return session->SendData(data, length, 0);
}

int CKtCommunication::SendRecord(std::uint32_t handle, const CommSendRecord* record, int length)
{
    if (!record)
        return SendData(handle, nullptr, length);
    if (record->size != kCommSendRecordMark)
        return 0;
    return SendData(handle, record->data, record->length);
}

int CKtCommunication::SendFile(std::uint32_t handle, int)
{
    ReleaseSession(handle);
    return 0;
}

int CKtCommunication::GetLastError() { return 1; }

int CKtCommunication::ReleaseSession(std::uint32_t handle)
{
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->first != handle)
            continue;
        std::unique_ptr<CSession> session = std::move(it->second);
        m_sessions.erase(it);
        Handles().release(handle);
        session.reset();
        return 1;
    }
    return 0;
}

int CKtCommunication::GetConnectStatus(std::uint32_t handle)
{
    CSession* session = FindSession(handle);
    return session ? session->GetConnectStatus() : -1;
}

int CKtCommunication::ReadData(std::uint32_t handle, void* buffer, int length)
{
    CSession* session = FindSession(handle);
    return session ? session->Read(buffer, length) : 0;
}

int CKtCommunication::OpenMonitorFor(std::intptr_t window)
{
    // The caller hands the address of three integers: the session, an integer the monitor
    // doesn't keep, and the parent window. The monitor is a window of the UI thread.
    if (window == 0 || !plat::App::isUiThread())
        return 0;
    std::int32_t fields[3];
    std::memcpy(fields, reinterpret_cast<const void*>(window), sizeof fields);
    CommSessionServer server;
    std::string caption;
    if (FindCommSession(std::uint32_t(fields[0]), server))
        caption = server.host + " : " + std::to_string(server.port);
    return CDlgCommStatus::Open(plat::WindowId(std::uint32_t(fields[2])), caption) ? 1 : 0;
}

int CKtCommunication::SetCommOptions(std::intptr_t record, const char* text, std::intptr_t window, int flags,
                                     CommConnectInfo* extra)
{
    if (flags & kOptionsPasswordQuery)
        return ShowPasswordQuery(extra ? extra->U32(CommConnectInfo::kHandleOut) : 0);
    if (record == 0 && text == nullptr && extra == nullptr) {
        if (flags == kOptionsMonitor)
            return OpenMonitorFor(window);
        CSession* session = FindSession(std::uint32_t(window));
        if (!session)
            return 0;
        session->SetLogLevel(flags);
        return 1;
    }
    CCommunicationDllApp* app = GetCommApp();
    if (!app)
        return 0;
    CommSheetRequest request;
    request.parent = plat::WindowId(window);
    request.block = extra;
    request.flags = flags;
    if (flags & kOptionsSheet) {
        request.offerAddressPage = true;
        request.notify = true;
        return ShowCommSettingsSheet(*app, request);
    }
    if (flags & kOptionsServerTest) {
        // The caller's block names the kind; anything but a server kind tests the quote servers.
        const int kind = extra ? CommServerKind(*extra) : 1;
        RunServerTest(nullptr, 0, 0, kind >= 1 && kind <= 7 ? kind : 1);
        return 1;
    }
    if (flags & kOptionsReload) {
        app->ReloadSiteInfo();
        return 0;
    }
    if (flags & kOptionsLogin)
        return ShowLoginDialog(*app, plat::WindowId(window), text ? text : "", flags, extra);
    if (flags & kOptionsSettings) {
        if (!extra)
            return 0;
        return ShowLoginDialog(*app, plat::WindowId(window), text ? text : "", flags, extra);
    }
    if (flags & kOptionsAdvanced) {
        request.subTitle = "高级设置";
        return ShowCommSettingsSheet(*app, request);
    }
    return 0;
}
