#include "controls/OstCtrlManager.h"

#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"

#include <strings.h>

namespace {

constexpr std::uint32_t kShadeKind = 6;
constexpr std::uint32_t kShadeGranularity = 8;
constexpr std::uint32_t kShadeHighlight = 10;
constexpr std::uint32_t kBsUserButton = 8;
constexpr std::uint32_t kBsFlat = 0x8000;

// A control that the dialog's data exchange bound to its own object keeps its class.
bool IsBoundControl(const plat::Window& control)
{
    const auto* dialog = dynamic_cast<const plat::Dialog*>(control.parent());
    return dialog && dialog->isBoundControl(control);
}

} // namespace

// A deleted button has left the map already, so every painter still here has its button.
COstCtrlManager::~COstCtrlManager() = default;

void COstCtrlManager::AttachChildren(plat::Window& dialog)
{
    for (plat::Window* child : dialog.children()) {
        if (!child || !(child->style() & plat::WS_CHILD) || child->className() == "#32770")
            continue;
        AttachWindow(child, child->className().c_str());
    }
}

void COstCtrlManager::DetachChildren(plat::Window& dialog)
{
    if (m_buttons.empty() || !dialog.exists())
        return;
    for (plat::Window* child : dialog.children())
        if (child && (child->style() & plat::WS_CHILD))
            DetachWindow(child);
}

bool COstCtrlManager::AttachWindow(plat::Window* window, const char* className)
{
    if (!window || !window->exists() || IsBoundControl(*window) || m_buttons.count(window->id()))
        return false;
    const std::string name = className ? className : window->className();
    if (strcasecmp(name.c_str(), "Button") != 0)
        return false;
    auto* button = dynamic_cast<plat::Button*>(window);
    if (!button)
        return false;
    const std::uint32_t type = button->buttonType();
    if ((type != plat::BS_PUSHBUTTON && type != plat::BS_DEFPUSHBUTTON && type != kBsUserButton) ||
        (button->style() & kBsFlat))
        return false;
    auto shade = std::make_unique<CxShadeButton>();
    if (!shade->Attach(*button))
        return false;
    shade->SetShade(kShadeKind, kShadeGranularity, kShadeHighlight, 0, 0);
    // Whoever deletes the button first, its entry goes with it.
    const plat::WindowId id = window->id();
    shade->SetButtonGoneHandler([this, id] { m_buttons.erase(id); });
    m_buttons.emplace(id, std::move(shade));
    return true;
}

bool COstCtrlManager::DetachWindow(plat::Window* window)
{
    if (!window)
        return false;
    const auto it = m_buttons.find(window->id());
    if (it == m_buttons.end())
        return false;
    it->second->Detach();
    m_buttons.erase(it);
    return true;
}

CxShadeButton* COstCtrlManager::Find(plat::WindowId window) const
{
    const auto it = m_buttons.find(window);
    return it == m_buttons.end() ? nullptr : it->second.get();
}
