// The child frame's answer to "Info Module Operate Message": information files added to or
// taken from the info-tree bar, and the frame's info page looked up.
#pragma once

#include "platform/ui/Messages.h"

class CKtChildFrame;
class CViewInfo;
struct InfoTreeItem;
namespace plat {
class Window;
}

// The code that asks for the frame's info page.
inline constexpr int kInfoOperateFindInfoPage = 30786;

// The first info page at or below the window; null when none.
CViewInfo* FindInfoViewIn(plat::Window* window);
// Adds an item of kind 5 to its group of the main frame's info-tree bar, unless it is there, or
// removes one of kind -1. 1 when done (or there already), 0 without the bar.
plat::LParam OperateOnInfoTree(const InfoTreeItem& item);
// lParam an InfoOperateRequest: 30756 adds an item of kind 5 to the info-tree bar (never twice)
// or removes one of kind -1; 30786 gives the frame's info page (its address), or 0. 1 when done,
// else 0. Requests from outside the program are refused.
plat::LParam AnswerInfoModuleOperate(CKtChildFrame& frame, plat::MsgId msg, plat::WParam w, plat::LParam l);
