#include "host/Workspace.h"

#include "host/PageAccess.h"
#include "platform/ui/Window.h"

namespace {

// What each call gives before a workspace registers: no frame, no page, nothing opens.
class NoWorkspace final : public Workspace {
public:
    bool HasFrame() override { return false; }
    PageFrame* CurrentPageFrame() override { return nullptr; }
    bool IsCurrentFrame(const plat::Window*) override { return false; }
    plat::LParam SendToFrame(plat::MsgId, plat::WParam, plat::LParam) override { return 0; }
    bool PostToFrame(plat::MsgId, plat::WParam, plat::LParam) override { return false; }
    bool DropOnFrame(plat::WParam, formula::DragDataInfo&) override { return false; }
    void RunCommand(std::uint32_t, bool) override {}
    bool RunCommandInFrameOf(plat::Window*, std::uint32_t) override { return false; }
    std::optional<plat::Rect> FrameRect() override { return std::nullopt; }
    bool IsLocalAnswer(const CommEventRecord*) override { return false; }
    void PageCodes(std::vector<StockUserInfo*>&) override {}
    bool FrameIsViewType(int) override { return false; }
    bool FrameOfWindowIsViewType(const plat::Window*, int) override { return false; }
    bool FrameIsSplitPage() override { return false; }
    void Refresh() override {}
    void RefreshCodeLists() override {}
    void RefreshAllFrames() override {}

    PageAccess* CurrentPage() override { return nullptr; }
    CViewInfo* CurrentInfoPage() override { return nullptr; }
    CViewCutPage* CurrentQuotePage() override { return nullptr; }
    bool OverlayOnCurrentPage(StockUserInfo*) override { return false; }
    PaneHost* ActiveView() override { return nullptr; }
    RangeReport* CurrentRangeReport() override { return nullptr; }
    StockUserInfo* CurrentInstrument() override { return nullptr; }
    PageAccess* PageOf(plat::Window*) override { return nullptr; }
    StockUserInfo* InstrumentOf(plat::Window*) override { return nullptr; }
    void RefreshTechChart() override {}

    plat::Window* FocusView() override { return nullptr; }
    bool IsFocusView(const plat::Window*) override { return false; }
    std::optional<StockUserInfo*> FocusRankingRow() override { return std::nullopt; }
    void Focus(plat::Window*) override {}
    bool FocusInFrame(plat::Window*) override { return false; }
    void ActivateView(plat::Window*, bool) override {}
    void ActivateFrame(PageFrame*) override {}
    int ActivatePage(plat::Window*, int) override { return 0; }

    plat::MdiChild* ViewKindChildFrame(int) override { return nullptr; }
    PageFrame* OpenViewKindFrame(int) override { return nullptr; }
    PageAccess* OpenViewKindPage(int) override { return nullptr; }
    OpenedPage OpenViewKindFramePage(int) override { return {}; }
    CViewInfo* OpenViewKindInfoView(int) override { return nullptr; }
    CKtHtmlView* OpenViewKindWebView(int) override { return nullptr; }
    bool RunViewKindFrameCommand(int, std::uint32_t) override { return false; }
    bool RunViewKindCommand(int, std::uint32_t) override { return false; }
    bool DropOnViewKindFrame(int, plat::WParam, formula::DragDataInfo&) override { return false; }

    PageFrame* OpenInstrument(StockUserInfo*, PageKind, const InstrumentList&) override { return nullptr; }
    CViewCutPage* OpenInstrumentInNewFrame(CViewCutPage*) override { return nullptr; }
    bool IsPageOpen(const std::string&) override { return false; }
    void OpenLayout(const std::string&) override {}
    void LoadLayout(const std::string&, const CodeInfo*) override {}
    void NewLayout(plat::Window*) override {}

    plat::Window* Owner() override { return nullptr; }
    void UpdateMenu(plat::Menu*) override {}
    std::uint32_t TrackFrameMenu(plat::Menu&, plat::Point) override { return 0; }
    int BuildFrameMenu(plat::Menu*, plat::Window*, int) override { return 0; }
    int RunCommSettings() override { return -1; }
    void ShowReplay(const ReplayRecord&) override {}
    void HideReplay() override {}
};

Workspace* g_workspace = nullptr;

Workspace& Registered()
{
    // Never destroyed: a window closed at exit may still ask.
    static NoWorkspace* const none = new NoWorkspace;
    return g_workspace ? *g_workspace : *none;
}

} // namespace

Workspace* GetWorkspace() { return g_workspace; }
void SetWorkspace(Workspace* workspace) { g_workspace = workspace; }

WorkspaceFrames& GetWorkspaceFrames() { return Registered(); }
WorkspacePages& GetWorkspacePages() { return Registered(); }
WorkspaceActivation& GetWorkspaceActivation() { return Registered(); }
WorkspaceViewKinds& GetWorkspaceViewKinds() { return Registered(); }
WorkspaceOpening& GetWorkspaceOpening() { return Registered(); }
WorkspacePopups& GetWorkspacePopups() { return Registered(); }

bool WorkspaceHasFrame() { return Registered().HasFrame(); }
plat::LParam WorkspaceSendToFrame(plat::MsgId message, plat::WParam w, plat::LParam l)
{
    return Registered().SendToFrame(message, w, l);
}
plat::LParam WorkspaceRelayCharToFrame(std::uint32_t ch)
{
    // The high word marks a key relayed from another window.
    return WorkspaceSendToFrame(plat::WM_CHAR, ch, plat::LParam(0xFFFF0000u));
}
bool WorkspacePostToFrame(plat::MsgId message, plat::WParam w, plat::LParam l)
{
    return Registered().PostToFrame(message, w, l);
}
bool WorkspaceDropOnFrame(plat::WParam kind, formula::DragDataInfo& record)
{
    return Registered().DropOnFrame(kind, record);
}
void WorkspaceRunCommand(std::uint32_t id, bool post) { Registered().RunCommand(id, post); }
void WorkspaceRefreshCodeLists() { Registered().RefreshCodeLists(); }
PageAccess* WorkspaceCurrentPage() { return Registered().CurrentPage(); }
bool WorkspaceRelayKeyToPage(std::uint32_t vk)
{
    PageAccess* page = Registered().CurrentPage();
    plat::Window* window = page ? page->PageWindow() : nullptr;
    if (!window || !window->exists()) return false;
    Registered().ActivateView(window, true);
    window->setFocus();
    window->send(plat::WM_KEYDOWN, vk, 0);
    return true;
}
plat::Window* WorkspaceOwner() { return Registered().Owner(); }
int WorkspaceBuildFrameMenu(plat::Menu* menu, plat::Window* page, int force)
{
    return Registered().BuildFrameMenu(menu, page, force);
}
