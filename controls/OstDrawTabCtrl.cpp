#include "controls/OstDrawTabCtrl.h"

#include "common/SysColorSet.h"
#include "controls/CustomsMemDC.h"
#include "platform/base/Text.h"
#include "platform//controls/ControlConstants.h"
#include "platform/paint/Brush.h"

#include <vector>

namespace {

// A tab overlaps each neighbour by this much at the top and narrows by kTabFoot at the bottom.
constexpr int kTabFlare = 7;
constexpr int kTabFoot = 5;
constexpr int kImageLeft = 6;
constexpr int kImageWidth = 16;
constexpr std::size_t kTabTextChars = 128;

} // namespace

COstDrawTabCtrl::~COstDrawTabCtrl()
{
    if (painter() == this)
        setPainter(nullptr);
}

int COstDrawTabCtrl::onCreate()
{
    const int result = COstTabCtrl::onCreate();
    if (result != -1)
        UpdatePainter();
    return result;
}

int COstDrawTabCtrl::OnCreate()
{
    if (COstTabCtrl::OnCreate() == -1)
        return -1;
    modifyStyle(0, plat::TCS_OWNERDRAWFIXED);
    return 0;
}

void COstDrawTabCtrl::UpdatePainter()
{
    const bool owner = (style() & plat::TCS_OWNERDRAWFIXED) != 0;
    if (owner && painter() != this)
        setPainter(this);
    else if (!owner && painter() == this)
        setPainter(nullptr);
}

void COstDrawTabCtrl::OnSize(std::uint32_t type, int cx, int cy)
{
    COstTabCtrl::OnSize(type, cx, cy);
    PositionScrollArrows();
}

bool COstDrawTabCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_NOTIFY || !l)
        return COstTabCtrl::onReflect(msg, w, l, result);
    auto* header = reinterpret_cast<plat::NotifyHeader*>(l);
    if (header->code != plat::TCN_SELCHANGE)
        return COstTabCtrl::onReflect(msg, w, l, result);
    OnSelChange(header, result);
    return true;
}

void COstDrawTabCtrl::paint(plat::Control&, plat::Dc& dc, const plat::Rect&, std::uint32_t) { OnPaint(dc); }

plat::Color COstDrawTabCtrl::ColorOr(const plat::Color* colour, plat::Color fallback) const
{
    return colour ? *colour : fallback;
}

plat::Pen COstDrawTabCtrl::BorderPen()
{
    std::optional<plat::Pen> pen;
    GetBorderPen(pen);
    return pen ? *pen : plat::Pen(plat::PS_SOLID, 1, GetSysColorSet().clrBtnShadow);
}

void COstDrawTabCtrl::DrawLeftEdge(plat::Dc& dc, const plat::Rect& client, int tabHeight, int extra)
{
    dc.moveTo(client.left, client.top);
    dc.lineTo(client.left, client.top + tabHeight * 7 / 12 - 1 + extra);
}

void COstDrawTabCtrl::OnPaint(plat::Dc& target)
{
    if (!(style() & plat::TCS_OWNERDRAWFIXED)) {
        COstTabCtrl::OnPaint(target);
        return;
    }
    CCustomsMemDC mem(target);
    plat::Dc& dc = mem.dc();
    const plat::Rect client = clientRect();
    const SysColorSet& sys = GetSysColorSet();

    dc.setBkMode(plat::TRANSPARENT);
    const plat::Brush oldBrush = dc.selectBrush(plat::Brush(ColorOr(GetStripBkColor(), sys.clrBtnFace)));
    dc.rectangle(client);
    dc.selectBrush(oldBrush);

    const plat::Pen oldPen = dc.selectPen(BorderPen());
    dc.moveTo(client.left, client.top);
    dc.lineTo(client.right, client.top);

    const plat::Font* tabFont = GetTabFont();
    const plat::Font oldFont = dc.selectFont(tabFont ? *tabFont : font());

    struct Tab {
        OstTabItem item;
        plat::Rect rect;
    };
    std::vector<Tab> tabs;
    const int count = getItemCount();
    for (int i = 0; i < count; ++i) {
        Tab t;
        t.item.text = std::string(plat::utf8FirstChars(getItemText(i), kTabTextChars - 1));
        t.item.image = getItemImage(i);
        t.item.state = getItemState(i);
        GetItemRect(i, t.rect);
        t.rect.top = client.top;
        tabs.push_back(std::move(t));
    }
    const int firstHeight = tabs.empty() ? 0 : tabs[0].rect.height();

    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].item.state & plat::TCIS_BUTTONPRESSED)
            continue;
        DrawTab(dc, tabs[i].item, tabs[i].rect);
        if (i == 0)
            DrawLeftEdge(dc, client, firstHeight, 0);
    }
    // The selected tab last, so its slanted sides cover its neighbours'.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].item.state & plat::TCIS_BUTTONPRESSED) {
            DrawTab(dc, tabs[i].item, tabs[i].rect);
            break;
        }
        if (i == 0)
            DrawLeftEdge(dc, client, firstHeight, 1);
    }
    dc.selectFont(oldFont);
    dc.selectPen(oldPen);
}

void COstDrawTabCtrl::DrawTab(plat::Dc& dc, const OstTabItem& item, const plat::Rect& rect)
{
    const SysColorSet& sys = GetSysColorSet();
    const bool pressed = (item.state & plat::TCIS_BUTTONPRESSED) != 0;
    const plat::Color fill = pressed ? ColorOr(GetSelTabBkColor(), sys.clrBtnHilite)
                                     : ColorOr(GetTabBkColor(), sys.clrBtnFace);
    const plat::Color text = pressed ? ColorOr(GetSelTabTextColor(), sys.clrBtnText)
                                     : ColorOr(GetTabTextColor(), sys.clrBtnText);
    const plat::Pen border = BorderPen();

    const std::vector<plat::Point> outline = {{rect.left - kTabFlare, rect.top + 1},
                                              {rect.left + kTabFoot, rect.bottom - 1},
                                              {rect.right - kTabFoot, rect.bottom - 1},
                                              {rect.right + kTabFlare, rect.top + 1}};
    const plat::Pen oldPen = dc.selectPen(plat::Pen::null());
    const plat::Brush oldBrush = dc.selectBrush(plat::Brush(fill));
    dc.polygon(outline);
    dc.selectBrush(oldBrush);

    dc.selectPen(border);
    dc.moveTo(outline[0]);
    for (std::size_t i = 1; i < outline.size(); ++i)
        dc.lineTo(outline[i]);
    // The selected tab opens the strip's top line above itself.
    dc.selectPen(pressed ? plat::Pen(border.style(), border.width(), fill) : border);
    dc.moveTo(rect.left - kTabFlare, rect.top);
    dc.lineTo(rect.right + kTabFlare, rect.top);
    dc.selectPen(oldPen);

    const plat::Color oldText = dc.setTextColor(text);
    plat::Rect r = rect;
    r.top += (r.height() - dc.getTextExtent("A").cy) / 2;
    const plat::ImageList* images = GetTabImageList();
    if (images && item.image >= 0 && item.image < images->count()) {
        images->draw(dc, item.image, r.left + kImageLeft, r.top, plat::ILD_TRANSPARENT);
        r.left += kImageWidth;
    }
    r.left += (r.width() - dc.getTextExtent(item.text).cx) / 2 + 2;
    dc.drawText(item.text, r, plat::DT_VCENTER);
    dc.setTextColor(oldText);
}
