#include "app/bars/DlgToolBarStatus.h"

#include "app/bars/TitlePanelMaker.h"
#include "common/settings/FilterMenuPath.h"
#include "app/mainframe/KtStatusWnd.h"
#include "common/settings/IniFile.h"

namespace {

constexpr const char* kOptionsSection = "选项";
constexpr int kPlainHeight = 20;
constexpr std::uint32_t kStatusWindowStyle = 0x50000000;
constexpr std::uint32_t kStatusStripStyle = 0x2830;
constexpr int kStatusOverhang = 3;

} // namespace

// The two strip heights of FilterMenu.cfg's options.
int ReadHypertextStripHeight(bool top)
{
    return IniGetIntDef(kOptionsSection, top ? kHypertextTopKey : kHypertextBottomKey, 0, GetFilterMenuCfgPath());
}

CDlgToolBarStatus::CDlgToolBarStatus()
{
    m_nTopHeight = ReadHypertextStripHeight(true);
    m_nBottomHeight = ReadHypertextStripHeight(false);
    m_size = GetDefaultSize();
}

CDlgToolBarStatus::~CDlgToolBarStatus() { destroy(); }

plat::Size CDlgToolBarStatus::GetDefaultSize() const
{
    const int sum = m_nTopHeight + m_nBottomHeight;
    return plat::Size{kPlainHeight, sum >= 1 ? sum : kPlainHeight};
}

plat::Window* CDlgToolBarStatus::CreateHypertextStrip(bool top)
{
    std::unique_ptr<plat::Window>& strip = top ? m_pTopStrip : m_pBottomStrip;
    if (strip) return strip.get();
    if ((top ? m_nTopHeight : m_nBottomHeight) == 0) return nullptr;
    TitlePanelSpec spec;
    spec.kind = 1;
    spec.orientation = 1;
    spec.pageName = top ? "status_top.htm" : "status_bottom.htm";
    spec.sourceKind = 1;
    spec.displayKind = 2;
    spec.noLeftWidth = 1;
    spec.templateId = kStatusStripTemplate;
    spec.style = kStatusStripStyle;
    spec.id = kStatusStripTemplate;
    strip = std::move(MakeTitlePanel(*this, spec).window);
    RecalcLayout();
    return strip.get();
}

CKtStatusWnd* CDlgToolBarStatus::CreateStatusChildren(CKtStatusWnd** holder)
{
    CreateHypertextStrip(true);
    CreateHypertextStrip(false);
    m_ppHolder = holder;
    auto wnd = std::make_unique<CKtStatusWnd>(kStatusStyleStandard);
    const bool strips = m_pTopStrip || m_pBottomStrip;
    if (strips) wnd->SetStyleWord(kStatusStyleStandard | kStatusStyleNoLayout);
    if (!wnd->createChild(*this, plat::Rect{0, 0, 93, 17}, kStatusWindowId, kStatusWindowStyle)) return nullptr;
    m_pStatusWnd = std::move(wnd);
    m_pStatusWnd->SetStripWindow(m_pTopStrip.get(), 0);
    m_pStatusWnd->SetStripWindow(m_pBottomStrip.get(), 1);
    if (strips) m_pStatusWnd->show(plat::SW_HIDE);
    RecalcLayout();
    return m_pStatusWnd.get();
}

void CDlgToolBarStatus::RecalcLayout()
{
    const plat::Rect r = clientRect();
    if (m_pTopStrip && m_pBottomStrip) {
        m_pTopStrip->moveWindow(plat::Rect{0, 0, r.right, m_nTopHeight});
        m_pBottomStrip->moveWindow(plat::Rect{0, m_nTopHeight, r.right, m_nTopHeight + m_nBottomHeight});
    } else if (plat::Window* one = m_pTopStrip ? m_pTopStrip.get() : m_pBottomStrip.get()) {
        one->moveWindow(r);
    } else if (m_pStatusWnd && m_pStatusWnd->exists()) {
        m_pStatusWnd->moveWindow(plat::Rect{r.left, r.top - kStatusOverhang, r.right, r.bottom + kStatusOverhang});
    }
}

void CDlgToolBarStatus::DestroyChildren()
{
    if (m_ppHolder && *m_ppHolder) *m_ppHolder = nullptr;
    m_ppHolder = nullptr;
    m_pStatusWnd.reset();
    m_pTopStrip.reset();
    m_pBottomStrip.reset();
}
