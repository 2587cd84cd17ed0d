#include "app/title/TitleServices.h"

#include "app/KtControlApp.h"
#include "frame/ChildFrames.h"
#include "platform/ui/Window.h"

namespace {

struct TitleServiceSlots {
    NoticePopupFactory notice;
    InfoTreePageSelect infoTreeSelect;
    InfoTreeBarCreate infoTreeCreate;
    HypertextWindowFactory hypertext;
    TitleViewOpener viewOpener;
};

TitleServiceSlots& TitleSlots()
{
    static TitleServiceSlots installed;
    return installed;
}

} // namespace

void SetNoticePopupFactory(NoticePopupFactory factory) { TitleSlots().notice = std::move(factory); }

std::unique_ptr<plat::Window> MakeNoticePopup(plat::Window& parent, const std::string& path)
{
    return TitleSlots().notice ? TitleSlots().notice(parent, path) : nullptr;
}

void SetInfoTreeBarHandlers(InfoTreePageSelect select, InfoTreeBarCreate create)
{
    TitleSlots().infoTreeSelect = std::move(select);
    TitleSlots().infoTreeCreate = std::move(create);
}

void SelectInfoTreeBarPage(plat::ControlBar& bar, int page)
{
    if (TitleSlots().infoTreeSelect) TitleSlots().infoTreeSelect(bar, page);
}

plat::ControlBar* CreateInfoTreeBar(CMainFrame& frame)
{
    return TitleSlots().infoTreeCreate ? TitleSlots().infoTreeCreate(frame) : nullptr;
}

void SetHypertextWindowFactory(HypertextWindowFactory factory) { TitleSlots().hypertext = std::move(factory); }

std::unique_ptr<plat::Window> MakeHypertextWindow(plat::Window& parent, const std::string& page,
                                                  int sourceKind, int displayKind)
{
    return TitleSlots().hypertext ? TitleSlots().hypertext(parent, page, sourceKind, displayKind) : nullptr;
}

void SetTitleViewOpener(TitleViewOpener opener) { TitleSlots().viewOpener = std::move(opener); }

CKtChildFrame* OpenTitleViewFrame(std::uint16_t viewType)
{
    if (TitleSlots().viewOpener) return TitleSlots().viewOpener(viewType);
    return OpenChildFrame(viewType, nullptr, 1, nullptr, 0);
}
