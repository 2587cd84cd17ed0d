#include "app/bars/TitlePanelMaker.h"

#include "platform/ui/Window.h"

namespace {

TitlePanelMaker& PanelMaker()
{
    static TitlePanelMaker maker;
    return maker;
}

} // namespace

void SetTitlePanelMaker(TitlePanelMaker maker) { PanelMaker() = std::move(maker); }

std::unique_ptr<plat::Window> MakeTitlePanel(plat::Window& parent, const TitlePanelSpec& spec)
{
    if (!PanelMaker()) return nullptr;
    return PanelMaker()(parent, spec);
}
