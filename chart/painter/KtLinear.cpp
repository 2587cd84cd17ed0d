// The float painter's mapping range and measured margins.
#include "chart/painter/KtLinear.h"

#include <algorithm>

#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/GraphicsSupport.h"

using namespace gfx_support;

bool CKtLinear::SetMapRange(double left, double bottom, double right, double top)
{
    m_dMapLeft = left;
    m_dMapBottom = bottom;
    m_dMapRight = right;
    m_dMapTop = top;
    return true;
}

int CKtLinear::HitTest(unsigned flags, const plat::Point* pt, const plat::Rect* rc, int id, int a, int b)
{
    if (!rc)
        return CGraphics::HitTest(flags, pt, rc, id, a, b);
    const plat::Point topLeft = ValueToPointF(float(rc->left), float(rc->top));
    const plat::Point bottomRight = ValueToPointF(float(rc->right), float(rc->bottom));
    plat::Rect mapped{rc->left == -1 ? -1 : topLeft.x, rc->top == -1 ? -1 : topLeft.y,
                      rc->right == -1 ? -1 : bottomRight.x, rc->bottom == -1 ? -1 : bottomRight.y};
    return CGraphics::HitTest(flags, pt, &mapped, id, a, b);
}

void CKtLinear::PointToValue(const plat::Point& pt, float* x, float* y)
{
    if (x)
        *x = float((pt.x - m_plot.left) * m_dXPerPixel + m_dMapLeft);
    if (y)
        *y = float((m_plot.bottom - pt.y) * m_dYPerPixel + m_dMapBottom);
}

plat::Rect* CKtLinear::CalcMargins(MarginQuery* q, unsigned figureFlags, plat::Dc* dc)
{
    if (dc)
        MeasureMargins(dc);
    return CGraphics::CalcMargins(q, figureFlags, nullptr);
}

void CKtLinear::MeasureMargins(plat::Dc* dc)
{
    if (!dc)
        return;
    plat::Size sample, widest, percent, title, axis;
    {
        plat::FontSelect font(*dc, FontOfKind(kFontScale));
        sample = dc->getTextExtent("999999.99");
        percent = dc->getTextExtent("999.99%");
    }
    {
        FontProperty* entry = GetPublicData()->FindFontEntry("浮动小窗口文本");
        plat::FontSelect font(*dc, entry ? entry->GetFont() : nullptr);
        widest = dc->getTextExtent("+19990909 ");
    }
    {
        plat::FontSelect font(*dc, FontOfKind(kFontTitle));
        title = dc->getTextExtent("测");
    }
    {
        plat::FontSelect font(*dc, FontOfKind(kFontBottomAxis));
        axis = dc->getTextExtent("测");
    }
    m_nScaleTextHeight = sample.cy;
    const int wl = std::max(sample.cx, widest.cx) + 4;
    m_side[0].size = wl - 10;
    m_side[0].second = sample.cy / 3 + sample.cy;
    m_side[2].size = percent.cx;
    m_side[1].size = title.cy;
    m_side[3].size = axis.cy;
    SetMargins(m_side[0].size, m_side[1].size, m_side[2].size, m_side[3].size);
}

plat::Rect CKtLinear::CalcMarginsForDC(plat::Dc* dc)
{
    MeasureMargins(dc);
    MarginQuery query{0, 0};
    const unsigned flags = m_pOwner ? m_pOwner->GetFigureKindFlags() : 0;
    return *CalcMargins(&query, flags, nullptr);
}

bool CKtLinear::IsPriceLineOption() { return GetPublicData()->HasOptions(kOptPriceLineGradient, 0); }
