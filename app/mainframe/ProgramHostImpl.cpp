#include "app/mainframe/ProgramHostImpl.h"

#include "app/HaldenApp.h"
#include "app/KtControlApp.h"
#include "app/mainframe/GridHostImpl.h"
#include "app/mainframe/IndexStrip.h"
#include "app/mainframe/KtStatusWnd.h"
#include "app/bars/DlgToolBarInfoTree.h"
#include "app/bars/DlgToolBarMain.h"
#include "app/bars/DlgToolBarPage.h"
#include "app/bars/DlgToolBarRight.h"
#include "app/bars/DlgToolBarStatus.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/bars/DlgFavorite.h"
#include "platform/frame/FrameWindow.h"
#include "view/ViewCutPage.h"
#include "view/ViewRight.h"
#include "view/ViewSuspensionPage.h"
#include "dialogs/FloatItems.h"
#include "app/mainframe/ExternalOrderMenu.h"
#include "app/mainframe/FrameHelpers.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainVersionName.h"
#include "app/OpenPromptThread.h"
#include "app/title/SuperTitle.h"
#include "app/title/TitleButtonActions.h"
#include "app/title/TitleServices.h"
#include "app/bars/Lvl2Bottom.h"
#include "app/bars/Lvl2Right.h"
#include "app/bars/Lvl2Simple.h"
#include "frame/ChildFrames.h"
#include "controls/ControlHost.h"
#include "host/FrameAppHost.h"
#include "frame/FrameRequestChannel.h"
#include "frame/FrameStockProviders.h"
#include "frame/FrameWorkspace.h"
#include "frame/KtChildFrame.h"
#include "frame/MainFrameHost.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/requests/FormulaRequests.h"
#include "frame/info/InfoModuleOperate.h"
#include "frame/info/ChatLauncher.h"
#include "frame/download/ExpressDownload.h"
#include "frame/resources/ShellBarResources.h"
#include "host/RequestChannel.h"
#include "host/FormulaHost.h"
#include "host/StockProvider.h"
#include "host/TopWindows.h"
#include "host/Workspace.h"
#include "info/InfoTreeHost.h"
#include "quote/GridHost.h"
#include "view/pagefile/KtDocManager.h"
#include "view/views/PageTitleBar.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The status strip's bar style (it comes from the dialog bars' template).
constexpr std::uint32_t kStatusStripStyle = 0x8230;

// The frames' view types open through the application's document manager.
class AppFrameHost final : public FrameAppHost {
public:
    plat::Window* OpenViewFrame(std::uint16_t viewType, const void*, std::uint32_t, const void* data,
                                std::intptr_t extra) override
    {
        CKtDocManager* manager = docManager();
        if (!manager) return nullptr;
        try {
            // Callers of this entry expect the frame to be made when none is open; the data is
            // the instrument record a new quote frame asks for.
            const int type = viewType == kDefaultViewType ? -1 : int(viewType);
            auto* frame = dynamic_cast<CKtChildFrame*>(manager->OpenViewType(type, 1, data, nullptr, int(extra)));
            return frame && frame->exists() ? frame : nullptr;
        } catch (const std::exception&) {
            return nullptr;
        }
    }

    plat::Window* FindViewFrame(std::uint16_t viewType) override
    {
        for (CKtChildFrame* frame : GetChildFrameList())
            if (frame && frame->exists() && frame->IsViewType(viewType)) return frame;
        return nullptr;
    }

    plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType) override
    {
        CKtDocManager* manager = docManager();
        return manager ? manager->FindViewTemplate(viewType) : nullptr;
    }

    void ShowFrameSubTitle(const std::string& name, int keep) override { GetFrameSubTitle(name, keep); }

    void ShowMainPageTabMenu(int x, int y, int tab) override
    {
        if (CMainFrame* main = GetMainFrame()) main->ShowPageTabMenu(x, y, tab);
    }

    void ShowOrderProgramsMenu(plat::Window* owner, int x, int y) override
    {
        ShowExternalOrderMenu(owner, x, y);
    }

    void ShowNotice(const std::string& text, int mode) override { ShowNoticePrompt(0, text, mode); }
    int AutoConnectFlag() override { return GetAutoConnectFlag(); }
    void ApplySystemOptions() override
    {
        if (auto* main = dynamic_cast<CMainFrame*>(HostMainFrame())) main->ApplySystemOptions();
    }
    int ShowInfoTreePage(int page) override { return ::ShowInfoTreePage(page); }
    void ShowServerMenu(plat::Point screenPt) override
    {
        if (g_pStatusWnd && g_pStatusWnd->exists()) g_pStatusWnd->ShowServerMenu(screenPt, g_pStatusWnd);
    }
    void EditIndexStrip() override
    {
        if (g_pStatusWnd && g_pStatusWnd->exists()) g_pStatusWnd->EditIndexStrip();
    }
    plat::TreeView* FavouritesTree(int pageKind) override { return GetToolBarTree(pageKind); }

private:
    static CKtDocManager* docManager()
    {
        CKtControlApp* app = GetKtControlApp();
        return app ? app->GetDocManager() : nullptr;
    }
};

// The dialog bars of the program's classes, made from the dialog bars' template.
template <class Bar>
std::unique_ptr<Bar> makeTemplateBar(plat::FrameWindow& frame, std::uint32_t style)
{
    auto bar = std::make_unique<Bar>();
    if (!bar->Create(&frame, kDialogBarTemplate, style, kDialogBarTemplate)) return nullptr;
    return bar;
}

// The child frames' calls on the program's main frame; a window of another kind gets nothing.
class AppMainFrameHost final : public MainFrameHost {
public:
    plat::MdiFrame* MainFrame() override { return GetMainFrame(); }
    plat::MdiFrame* AsMainFrame(plat::Window* window) override { return of(window); }
    CompileDataFn CompileDataCallback() override { return &MainCompileDataCallback; }
    std::string VersionName() override { return GetMainVersionName(); }

    plat::ControlBar* FindBar(plat::Window* main, std::uint16_t key) override
    {
        CMainFrame* frame = of(main);
        return frame ? frame->FindBar(key) : nullptr;
    }
    BarMap* GetBarMap(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame ? &frame->GetBarMap() : nullptr;
    }
    plat::ControlBar* CreateInfoTreeBar(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame ? ::CreateInfoTreeBar(*frame) : nullptr;
    }
    void SelectInfoTreeBarPage(plat::ControlBar& bar, int page) override { ::SelectInfoTreeBarPage(bar, page); }
    void OnUpdateFrameTitle(plat::Window* main, bool addToTitle) override
    {
        if (CMainFrame* frame = of(main)) frame->OnUpdateFrameTitle(addToTitle);
    }
    bool RebuildMarketMenus(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame && frame->RebuildMarketMenus();
    }
    void SetFrameMode(plat::Window* main, std::uint16_t mode) override
    {
        if (CMainFrame* frame = of(main)) frame->SetFrameMode(mode);
    }
    plat::TrayIcon* GetTrayIcon(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame ? &frame->GetTrayIcon() : nullptr;
    }
    void UpdateExternalProgramMenu(plat::Window* main, plat::CmdUi& ui) override
    {
        if (CMainFrame* frame = of(main)) frame->UpdateExternalProgramMenu(ui);
    }
    void UpdateStyleTemplateMenu(plat::Window* main, plat::CmdUi& ui, std::uint32_t id) override
    {
        if (CMainFrame* frame = of(main)) frame->UpdateStyleTemplateMenu(ui, id);
    }
    int EditPageTabAttributes(plat::Window* main, COstCoolTab& strip) override
    {
        CMainFrame* frame = of(main);
        return frame ? frame->EditPageTabAttributes(strip.GetItemPtr(strip.GetCurSel())) : 0;
    }
    bool IsPageTabStripShown(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame && frame->IsPageTabStripShown();
    }
    COstCoolTab* GetPageBarTabs(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        auto* bar = frame ? dynamic_cast<CDlgToolBarPage*>(frame->FindBar(kBarTypePageBar)) : nullptr;
        return bar ? bar->GetTabs() : nullptr;
    }
    void UpdateTabManager(plat::Window* main, bool apply) override
    {
        if (CMainFrame* frame = of(main)) frame->UpdateTabManager(apply);
    }
    bool ToggleMainToolBar(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame && frame->ToggleMainToolBar();
    }
    plat::ControlBar* GetMainToolBarStrip(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame ? frame->GetMainToolBarStrip() : nullptr;
    }
    bool ToggleDrawToolBar(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame && frame->ToggleDrawToolBar();
    }
    plat::ToolBarCtrl* GetDrawToolBar(plat::Window* main) override
    {
        CMainFrame* frame = of(main);
        return frame ? frame->GetDrawToolBar() : nullptr;
    }
    void SetExitFromTray(plat::Window* main, bool on) override
    {
        if (CMainFrame* frame = of(main)) frame->SetExitFromTray(on);
    }
    void OnClose(plat::Window* main) override
    {
        if (CMainFrame* frame = of(main)) frame->OnClose();
    }

    plat::ControlBar* CreateStatusStripBar(plat::MdiFrame& frame) override
    {
        auto bar = makeTemplateBar<CDlgToolBarStatus>(frame, kStatusStripStyle);
        if (!bar) return nullptr;
        CDlgToolBarStatus* raw = frame.adopt(std::move(bar));
        g_pStatusWnd = raw->CreateStatusChildren(&g_pStatusWnd);
        return raw;
    }
    FrameStatusWindow* StatusWindow() override { return g_pStatusWnd; }
    std::vector<CodeInfo> IndexStripCodes() override
    {
        std::vector<CodeInfo> codes;
        if (CIndexStrip* strip = GetIndexStrip()) {
            std::vector<const StockUserInfo*> entries;
            strip->CollectEntries(entries);
            for (const StockUserInfo* s : entries) codes.push_back(s->key);
        }
        return codes;
    }
    int OnIndexStripAnswer(const std::uint8_t* answer, std::size_t length) override
    {
        return ::OnIndexStripAnswer(answer, length);
    }
    void OnAlarmTextAnswer(plat::Window* main, const std::uint8_t* answer, std::size_t length) override
    {
        if (CMainFrame* frame = of(main)) frame->OnAlarmTextAnswer(answer, length);
    }

private:
    static CMainFrame* of(plat::Window* main) { return dynamic_cast<CMainFrame*>(main); }
};

template <class Bar>
std::unique_ptr<plat::ControlBar> makePlainBar(plat::FrameWindow& frame, CViewCutPage*, std::uint32_t style)
{
    return makeTemplateBar<Bar>(frame, style);
}

std::unique_ptr<plat::ControlBar> makeRightBar(plat::FrameWindow& frame, CViewCutPage* page, std::uint32_t style)
{
    auto bar = makeTemplateBar<CDlgToolBarRight>(frame, style);
    // The right-hand panel works with the frame's page: the page hands it its instrument and view
    // kind through the link.
    if (bar && page)
        if (CViewRight* right = bar->GetView()) page->Links().Link(right);
    return bar;
}

std::unique_ptr<plat::ControlBar> makePageBar(plat::FrameWindow& frame, CViewCutPage*, std::uint32_t style)
{
    auto bar = makeTemplateBar<CDlgToolBarPage>(frame, style);
    if (bar) bar->CreatePageTabs();
    return bar;
}

// The info-tree bar is a docking-kit bar: made, allowed to dock and docked at once.
std::unique_ptr<plat::ControlBar> makeInfoTreeBar(plat::FrameWindow& frame, CViewCutPage*, std::uint32_t)
{
    auto bar = std::make_unique<CDlgToolBarInfoTree>();
    if (!bar->Create(frame, "", kLeftDockBarStyle, kBarTypeInfoTree)) return nullptr;
    bar->enableDocking(kLeftDockBarSides);
    return bar;
}

void installBarMakers()
{
    const std::pair<std::uint16_t, DialogBarMaker> makers[] = {
        {kBarTypeRightBar, &makeRightBar},
        {kBarTypeMainBar, &makePlainBar<CDlgToolBarMain>},
        {kBarTypeStatusBar, &makePlainBar<CDlgToolBarStatus>},
        {kBarTypeStatusBar2, &makePlainBar<CDlgToolBarStatus>},
        {kBarTypePageBar, &makePageBar},
        {kBarTypeInfoTree, &makeInfoTreeBar},
        // The level-2 panels are tool bars like the frames' own.
        {kBarTypeLevel2Right, &makePlainBar<CLvl2Right>},
        {kBarTypeLevel2Simple, &makePlainBar<CLvl2Simple>},
        {kBarTypeLevel2Bottom, &makePlainBar<CLvl2Bottom>},
    };
    for (const auto& [type, maker] : makers)
        if (!GetDialogBarMaker(type)) SetDialogBarMaker(type, maker);
}

} // namespace

void InstallProgramHost()
{
    static FrameWorkspace workspace([] { return GetCurrentChildFrame(); });
    if (!GetWorkspace()) SetWorkspace(&workspace);
    static FrameRequestChannel channel([] { return GetCurrentChildFrame(); });
    if (!GetRequestChannel()) SetRequestChannel(&channel);
    static AppFrameHost frames;
    if (!GetFrameAppHost()) SetFrameAppHost(&frames);
    static AppMainFrameHost mainFrame;
    if (!GetMainFrameHost()) SetMainFrameHost(&mainFrame);
    static FrameStockProviders providers;
    if (!GetStockProviders()) SetStockProviders(&providers);
    if (!GetInfoTreeHost()) SetInfoTreeHost(&MainFrameInfoTree());
    if (!GetGridHost()) SetGridHost(&ProgramGridHost());
    installBarMakers();
    SetPageTitleBarMaker([](plat::Window* page, PageTitleKind kind) -> std::unique_ptr<plat::Window> {
        const std::uint32_t layout = kind == PageTitleKind::Detail ? IDD_DETAIL_TITLE : IDD_REPORT_TITLE;
        return std::make_unique<CSuperTitle>(page, layout, kTitleTextAtLeft);
    });
    if (!GetFormulaHost()) SetFormulaHost(&FrameFormulaHost());
    SetIndexStripEntriesSource([]() -> IndexStripEntries* { return GetIndexStrip(); });
    SetInfoLinkActions({&SendToChat, &StartExpressDownload});
    SetStatusWindowSource([]() -> plat::Window* { return g_pStatusWnd; });
    SetFloatItemsRebuilder(&RebuildFloatItemsOfPage);
}
