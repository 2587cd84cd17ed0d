// The local store's channel: the request channel's operations, answered from the store's files.
#pragma once

#include <cstdint>
#include <string>

struct CommConnectInfo;
struct DiskCommandRecord;
class CKtDisk;

// A copy of the store's after-close data root.
std::string GetAfterCloseDataPath();

// The first handle of a local store. A store's handle rides in the data events' session-handle
// field beside the quote connections' handles (counted up from 1), and the frames tell the
// store's answers from the servers' by it: the two ranges must not meet.
inline constexpr std::uint32_t kFirstLocalStoreHandle = 0x40000000;

class CKtDiskCommunication {
public:
    CKtDiskCommunication() = default;
    virtual ~CKtDiskCommunication();
    CKtDiskCommunication(const CKtDiskCommunication&) = delete;
    CKtDiskCommunication& operator=(const CKtDiskCommunication&) = delete;

    // Makes a store answering to the block's window; its handle goes to the handle-out word.
    virtual int Connect(CommConnectInfo* block);
    virtual int IsConnect(uint32_t handle);
    virtual int Disconnect(uint32_t handle);
    virtual int SendData(uint32_t handle, const DiskCommandRecord* record, int reserved = 4);
    virtual int SendFile(int, int);
    virtual int GetLastError(char* text, int size);
    // 0 when the handle is not an open store; else the store is destroyed.
    virtual int Release(uint32_t handle);

    // The open store of a handle, or null.
    static CKtDisk* FindStore(uint32_t handle);
    static std::string LastError();
};
