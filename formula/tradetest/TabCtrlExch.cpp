#include "formula/tradetest/TabCtrlExch.h"

#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"

namespace formula {

namespace {

inline constexpr int kStepGap = 2;
inline constexpr int kStepPadding = 2;

// The strip measures with the font it paints with, so a label always fits its cell.
plat::Font StepFont() { return plat::stockFont(plat::SYSTEM_FIXED_FONT); }

} // namespace

CTabCtrlExch::CTabCtrlExch() : m_crBack(plat::getSysColor(plat::COLOR_MENU)) {}

CTabCtrlExch::~CTabCtrlExch() { destroy(); }

bool CTabCtrlExch::Create(plat::Window& parent, uint32_t id, int itemCount)
{
    if (!createChild(parent, plat::Rect{0, 0, 0, 0}, id, plat::WS_CHILD | plat::WS_VISIBLE))
        return false;
    m_items.clear();
    for (int i = 0; i < itemCount; ++i)
        m_items.push_back(std::make_unique<tabItem>());
    return true;
}

const CTabCtrlExch::tabItem* CTabCtrlExch::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].get() : nullptr;
}

bool CTabCtrlExch::SetItem(int index, const std::string& text, int key, plat::Window* window)
{
    if (index < 0 || index >= GetItemCount()) {
        Layout({});
        return false;
    }
    tabItem& item = *m_items[size_t(index)];
    if (!text.empty())
        item.text = text;
    item.key = key;
    item.window = window;
    return true;
}

void CTabCtrlExch::SetCallback(Callback fn, intptr_t userData)
{
    m_fn = std::move(fn);
    m_userData = userData;
}

void CTabCtrlExch::SelectIndex(int index)
{
    for (int i = 0; i < GetItemCount(); ++i)
        m_items[size_t(i)]->state = i == index ? kStepCurrent : kStepNormal;
    invalidate();
}

void CTabCtrlExch::SelectKey(int key)
{
    for (auto& item : m_items)
        item->state = item->key == key ? kStepCurrent : kStepNormal;
    invalidate();
}

void CTabCtrlExch::Layout(const plat::Rect& rect)
{
    if (!exists())
        return;
    if (!rect.isEmpty())
        moveWindow(plat::Rect{rectInParent().left, rectInParent().top, rectInParent().left + rect.width(),
                              rectInParent().top + rect.height()});
    const plat::Rect client = clientRect();
    m_rcLast = client;
    plat::Dc dc;
    dc.selectFont(StepFont());
    int x = client.left;
    for (auto& item : m_items) {
        const int w = dc.getTextExtent(item->text).cx + kStepPadding;
        item->rect = plat::Rect{x, client.top, x + w, client.bottom};
        x += w + kStepGap;
    }
    invalidate();
}

int CTabCtrlExch::HitTest(plat::Point p) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[size_t(i)]->rect.contains(p))
            return i;
    return -1;
}

void CTabCtrlExch::onPaint(plat::Dc& dc)
{
    dc.fillSolidRect(clientRect(), m_crBack);
    const plat::Font old = dc.selectFont(StepFont());
    const plat::Color oldColour = dc.textColor();
    dc.setBkMode(plat::TRANSPARENT);
    for (const auto& item : m_items) {
        dc.setTextColor(item->state == kStepCurrent ? m_crCurrent : item->state == kStepHot ? m_crHot : m_crNormal);
        plat::Rect r = item->rect;
        dc.drawText(item->text, r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    dc.setTextColor(oldColour);
    dc.selectFont(old);
}

void CTabCtrlExch::onMouseMove(uint32_t, plat::Point p)
{
    const int hit = HitTest(p);
    bool changed = false;
    for (int i = 0; i < GetItemCount(); ++i) {
        tabItem& item = *m_items[size_t(i)];
        if (i == hit && item.state == kStepNormal) {
            item.state = kStepHot;
            changed = true;
        } else if (i != hit && item.state == kStepHot) {
            item.state = kStepNormal;
            changed = true;
        }
    }
    if (hit >= 0) {
        if (plat::Window::capture() != id())
            setCapture();
    } else if (plat::Window::capture() == id()) {
        plat::Window::releaseCapture();
    }
    if (changed || hit >= 0)
        invalidate();
}

void CTabCtrlExch::onLButtonUp(uint32_t, plat::Point p)
{
    int index = HitTest(p);
    if (index < 0)
        for (int i = 0; i < GetItemCount() && index < 0; ++i)
            if (m_items[size_t(i)]->state == kStepCurrent)
                index = i;
    if (index < 0)
        return;
    const int key = m_items[size_t(index)]->key;
    // The callback may remove pages and move the wizard; the strip stays.
    const int refused = m_fn ? m_fn(m_userData, index, key) : 0;
    if (refused) {
        for (auto& item : m_items)
            if (item->state == kStepHot)
                item->state = kStepNormal;
        invalidate();
        return;
    }
    SelectIndex(index);
}

void CTabCtrlExch::onSize(uint32_t, int, int) { Layout({}); }

} // namespace formula
