// The records that "Info Module Operate Message" carries: an info-tree item and the request
// that adds (30756-30758) or looks up information windows.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>

struct InfoIndexRecord;

inline constexpr const char* kMsgInfoModuleOperate = "Info Module Operate Message";
inline constexpr int kInfoOperateAddToInfoTree = 30756;
inline constexpr int kInfoOperateAddToFavouritesTree = 30757;
inline constexpr int kInfoOperateAddToTreePage = 30758;
// The code that asks for the frame's info page.
inline constexpr int kInfoOperateFindInfoPage = 30786;
inline constexpr int kInfoTreeItemFile = 5;
// wParam of the message that clears a page's listing.
inline constexpr int kInfoOperateClear = 6;
// What an InfoOperateRequest carries: a favourite record or an info-tree item.
inline constexpr int kInfoOperateDataRecord = 1;
inline constexpr int kInfoOperateDataItem = 2;
inline constexpr const char* kInfoFavouritesGroup = "我的收藏";
inline constexpr const char* kInfoFavouritesFile = "最近收藏.fav";
inline constexpr int kInfoTreeItemRemove = -1;

struct InfoTreeItem {
    std::string group;
    std::string title;
    int kind = 0;  // 5 an index file, -1 remove
    std::string path;
    int value = 0;
    int extra = 0;
};

struct InfoOperateRequest {
    plat::WindowId window = 0;
    int flag = 1;
    int operation = 0;
    int count = 1;
    plat::MsgId message = 0;
    int dataKind = kInfoOperateDataItem;
    InfoTreeItem item;
    const InfoIndexRecord* record = nullptr;  // data kind 1, not owned
};
