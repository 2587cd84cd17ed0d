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
// Its wParams: what changed, or what the frame is asked to do.
inline constexpr plat::WParam kReloadFinance = 0;
inline constexpr plat::WParam kReloadExRights = 1;
inline constexpr plat::WParam kBlocksChanged = 2;
inline constexpr plat::WParam kImportFormulaFile = 3;
inline constexpr plat::WParam kFormerNamesChanged = 4;
inline constexpr plat::WParam kAskDataManager = 5;
inline constexpr plat::WParam kAskHisFinanceTask = 6;
inline constexpr plat::WParam kExpandPacked = 1000;
inline constexpr plat::WParam kImportDownloadedFormula = 10000;
inline constexpr plat::WParam kImportExpressFormula = 10001;

inline constexpr const char* kMsgGetMain = "OST_GET_OSTMAIN";
// Its request numbers (wParam = the message's id + n).
inline constexpr int kMainRequestRefresh = 2;
inline constexpr int kMainRequestTableMarket = 4;
inline constexpr int kMainRequestNotice = 5;
inline constexpr int kMainRequestCloseProgress = 6;
inline constexpr int kMainRequestIntradayFile = 8;
inline constexpr int kMainRequestAlarmCheck = 100;
inline constexpr int kMainRequestMenus = 101;
inline constexpr int kMainRequestAfterConnect = 102;
inline constexpr int kMainRequestCodeLists = 104;
inline constexpr int kMainRequestServerAddress = 105;
inline constexpr int kMainRequestMessageBox = 107;
inline constexpr int kMainRequestUserGrade = 108;
inline constexpr int kMainRequestGradePrompt = 109;
inline constexpr int kMainRequestGradeApply = 110;
inline constexpr int kMainRequestStockReports = 111;
inline constexpr int kMainRequestListFile = 113;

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
