// What the pages, grids and dialogs ask of the current child frame itself: whether there is one,
// the messages, commands and drops sent to it, what kind of frame it is and its repaints.
#pragma once

#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace plat {
class Window;
}
namespace formula {
struct DragDataInfo;
}
class PageFrame;
struct CommEventRecord;
struct StockUserInfo;

class WorkspaceFrames {
public:
    // Whether there is a current child frame: what a request or a drop needs to go anywhere.
    virtual bool HasFrame() = 0;
    // The current child frame as the frame its pages live in; null without one.
    virtual PageFrame* CurrentPageFrame() = 0;
    // Whether the window is the current child frame; false for null and without a frame.
    virtual bool IsCurrentFrame(const plat::Window* window) = 0;
    // The message (a registered one or a key) sent to the current frame: what it answers, 0
    // without a frame.
    virtual plat::LParam SendToFrame(plat::MsgId message, plat::WParam w, plat::LParam l) = 0;
    // The message queued for the current frame; false without a frame.
    virtual bool PostToFrame(plat::MsgId message, plat::WParam w, plat::LParam l) = 0;
    // The current frame takes the record as a drop of the kind (an instrument, a block, a link),
    // as a drag onto it gives it, and may write its answer into it; false without a frame.
    virtual bool DropOnFrame(plat::WParam kind, formula::DragDataInfo& record) = 0;
    // The command as the menu gives it, sent to the current frame at once or posted; nothing
    // without a frame.
    virtual void RunCommand(std::uint32_t id, bool post) = 0;
    // The child frame the window sits in (the nearest among its parents) is sent the command as
    // the menu gives it; false for null and when the window sits in none.
    virtual bool RunCommandInFrameOf(plat::Window* window, std::uint32_t id) = 0;
    // The current frame's rectangle on the screen; none without a frame.
    virtual std::optional<plat::Rect> FrameRect() = 0;
    // Whether the answer came from the current frame's local store rather than the server;
    // false for null and without a frame.
    virtual bool IsLocalAnswer(const CommEventRecord* record) = 0;
    // The instruments the current frame's pages ask for, appended to the list; nothing without
    // a frame.
    virtual void PageCodes(std::vector<StockUserInfo*>& codes) = 0;
    // Whether the current frame was opened as the view type; false without a frame.
    virtual bool FrameIsViewType(int viewType) = 0;
    // Whether the child frame the window sits in (the window itself when it is one) shows the
    // view type: the one it was opened as or the one its views give; false outside every frame.
    virtual bool FrameOfWindowIsViewType(const plat::Window* window, int viewType) = 0;
    // Whether the current frame lays its pages out in split panes; false without a frame.
    virtual bool FrameIsSplitPage() = 0;
    // Repaints the current frame now.
    virtual void Refresh() = 0;
    // The current frame's pages ask for their code lists again.
    virtual void RefreshCodeLists() = 0;
    // Every child frame and the right bar repaint.
    virtual void RefreshAllFrames() = 0;

protected:
    ~WorkspaceFrames() = default;
};

// The registered workspace's frames; before one registers, a workspace without a frame.
WorkspaceFrames& GetWorkspaceFrames();

// The calls most callers make, on the registered workspace; 0, false or nothing without one.
bool WorkspaceHasFrame();
plat::LParam WorkspaceSendToFrame(plat::MsgId message, plat::WParam w = 0, plat::LParam l = 0);
bool WorkspacePostToFrame(plat::MsgId message, plat::WParam w = 0, plat::LParam l = 0);
bool WorkspaceDropOnFrame(plat::WParam kind, formula::DragDataInfo& record);
void WorkspaceRunCommand(std::uint32_t id, bool post = false);
void WorkspaceRefreshCodeLists();
// A character typed in a window that is no page, relayed to the current frame as a page relays
// it: the frame's keyboard lookup takes codes and names.
plat::LParam WorkspaceRelayCharToFrame(std::uint32_t ch);
