#include "view/views/PageTitleBar.h"

#include "platform/ui/Window.h"

#include <utility>

namespace {

PageTitleBarMaker& titleBarMaker()
{
    static PageTitleBarMaker maker;
    return maker;
}

} // namespace

void SetPageTitleBarMaker(PageTitleBarMaker maker) { titleBarMaker() = std::move(maker); }

std::unique_ptr<plat::Window> MakePageTitleBar(plat::Window* page, PageTitleKind kind)
{
    return page && titleBarMaker() ? titleBarMaker()(page, kind) : nullptr;
}
