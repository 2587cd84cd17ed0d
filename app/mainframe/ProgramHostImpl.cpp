#include "app/mainframe/ProgramHostImpl.h"

#include "app/KtControlApp.h"
#include "app/mainframe/GridHostImpl.h"
#include "app/mainframe/ExternalOrderMenu.h"
#include "app/mainframe/FrameHelpers.h"
#include "app/mainframe/MainFrame.h"
#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "frame/FrameRequestChannel.h"
#include "frame/FrameStockProviders.h"
#include "frame/FrameWorkspace.h"
#include "frame/KtChildFrame.h"
#include "host/RequestChannel.h"
#include "host/StockProvider.h"
#include "host/Workspace.h"
#include "quote/GridHost.h"
#include "view/pagefile/KtDocManager.h"

#include <exception>

namespace {

// The frames' view types open through the application's document manager.
class AppFrameHost final : public FrameAppHost {
public:
    CKtChildFrame* OpenViewFrame(std::uint16_t viewType, const void*, std::uint32_t, const void* data,
                                 std::intptr_t extra) override
    {
        CKtDocManager* manager = docManager();
        if (!manager) return nullptr;
        try {
            // Callers of this entry expect the frame to be made when none is open; the data is
            // the instrument record a new quote frame asks for.
            const int type = viewType == kDefaultViewType ? -1 : int(viewType);
            CKtChildFrame* frame = manager->OpenViewType(type, 1, data, nullptr, int(extra));
            return frame && frame->exists() ? frame : nullptr;
        } catch (const std::exception&) {
            return nullptr;
        }
    }

    plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType) override
    {
        CKtDocManager* manager = docManager();
        return manager ? manager->FindViewTemplate(viewType) : nullptr;
    }

    void ShowFrameSubTitle(const std::string& name, int keep) override { GetFrameSubTitle(name, keep); }

    bool IsMainFrameWindow(const plat::Window* window) override
    {
        return dynamic_cast<const CMainFrame*>(window) != nullptr;
    }

    void ShowMainPageTabMenu(int x, int y, int tab) override
    {
        if (CMainFrame* main = GetMainFrame()) main->ShowPageTabMenu(x, y, tab);
    }

    void ShowOrderProgramsMenu(plat::Window* owner, int x, int y) override
    {
        ShowExternalOrderMenu(owner, x, y);
    }

private:
    static CKtDocManager* docManager()
    {
        CKtControlApp* app = GetKtControlApp();
        return app ? app->GetDocManager() : nullptr;
    }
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
    static FrameStockProviders providers;
    if (!GetStockProviders()) SetStockProviders(&providers);
    if (!GetGridHost()) SetGridHost(&ProgramGridHost());
}
