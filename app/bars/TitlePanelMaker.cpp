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

TitlePanel MakeTitlePanel(plat::Window& parent, const TitlePanelSpec& spec)
{
    if (!PanelMaker()) return {};
    return PanelMaker()(parent, spec);
}

plat::Rect TitlePanel::GetPanelExtent() const
{
    if (extent) return extent();
    return window && window->exists() ? window->clientRect() : plat::Rect{};
}

TitlePanelSpec TitlePanelSpecOf(int kind, std::uint32_t dialog, std::uint32_t style)
{
    TitlePanelSpec spec;
    spec.kind = kind;
    spec.orientation = 1;
    spec.pageName = "TopTitleButton.cfg";
    spec.sourceKind = 1;
    spec.displayKind = 0;
    spec.noLeftWidth = 0;
    spec.templateId = dialog;
    spec.style = style;
    spec.id = dialog;
    return spec;
}

void PaintTitlePanels(const std::vector<TitlePanel>& panels)
{
    for (const TitlePanel& p : panels)
        if (p.window && p.window->exists()) p.window->updateWindow();
}
