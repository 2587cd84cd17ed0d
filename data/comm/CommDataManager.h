// The communication data manager: one connection per server kind, each kept alive by a
// one-second watchdog that rotates servers, and the routing of the library's events.
#pragma once

#include "common/OstThread.h"
#include "common/settings/CommSettingsRecords.h"
#include "data/comm/ApiCommunication.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Menu;
}
struct CodeInfo;

// Commands of "OST Comm Data" by which other windows have the owning thread act on a connection.
constexpr plat::WParam kCommCmdConnect = 1024;
constexpr plat::WParam kCommCmdIsConnected = 1025;
constexpr plat::WParam kCommCmdDisconnect = 1026;

// Connect-menu command ids.
constexpr std::uint32_t kCmdDisconnectAll = 100;
constexpr std::uint32_t kCmdCommSettings = 110;
constexpr std::uint32_t kCmdReconnectAll = 200;

// Byte offsets of the login entry that callers may hand over.
constexpr std::size_t kLoginEntryUser = 6;
constexpr std::size_t kLoginEntryPassword = 70;
constexpr std::size_t kLoginEntryPort = 134;
constexpr std::size_t kLoginEntryAddress = 138;
constexpr std::size_t kLoginEntryFrameMarker = 419;
constexpr std::size_t kLoginEntrySize = 423;

class CCommDataManager;
class CommThreadData;

// The event receiver part of every child frame.
class CCommDataNotify {
public:
    virtual ~CCommDataNotify() = default;
    // Reconnects the kind on the main manager.
    virtual void Reconnect(int kind, int ignored, bool disconnectAllFirst);
    virtual plat::LParam OnQuoteEvent(plat::WParam w, plat::LParam l) { return 0; }
    virtual plat::LParam OnInfoEvent(plat::WParam w, plat::LParam l) { return 0; }
};

// One library connection with its connect block and channel.
class CommConnection {
public:
    CommConnection();
    ~CommConnection();
    CommConnection(const CommConnection&) = delete;
    CommConnection& operator=(const CommConnection&) = delete;

    std::int32_t handle = 0;
    std::unique_ptr<CApiCommunication> channel;
    CommConnectInfo block;
    std::int16_t extraLength = 0;
    std::vector<std::uint8_t> extraData;
    std::int32_t extraValue = 0;

    void SetExtraLoginData(const void* data, int length, std::int32_t value);
    int Connect();
    // Always clears the handle.
    int Disconnect();
    int IsConnected();
    int SendData(const void* data, int length);
    int GetConnectStatus(int value);
    int SetCommOptions(int flags, std::intptr_t window, std::intptr_t parent);
    int Release();
    int CommInit(const std::string& settingsPath);
    bool IsOwnHandle(const CommEventRecord* event) const { return event && event->handle == handle; }
};

// The owner of one connection: its watchdog, its current server and its shown state.
class CommThreadData : public OstThread {
public:
    CommThreadData(CCommDataManager* manager, plat::WindowId window, int kind, std::int32_t loginType);
    ~CommThreadData() override;

    int Stop() override;
    // Starts (on) or stops the one-second watchdog; the timer id (0: none).
    std::uint32_t EnableKeepAlive(bool on);
    int CreateConnection(const std::uint8_t* loginEntry, std::int32_t extraValue = 0);
    bool IsKind(int k) const { return kind == k; }
    bool HasLoginType(std::int32_t type) const { return loginType == type; }

    plat::WindowId notifyWindow = 0;
    std::int16_t kind = 0;
    std::int32_t loginType = 0;
    std::int16_t prerequisiteKind = -1;
    std::uint8_t announceConnecting = 1;
    std::uint8_t pendingConnect = 1;
    std::unique_ptr<CommConnection> connection;
    std::uint32_t timerId = 0;
    std::string currentServerName;
    std::uint8_t firstReconnectDone = 0;
    std::int8_t countdown = 0;
    CCommDataManager* manager = nullptr;
    std::string statusText;
    std::uint32_t servedMask = 0;
};

// The ticks of the watchdogs. The program's ticks are window timers on the UI thread; tests
// install their own and drive CommWatchdogTimerProc on a simulated clock.
class CommWatchdogTimers {
public:
    virtual ~CommWatchdogTimers() = default;
    // Starts a 1000 ms timer whose ticks call CommWatchdogTimerProc(window, id); the id (0: failed).
    virtual std::uint32_t Start(plat::WindowId window, std::uint32_t id) = 0;
    virtual void Stop(plat::WindowId window, std::uint32_t id) = 0;
    // Runs now the first tick of a started watchdog when it is still to come (none by default).
    virtual void RunFirstTick(std::uint32_t /*id*/) {}
};
// Null goes back to the window timers.
void SetCommWatchdogTimers(CommWatchdogTimers* timers);
// One tick of an owner's watchdog; the id is the owner's timer id.
void CommWatchdogTimerProc(plat::WindowId window, std::uint32_t timerId);

class CCommDataManager {
public:
    CCommDataManager();
    virtual ~CCommDataManager();
    CCommDataManager(const CCommDataManager&) = delete;
    CCommDataManager& operator=(const CCommDataManager&) = delete;

    virtual plat::LParam OnCommMessage(CCommDataNotify* notify, plat::WParam w, plat::LParam l);

    void OpenMarketConnections(plat::WindowId window, int stocks, int info, int futures, int forex, int hongKong,
                               int foreign, int secondary, const std::uint8_t* loginEntry = nullptr,
                               std::int32_t extraValue = 0);
    int ResolveServedKind(int kind);
    CommConnection* FindLiveConnection(int kind, CommThreadData** owner = nullptr);
    CommConnection* GetConnection(int kind, CommThreadData** owner = nullptr);
    CommConnection* FindConnectionByHandle(std::int32_t handle, int* kind = nullptr, CommThreadData** owner = nullptr);
    CommConnection* FindConnectionByLoginType(std::int32_t loginType, CommThreadData** owner = nullptr);
    int IsAnnouncing(int kind);
    int IsAnnouncingByHandle(std::int32_t handle);
    int CountConnections(int* pending = nullptr);
    int TakePendingConnect();
    void ToggleConnection(int kind, const std::string& serverName = {});
    void DisconnectKind(int kind);
    void SetKeepAlive(bool on, int kind, bool byLoginType = false);
    // Every connection's watchdog on, its first tick (the start's connect) run before returning.
    void StartKeepAliveNow();
    void CloseAllConnections();
    void SetAutoTimerFlag(int flag) { keepAliveOnCreate = std::uint8_t(flag); }
    int BuildConnectMenu(plat::Menu& menu, bool withCommands);
    std::string GetConnectionStatusText();

    // Owners in the fixed walk order of the kinds (5, 2, 4, 1, 6, 3 for kinds 1-6).
    const std::vector<std::unique_ptr<CommThreadData>>& Owners() const { return owners; }
    CommThreadData* FindOwner(int kind) const;
    bool IsMain() const { return secondary == 0; }

    std::vector<std::unique_ptr<CommThreadData>> owners;
    std::vector<std::unique_ptr<CommThreadData>> parked;
    std::uint8_t secondary = 0;
    std::uint8_t keepAliveOnCreate = 1;
    std::uint8_t showStatusOnce = 0;

private:
    void CreateOwner(plat::WindowId window, int kind, std::int32_t loginType, const std::uint8_t* loginEntry,
                     std::int32_t extraValue);
    void Park(CommThreadData* owner);
    CommThreadData* OwnerOf(const CommConnection* connection) const;
};

// The main manager, made on first use.
CCommDataManager& GetCommDataManager();
// The process-wide paths of Communication.ini and the settings file.
std::string CommIniPath();
std::string CommSettingsFilePath();
// The site record held in memory for the explicit-login flag.
CommSiteInfo& CommSiteRecord();

int GetMarketKindIndex(const CodeInfo* code);
int GetRequestServerKind(const std::uint8_t* header, int length);
int IsKindServedByMask(int kind, std::uint32_t mask);
int IsKindServedByLogin(int kind);
std::int32_t LoginServedMask(int kind, std::int32_t value);
std::int32_t KindConnectedFlag(int kind, std::int32_t value);
std::int32_t IsKindConnected(int kind);
int CountEnabledMarkets();

void ConnectMarketServer(CCommDataManager* manager, int kind, bool force, const std::uint8_t* loginEntry,
                         std::int32_t extraFlags);
int ConnectWithLoginEntry(CommConnection* connection, const std::uint8_t* loginEntry);
// Closes the manager's connection of one server kind (the kind's low four bits) when it is up.
void CloseKindConnection(CCommDataManager* manager, int kind);
// The server submenu of a kind; false when the kind has one server or none.
bool BuildServerSubmenu(plat::Menu& menu, int kind, const std::string& currentName, const std::string& action);

// Multi-server mode: requests go to the connection of their own server kind. Off until the
// frame that opens the connections turns it on.
bool IsMultiServerMode();
void SetMultiServerMode(bool on);
// The site record's switch of a server kind (1-6); false for other kinds.
bool IsMarketKindEnabled(int kind);
// A live connection for the kind exists and reports itself connected.
bool IsServerKindConnected(int kind);
