#include "data/store/KtDiskCommunication.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "common/settings/CommSettingsRecords.h"
#include "common/comm/CommLibraryAbi.h"
#include "data/store/DataFolders.h"
#include "data/store/DiskCommandRecord.h"
#include "data/store/KtDisk.h"
#include "platform/base/HandleTable.h"
#include "platform/ui/Messages.h"

namespace {

constexpr const char* kErrNoMemory = "内存不足";
constexpr const char* kErrBadHandle = "非法的通讯句柄";
constexpr const char* kErrGeneral = "一般性错误";
constexpr const char* kErrNotSupported = "本版本不支持此功能";

// The open stores in the order of their creation, and their handles; main thread only.
// Store handles count from high up: the answers of a store and of a quote connection are told
// apart by their handle, and the communication library counts its handles from 1.
constexpr uint32_t kFirstStoreHandle = 0x40000001u;

struct OpenStores {
    plat::HandleTable handles{kFirstStoreHandle};
    std::vector<std::pair<uint32_t, std::unique_ptr<CKtDisk>>> list;
    std::string lastError;
};

OpenStores& Stores()
{
    static OpenStores stores;
    return stores;
}

void SetError(const char* text) { Stores().lastError = text ? text : ""; }

} // namespace

std::string GetAfterCloseDataPath() { return AfterCloseDataPath(); }

CKtDiskCommunication::~CKtDiskCommunication() = default;

CKtDisk* CKtDiskCommunication::FindStore(uint32_t handle)
{
    return Stores().handles.findAs<CKtDisk>(handle);
}

std::string CKtDiskCommunication::LastError()
{
    return Stores().lastError;
}

int CKtDiskCommunication::Connect(CommConnectInfo* block)
{
    SetError(nullptr);
    if (!block)
        return 0;
    block->SetU32(CommConnectInfo::kHandleOut, 0);
    const uint32_t window = block->U32(CommConnectInfo::kWindow);
    std::unique_ptr<CKtDisk> store(new (std::nothrow)
                                       CKtDisk(window, plat::registerMessage(kCommDataMessageName), 1));
    if (!store) {
        SetError(kErrNoMemory);
        return 0;
    }
    const uint32_t handle = Stores().handles.add(store.get());
    store->SetChannelHandle(handle);
    block->SetU32(CommConnectInfo::kHandleOut, handle);
    Stores().list.emplace_back(handle, std::move(store));
    return 1;
}

int CKtDiskCommunication::IsConnect(uint32_t handle)
{
    SetError(nullptr);
    if (FindStore(handle))
        return 1;
    SetError(kErrBadHandle);
    return 0;
}

int CKtDiskCommunication::Disconnect(uint32_t handle)
{
    if (!FindStore(handle)) {
        SetError(kErrBadHandle);
        return 0;
    }
    SetError(nullptr);
    Release(handle);
    return 1;
}

int CKtDiskCommunication::SendData(uint32_t handle, const DiskCommandRecord* record, int)
{
    SetError(nullptr);
    CKtDisk* store = FindStore(handle);
    if (!store) {
        SetError(kErrBadHandle);
        return 0;
    }
    int result = 0;
    if (record) {
        switch (record->command) {
        case kDiskInstall:
            store->OnInstallCommand(*record);
            break;
        case kDiskNothing:
            break;
        case kDiskAnswer:
            result = store->HandleRequest(record->data, record->length, record->flagOrLength);
            break;
        default:
            result = store->HandleRequest(record->data, record->length, 1);
            break;
        }
    }
    if (result == 0)
        SetError(kErrGeneral);
    return result;
}

int CKtDiskCommunication::SendFile(int, int)
{
    SetError(kErrNotSupported);
    return 0;
}

int CKtDiskCommunication::GetLastError(char* text, int size)
{
    const std::string& error = Stores().lastError;
    if (error.empty())
        return 0;
    if (!text || size <= 0)
        return 1;
    std::size_t n = std::min<std::size_t>(error.size(), std::size_t(size - 1));
    // Never end the copy inside a multi-byte character.
    while (n > 0 && n < error.size() && (static_cast<unsigned char>(error[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(text, error.data(), n);
    text[n] = '\0';
    return 1;
}

int CKtDiskCommunication::Release(uint32_t handle)
{
    auto& stores = Stores();
    auto it = std::find_if(stores.list.begin(), stores.list.end(),
                           [handle](const auto& entry) { return handle != 0 && entry.first == handle; });
    if (it == stores.list.end())
        return 0;
    stores.handles.release(handle);
    stores.list.erase(it);
    return 1;
}
