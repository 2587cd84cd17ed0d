// The library's twelve entry points and its one application object. Every entry finds the
// calling thread's communication object; no exception leaves the library.
#include "comm/core/DelphiConnect.h"
#include "comm/core/DlgCommStatus.h"
#include "comm/core/KtCommunication.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/SrvTest.h"
#include "common/RunLog.h"
#include "controls/ControlColors.h"
#include "common/comm/CommLibraryAbi.h"

#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

#define TESSEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Start-up when the library is loaded, shut-down when it is unloaded.
struct LibraryLifetime {
    CCommunicationDllApp app;
    LibraryLifetime()
    {
        CKtCommunication::PrepareThreadObjects();
        app.InitInstance();
    }
    ~LibraryLifetime()
    {
        CDlgCommStatus::ReleaseAtExit();
        app.ExitInstance();
        CloseRunLog();  // an unloaded library keeps no file open
    }
} g_library;

template <typename Fn, typename R>
R Guarded(R failure, Fn&& fn)
{
    try {
        return fn();
    } catch (...) {
        return failure;
    }
}

CKtCommunication* Thread() { return CKtCommunication::GetThreadObject(); }

CommConnectInfo* Block(std::uint8_t* bytes) { return reinterpret_cast<CommConnectInfo*>(bytes); }

}  // namespace

TESSEL_EXPORT int OstCommInit(const char* settingsPath, std::uint8_t* block)
{
    return Guarded(0, [&] { return Thread()->CommInit(settingsPath, 0); });
}

TESSEL_EXPORT int OstConnect(std::uint8_t* block)
{
    return Guarded(0, [&] { return Thread()->Connect(Block(block), 0, nullptr, nullptr, 0); });
}

TESSEL_EXPORT int OstDelphiConnect(void* command)
{
    return Guarded(0, [&] { return DelphiConnect(*Thread(), static_cast<const OstDelphiCommand*>(command)); });
}

TESSEL_EXPORT int OstIsConnect(std::int32_t handle)
{
    return Guarded(0, [&] { return Thread()->IsConnect(std::uint32_t(handle)); });
}

TESSEL_EXPORT int OstDisconnect(std::int32_t handle)
{
    return Guarded(0, [&] { return Thread()->Disconnect(std::uint32_t(handle)); });
}

TESSEL_EXPORT int OstSendData(std::int32_t handle, CommSendRecord* record, int length)
{
    return Guarded(0, [&] { return Thread()->SendRecord(std::uint32_t(handle), record, length); });
}

TESSEL_EXPORT int OstSendFile(std::int32_t handle, int value)
{
    return Guarded(0, [&] { return Thread()->SendFile(std::uint32_t(handle), value); });
}

TESSEL_EXPORT int OstGetLastError(char*, int)
{
    return Guarded(1, [&] { return Thread()->GetLastError(); });
}

TESSEL_EXPORT int OstSetCommOptions(std::intptr_t parent, std::uint8_t* block, std::intptr_t notify, int flags,
                                    std::uint8_t* block2)
{
    return Guarded(0, [&] {
        // The block's first field, the site name, is the title of the login dialog; it is read
        // no further than its 128 bytes.
        std::string title;
        if (block)
            title = Block(block)->RawText(CommConnectInfo::kName, CommConnectInfo::kNameWidth);
        return Thread()->SetCommOptions(parent, block ? title.c_str() : nullptr, notify, flags, Block(block2));
    });
}

TESSEL_EXPORT int OstGetConnectStatus(std::int32_t handle, int)
{
    return Guarded(-1, [&] { return Thread()->GetConnectStatus(std::uint32_t(handle)); });
}

TESSEL_EXPORT void OstSetControlColor(int kind, void* colours)
{
    try {
        SetControlColor(kind, colours);
    } catch (...) {
    }
}

TESSEL_EXPORT int OstSrvTest(const char* listFile, int flags, void* combo, int kind)
{
    return Guarded(0, [&] {
        Thread();
        // The combo box is given as the address of its window handle.
        const plat::WindowId box = combo ? *static_cast<const std::uint32_t*>(combo) : 0;
        return RunServerTest(listFile, flags, box, kind);
    });
}

// Each entry has the type its callers bind it with.
static_assert(std::is_same_v<decltype(&OstCommInit), OstCommInitFn>);
static_assert(std::is_same_v<decltype(&OstConnect), OstConnectFn>);
static_assert(std::is_same_v<decltype(&OstDelphiConnect), OstDelphiConnectFn>);
static_assert(std::is_same_v<decltype(&OstIsConnect), OstIsConnectFn>);
static_assert(std::is_same_v<decltype(&OstDisconnect), OstDisconnectFn>);
static_assert(std::is_same_v<decltype(&OstSendData), OstSendDataFn>);
static_assert(std::is_same_v<decltype(&OstSendFile), OstSendFileFn>);
static_assert(std::is_same_v<decltype(&OstGetLastError), OstGetLastErrorFn>);
static_assert(std::is_same_v<decltype(&OstSetCommOptions), OstSetCommOptionsFn>);
static_assert(std::is_same_v<decltype(&OstGetConnectStatus), OstGetConnectStatusFn>);
static_assert(std::is_same_v<decltype(&OstSetControlColor), OstSetControlColorFn>);
static_assert(std::is_same_v<decltype(&OstSrvTest), OstSrvTestFn>);
