#include "frame/bars/DialogBarRegistry.h"

#include "frame/ChildFrame.h"
#include "frame/KtChildFrame.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/bars/DialogBarBaseEx.h"
#include "platform/frame/FrameWindow.h"
#include "view/ViewCutPage.h"

#include <map>
#include <memory>

namespace {

constexpr std::uint32_t kOrderEntryBarStyle = 0x5000823C;
constexpr std::uint32_t kOrderEntryBarSides = 0xA000;
constexpr int kOrderEntryBarWidth = 400;

struct DialogBarKind {
    std::uint16_t type;
    std::uint32_t style;
};

// The dialog bars and the style each is created with.
constexpr DialogBarKind kDialogBarKinds[] = {
    {kBarTypeRightBar, 0x4100},    {kBarTypeInfoBar, 0x8208},     {kBarTypeMainBar, 0x1400},
    {kBarTypeStatusBar, 0x8200},   {kBarTypeStatusBar2, 0x8200},  {kBarTypePageBar, 0x8200},
    {kBarTypeLevel2Right, 0x4108}, {kBarTypeLevel2Simple, 0x4108}, {kBarTypeLevel2Bottom, 0x8208},
};

std::map<std::uint16_t, DialogBarMaker>& barMakers()
{
    static std::map<std::uint16_t, DialogBarMaker> makers;
    return makers;
}

// The bars of the frames' own classes; the program registers makers of its own.
std::unique_ptr<CDlgToolBarBase> MakeDialogBarOfType(std::uint16_t type)
{
    return type == kBarTypeInfoBar ? std::make_unique<CDialogBarBaseEx>() : nullptr;
}

plat::ControlBar* StoreDialogBar(BarMap* map, plat::FrameWindow* frame, std::uint16_t type,
                                 std::unique_ptr<plat::ControlBar> bar)
{
    plat::ControlBar* raw = frame->adopt(std::move(bar));
    (*map)[type] = raw;
    return raw;
}

// The docking-kit bars: made, allowed to dock and docked at once.
plat::ControlBar* CreateDockingKitBar(BarMap* map, plat::FrameWindow* frame, std::uint16_t type)
{
    if (type == kBarTypeInfoTree) {
        const DialogBarMaker maker = GetDialogBarMaker(type);
        std::unique_ptr<plat::ControlBar> bar = maker ? maker(*frame, nullptr, 0) : nullptr;
        return bar ? StoreDialogBar(map, frame, type, std::move(bar)) : nullptr;
    }
    auto bar = std::make_unique<CDlgToolBarInfoXiaDan>();
    // Docked at the bottom at the height the client's settings file keeps.
    if (!bar->CreateBar(*frame, kOrderEntryBarStyle, kBarTypeOrderEntry, kOrderEntryBarWidth)) return nullptr;
    bar->enableDocking(kOrderEntryBarSides);
    return StoreDialogBar(map, frame, type, std::move(bar));
}

} // namespace

DialogBarMaker SetDialogBarMaker(std::uint16_t type, DialogBarMaker maker)
{
    const DialogBarMaker previous = GetDialogBarMaker(type);
    if (maker) barMakers()[type] = maker;
    else barMakers().erase(type);
    return previous;
}

DialogBarMaker GetDialogBarMaker(std::uint16_t type)
{
    const auto it = barMakers().find(type);
    return it == barMakers().end() ? nullptr : it->second;
}

plat::ControlBar* FindControlBar(BarMap* map, std::uint16_t type)
{
    if (!map) return nullptr;
    auto it = map->find(type);
    return it == map->end() ? nullptr : it->second;
}

plat::ControlBar* CreateDialogBar(BarMap* map, plat::FrameWindow* frame, CViewCutPage* page, std::uint16_t type)
{
    if (!map || !frame) return nullptr;
    if (plat::ControlBar* bar = FindControlBar(map, type)) {
        if (bar->exists()) return bar;
        RemoveDialogBar(map, type, true);
    }
    if (type == kBarTypeInfoTree || type == kBarTypeOrderEntry) return CreateDockingKitBar(map, frame, type);
    for (const DialogBarKind& kind : kDialogBarKinds) {
        if (kind.type != type) continue;
        if (const DialogBarMaker maker = GetDialogBarMaker(type)) {
            std::unique_ptr<plat::ControlBar> bar = maker(*frame, page, kind.style);
            return bar ? StoreDialogBar(map, frame, type, std::move(bar)) : nullptr;
        }
        std::unique_ptr<CDlgToolBarBase> bar = MakeDialogBarOfType(type);
        if (!bar || !bar->Create(frame, kDialogBarTemplate, kind.style, kDialogBarTemplate)) return nullptr;
        return StoreDialogBar(map, frame, type, std::move(bar));
    }
    return nullptr;
}

void RemoveDialogBar(BarMap* map, std::uint16_t type, bool destroy)
{
    if (!map) return;
    plat::ControlBar* bar = FindControlBar(map, type);
    if (destroy && bar && bar->exists()) bar->destroy();
    map->erase(type);
}

void DestroyAllDialogBars(BarMap* map, bool destroy)
{
    if (!map) return;
    if (destroy)
        for (auto& [type, bar] : *map)
            if (bar && bar->exists()) bar->destroy();
    map->clear();
}

namespace {

plat::ControlBar* MakeFrameBar(CKtChildFrame& frame, std::uint16_t type)
{
    return CreateDialogBar(&frame.GetBarMap(), &frame, dynamic_cast<CViewCutPage*>(frame.GetActiveViewEx()), type);
}

} // namespace

void InstallFrameBarFactory() { SetFrameBarFactory(&MakeFrameBar); }
