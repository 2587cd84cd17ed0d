// The communication object of one thread: the sessions opened on that thread and the
// operations the exports call; and the process-wide map from threads to their objects.
#pragma once

#include "comm/core/ConnectBlock.h"
#include "comm/core/Session.h"
#include "common/comm/CommLibraryAbi.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CKtCommunication {
public:
    // The map's entry of one thread; deleting it deletes the thread's object.
    struct CommDataThread {
        std::unique_ptr<CKtCommunication> object;
    };

    CKtCommunication();
    virtual ~CKtCommunication();  // deletes every session still open
    CKtCommunication(const CKtCommunication&) = delete;
    CKtCommunication& operator=(const CKtCommunication&) = delete;

    // The calling thread's object, made on its first call.
    static CKtCommunication* GetThreadObject();
    // Called first when the library starts, so the thread map outlives the library's exit.
    static void PrepareThreadObjects();
    // The library's exit: every thread's object goes and the map is emptied.
    static void DestroyThreadObjects();

    virtual int CommInit(const char* settingsPath, int ignored);
    virtual int Connect(CommConnectInfo* block, int proxyFromSettings, const CommProxyRecord* proxy,
                        const void* extra, int extraLength);
    virtual int ConnectSession(CommConnectInfo* block, int proxyFromSettings, const CommProxyRecord* proxy,
                               const void* extra, int extraLength);
    virtual int IsConnect(std::uint32_t handle);
    virtual int Disconnect(std::uint32_t handle);
    virtual int SendData(std::uint32_t handle, const void* data, int length);
    // The send export: a record must carry the size word 15 (else 0 and nothing is sent); its
    // data and length are used. A null record sends a null buffer with the given length.
    int SendRecord(std::uint32_t handle, const CommSendRecord* record, int length);
    virtual int SendFile(std::uint32_t handle, int ignored);
    virtual int GetLastError();
    virtual int ReleaseSession(std::uint32_t handle);
    // record and text: the caller's first two arguments (only tested for zero, and the title);
    // window: the parent window, a session handle or the monitor's array; extra: the caller's
    // connect block.
    virtual int SetCommOptions(std::intptr_t record, const char* text, std::intptr_t window, int flags,
                               CommConnectInfo* extra);
    virtual int GetConnectStatus(std::uint32_t handle);
    // Opens or shows the monitor for the caller's three integers {session, -, parent}.
    int OpenMonitorFor(std::intptr_t window);
    int ReadData(std::uint32_t handle, void* buffer, int length);

    // The session of a handle opened on this thread, or null.
    CSession* FindSession(std::uint32_t handle) const;
    std::size_t SessionCount() const { return m_sessions.size(); }

private:
    std::vector<std::pair<std::uint32_t, std::unique_ptr<CSession>>> m_sessions;
};

// Flag bits of the options entry.
constexpr int kOptionsSettings = 0x1;
constexpr int kOptionsSheet = 0x2;
constexpr int kOptionsReload = 0x4;
constexpr int kOptionsServerTest = 0x8;
constexpr int kOptionsAdvanced = 0x10;
constexpr int kOptionsAddressPageBit = 0x20;
constexpr int kOptionsLogin = 0x80;
constexpr int kOptionsPasswordQuery = 0x100;
constexpr int kOptionsMonitor = 5;
