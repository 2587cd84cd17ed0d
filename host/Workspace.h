// What the program's pages, grids and dialogs ask of the window they work in: the current child
// frame, its active page and instrument, opening a view kind, running a command, repainting and
// the focus. The frames implement it; the program registers one at start-up.
#pragma once

#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Menu;
class Window;
}
namespace formula {
struct DragDataInfo;
}
class CKtHtmlView;
class CViewCutPage;
class CViewInfo;
class PageAccess;
class PageFrame;
class PaneHost;
class RangeReport;
struct CodeInfo;
struct CommEventRecord;
struct ReplayRecord;
struct StockUserInfo;

// Which page shows an instrument the user opens.
enum class PageKind {
    // Enter, a double click or a drop: the linked panes of the page it was chosen on take it,
    // else the instrument's own page opens.
    Default,
    // The chart key (F5): the instrument's own page opens, past the linked panes.
    Chart,
    // The page it was chosen on selects it.
    Selection,
    // The sub figure of the page it was chosen on shows it.
    SubFigure,
};

// Where an instrument was chosen: the page and the list, and the list's instruments the page
// that opens pages through. Empty for a drop on the frame.
struct InstrumentList {
    plat::Window* page = nullptr;    // the page the user was on
    plat::Window* window = nullptr;  // the list; it takes the focus back when the page's panes took the instrument
    bool linked = false;             // the list is linked to the page's panes
    std::vector<StockUserInfo*> instruments;
    // The child frame the list sits in, asked only when the instrument's layout opens there (a
    // list may open a frame to answer); unset or null: the current frame.
    std::function<plat::Window*()> frame;
};

// A frame opened for a view kind, for a caller that tells "no frame" from "a frame without a
// page".
struct OpenedPage {
    bool opened = false;          // a frame shows the kind
    PageAccess* page = nullptr;   // its active page; null without one
};

class Workspace {
public:
    virtual ~Workspace() = default;

    // Whether there is a current child frame: what a request or a drop needs to go anywhere.
    virtual bool HasFrame() = 0;
    // The current child frame as the frame its pages live in; null without one.
    virtual PageFrame* CurrentPageFrame() = 0;
    // Whether the window is the current child frame; false for null and without a frame.
    virtual bool IsCurrentFrame(const plat::Window* window) = 0;
    // The window a popup, menu or dialog opened for the current frame belongs to (a window is
    // what an owner is); null without a frame (the popup then stands on its own).
    virtual plat::Window* Owner() = 0;
    // The message (a registered one or a key) sent to the current frame: what it answers, 0
    // without a frame.
    virtual plat::LParam SendToFrame(plat::MsgId message, plat::WParam w, plat::LParam l) = 0;
    // The message queued for the current frame; false without a frame.
    virtual bool PostToFrame(plat::MsgId message, plat::WParam w, plat::LParam l) = 0;
    // The current frame takes the record as a drop of the kind (an instrument, a block, a link),
    // as a drag onto it gives it, and may write its answer into it; false without a frame.
    virtual bool DropOnFrame(plat::WParam kind, formula::DragDataInfo& record) = 0;
    // The current frame's rectangle on the screen; none without a frame.
    virtual std::optional<plat::Rect> FrameRect() = 0;
    // The current frame enables and checks the menu's items as its commands stand; nothing
    // without a frame.
    virtual void UpdateMenu(plat::Menu* menu) = 0;
    // The current frame sets the state of the menu's commands it handles (the others stay as
    // they are) and shows the menu at the screen point as its owner: the command chosen, which
    // nobody is sent; 0 when none is, and without a frame (the menu is not shown).
    virtual std::uint32_t TrackFrameMenu(plat::Menu& menu, plat::Point at) = 0;
    // Whether the answer came from the current frame's local store rather than the server;
    // false for null and without a frame.
    virtual bool IsLocalAnswer(const CommEventRecord* record) = 0;
    // The instruments the current frame's pages ask for, appended to the list; nothing without
    // a frame.
    virtual void PageCodes(std::vector<StockUserInfo*>& codes) = 0;
    // The current frame's active page; null without a frame or a page. Its window
    // (PageWindow) is what a key or a command for the page is sent to.
    virtual PageAccess* CurrentPage() = 0;
    // That page when it is an information page; null otherwise.
    virtual CViewInfo* CurrentInfoPage() = 0;
    // That page when it is a quote page (the class the quote charts are); null for another page.
    virtual CViewCutPage* CurrentQuotePage() = 0;
    // That page lays the instrument over its chart, as the instrument dialog's overlay choice
    // asks; false without a page.
    virtual bool OverlayOnCurrentPage(StockUserInfo* instrument) = 0;
    // The current frame's active view (a page, the page of a browser or the frame's main view)
    // as the pane it is; null without a frame or a view, and for a main view that is no pane.
    virtual PaneHost* ActiveView() = 0;
    // The analysis report grid the current frame's active page hosts (its inner page's first)
    // when it is a report run over ranges of instruments; null without one, and for a report of
    // another kind.
    virtual RangeReport* CurrentRangeReport() = 0;
    // The instrument the active page shows; null without a page or an instrument.
    virtual StockUserInfo* CurrentInstrument() = 0;
    // The active page of the owner's child frame; the current frame's when the owner is none or
    // no child frame. Null without a page.
    virtual PageAccess* PageOf(plat::Window* owner) = 0;
    // The child frame the window sits in (the nearest among its parents) is sent the command as
    // the menu gives it; false when the window sits in none.
    virtual bool RunCommandInFrameOf(plat::Window* window, std::uint32_t id) = 0;
    // The child frame the window sits in makes it its focus view; false when it sits in none.
    virtual bool FocusInFrame(plat::Window* window) = 0;
    // The instrument a page shows; null when it is no page or shows none.
    virtual StockUserInfo* InstrumentOf(plat::Window* page) = 0;
    // The frame that shows the view kind (a page kind, a view type or a command id), opened
    // when create and none does; null when none opens. A window for a grid's frame, which the
    // grids' own virtual gives as a window; the calls below give it as what the others need.
    virtual plat::Window* OpenViewKind(int kind, bool create) = 0;
    // That frame, opened when none shows the kind, handles the command as its own (its views
    // are not asked); false when none opens.
    virtual bool RunViewKindFrameCommand(int kind, std::uint32_t id) = 0;
    // That frame, opened when none shows the kind, is sent the command as the menu gives it (its
    // active view is asked first); false when none opens.
    virtual bool RunViewKindCommand(int kind, std::uint32_t id) = 0;
    // That frame, opened when none shows the kind, takes the record as a drop of the drop kind
    // (see DropOnFrame); false when none opens or it is gone.
    virtual bool DropOnViewKindFrame(int kind, plat::WParam dropKind, formula::DragDataInfo& record) = 0;
    // The same frame, opened when none shows the kind, as the frame its pages live in.
    virtual PageFrame* OpenViewKindFrame(int kind) = 0;
    // Its active page (as PageOf gives it), the frame opened when none shows the kind; null when
    // none opens or it has no page.
    virtual PageAccess* OpenViewKindPage(int kind) = 0;
    // Whether a frame opened (or shows) the kind, and its active page.
    virtual OpenedPage OpenViewKindFramePage(int kind) = 0;
    // The first information view among that frame's windows (the frame opened when none shows
    // the kind); null when none opens or it holds none.
    virtual CViewInfo* OpenViewKindInfoView(int kind) = 0;
    // That frame's active view when it is a web view (the frame opened when none shows the
    // kind); null when none opens or its active view is of another kind.
    virtual CKtHtmlView* OpenViewKindWebView(int kind) = 0;
    // The command as the menu gives it, sent to the current frame at once or posted; nothing
    // without a frame.
    virtual void RunCommand(std::uint32_t id, bool post) = 0;
    // Repaints the current frame now.
    virtual void Refresh() = 0;
    // The current frame's pages ask for their code lists again.
    virtual void RefreshCodeLists() = 0;
    // Every child frame and the right bar repaint.
    virtual void RefreshAllFrames() = 0;
    // The current frame's focus view; null without a frame or a focus view. A window: its
    // callers compare it with themselves, give it the keyboard or check its class.
    virtual plat::Window* FocusView() = 0;
    // Makes the view the current frame's focus view; nothing without a frame.
    virtual void Focus(plat::Window* view) = 0;
    // Shows the replay of the record's day in the replay window (made on first use).
    virtual void ShowReplay(const ReplayRecord& record) = 0;
    // Hides the replay window of a past day; nothing when none is shown.
    virtual void HideReplay() = 0;
    // Repaints the technical chart of the current frame's active page; nothing without one.
    virtual void RefreshTechChart() = 0;
    // The connection settings dialog of the stock connection: 1 when a setting changed, 0 when
    // none did, -1 without a connection.
    virtual int RunCommSettings() = 0;

    // What the page files ask of the workspace.
    // Whether a child frame, the current one or another, is open under the page name; false for
    // an empty name.
    virtual bool IsPageOpen(const std::string& name) = 0;

    // Makes the view the current frame's active view when it is one of its views (notify: the
    // view hears of it); nothing without a frame.
    virtual void ActivateView(plat::Window* view, bool notify) = 0;
    // Makes the frame the main window's active child frame (the current one); nothing for null.
    virtual void ActivateFrame(PageFrame* frame) = 0;
    // The page (the active one when null) re-creates its pane view of its own kind; 0 without a
    // frame or a page.
    virtual int ActivatePage(plat::Window* page, int flag) = 0;
    // Fills the menu with the design-mode window menu for the page (forced: whatever the page's
    // state); 0 when nothing may be offered.
    virtual int BuildFrameMenu(plat::Menu* menu, plat::Window* page, int force) = 0;
    // The current frame opens the named layout as its menu does (the layout dialog asks for a
    // name when it is empty); nothing without a frame.
    virtual void OpenLayout(const std::string& name) = 0;
    // The current frame shows the named layout for the instrument when a code is given (a
    // layout of the system pages opens its own frame); nothing without a frame or a name.
    virtual void LoadLayout(const std::string& name, const CodeInfo* code) = 0;
    // A new layout through the new-page dialog (over owner), opened in a new frame; with or
    // without a current frame.
    virtual void NewLayout(plat::Window* owner) = 0;

    // Whether the current frame was opened as the view type; false without a frame.
    virtual bool FrameIsViewType(int viewType) = 0;
    // Whether the child frame the window sits in (the window itself when it is one) shows the
    // view type: the one it was opened as or the one its views give; false outside every frame.
    virtual bool FrameOfWindowIsViewType(const plat::Window* window, int viewType) = 0;
    // Whether the current frame lays its pages out in split panes; false without a frame.
    virtual bool FrameIsSplitPage() = 0;
    // A new frame of the instrument's default page shows the instrument of the page (the current
    // frame's active page when null); its page, null when none opens.
    virtual CViewCutPage* OpenInstrumentInNewFrame(CViewCutPage* page) = 0;
    // Opens the instrument's page of the kind, chosen in the list; the child frame a page opened
    // in, null when none did (the page it was chosen on took it, or nothing opened).
    virtual PageFrame* OpenInstrument(StockUserInfo* instrument, PageKind kind, const InstrumentList& list) = 0;
};

// The program's workspace, or null before it registers one (the callers then do without).
Workspace* GetWorkspace();
void SetWorkspace(Workspace* workspace);

// The calls above on the registered workspace; null, or nothing, without one.
bool WorkspaceHasFrame();
PageFrame* WorkspacePageFrame();
bool WorkspaceIsCurrentFrame(const plat::Window* window);
plat::Window* WorkspaceOwner();
// 0, or false, without a workspace.
plat::LParam WorkspaceSendToFrame(plat::MsgId message, plat::WParam w = 0, plat::LParam l = 0);
bool WorkspacePostToFrame(plat::MsgId message, plat::WParam w = 0, plat::LParam l = 0);
bool WorkspaceDropOnFrame(plat::WParam kind, formula::DragDataInfo& record);
std::optional<plat::Rect> WorkspaceFrameRect();
void WorkspaceUpdateMenu(plat::Menu* menu);
std::uint32_t WorkspaceTrackFrameMenu(plat::Menu& menu, plat::Point at);
bool WorkspaceIsLocalAnswer(const CommEventRecord* record);
void WorkspacePageCodes(std::vector<StockUserInfo*>& codes);
PageAccess* WorkspaceCurrentPage();
CViewInfo* WorkspaceCurrentInfoPage();
CViewCutPage* WorkspaceCurrentQuotePage();
bool WorkspaceOverlayOnCurrentPage(StockUserInfo* instrument);
PaneHost* WorkspaceActiveView();
RangeReport* WorkspaceRangeReport();
StockUserInfo* WorkspaceInstrument();
PageAccess* WorkspacePageOf(plat::Window* owner);
StockUserInfo* WorkspaceInstrumentOf(plat::Window* page);
bool WorkspaceRunCommandInFrameOf(plat::Window* window, std::uint32_t id);
bool WorkspaceFocusInFrame(plat::Window* window);
plat::Window* WorkspaceOpenViewKind(int kind, bool create);
PageFrame* WorkspaceOpenViewKindFrame(int kind);
PageAccess* WorkspaceOpenViewKindPage(int kind);
OpenedPage WorkspaceOpenViewKindFramePage(int kind);
CViewInfo* WorkspaceOpenViewKindInfoView(int kind);
CKtHtmlView* WorkspaceOpenViewKindWebView(int kind);
bool WorkspaceRunViewKindFrameCommand(int kind, std::uint32_t id);
bool WorkspaceRunViewKindCommand(int kind, std::uint32_t id);
bool WorkspaceDropOnViewKindFrame(int kind, plat::WParam dropKind, formula::DragDataInfo& record);
void WorkspaceRunCommand(std::uint32_t id, bool post = false);
void WorkspaceRefresh();
void WorkspaceRefreshCodeLists();
void WorkspaceRefreshAllFrames();
plat::Window* WorkspaceFocusView();
void WorkspaceFocus(plat::Window* view);
void WorkspaceShowReplay(const ReplayRecord& record);
void WorkspaceHideReplay();
void WorkspaceRefreshTechChart();
// -1 without a workspace.
int WorkspaceRunCommSettings();
bool WorkspaceIsPageOpen(const std::string& name);

void WorkspaceActivateView(plat::Window* view, bool notify);
void WorkspaceActivateFrame(PageFrame* frame);
int WorkspaceActivatePage(plat::Window* page, int flag);
int WorkspaceBuildFrameMenu(plat::Menu* menu, plat::Window* page, int force = 0);
void WorkspaceOpenLayout(const std::string& name);
void WorkspaceLoadLayout(const std::string& name, const CodeInfo* code = nullptr);
void WorkspaceNewLayout(plat::Window* owner);
bool WorkspaceFrameIsViewType(int viewType);
bool WorkspaceFrameOfWindowIsViewType(const plat::Window* window, int viewType);
bool WorkspaceFrameIsSplitPage();
CViewCutPage* WorkspaceOpenInstrumentInNewFrame(CViewCutPage* page);
PageFrame* WorkspaceOpenInstrument(StockUserInfo* instrument, PageKind kind, const InstrumentList& list);
