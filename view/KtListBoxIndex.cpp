#include "host/Messages.h"
#include "view/KtListBoxIndex.h"

#include "controls/grid/GridPaintSupport.h"
#include "info/ViewInfo.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Dc.h"

namespace {

constexpr const char* kLbiBack = "资讯背景颜色";
constexpr const char* kLbiText = "资讯前景颜色";
constexpr const char* kLbiHighlight = "加亮背景颜色";
constexpr const char* kLbiFont = "资讯浏览";
constexpr plat::Color kLbiSelectedText = 0xFFFFFF;
constexpr int kLbiTextInset = 2;
constexpr int kLbiLeadingFactor = 4;

plat::Color LbiBack() { return gridpaint::NamedColour(kLbiBack, 0x000000); }

} // namespace

CKtListBoxIndex::~CKtListBoxIndex()
{
    RemoveAll();
    destroy();
}

bool CKtListBoxIndex::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent,
                             std::uint32_t id)
{
    if (!create(style | plat::LBS_OWNERDRAWFIXED, rect, parent, id, 0)) return false;
    setSelfErase(true);
    routeDoubleClicks(true);
    return true;
}

int CKtListBoxIndex::AddItem(const InfoIndex& record)
{
    auto copy = std::make_unique<InfoIndex>(record);
    const int row = addString(copy->title());
    if (row < 0) return row;
    setItemData(row, reinterpret_cast<std::uintptr_t>(copy.get()));
    m_ayInfo.push_back(std::move(copy));
    invalidate();
    return row;
}

void CKtListBoxIndex::RemoveAll()
{
    if (exists()) resetContent();
    while (!m_ayInfo.empty()) m_ayInfo.pop_back();  // last first
    if (exists()) invalidate();
}

const InfoIndex* CKtListBoxIndex::GetRecord(int row) const
{
    return reinterpret_cast<const InfoIndex*>(getItemData(row));
}

bool CKtListBoxIndex::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    switch (msg) {
    case plat::WM_DRAWITEM:
        if (!l) return false;
        DrawItem(*reinterpret_cast<const plat::DrawItemStruct*>(l));
        *result = 1;
        return true;
    case plat::WM_MEASUREITEM:
        if (!l) return false;
        MeasureItem(*reinterpret_cast<plat::MeasureItemStruct*>(l));
        *result = 1;
        return true;
    case plat::WM_COMMAND: {
        // Its own selection-change and double-click notices stay here.
        const std::uint32_t code = static_cast<std::uint32_t>(w) >> 16;
        if (code != plat::LBN_SELCHANGE && code != plat::LBN_DBLCLK) return false;
        *result = 0;
        return true;
    }
    default:
        return false;
    }
}

void CKtListBoxIndex::MeasureItem(plat::MeasureItemStruct& mis)
{
    plat::Dc dc;
    if (const plat::Font* f = gridpaint::NamedFont(kLbiFont)) dc.selectFont(*f);
    const plat::TextMetrics tm = dc.getTextMetrics();
    mis.itemHeight = tm.height + kLbiLeadingFactor * tm.externalLeading;
}

void CKtListBoxIndex::DrawItem(const plat::DrawItemStruct& dis)
{
    const auto* record = reinterpret_cast<const InfoIndex*>(dis.itemData);
    if (!record || m_ayInfo.empty() || !dis.dc) return;
    plat::Dc& dc = *dis.dc;
    const bool selected = (dis.itemState & plat::ODS_SELECTED) != 0;
    const bool drawn = (dis.itemAction & (plat::ODA_DRAWENTIRE | plat::ODA_SELECT)) != 0;
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(selected ? kLbiSelectedText : gridpaint::NamedColour(kLbiText, 0xFFFFFF));
    if (selected && drawn) dc.fillSolidRect(dis.rcItem, gridpaint::NamedColour(kLbiHighlight, 0x000000));
    // Every row is drawn on a fresh surface here, so an unselected row gets the background the
    // erase step gave the rest of the list.
    else if (!selected) dc.fillSolidRect(dis.rcItem, LbiBack());
    const std::string title = record->title();
    if (!title.empty()) {
        if (const plat::Font* f = gridpaint::NamedFont(kLbiFont)) dc.selectFont(*f);
        plat::Rect rc = dis.rcItem;
        rc.left += kLbiTextInset;
        dc.drawText(title, rc, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    if (selected && drawn) dc.drawFocusRect(dis.rcItem);
}

bool CKtListBoxIndex::onEraseBkgnd(plat::Dc& dc)
{
    dc.fillSolidRect(clientRect(), LbiBack());
    return true;
}

void CKtListBoxIndex::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    defaultProc();
    if (!exists()) return;
    plat::Window* strip = parent();
    plat::Window* owner = strip ? strip->parent() : nullptr;
    if (!owner) return;
    ChangeTabInfo info{-1, strip};
    static const plat::MsgId message = plat::registerMessage(kMsgChangeActiveTab);
    owner->send(message, static_cast<plat::WParam>(static_cast<std::intptr_t>(getCurSel())),
                reinterpret_cast<plat::LParam>(&info));
    if (!exists()) return;
    for (plat::Window* w = parent(); w; w = w->parent()) {
        if (auto* view = dynamic_cast<CViewInfo*>(w)) {
            view->LayoutPanes(1);
            break;
        }
    }
}

bool CKtListBoxIndex::SwallowsKey(std::uint32_t vk) const
{
    return (vk == plat::VK_RETURN || vk == plat::VK_ESCAPE) && getCurSel() != plat::LB_ERR;
}

void CKtListBoxIndex::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (SwallowsKey(vk)) return;
    defaultProc();
}

bool CKtListBoxIndex::preTranslateMessage(plat::Msg& msg)
{
    // Ahead of an enclosing dialog, which would take Return and Escape as its buttons.
    return msg.window == id() && msg.message == plat::WM_KEYDOWN && SwallowsKey(static_cast<std::uint32_t>(msg.wParam));
}
