#include "app/mainframe/MainToolBar.h"

#include "frame/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"

bool CMainToolBar::OnButtonCommand(std::uint32_t id)
{
    plat::Window* owner = parent();
    if (!owner || dynamic_cast<plat::ControlBar*>(owner)) return true;
    if (CKtChildFrame* child = GetCurrentChildFrame(nullptr)) child->handleCommand(id, 0, 0);
    return true;
}

bool CMainToolBar::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id >= kMenuCommandFirst && id <= kMenuCommandLast) return OnButtonCommand(id);
    return plat::ToolBar::onCommand(id, code, from);
}
