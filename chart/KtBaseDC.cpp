#include "chart/KtBaseDC.h"

#include "common/settings/PublicData.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/StockObjects.h"

namespace {

constexpr plat::Color kKtDcBlack = 0x000000;
constexpr plat::Color kKtDcWhite = 0xFFFFFF;

} // namespace

CKtBaseDC::CKtBaseDC() : m_owned(std::make_unique<plat::Dc>()), m_dc(m_owned.get()) {}

CKtBaseDC::CKtBaseDC(plat::Dc& target) : m_dc(&target) {}

CKtBaseDC::~CKtBaseDC() = default;

plat::Color CKtBaseDC::SetTextColor(plat::Color color)
{
    if (IsPrinting() && color == kKtDcWhite)
        color = CPublicData::kPrintTextColor;
    return m_dc->setTextColor(color);
}

plat::Pen CKtBaseDC::SelectPen(const plat::Pen& pen)
{
    if (IsPrinting() && !pen.isNull() && pen.color() == kKtDcWhite)
        return m_dc->selectPen(plat::Pen(plat::PS_SOLID, CPublicData::kPrintPenWidth, CPublicData::kPrintPenColor));
    return m_dc->selectPen(pen);
}

plat::Brush CKtBaseDC::PrintBrush(const plat::Brush& brush) const
{
    if (IsPrinting() && brush.style() == plat::BS_SOLID && brush.color() == kKtDcBlack)
        return plat::Brush(CPublicData::kPrintBrushColor);
    return brush;
}

plat::Brush CKtBaseDC::SelectBrush(const plat::Brush& brush) { return m_dc->selectBrush(PrintBrush(brush)); }

void CKtBaseDC::FillRect(const plat::Rect& rect, const plat::Brush& brush) { m_dc->fillRect(rect, PrintBrush(brush)); }

void CKtBaseDC::FillSolidRect(const plat::Rect& rect, plat::Color color)
{
    if (IsPrinting() && color == kKtDcBlack)
        color = kKtDcWhite;
    m_dc->fillSolidRect(rect, color);
}

void CKtBaseDC::FillSolidRect(int x, int y, int width, int height, plat::Color color)
{
    FillSolidRect(plat::Rect{x, y, x + width, y + height}, color);
}

bool CKtBaseDC::SelectStockObject(int index)
{
    if (index >= plat::WHITE_BRUSH && index <= plat::NULL_BRUSH) {
        m_dc->selectBrush(plat::stockBrush(index));
        return true;
    }
    if (index >= plat::WHITE_PEN && index <= plat::NULL_PEN) {
        m_dc->selectPen(plat::stockPen(index));
        return true;
    }
    return false;
}
