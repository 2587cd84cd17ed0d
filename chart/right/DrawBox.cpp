#include "chart/right/DrawBox.h"

#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"
#include "view/core/KtView.h"

namespace {
bool& DataWindowExpandedState()
{
    static bool expanded = true;
    return expanded;
}
} // namespace

bool IsDataWindowExpanded() { return DataWindowExpandedState(); }

void SetDataWindowExpanded(bool expanded) { DataWindowExpandedState() = expanded; }

CDrawBox::CDrawBox() = default;

CDrawBox::CDrawBox(const plat::Rect& rect) : CKtDrawObj(rect) {}

void CDrawBox::Init(CKtView* view, std::uint32_t flags)
{
    SetView(view);
    m_dwFlags = flags;
}

void CDrawBox::Fill(CKtBase* object, const void* record, int)
{
    m_pFilledObject = object;
    m_pRecord = record;
    ++m_nFills;
    if (m_pView && IsVisible())
        m_pView->InvalidateObject(this);
}

void CDrawBox::Draw(plat::Dc* dc, const plat::Rect*)
{
    if (!dc || m_rect.isEmpty())
        return;
    CPublicData* data = GetPublicData();
    const ColorProperty* back = data ? data->FindColorEntry("背景") : nullptr;
    const ColorProperty* frame = data ? data->FindColorEntry("图形边框线") : nullptr;
    dc->fillSolidRect(m_rect, back ? back->crColor : 0);
    dc->draw3dRect(m_rect, frame ? frame->crColor : 0x80, frame ? frame->crColor : 0x80);
}
