// What a child frame does around downloads: the data tasks, the downloaded formulas and plug-ins,
// the upgrade check, the version file and the server manager.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ui/Messages.h"

class CKtChildFrame;
struct DataTask;
struct HttpResult;

class FrameDownloads {
public:
    explicit FrameDownloads(CKtChildFrame& frame) : m_frame(frame) {}
    FrameDownloads(const FrameDownloads&) = delete;
    FrameDownloads& operator=(const FrameDownloads&) = delete;

    // Starts a copy of the task in a worker unless one is busy (then asks to stop that one).
    void StartDataTask(DataTask* task);
    // Imports a downloaded body as the formula file "fun.fun"; the import's result, 0 for none.
    int ImportDownloadedFormula(plat::WParam w, const HttpResult* result);
    // Writes a file answer into the plug-in folder; a ".fun" file is imported and removed.
    bool SaveServerPlugin(const std::uint8_t* answer, std::size_t length, std::int32_t value, std::intptr_t* out,
                          std::uint32_t flags);
    // Commands 30016 (automatic, mode 1) and 30021 (asked, mode 0x4001).
    int CheckUpgrade(int mode);
    // Command 26106: Setting/HqVersion.dat for the installed modules.
    void OnMakeVersionFile();
    // Command 32737: the server manager, in server mode only; true when it opened.
    bool OnServerManager();
    // The download commands of the frame (the upgrade check, the version file, the server
    // manager); true when handled.
    bool RouteDownloadCommand(std::uint32_t id);

private:
    CKtChildFrame& m_frame;
};
