#include "controls/BaseListCtrl.h"

#include "controls/ControlColorRefresh.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"

namespace {

// The header notification codes, HDN_FIRST downwards.
constexpr int kHeaderCodeFirst = -300;
constexpr int kHeaderCodeCount = 100;

} // namespace

CBaseListCtrl::CBaseListCtrl() = default;

CBaseListCtrl::~CBaseListCtrl() { destroy(); }

void CBaseListCtrl::SetImageStrip(std::uint32_t bitmapId, std::string_view module)
{
    m_stripId = bitmapId;
    m_stripModule = module;
}

int CBaseListCtrl::onCreate()
{
    if (ListView::onCreate() == -1) return -1;
    if (m_ImageList.imageSize().cx <= 0) {
        if (m_stripId)
            if (const auto strip = plat::resources::bitmap(m_stripId, m_stripModule))
                m_ImageList.createFromStrip(*strip, kBaseListStripCell, kBaseListStripMask);
        setImageList(&m_ImageList, plat::LVSIL_SMALL);
        setExtendedStyle(getExtendedStyle() | plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_HEADERDRAGDROP);
    }
    setBkColor(GetListControlBackground());
    return 0;
}

bool CBaseListCtrl::SubclassHeader(int value)
{
    auto header = std::make_unique<CHeaderCtrlEx>(value);
    if (!header->SubclassWindow(*this)) return false;
    m_pHeader = std::move(header);
    return true;
}

void CBaseListCtrl::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    const int row = hitTest(p);
    if (row >= 0)
        if (plat::Window* up = parent())
            up->send(kMsgBaseListDoubleClick, 0, static_cast<plat::LParam>(getItemData(row)));
    (void)flags;
    if (exists())
        defaultProc();
}

void CBaseListCtrl::onDestroy()
{
    ListView::onDestroy();
    if (!m_pHeader) return;
    m_pHeader->UnsubclassWindow();
    m_pHeader.reset();
}

bool CBaseListCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_NOTIFY || !l) return ListView::onReflect(msg, w, l, result);
    const auto* header = reinterpret_cast<const plat::NotifyHeader*>(l);
    const bool fromHeader = header->code <= kHeaderCodeFirst && header->code > kHeaderCodeFirst - kHeaderCodeCount;
    if (fromHeader && m_pHeader) m_pHeader->OnHeaderNotify(*reinterpret_cast<const plat::NmHeader*>(l));
    if (header->code != plat::HDN_ITEMCHANGEDA) return ListView::onReflect(msg, w, l, result);
    *result = 0;
    return true;
}
