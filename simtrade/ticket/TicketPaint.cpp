#include "simtrade/ticket/TicketPaint.h"

#include "platform/base/Path.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "simtrade/ExchangeData.h"

plat::Font TicketFont(int index)
{
    plat::LogFont lf;
    lf.faceName = "微软雅黑";
    lf.height = index == 0 ? -14 : index == 2 ? -18 : -13;
    lf.weight = index == 0 ? plat::FW_BOLD : plat::FW_NORMAL;
    return plat::Font(lf);
}

plat::Image LoadTicketImage(const ExchangeData& data, const std::string& storedName)
{
    plat::Image image;
    if (!image.load(plat::resolvePath(data.clientDir + plat::nativePath(storedName)))) return {};
    return image;
}

void DrawTicketTitle(plat::Dc& dc, int width, const plat::Image& image, const std::string& title)
{
    if (!image.isNull()) image.draw(dc, plat::Rect{1, 1, width - 1, kTicketTitleHeight});
    const plat::Font old = dc.selectFont(TicketFont(0));
    const plat::Color oldColor = dc.setTextColor(plat::rgb(0, 0, 0));
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    dc.textOut(5, 5, title);
    dc.setBkMode(oldMode);
    dc.setTextColor(oldColor);
    dc.selectFont(old);
}

void DrawTicketFrame(plat::Dc& dc, int width, int height)
{
    dc.frameRect(plat::Rect{0, 0, width, height}, plat::Brush(kTicketFrameColor));
}
