// What a page, dialog or grid asks of the frame that shows a view kind (a page kind, a view type
// or a command id): each call opens that frame when none shows the kind, then answers for it.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>

namespace plat {
class MdiChild;
}
namespace formula {
struct DragDataInfo;
}
class CKtHtmlView;
class CViewInfo;
class PageAccess;
class PageFrame;

// A frame opened for a view kind, for a caller that tells "no frame" from "a frame without a
// page".
struct OpenedPage {
    bool opened = false;          // a frame shows the kind
    PageAccess* page = nullptr;   // its active page; null without one
};

class WorkspaceViewKinds {
public:
    // The frame as the child frame window it is; null when none opens. What a grid outside
    // every frame gives as its frame, which the grids' own virtual gives as a window.
    virtual plat::MdiChild* ViewKindChildFrame(int kind) = 0;
    // The frame as the frame its pages live in; null when none opens.
    virtual PageFrame* OpenViewKindFrame(int kind) = 0;
    // Its active page (as PageOf gives it); null when none opens or it has no page.
    virtual PageAccess* OpenViewKindPage(int kind) = 0;
    // Whether a frame opened (or shows) the kind, and its active page.
    virtual OpenedPage OpenViewKindFramePage(int kind) = 0;
    // The first information view among the frame's windows; null when none opens or it holds
    // none.
    virtual CViewInfo* OpenViewKindInfoView(int kind) = 0;
    // The frame's active view when it is a web view; null when none opens or its active view is
    // of another kind.
    virtual CKtHtmlView* OpenViewKindWebView(int kind) = 0;
    // The frame handles the command as its own (its views are not asked); false when none opens.
    virtual bool RunViewKindFrameCommand(int kind, std::uint32_t id) = 0;
    // The frame is sent the command as the menu gives it (its active view is asked first); false
    // when none opens.
    virtual bool RunViewKindCommand(int kind, std::uint32_t id) = 0;
    // The frame takes the record as a drop of the drop kind (as a drop on the current frame);
    // false when none opens or it is gone.
    virtual bool DropOnViewKindFrame(int kind, plat::WParam dropKind, formula::DragDataInfo& record) = 0;

protected:
    ~WorkspaceViewKinds() = default;
};

// The registered workspace's view-kind frames; before one registers, none opens.
WorkspaceViewKinds& GetWorkspaceViewKinds();
