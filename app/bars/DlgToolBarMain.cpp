#include "app/bars/DlgToolBarMain.h"

#include "app/bars/BarResources.h"
#include "controls/OstToolBarBase.h"

namespace {

constexpr std::uint32_t kMainToolBarStyle = 0x50000B0E;

} // namespace

CDlgToolBarMain::CDlgToolBarMain()
{
    RegisterBarResources();
    m_size = GetDefaultSize();
}

CDlgToolBarMain::~CDlgToolBarMain() { destroy(); }

int CDlgToolBarMain::onCreate()
{
    if (CDlgToolBarBase::onCreate() == -1) return -1;
    auto bar = std::make_unique<COstToolBarBase>();
    for (std::uint32_t id : MainToolBarCommands()) bar->GetCommandList().push_back(id);
    if (!bar->Create(kMainToolBarStyle, clientRect(), this, kMainToolBarId, kMainToolBarBitmap, kMainToolBarImage,
                     kMainToolBarImage, kMainToolBarImage, kMainToolBarImage))
        return -1;
    m_pToolBar = std::move(bar);
    return 0;
}

void CDlgToolBarMain::RecalcLayout()
{
    if (!m_pToolBar || !m_pToolBar->exists()) return;
    plat::Rect r = clientRect();
    CalcResizeRect(r, 0, 2);
    m_pToolBar->moveWindow(r);
    m_pToolBar->autoSize();
    invalidate();
}

void CDlgToolBarMain::DestroyChildren()
{
    if (!m_pToolBar) return;
    m_pToolBar->destroy();
    m_pToolBar.reset();
}
