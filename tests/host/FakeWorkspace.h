// A workspace a test fills in: it gives the windows it holds and counts what it is asked to do.
#pragma once

#include "formula/data/DragDataInfo.h"
#include "host/Messages.h"
#include "host/PageAccess.h"
#include "host/Workspace.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A page as the dialogs reach it, never made into a window; it answers nothing.
class FakeAccessPage : public plat::Window, public PageAccess {
public:
    plat::Window* PageWindow() override { return this; }
    PaneHost* PagePane() override { return nullptr; }
    PaneHost* GetDrawingView() override { return nullptr; }
    plat::View* GetInnerView() const override { return nullptr; }
    plat::Window* GetLinkedObject() const override { return nullptr; }
    int ShowStock(const StockUserInfo*, std::uint32_t, std::intptr_t, std::intptr_t) override { return 0; }
    int RefreshPage(int, int) override { return 0; }
    CKtGridTable* GetGridTable() override { return nullptr; }
    CTableBaseWnd* GetHostedTable() override { return nullptr; }
    void OpenCodePage(StockUserInfo*, bool) override {}
    void OpenKindPage(StockUserInfo*, std::uint32_t, plat::Window*) override {}
    int GetPageStyle() override { return 0; }
    int OpenFinanceDialog(bool, StockUserInfo*) override { return 0; }
};

class FakeWorkspace final : public Workspace {
public:
    plat::Window* frame = nullptr;
    PageFrame* pageFrame = nullptr;  // the current frame as a page frame
    plat::Window* page = nullptr;
    PageAccess* currentPage = nullptr;  // the active page as a page
    plat::Window* focus = nullptr;
    PaneHost* view = nullptr;  // the active view
    RangeReport* rangeReport = nullptr;
    plat::Window* otherFrame = nullptr;  // a second child frame and its active page
    PageAccess* otherPage = nullptr;
    StockUserInfo* instrument = nullptr;
    plat::Window* opened = nullptr;
    plat::MdiChild* openedChild = nullptr;  // the opened frame as a child frame window
    PageFrame* openedFrame = nullptr;   // the opened frame as a page frame
    PageAccess* openedPage = nullptr;   // and its active page
    CViewInfo* openedInfo = nullptr;    // the information view in the opened frame
    CKtHtmlView* openedWeb = nullptr;   // the opened frame's active view as a web view
    CViewInfo* infoPage = nullptr;      // the active page as an information page
    CViewCutPage* quotePage = nullptr;  // the active page as a quote page
    std::vector<StockUserInfo*> overlays;  // the instruments laid over the active page's chart
    std::string pageName;  // the page a frame is open under
    std::vector<std::pair<int, bool>> opens;
    std::vector<std::pair<std::uint32_t, bool>> commands;
    int refreshes = 0;
    int menuUpdates = 0;
    std::uint32_t menuChoice = 0;  // the command TrackFrameMenu gives while there is a frame
    int menusTracked = 0;
    int codeListRefreshes = 0;
    int allFrameRefreshes = 0;
    int replayHides = 0;
    int replayShows = 0;
    int techChartRefreshes = 0;
    int commSettingsRuns = 0;
    int commSettingsAnswer = 0;  // what RunCommSettings gives
    std::vector<std::pair<plat::Window*, bool>> activations;
    std::vector<std::string> layouts;
    std::vector<std::pair<plat::Window*, int>> menuBuilds;
    int viewType = 0;  // the view type of the frame and of the typed frame
    plat::Window* typedFrame = nullptr;
    bool splitPage = false;
    CViewCutPage* newFramePage = nullptr;  // the page a new instrument frame shows
    std::vector<CViewCutPage*> instrumentOpens;
    // The instruments asked to open, with the kind and the list's page and window.
    struct InstrumentOpen {
        StockUserInfo* instrument;
        PageKind kind;
        plat::Window* page;
        plat::Window* list;
        bool linked;
        std::vector<StockUserInfo*> instruments;
        bool operator==(const InstrumentOpen&) const = default;
    };
    std::vector<InstrumentOpen> instrumentPages;
    PageFrame* instrumentFrame = nullptr;  // the frame OpenInstrument gives
    std::function<bool(const CommEventRecord*)> isLocal;  // the answers the frame's local store gave
    std::vector<StockUserInfo*> pageCodes;               // what the frame's pages ask for

    bool HasFrame() override { return frame != nullptr; }
    PageFrame* CurrentPageFrame() override { return pageFrame; }
    bool IsCurrentFrame(const plat::Window* window) override { return window && window == frame; }
    plat::Window* Owner() override { return frame; }
    // The frame's messages reach the window the test holds as the frame.
    plat::LParam SendToFrame(plat::MsgId message, plat::WParam w, plat::LParam l) override
    {
        return frame ? frame->send(message, w, l) : 0;
    }
    bool PostToFrame(plat::MsgId message, plat::WParam w, plat::LParam l) override
    {
        return frame && frame->post(message, w, l);
    }
    bool DropOnFrame(plat::WParam kind, formula::DragDataInfo& record) override
    {
        if (!frame) return false;
        frame->send(plat::registerMessage(kMsgCompileDragData), kind, reinterpret_cast<plat::LParam>(&record));
        return true;
    }
    std::optional<plat::Rect> FrameRect() override
    {
        if (!frame || !frame->exists()) return std::nullopt;
        return frame->windowRect();
    }
    void UpdateMenu(plat::Menu*) override { ++menuUpdates; }
    std::uint32_t TrackFrameMenu(plat::Menu&, plat::Point) override
    {
        if (!frame) return 0;
        ++menusTracked;
        return menuChoice;
    }
    bool IsLocalAnswer(const CommEventRecord* record) override { return frame && record && isLocal && isLocal(record); }
    void PageCodes(std::vector<StockUserInfo*>& codes) override
    {
        if (frame) codes.insert(codes.end(), pageCodes.begin(), pageCodes.end());
    }
    PageAccess* CurrentPage() override { return currentPage; }
    CViewInfo* CurrentInfoPage() override { return infoPage; }
    CViewCutPage* CurrentQuotePage() override { return quotePage; }
    bool OverlayOnCurrentPage(StockUserInfo* shown) override
    {
        if (!currentPage) return false;
        overlays.push_back(shown);
        return true;
    }
    PaneHost* ActiveView() override { return view; }
    RangeReport* CurrentRangeReport() override { return rangeReport; }
    StockUserInfo* CurrentInstrument() override { return instrument; }
    // The other frame's page for it, else the active page as the page it is.
    PageAccess* PageOf(plat::Window* owner) override
    {
        return owner && owner == otherFrame ? otherPage : PageAccessOf(page);
    }
    StockUserInfo* InstrumentOf(plat::Window* shown) override { return shown == page ? instrument : nullptr; }
    // Every window sits in the frame the test holds.
    bool RunCommandInFrameOf(plat::Window* window, std::uint32_t id) override
    {
        if (!window || !frame) return false;
        frame->send(plat::WM_COMMAND, plat::WParam(id), 0);
        return true;
    }
    bool FocusInFrame(plat::Window* window) override
    {
        if (!window || !frame) return false;
        focus = window;
        return true;
    }
    plat::MdiChild* ViewKindChildFrame(int kind) override
    {
        opens.emplace_back(kind, true);
        return openedChild;
    }
    PageFrame* OpenViewKindFrame(int kind) override
    {
        opens.emplace_back(kind, true);
        return openedFrame;
    }
    PageAccess* OpenViewKindPage(int kind) override
    {
        opens.emplace_back(kind, true);
        return openedPage;
    }
    OpenedPage OpenViewKindFramePage(int kind) override
    {
        opens.emplace_back(kind, true);
        return {opened != nullptr, opened ? openedPage : nullptr};
    }
    CViewInfo* OpenViewKindInfoView(int kind) override
    {
        opens.emplace_back(kind, true);
        return openedInfo;
    }
    CKtHtmlView* OpenViewKindWebView(int kind) override
    {
        opens.emplace_back(kind, true);
        return openedWeb;
    }
    // The commands sent to the opened frame, with the kind it was opened for.
    std::vector<std::pair<int, std::uint32_t>> viewKindCommands;
    bool RunViewKindCommand(int kind, std::uint32_t id) override
    {
        opens.emplace_back(kind, true);
        if (!opened) return false;
        viewKindCommands.emplace_back(kind, id);
        return true;
    }
    // The drops on the opened frame reach the window the test holds as it.
    bool DropOnViewKindFrame(int kind, plat::WParam dropKind, formula::DragDataInfo& record) override
    {
        opens.emplace_back(kind, true);
        if (!opened) return false;
        opened->send(plat::registerMessage(kMsgCompileDragData), dropKind, reinterpret_cast<plat::LParam>(&record));
        return true;
    }
    // The commands the opened frame handled as its own, with the kind it was opened for.
    std::vector<std::pair<int, std::uint32_t>> frameCommands;
    bool RunViewKindFrameCommand(int kind, std::uint32_t id) override
    {
        opens.emplace_back(kind, true);
        if (!opened) return false;
        frameCommands.emplace_back(kind, id);
        return true;
    }
    void RunCommand(std::uint32_t id, bool post) override { commands.emplace_back(id, post); }
    void Refresh() override { ++refreshes; }
    void RefreshCodeLists() override { ++codeListRefreshes; }
    void RefreshAllFrames() override { ++allFrameRefreshes; }
    plat::Window* FocusView() override { return focus; }
    bool IsFocusView(const plat::Window* view) override { return view && view == focus; }
    std::optional<StockUserInfo*> rankingRow;  // what FocusRankingRow gives
    std::optional<StockUserInfo*> FocusRankingRow() override { return rankingRow; }
    void Focus(plat::Window* view) override { focus = view; }
    void ShowReplay(const ReplayRecord&) override { ++replayShows; }
    void HideReplay() override { ++replayHides; }
    void RefreshTechChart() override { ++techChartRefreshes; }
    int RunCommSettings() override
    {
        ++commSettingsRuns;
        return commSettingsAnswer;
    }
    bool IsPageOpen(const std::string& name) override { return !name.empty() && name == pageName; }
    void ActivateView(plat::Window* view, bool notify) override { activations.emplace_back(view, notify); }
    std::vector<PageFrame*> frameActivations;
    void ActivateFrame(PageFrame* shown) override { frameActivations.push_back(shown); }
    int ActivatePage(plat::Window* shown, int flag) override
    {
        activations.emplace_back(shown, flag != 0);
        return shown ? 1 : 0;
    }
    int BuildFrameMenu(plat::Menu*, plat::Window* shown, int force) override
    {
        menuBuilds.emplace_back(shown, force);
        return 1;
    }
    void OpenLayout(const std::string& name) override { layouts.push_back("open " + name); }
    void NewLayout(plat::Window*) override { layouts.push_back("new"); }
    void LoadLayout(const std::string& name, const CodeInfo* code) override
    {
        layouts.push_back((code ? "load with code " : "load ") + name);
    }
    bool FrameIsViewType(int type) override { return frame && type == viewType; }
    // Only the typed frame, and what sits in it, is of the view type.
    bool FrameOfWindowIsViewType(const plat::Window* window, int type) override
    {
        for (; window; window = window->parent())
            if (window == typedFrame) return type == viewType;
        return false;
    }
    bool FrameIsSplitPage() override { return frame && splitPage; }
    CViewCutPage* OpenInstrumentInNewFrame(CViewCutPage* shown) override
    {
        instrumentOpens.push_back(shown);
        return frame ? newFramePage : nullptr;
    }
    PageFrame* OpenInstrument(StockUserInfo* shown, PageKind kind, const InstrumentList& list) override
    {
        instrumentPages.push_back({shown, kind, list.page, list.window, list.linked, list.instruments});
        return instrumentFrame;
    }
};

// Registers the fake for a scope and gives back the workspace registered before it.
class FakeWorkspaceScope {
public:
    FakeWorkspaceScope() : m_previous(GetWorkspace()) { SetWorkspace(&fake); }
    ~FakeWorkspaceScope() { SetWorkspace(m_previous); }
    FakeWorkspaceScope(const FakeWorkspaceScope&) = delete;
    FakeWorkspaceScope& operator=(const FakeWorkspaceScope&) = delete;
    FakeWorkspace fake;

private:
    Workspace* m_previous;
};
