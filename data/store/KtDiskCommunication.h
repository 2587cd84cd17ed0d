// The local store's channel: the request channel's operations, answered from the store's files.
#pragma once

#include <cstdint>
#include <string>

struct CommConnectInfo;
struct DiskCommandRecord;
class CKtDisk;

// A copy of the store's after-close data root.
std::string GetAfterCloseDataPath();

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
