// The progress record sent with "OST_DOWNLOADDATA_MSG" by imports and exports, and its sending.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* kDownloadDataMessage = "OST_DOWNLOADDATA_MSG";
// wParam of a progress record; lParam is its address, read by the window during the send.
constexpr std::uintptr_t kDownloadProgressParam = 2;

// Kinds of a progress record.
constexpr int32_t kProgressStart = 0;
constexpr int32_t kProgressFinished = 2;
constexpr int32_t kProgressWorking = 5;
constexpr int32_t kProgressException = 7;
constexpr int32_t kProgressFileFailed = 8;
constexpr int32_t kProgressModeFile = 2;

struct DownloadProgress {
    int32_t kind = 0;
    int32_t total = 0;
    int32_t position = 0;
    std::string text;
    int32_t mode = 1;
};

// A notice text for the window's notice pop-up (wParam 8): the import's report, the frame's
// own notices.
constexpr std::uintptr_t kDownloadNoticeParam = 8;
struct DataTaskNotice {
    uint8_t cKind = 0;
    std::string strText;
};

// Sends the record synchronously to window with message (0: the registered download message);
// the window's answer, 0 when the window is gone.
std::intptr_t SendDownloadProgress(uint32_t window, const DownloadProgress& progress,
                                   uint32_t message = 0);

// The window that started the running installation; imports report to it.
uint32_t GetInstallWindow();
void SetInstallWindow(uint32_t window);
