#include "app/mainframe/ProgramHostImpl.h"

#include "app/HaldenApp.h"
#include "app/KtControlApp.h"
#include "app/mainframe/GridHostImpl.h"
#include "app/mainframe/ExternalOrderMenu.h"
#include "app/mainframe/FrameHelpers.h"
#include "app/mainframe/MainFrame.h"
#include "app/OpenPromptThread.h"
#include "app/title/SuperTitle.h"
#include "app/title/TitleServices.h"
#include "app/bars/Lvl2Bottom.h"
#include "app/bars/Lvl2Right.h"
#include "app/bars/Lvl2Simple.h"
#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "frame/FrameRequestChannel.h"
#include "frame/FrameStockProviders.h"
#include "frame/FrameWorkspace.h"
#include "frame/KtChildFrame.h"
#include "frame/MainFrameHost.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/requests/FormulaRequests.h"
#include "frame/info/InfoModuleOperate.h"
#include "frame/resources/ShellBarResources.h"
#include "host/RequestChannel.h"
#include "host/FormulaHost.h"
#include "host/StockProvider.h"
#include "host/Workspace.h"
#include "info/InfoTreeHost.h"
#include "quote/GridHost.h"
#include "view/pagefile/KtDocManager.h"
#include "view/views/PageTitleBar.h"

#include <exception>
#include <memory>

namespace {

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

private:
    static CKtDocManager* docManager()
    {
        CKtControlApp* app = GetKtControlApp();
        return app ? app->GetDocManager() : nullptr;
    }
};

// The child frames' calls on the program's main frame; a window of another kind gets nothing.
class AppMainFrameHost final : public MainFrameHost {
public:
    plat::MdiFrame* MainFrame() override { return GetMainFrame(); }
    plat::MdiFrame* AsMainFrame(plat::Window* window) override { return of(window); }
    CompileDataFn CompileDataCallback() override { return &MainCompileDataCallback; }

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

private:
    static CMainFrame* of(plat::Window* main) { return dynamic_cast<CMainFrame*>(main); }
};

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
    // The level-2 panels are tool bars like the frames' own; the frames make them by type.
    RegisterDialogBarMaker(kBarTypeLevel2Right, [] { return std::make_unique<CLvl2Right>(); });
    RegisterDialogBarMaker(kBarTypeLevel2Simple, [] { return std::make_unique<CLvl2Simple>(); });
    RegisterDialogBarMaker(kBarTypeLevel2Bottom, [] { return std::make_unique<CLvl2Bottom>(); });
    SetPageTitleBarMaker([](plat::Window* page, PageTitleKind kind) -> std::unique_ptr<plat::Window> {
        const std::uint32_t layout = kind == PageTitleKind::Detail ? IDD_DETAIL_TITLE : IDD_REPORT_TITLE;
        return std::make_unique<CSuperTitle>(page, layout, kTitleTextAtLeft);
    });
    if (!GetFormulaHost()) SetFormulaHost(&FrameFormulaHost());
}
