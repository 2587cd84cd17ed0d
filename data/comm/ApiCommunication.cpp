#include "data/comm/ApiCommunication.h"

#include "common/RunLog.h"
#include "platform/base/Path.h"
#include "platform/system/Library.h"

#include <cstdlib>
#include <cstdio>

namespace {

// Exit status of a program whose communication library is missing.
constexpr int kExitNoCommLibrary = 3;

// The library and its entries are shared by every channel. The library stays loaded while a
// channel lives, so no channel calls into an unloaded library.
struct CommLibrary {
    plat::Library library;
    int users = 0;
    OstCommInitFn commInit = nullptr;
    OstConnectFn connect = nullptr;
    OstIsConnectFn isConnect = nullptr;
    OstDisconnectFn disconnect = nullptr;
    OstSendDataFn sendData = nullptr;
    OstSendFileFn sendFile = nullptr;
    OstGetLastErrorFn getLastError = nullptr;
    OstSetCommOptionsFn setCommOptions = nullptr;
    OstSetControlColorFn setControlColor = nullptr;
    OstGetConnectStatusFn getConnectStatus = nullptr;

    void Clear()
    {
        commInit = nullptr;
        connect = nullptr;
        isConnect = nullptr;
        disconnect = nullptr;
        sendData = nullptr;
        sendFile = nullptr;
        getLastError = nullptr;
        setCommOptions = nullptr;
        setControlColor = nullptr;
        getConnectStatus = nullptr;
    }
};

CommLibrary& Lib()
{
    // Never destroyed: connections closed at exit still call through it.
    static CommLibrary* lib = new CommLibrary;
    return *lib;
}

std::string& ConfiguredName()
{
    static std::string name;
    return name;
}

std::string& ConfiguredFolder()
{
    static std::string folder;
    return folder;
}

template <typename Fn>
Fn Bind(const char* name)
{
    return reinterpret_cast<Fn>(Lib().library.resolve(name));
}

} // namespace

void SetCommLibraryName(const std::string& name) { ConfiguredName() = name; }
void SetCommLibraryFolder(const std::string& folder) { ConfiguredFolder() = folder; }

std::string CommLibraryPath()
{
    const std::string name = ConfiguredName().empty() ? kCommLibraryName : ConfiguredName();
    const std::string folder = ConfiguredFolder().empty() ? plat::programDir() : plat::withSlash(ConfiguredFolder());
    return plat::resolvePath(folder + name);
}

CApiCommunication::CApiCommunication()
{
    CommLibrary& lib = Lib();
    if (!lib.library.isLoaded()) {
        const std::string path = CommLibraryPath();
        if (!lib.library.load(path)) {
            // Nothing works without the library: say so and end with a failure status.
            WriteRunLog("通讯库装载失败: " + path + " " + lib.library.error());
            CloseRunLog();
            std::fprintf(stderr, "communication library missing: %s\n", path.c_str());
            std::fflush(stderr);
            std::_Exit(kExitNoCommLibrary);
        }
    }
    ++lib.users;
    lib.commInit = Bind<OstCommInitFn>("OstCommInit");
    lib.connect = Bind<OstConnectFn>("OstConnect");
    lib.isConnect = Bind<OstIsConnectFn>("OstIsConnect");
    lib.disconnect = Bind<OstDisconnectFn>("OstDisconnect");
    lib.sendData = Bind<OstSendDataFn>("OstSendData");
    lib.sendFile = Bind<OstSendFileFn>("OstSendFile");
    lib.getLastError = Bind<OstGetLastErrorFn>("OstGetLastError");
    lib.setCommOptions = Bind<OstSetCommOptionsFn>("OstSetCommOptions");
    lib.setControlColor = Bind<OstSetControlColorFn>("OstSetControlColor");
    lib.getConnectStatus = Bind<OstGetConnectStatusFn>("OstGetConnectStatus");
}

CApiCommunication::~CApiCommunication()
{
    CommLibrary& lib = Lib();
    if (lib.users > 0 && --lib.users == 0) {
        lib.Clear();
        lib.library.unload();
    }
}

bool CApiCommunication::IsLibraryLoaded() { return Lib().library.isLoaded(); }

int CApiCommunication::CommInit(const std::string& settingsPath, CommConnectInfo* block)
{
    auto fn = Lib().commInit;
    return fn ? fn(settingsPath.c_str(), block ? block->data() : nullptr) : 0;
}

int CApiCommunication::Connect(CommConnectInfo* block)
{
    auto fn = Lib().connect;
    return fn ? fn(block ? block->data() : nullptr) : 0;
}

int CApiCommunication::IsConnect(std::int32_t handle)
{
    auto fn = Lib().isConnect;
    return fn ? fn(handle) : 0;
}

int CApiCommunication::Disconnect(std::int32_t handle)
{
    auto fn = Lib().disconnect;
    return fn ? fn(handle) : 0;
}

int CApiCommunication::SendData(std::int32_t handle, CommSendRecord* record, int reserved)
{
    auto fn = Lib().sendData;
    return fn ? fn(handle, record, reserved) : 0;
}

int CApiCommunication::SendFile(std::int32_t handle, int value)
{
    auto fn = Lib().sendFile;
    return fn ? fn(handle, value) : 0;
}

int CApiCommunication::GetLastError(char* text, int size)
{
    auto fn = Lib().getLastError;
    return fn ? fn(text, size) : 0;
}

int CApiCommunication::SetCommOptions(std::intptr_t parent, CommConnectInfo* block, std::intptr_t notify,
                                      int flags, CommConnectInfo* block2)
{
    auto fn = Lib().setCommOptions;
    return fn ? fn(parent, block ? block->data() : nullptr, notify, flags, block2 ? block2->data() : nullptr) : 0;
}

void CApiCommunication::SetControlColor(int kind, void* colours)
{
    if (auto fn = Lib().setControlColor)
        fn(kind, colours);
}

int CApiCommunication::GetConnectStatus(std::int32_t handle, int reserved)
{
    auto fn = Lib().getConnectStatus;
    return fn ? fn(handle, reserved) : -1;
}
