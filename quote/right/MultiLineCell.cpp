#include "quote/right/MultiLineCell.h"

#include <algorithm>

#include "common/TextUtils.h"
#include "common/ValueFormat.h"
#include "controls/grid/GridPaintSupport.h"
#include "controls/grid/KtGridCtrl.h"
#include "controls/grid/TableColume.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Font.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kColStripSign = 0x100;
constexpr std::int32_t kColArrow = 0x200;
constexpr std::int32_t kColAltFont = 0x400;
constexpr std::int32_t kColKeepSign = 0x800;
constexpr int kArrowStrip = 10;
constexpr int kFirstLineTop = 2;
constexpr int kRowPadding = 4;
constexpr const char* kVolumeColour = "现手;总手;总持";
constexpr plat::Color kVolumeDefault = plat::rgb(196, 196, 0);
constexpr plat::Color kPrintColour = plat::rgb(0, 0, 0);

bool IsMarker(char c) { return c == '-' || c == '+' || c == ' ' || c == '?'; }

void DrawArrow(plat::Dc& dc, const plat::Rect& line, bool down, plat::Color colour)
{
    const int cx = line.left - kArrowStrip / 2;
    const int cy = (line.top + line.bottom) / 2;
    const plat::Pen pen(plat::PS_SOLID, 1, colour);
    plat::PenSelect select(dc, pen);
    for (int i = 0; i < 4; ++i) {
        const int y = down ? cy - 2 + i : cy + 2 - i;
        dc.moveTo(cx - 3 + i, y);
        dc.lineTo(cx + 4 - i, y);
    }
}

} // namespace

plat::Color MultiLineColour(char marker)
{
    using namespace gridpaint;
    switch (marker) {
    case '+': return NamedColour(kRise, kRiseDefault);
    case '-': return NamedColour(kFall, kFallDefault);
    case '?': return NamedColour(kVolumeColour, kVolumeDefault);
    default: return NamedColour(kFlat, kFlatDefault);
    }
}

bool StripsLineMarkers(std::int32_t flags)
{
    return (flags & kColStripSign) || (flags & kColArrow) || ((flags & kColAltFont) && !(flags & kColKeepSign));
}

bool DrawMultiLineCell(CKtGridCtrl& grid, GridDrawRequest& req, GridItemInfo& item, int* neededHeight)
{
    if (!req.dc) return true;
    plat::Dc& dc = *req.dc;
    std::string text = item.text;
    const bool empty = text.empty() || text == NoValueText();
    if (text.empty()) text = NoValueText();
    std::vector<std::string> lines;
    SplitStringToArray(text, "\r\n", lines);
    if (lines.empty()) lines.push_back(text);

    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    grid.cellPainter.PaintTextCellBack(req, item);
    const std::int32_t flags = req.column ? req.column->GetStyle() : 0;
    const bool printing = dc.isPrinting();
    const unsigned format = static_cast<unsigned>(item.GetFormat());

    plat::FontSelect select(dc, req.font ? req.font : grid.GetCellFont(req.row, req.col));
    plat::Rect rect = req.rect;
    rect.left += gridpaint::GetCellTextMargin();
    rect.right -= gridpaint::GetCellTextMargin();
    const bool arrows = (flags & kColArrow) && !empty;
    if ((flags & kColArrow) && (format & (plat::DT_CENTER | plat::DT_RIGHT)) == 0) rect.left += kArrowStrip;
    const int lineHeight = dc.getTextExtent("A").cy;
    const bool strip = StripsLineMarkers(flags);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        const char marker = line.empty() ? ' ' : line[0];
        plat::Color colour = MultiLineColour(marker);
        if (item.GetTextColor() != kGridAutoColor) colour = item.GetTextColor();
        if (printing) colour = kPrintColour;
        if (strip && !line.empty() && IsMarker(marker)) line.erase(0, 1);
        plat::Rect box = rect;
        box.top = req.rect.top + kFirstLineTop + int(i) * lineHeight;
        box.bottom = box.top + lineHeight;
        dc.setTextColor(colour);
        dc.drawText(line, box, format | plat::DT_NOPREFIX);
        if (arrows) DrawArrow(dc, box, marker == '-', colour);
    }
    dc.setBkMode(oldMode);
    if (neededHeight) *neededHeight = int(lines.size()) * lineHeight + kRowPadding;
    return true;
}

bool DrawMultiLineCellFittingItsRow(CKtGridCtrl& grid, GridDrawRequest& request, GridItemInfo& item)
{
    int needed = 0;
    DrawMultiLineCell(grid, request, item, &needed);
    // The row fits its tallest cell: a cell of fewer lines drawn after a taller one of the same
    // row must not cut the taller one's last lines.
    const auto lineCount = [](const std::string& text) {
        std::vector<std::string> lines;
        return std::max(1, SplitStringToArray(text, "\r\n", lines));
    };
    const int own = lineCount(item.text);
    if (needed > kRowPadding) {
        const int lineHeight = (needed - kRowPadding) / own;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            if (c != request.col)
                needed = std::max(needed, lineCount(grid.GetItemText(request.row, c)) * lineHeight + kRowPadding);
    }
    if (needed > 0 && needed != grid.sizes.GetRowHeight(request.row)) {
        grid.sizes.stdRowHeight = needed;
        grid.sizes.SetRowHeight(request.row, needed);
        grid.InvalidateGrid();
    }
    return true;
}
