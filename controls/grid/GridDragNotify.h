// What a grid tells its host when a row is dropped outside it.
#pragma once

#include <cstdint>

class CKtGridCtrl;

// Sent (not posted) to the host with wParam the grid's window id and lParam a NotifyParam*,
// valid during the send only: in-process use.
inline constexpr std::uint32_t kGridRowDroppedMessage = 1125;  // WM_USER + 101
inline constexpr int kGridRowDroppedCode = 1;

struct NotifyParam {
    int code = 0;
    CKtGridCtrl* sender = nullptr;
    void* value = nullptr;  // the dragged row's data record
};
