// The enhanced list view: its list fills the view, takes the focus the view gets, and its
// notifications go on to the view's parent as the view's own.
#include "controls/lists/ListViewEx.h"

#include "platform/base/ClassRegistry.h"

namespace {

const plat::ClassRegistration<plat::View, CListViewEx> g_listViewExRegistration(kListViewExClass);

} // namespace

CListViewEx::~CListViewEx() { destroy(); }

int CListViewEx::onCreate()
{
    const plat::Rect client = clientRect();
    if (!m_list.Create(plat::WS_CHILD | plat::WS_VISIBLE | m_dwListStyle, client, *this, kListId)) return -1;
    return 0;
}

void CListViewEx::onSize(std::uint32_t, int cx, int cy)
{
    if (m_list.exists()) m_list.moveWindow(plat::Rect{0, 0, cx, cy});
}

void CListViewEx::onSetFocus(plat::WindowId previous)
{
    plat::View::onSetFocus(previous);
    if (m_list.exists()) m_list.setFocus();
}

bool CListViewEx::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    // The list's notifications, already seen by its CListBase part, reach the view's owner.
    plat::Window* owner = parent();
    if (!owner || !header || header->from != m_list.id()) return false;
    *result = owner->send(plat::WM_NOTIFY, w, reinterpret_cast<plat::LParam>(header));
    return true;
}
