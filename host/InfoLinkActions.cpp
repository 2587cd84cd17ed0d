#include "host/InfoLinkActions.h"

#include <utility>

namespace {

InfoLinkActions& installed()
{
    static InfoLinkActions actions;
    return actions;
}

} // namespace

void SetInfoLinkActions(InfoLinkActions actions) { installed() = std::move(actions); }

std::intptr_t SendInfoRecordToChat(std::uint8_t* record, plat::Window* owner)
{
    return installed().sendToChat ? installed().sendToChat(record, owner) : 0;
}

bool StartInfoExpressDownload(const std::string& link, plat::WindowId mainWindow)
{
    return installed().startExpressDownload && installed().startExpressDownload(link, mainWindow);
}
