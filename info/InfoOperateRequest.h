// The records that "Info Module Operate Message" carries: an info-tree item and the request
// that adds (30756-30758) or looks up information windows.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>

inline constexpr const char* kMsgInfoModuleOperate = "Info Module Operate Message";
inline constexpr int kInfoOperateAddToInfoTree = 30756;
inline constexpr int kInfoOperateAddToFavouritesTree = 30757;
inline constexpr int kInfoOperateAddToTreePage = 30758;
inline constexpr int kInfoTreeItemFile = 5;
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
    int dataKind = 2;
    InfoTreeItem item;
};
