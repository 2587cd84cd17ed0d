#include "quote/right/GridRightPlacing.h"

#include "common/instruments/ExRightData.h"

#include <cstdio>

namespace {

constexpr const char* kPlacingHelpId = "[商品-右小图配]";

// "%.3f" without trailing zeros, and without the point when nothing follows it.
std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out = text;
    if (out.find('.') == std::string::npos) return out;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

} // namespace

std::string FormatExRightLine(const ChuQuanData& event)
{
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", event.date / 10000 % 100, event.date / 100 % 100,
                  event.date % 100);
    std::string line = date;
    if (event.bonus != 0) line += " 10送" + Number(double(event.bonus) * 10);
    if (event.rights != 0) line += " 10配" + Number(double(event.rights) * 10);
    if (event.rightsPrice != 0) line += " 配价" + Number(double(event.rightsPrice)) + "元";
    if (event.dividend != 0) line += " 10派" + Number(double(event.dividend) * 10) + "元";
    return line;
}

CGridRightPlacing::CGridRightPlacing() { SetHelpID(kPlacingHelpId); }

bool CGridRightPlacing::IsLinkCell(plat::Dc&, int row, int col, const plat::Rect&, const GridItemInfo&,
                                   qzTableColume*)
{
    return row == 0 && col == 0;
}

void CGridRightPlacing::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    AddColumn(kPlacingColumn);
    CGridRightBase::LoadColumns(layoutName);
}
