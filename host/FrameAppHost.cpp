#include "host/FrameAppHost.h"

namespace {

FrameAppHost* g_host = nullptr;

} // namespace

FrameAppHost* GetFrameAppHost() { return g_host; }
void SetFrameAppHost(FrameAppHost* host) { g_host = host; }

plat::Window* OpenViewFrame(std::uint16_t viewType, const void* page, std::uint32_t flags,
                            const void* data, std::intptr_t extra)
{
    return g_host ? g_host->OpenViewFrame(viewType, page, flags, data, extra) : nullptr;
}

plat::Window* FindViewFrame(std::uint16_t viewType) { return g_host ? g_host->FindViewFrame(viewType) : nullptr; }

plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType)
{
    return g_host ? g_host->FindViewTypeTemplate(viewType) : nullptr;
}

void ShowFrameSubTitle(const std::string& name, int keep)
{
    if (g_host) g_host->ShowFrameSubTitle(name, keep);
}

void ShowMainPageTabMenu(int x, int y, int tab)
{
    if (g_host) g_host->ShowMainPageTabMenu(x, y, tab);
}

void ShowOrderProgramsMenu(plat::Window* owner, int x, int y)
{
    if (g_host) g_host->ShowOrderProgramsMenu(owner, x, y);
}

void ShowFrameNotice(const std::string& text, int mode)
{
    if (g_host) g_host->ShowNotice(text, mode);
}

int FrameAutoConnectFlag() { return g_host ? g_host->AutoConnectFlag() : 0; }

void ApplyMainFrameSystemOptions()
{
    if (g_host) g_host->ApplySystemOptions();
}

int ShowMainInfoTreePage(int page) { return g_host ? g_host->ShowInfoTreePage(page) : 0; }

void ShowStatusServerMenu(plat::Point screenPt)
{
    if (g_host) g_host->ShowServerMenu(screenPt);
}

void EditStatusIndexStrip()
{
    if (g_host) g_host->EditIndexStrip();
}

plat::TreeView* MainFavouritesTree(int pageKind) { return g_host ? g_host->FavouritesTree(pageKind) : nullptr; }
