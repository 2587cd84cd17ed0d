// The child frame's answer to "Info Module Operate Message": information files added to or
// taken from the info-tree bar, and the frame's info page looked up.
#pragma once

#include "info/InfoTreeHost.h"
#include "platform/ui/Messages.h"

class CKtChildFrame;
class CViewInfo;
struct InfoTreeItem;
namespace plat {
class Window;
}

// The first info page at or below the window; null when none.
CViewInfo* FindInfoViewIn(plat::Window* window);
// The main frame's info-tree bar, the program's InfoTreeHost.
InfoTreeHost& MainFrameInfoTree();
// lParam an InfoOperateRequest: 30756 adds an item of kind 5 to the info-tree bar (never twice)
// or removes one of kind -1; 30786 gives the frame's info page (its address), or 0. 1 when done,
// else 0. Requests from outside the program are refused.
plat::LParam AnswerInfoModuleOperate(CKtChildFrame& frame, plat::MsgId msg, plat::WParam w, plat::LParam l);
