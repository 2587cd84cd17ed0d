// The registered messages the main frame handles, by the names every program registers them by.
#pragma once

#include "host/CommandIds.h"
#include "platform/ui/Messages.h"

#include <cstdint>

inline constexpr const char* kMsgCommData = "OST Comm Data";
inline constexpr const char* kMsgWindowDataExchange = "OST WINDOW DATA EXCHANGE";
inline constexpr const char* kMsgPage = "xkt_page_msg";
inline constexpr const char* kMsgDownloadOther = "OST_DOWNLOADDATA_Other_MSG";
inline constexpr const char* kMsgInfoDataRequest = "OST_ZiXun_Data_Request";
inline constexpr const char* kMsgCompileData = "Compile Data";
inline constexpr const char* kMsgCompileUpdateData = "Compile Update Data";
inline constexpr const char* kMsgCompileDragData = "Compile Drag Data";
inline constexpr const char* kMsgDownloadData = "OST_DOWNLOADDATA_MSG";
inline constexpr const char* kMsgDownload = "DOWNLOAD_KT_MESSAGE";
inline constexpr const char* kMsgGetMain = "OST_GET_OSTMAIN";
inline constexpr const char* kMsgMenuSelect = "KT_MENU_SELECT_MSG";
inline constexpr const char* kMsgChangeActiveTab = "BCGM_ONCHANGE_ACTIVE_TAB";
inline constexpr const char* kMsgTabRButtonUp = "BCGM_ONRBUP_ACTIVE_TAB";
inline constexpr const char* kMsgCode = "WM_USER+6";
inline constexpr const char* kMsgAllMenu = "OST_ALL_MENU_MSG";
// What a child window asks its parent (a splitter, a tab or a panel) first: wParam the window,
// lParam the message record.
inline constexpr const char* kMsgOstParent = "OST_PARENT_MSG";

// The plain code message, WM_USER + 6.
inline constexpr plat::MsgId kCodeMessage = plat::WM_USER + 6;
// WM_COPYDATA kind of the chat program's window handle.
inline constexpr std::intptr_t kCopyDataChatWindow = 1000;
// "Compile Drag Data" wParam of an instrument from the code message.
inline constexpr plat::WParam kDragCodeRequest = 0x1000;
// "OST Comm Data" wParam of the login dialog's change-password choice, and its command.
inline constexpr plat::WParam kCommDataChangePassword = 1030;
// "OST Comm Data" wParam of an alarm-text packet (lParam a CommEventRecord of the packet).
inline constexpr plat::WParam kCommDataAlarmText = 1032;
// The text of the "xkt_page_msg" record starts here and ends within the record's size.
inline constexpr std::size_t kPageRecordTextOffset = 32;
inline constexpr std::size_t kPageRecordSize = 260;
