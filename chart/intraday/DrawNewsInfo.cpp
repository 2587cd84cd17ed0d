#include "chart/intraday/DrawNewsInfo.h"

#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/intraday/InfoHostWindow.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "host/PaneHost.h"

CDrawNewsInfo::~CDrawNewsInfo() { ForgetHost(); }

void CDrawNewsInfo::ForgetHost()
{
    DestroyInfoHostWindow(m_pHostWindow);
    m_pHostWindow = nullptr;
    if (PaneHost* view = GetView())
        view->RemoveChildRect(GetObjectId());
}

void CDrawNewsInfo::Release()
{
    CKtDrawObj::Release();
    ForgetHost();
}

void CDrawNewsInfo::EnsureHostWindow()
{
    if (!m_pHostWindow && GetView())
        m_pHostWindow = CreateInfoHostWindow(GetView()->GetViewWnd(), 0);
}

void CDrawNewsInfo::SetInfoData(const TrendDataRecord*, PaneHost*) { EnsureHostWindow(); }

void CDrawNewsInfo::Show(bool show, PaneHost* view, bool recursive)
{
    CKtDrawObj::Show(show, view, recursive);
    // No host window is made here, so there is nothing further to show or hide.
}

void CDrawNewsInfo::Draw(plat::Dc* dc, const plat::Rect*)
{
    EnsureHostWindow();
    plat::Rect r{};
    GetRect(&r);
    if (!dc || r.isEmpty())
        return;
    if (const CKtLinear* painter = GetLinear()) {
        const plat::Rect* margins = const_cast<CKtLinear*>(painter)->GetMarginRef();
        r.left += margins->left;
        r.right -= margins->right;
    }
    const ColorProperty* frame = Entry("图形边框线");
    plat::PenSelect pen(*dc, plat::Pen(0, 1, gfx_support::EntryColor(frame)));
    dc->moveTo(r.left - 1, r.top - 1);
    dc->lineTo(r.right, r.top - 1);
    dc->lineTo(r.right, r.bottom);
    dc->lineTo(r.left - 1, r.bottom);
    dc->lineTo(r.left - 1, r.top - 1);
    if (PaneHost* view = GetView())
        view->SetChildRect(GetObjectId(), r);
}
