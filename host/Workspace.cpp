#include "host/Workspace.h"

namespace {

Workspace* g_workspace = nullptr;

} // namespace

Workspace* GetWorkspace() { return g_workspace; }
void SetWorkspace(Workspace* workspace) { g_workspace = workspace; }

bool WorkspaceHasFrame() { return g_workspace && g_workspace->HasFrame(); }
PageFrame* WorkspacePageFrame() { return g_workspace ? g_workspace->CurrentPageFrame() : nullptr; }
bool WorkspaceIsCurrentFrame(const plat::Window* window)
{
    return g_workspace && window && g_workspace->IsCurrentFrame(window);
}
plat::Window* WorkspaceOwner() { return g_workspace ? g_workspace->Owner() : nullptr; }
plat::LParam WorkspaceSendToFrame(plat::MsgId message, plat::WParam w, plat::LParam l)
{
    return g_workspace ? g_workspace->SendToFrame(message, w, l) : 0;
}
bool WorkspacePostToFrame(plat::MsgId message, plat::WParam w, plat::LParam l)
{
    return g_workspace && g_workspace->PostToFrame(message, w, l);
}
bool WorkspaceDropOnFrame(plat::WParam kind, formula::DragDataInfo& record)
{
    return g_workspace && g_workspace->DropOnFrame(kind, record);
}
std::optional<plat::Rect> WorkspaceFrameRect() { return g_workspace ? g_workspace->FrameRect() : std::nullopt; }
void WorkspaceUpdateMenu(plat::Menu* menu)
{
    if (g_workspace && menu) g_workspace->UpdateMenu(menu);
}
std::uint32_t WorkspaceTrackFrameMenu(plat::Menu& menu, plat::Point at)
{
    return g_workspace ? g_workspace->TrackFrameMenu(menu, at) : 0;
}
bool WorkspaceIsLocalAnswer(const CommEventRecord* record)
{
    return g_workspace && record && g_workspace->IsLocalAnswer(record);
}
void WorkspacePageCodes(std::vector<StockUserInfo*>& codes)
{
    if (g_workspace) g_workspace->PageCodes(codes);
}
PageAccess* WorkspaceCurrentPage() { return g_workspace ? g_workspace->CurrentPage() : nullptr; }
CViewInfo* WorkspaceCurrentInfoPage() { return g_workspace ? g_workspace->CurrentInfoPage() : nullptr; }
CViewCutPage* WorkspaceCurrentQuotePage() { return g_workspace ? g_workspace->CurrentQuotePage() : nullptr; }
bool WorkspaceOverlayOnCurrentPage(StockUserInfo* instrument)
{
    return g_workspace && instrument && g_workspace->OverlayOnCurrentPage(instrument);
}
PaneHost* WorkspaceActiveView() { return g_workspace ? g_workspace->ActiveView() : nullptr; }
RangeReport* WorkspaceRangeReport() { return g_workspace ? g_workspace->CurrentRangeReport() : nullptr; }
StockUserInfo* WorkspaceInstrument() { return g_workspace ? g_workspace->CurrentInstrument() : nullptr; }
PageAccess* WorkspacePageOf(plat::Window* owner) { return g_workspace ? g_workspace->PageOf(owner) : nullptr; }
StockUserInfo* WorkspaceInstrumentOf(plat::Window* page)
{
    return g_workspace && page ? g_workspace->InstrumentOf(page) : nullptr;
}
bool WorkspaceRunCommandInFrameOf(plat::Window* window, std::uint32_t id)
{
    return g_workspace && window && g_workspace->RunCommandInFrameOf(window, id);
}
bool WorkspaceFocusInFrame(plat::Window* window) { return g_workspace && window && g_workspace->FocusInFrame(window); }
plat::Window* WorkspaceOpenViewKind(int kind, bool create)
{
    return g_workspace ? g_workspace->OpenViewKind(kind, create) : nullptr;
}
PageFrame* WorkspaceOpenViewKindFrame(int kind) { return g_workspace ? g_workspace->OpenViewKindFrame(kind) : nullptr; }
PageAccess* WorkspaceOpenViewKindPage(int kind) { return g_workspace ? g_workspace->OpenViewKindPage(kind) : nullptr; }
OpenedPage WorkspaceOpenViewKindFramePage(int kind)
{
    return g_workspace ? g_workspace->OpenViewKindFramePage(kind) : OpenedPage{};
}
CViewInfo* WorkspaceOpenViewKindInfoView(int kind)
{
    return g_workspace ? g_workspace->OpenViewKindInfoView(kind) : nullptr;
}
CKtHtmlView* WorkspaceOpenViewKindWebView(int kind)
{
    return g_workspace ? g_workspace->OpenViewKindWebView(kind) : nullptr;
}
bool WorkspaceRunViewKindFrameCommand(int kind, std::uint32_t id)
{
    return g_workspace && g_workspace->RunViewKindFrameCommand(kind, id);
}
bool WorkspaceRunViewKindCommand(int kind, std::uint32_t id)
{
    return g_workspace && g_workspace->RunViewKindCommand(kind, id);
}
bool WorkspaceDropOnViewKindFrame(int kind, plat::WParam dropKind, formula::DragDataInfo& record)
{
    return g_workspace && g_workspace->DropOnViewKindFrame(kind, dropKind, record);
}
void WorkspaceRunCommand(std::uint32_t id, bool post)
{
    if (g_workspace) g_workspace->RunCommand(id, post);
}
void WorkspaceRefresh()
{
    if (g_workspace) g_workspace->Refresh();
}
void WorkspaceRefreshCodeLists()
{
    if (g_workspace) g_workspace->RefreshCodeLists();
}
void WorkspaceRefreshAllFrames()
{
    if (g_workspace) g_workspace->RefreshAllFrames();
}
plat::Window* WorkspaceFocusView() { return g_workspace ? g_workspace->FocusView() : nullptr; }
void WorkspaceFocus(plat::Window* view)
{
    if (g_workspace) g_workspace->Focus(view);
}
void WorkspaceShowReplay(const ReplayRecord& record)
{
    if (g_workspace) g_workspace->ShowReplay(record);
}
void WorkspaceHideReplay()
{
    if (g_workspace) g_workspace->HideReplay();
}
bool WorkspaceIsPageOpen(const std::string& name) { return g_workspace && g_workspace->IsPageOpen(name); }
void WorkspaceActivateView(plat::Window* view, bool notify)
{
    if (g_workspace) g_workspace->ActivateView(view, notify);
}
void WorkspaceActivateFrame(PageFrame* frame)
{
    if (g_workspace && frame) g_workspace->ActivateFrame(frame);
}
int WorkspaceActivatePage(plat::Window* page, int flag)
{
    return g_workspace ? g_workspace->ActivatePage(page, flag) : 0;
}
int WorkspaceBuildFrameMenu(plat::Menu* menu, plat::Window* page, int force)
{
    return g_workspace ? g_workspace->BuildFrameMenu(menu, page, force) : 0;
}
void WorkspaceRefreshTechChart()
{
    if (g_workspace) g_workspace->RefreshTechChart();
}
int WorkspaceRunCommSettings() { return g_workspace ? g_workspace->RunCommSettings() : -1; }
void WorkspaceOpenLayout(const std::string& name)
{
    if (g_workspace) g_workspace->OpenLayout(name);
}
void WorkspaceNewLayout(plat::Window* owner)
{
    if (g_workspace) g_workspace->NewLayout(owner);
}
void WorkspaceLoadLayout(const std::string& name, const CodeInfo* code)
{
    if (g_workspace) g_workspace->LoadLayout(name, code);
}
bool WorkspaceFrameIsViewType(int viewType) { return g_workspace && g_workspace->FrameIsViewType(viewType); }
bool WorkspaceFrameOfWindowIsViewType(const plat::Window* window, int viewType)
{
    return g_workspace && window && g_workspace->FrameOfWindowIsViewType(window, viewType);
}
bool WorkspaceFrameIsSplitPage() { return g_workspace && g_workspace->FrameIsSplitPage(); }
CViewCutPage* WorkspaceOpenInstrumentInNewFrame(CViewCutPage* page)
{
    return g_workspace ? g_workspace->OpenInstrumentInNewFrame(page) : nullptr;
}
PageFrame* WorkspaceOpenInstrument(StockUserInfo* instrument, PageKind kind, const InstrumentList& list)
{
    return g_workspace && instrument ? g_workspace->OpenInstrument(instrument, kind, list) : nullptr;
}
