#include "chart/figures/KtGraphicFinanceFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "common/DrawHelpers.h"
#include "common/settings/PublicData.h"
#include "platform/base/NumberText.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr int kFinanceFontPoints = 12;
constexpr const char* kFinanceFontFace = "FixedSys";
constexpr const char* kFinanceHelpText = "[财务图示]";
constexpr const char* kFinancePrintFontKey = "图元内文本";
constexpr plat::Color kFinanceColourMask = 0x00FFFFFF;

plat::Font FinanceFigureFont()
{
    plat::LogFont lf;
    lf.height = plat::fontHeightFromPoints(kFinanceFontPoints);
    lf.faceName = kFinanceFontFace;
    return plat::Font(lf);
}

plat::Color FinanceShade(plat::Color c)
{
    return plat::rgb(std::uint8_t(plat::redOf(c) * 4 / 5), std::uint8_t(plat::greenOf(c) * 4 / 5),
                     std::uint8_t(plat::blueOf(c) * 4 / 5));
}

plat::Color FinanceInverse(plat::Color c)
{
    return plat::rgb(std::uint8_t(255 - plat::redOf(c)), std::uint8_t(255 - plat::greenOf(c)),
                     std::uint8_t(255 - plat::blueOf(c)));
}

std::string FinanceFormat(const char* format, auto value)
{
    char buffer[64];
    plat::formatC(buffer, sizeof buffer, format, value);
    return buffer;
}

bool FinanceRectInside(const plat::Rect& inner, const plat::Rect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

plat::Rect FinanceNormalized(plat::Rect r)
{
    r.normalize();
    return r;
}

} // namespace

GFFITEMEX::GFFITEMEX()
{
    reserved1[0] = 15555;
    reserved1[1] = 7;
    barColour = CKtGraphicFinanceFigure::kDefaultBarColour;
    topColour = plat::rgb(0, 255, 0);
    sideColour = plat::rgb(0, 255, 0);
    valueTextColour = plat::rgb(0, 212, 0);
    dateTextColour = plat::rgb(0, 128, 128);
    textBackground = 0xFF000000;
}

void FormatFinanceValue(std::string& out, double value, int decimals, int divisor, bool percent)
{
    (void)percent; // the figure passes it; the text is the same
    if (value == 0.0) {
        out = "__";
        return;
    }
    if (divisor == 0)
        divisor = 1;
    const double magnitude = std::fabs(value);
    const double q = magnitude / divisor;
    if (decimals != 0)
        out = q < 1.0 ? FinanceFormat("%.5f", q) : FinanceFormat("%4.2f", q);
    else
        out = FinanceFormat("%d", int(q));
    if (value < 0)
        out.insert(0, "-");
}

CKtGraphicFinanceFigure::CKtGraphicFinanceFigure() : m_font(FinanceFigureFont()), m_titleFont(FinanceFigureFont())
{
    Init();
}

CKtGraphicFinanceFigure::~CKtGraphicFinanceFigure() = default;

void CKtGraphicFinanceFigure::Init()
{
    m_unit = FinanceUnitDescriptor{};
    m_nDisplayMode = 1;
    m_nReserved1 = 1;
    m_rectDraw = plat::Rect{};
    m_crColour = plat::rgb(128, 0, 0);
    m_crBackground = 0xFF000000;
    m_crBorder = plat::rgb(128, 0, 0);
    m_strTitle.clear();
    m_crTitleText = plat::rgb(129, 192, 0);
    m_crTitleBackground = plat::rgb(128, 0, 0);
    m_nTitleHeight = 0;
    m_nFieldIndex = -1;
    m_pDataSource = nullptr;
    m_nReserved2[0] = std::int32_t(plat::rgb(12, 12, 12));
    m_nReserved2[1] = 0;
    m_nUnitDivisor = 10000;
    m_nDecimals = 2;
    m_strUnitText = "万";
    m_nReserved3 = -1;
    SetHelpID(kFinanceHelpText);
}

void CKtGraphicFinanceFigure::Serialize(plat::Archive& ar)
{
    // Items are rebuilt by the view after loading.
    CKtDrawObj::Serialize(ar);
}

void CKtGraphicFinanceFigure::Release()
{
    m_items.clear();
    CKtDrawObj::Release();
}

bool CKtGraphicFinanceFigure::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!CKtDrawObj::SetRect(rect, view))
        return false;
    if (rect)
        m_rectDraw = *rect;
    return true;
}

void CKtGraphicFinanceFigure::SetFigureView(PaneHost* view)
{
    m_pFigureView = view;
    SetView(view);
}

void CKtGraphicFinanceFigure::SetDisplayMode(int mode, bool redraw)
{
    m_nDisplayMode = mode;
    if (redraw && m_pOwnerWnd && m_pOwnerWnd->exists())
        m_pOwnerWnd->invalidateRect(m_rectDraw);
}

void CKtGraphicFinanceFigure::SetDataSource(void* source)
{
    if (source)
        m_pDataSource = source;
}

void CKtGraphicFinanceFigure::SetUnitInfo(const FinanceUnitDescriptor* descriptor)
{
    if (!descriptor)
        return;
    m_unit = *descriptor;
    m_nUnitDivisor = descriptor->divisor;
    m_strUnitText = descriptor->unitText;
}

GFFITEMEX* CKtGraphicFinanceFigure::GetItem(int index) const
{
    if (index < 0 || index >= int(m_items.size()))
        return nullptr;
    return m_items[std::size_t(index)].get();
}

void CKtGraphicFinanceFigure::SetData(const std::vector<std::vector<std::uint32_t>>* rows)
{
    Release();
    if (rows) {
        for (const std::vector<std::uint32_t>& row : *rows) {
            auto item = std::make_unique<GFFITEMEX>();
            if (!row.empty())
                item->date = std::int32_t(row[0]);
            const std::size_t at = std::size_t(m_nFieldIndex + 1);
            if (m_nFieldIndex >= 0 && at < row.size()) {
                float f = 0.0f;
                std::memcpy(&f, &row[at], sizeof f);
                item->value = double(f);
            }
            m_items.push_back(std::move(item));
        }
    }
    InvalidateOwner();
}

void CKtGraphicFinanceFigure::InvalidateOwner()
{
    if (m_pOwnerWnd && m_pOwnerWnd->exists())
        m_pOwnerWnd->invalidateRect(m_rect);
}

void CKtGraphicFinanceFigure::InvalidateIn(plat::Window* window)
{
    plat::Window* target = window ? window : m_pOwnerWnd;
    if (target && target->exists())
        target->invalidateRect(m_rect);
}

void CKtGraphicFinanceFigure::SetItemColours(int index, plat::Color bar, plat::Color top, plat::Color side,
                                             bool redraw)
{
    const plat::Color topColour = top == plat::Color(-1) ? bar : top;
    const plat::Color sideColour = side == plat::Color(-1) ? bar : side;
    auto apply = [&](GFFITEMEX* item) {
        item->barColour = bar;
        item->topColour = topColour;
        item->sideColour = sideColour;
    };
    if (index == -1) {
        for (const auto& item : m_items)
            apply(item.get());
    } else if (GFFITEMEX* item = GetItem(index)) {
        apply(item);
    }
    if (redraw && m_pOwnerWnd && m_pOwnerWnd->exists())
        m_pOwnerWnd->invalidateRect(m_rectDraw);
}

void CKtGraphicFinanceFigure::GetValueRange(double* largest, double* smallest) const
{
    double big = 0.0;
    double small = 0.0;
    bool first = true;
    for (const auto& item : m_items) {
        const double v = std::fabs(item->value);
        big = std::max(big, v);
        if (v != 0.0 && (first || v < small)) {
            small = v;
            first = false;
        }
    }
    if (largest)
        *largest = big;
    if (smallest)
        *smallest = small;
}

int CKtGraphicFinanceFigure::GetDisplayUnit(int* divisor)
{
    if (m_items.empty() || !divisor)
        return 0;
    double m = 0.0;
    GetValueRange(nullptr, &m);
    if (strcasecmp(m_strUnitText.c_str(), "%") == 0) {
        *divisor = m_unit.divisor;
    } else if (m_unit.divisor == 1000) {
        if (m > 100000) {
            *divisor = 100000;
            m_strUnitText = "亿元";
        } else if (m > 1000) {
            *divisor = 1000;
            m_strUnitText = "百万元";
        } else {
            *divisor = 1000;
        }
    } else if (m_unit.divisor == 10000) {
        if (m > 10000) {
            *divisor = 10000;
            m_strUnitText = "亿股";
        } else if (m > 100) {
            *divisor = 100;
            m_strUnitText = "百万股";
        } else {
            *divisor = 10000;
        }
    }
    if (*divisor <= 0)
        *divisor = 1;
    return 1;
}

void CKtGraphicFinanceFigure::SetTitle(const std::string& text)
{
    m_strTitle = text;
    if (m_strTitle.empty())
        return;
    int divisor = 1;
    if (GetDisplayUnit(&divisor) == 0)
        return;
    m_nUnitDivisor = divisor;
    if (!m_strUnitText.empty())
        m_strTitle += "(" + m_strUnitText + ")";
}

const plat::Font& CKtGraphicFinanceFigure::PickFont(const plat::Dc& dc, const plat::Font* own) const
{
    if (dc.isPrinting()) {
        if (CPublicData* data = GetPublicData()) {
            if (FontProperty* entry = data->FindFontEntry(kFinancePrintFontKey)) {
                if (const plat::Font* font = entry->GetFont())
                    return *font;
            }
        }
    }
    return own ? *own : m_font;
}

void CKtGraphicFinanceFigure::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    plat::Rect r = FinanceNormalized(m_rectDraw);
    if (r.width() < 1 || r.height() < 1)
        return;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc->textColor();
    const plat::Color oldBk = dc->bkColor();
    dc->fillSolidRect(r, m_crBackground & kFinanceColourMask);
    dc->draw3dRect(r, m_crBorder, m_crBorder);
    DrawTitle(*dc, r);
    for (int i = 0; i < int(m_items.size()); ++i)
        DrawItem(dc, i);
    dc->setTextColor(oldText);
    dc->setBkColor(oldBk);
    dc->setBkMode(oldMode);
}

void CKtGraphicFinanceFigure::DrawTitle(plat::Dc& dc, plat::Rect& r)
{
    if (!m_pFigureView)
        return;
    if (!m_pFigureView->GetCurrentStock() && !m_pDataSource)
        return;
    if (m_strTitle.empty())
        return;
    const plat::Font old = dc.selectFont(dc.isPrinting() ? PickFont(dc, nullptr) : m_titleFont);
    const plat::Size text = dc.getTextExtent(m_strTitle);
    const int h = text.cy + kTitlePadding;
    m_nTitleHeight = h;
    plat::Rect band{r.left + 1, r.top, r.right, r.top + h};
    const plat::Rect whole = r;
    r.top += h;
    if ((m_crTitleBackground & kFinanceColourMask) != (m_crBackground & kFinanceColourMask))
        dc.fillSolidRect(band, m_crTitleBackground & kFinanceColourMask);
    {
        const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, m_crBackground & kFinanceColourMask));
        dc.moveTo(band.right - 1, band.top);
        dc.lineTo(band.right - 1, band.bottom);
        dc.selectPen(oldPen);
    }
    if (band.bottom <= whole.bottom && band.width() >= text.cx && band.height() >= h) {
        dc.setTextColor(m_crTitleText);
        dc.setBkColor(m_crTitleBackground & kFinanceColourMask);
        dc.drawText(m_strTitle, band, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_CENTER);
    }
    dc.selectFont(old);
}

plat::Rect CKtGraphicFinanceFigure::GetItemRect(int index) const
{
    const plat::Rect r = FinanceNormalized(m_rectDraw);
    const int n = int(m_items.size());
    if (n == 0)
        return r;
    const int w = r.width() / n;
    return plat::Rect{r.left + index * w, r.top + m_nTitleHeight, r.left + (index + 1) * w, r.bottom};
}

void CKtGraphicFinanceFigure::GetBarSize(int columnWidth, int* width, int* depth) const
{
    const GFFITEMEX* first = GetItem(0);
    int bw = first && first->barWidth > 0 ? first->barWidth : columnWidth / 8;
    int bd = first && first->barDepth > 0 ? first->barDepth : bw;
    *width = bw;
    *depth = bd;
}

void CKtGraphicFinanceFigure::LayoutItem(plat::Dc& dc, const plat::Rect& column, plat::Rect& dateBand,
                                         plat::Rect& valueBand, plat::Rect& barArea) const
{
    const GFFITEMEX* item = GetItem(0);
    const plat::Font old = dc.selectFont(PickFont(dc, item ? item->dateFont : nullptr));
    const int dateHeight = dc.getTextExtent(FinanceFormat("%d", item ? item->date / 10000 : 0)).cy;
    dc.selectFont(PickFont(dc, item ? item->valueFont : nullptr));
    const int valueHeight = dc.getTextExtent(FinanceFormat("%f", item ? item->value : 0.0)).cy;
    dc.selectFont(old);
    dateBand = plat::Rect{column.left, column.bottom - dateHeight, column.right, column.bottom};
    valueBand = plat::Rect{column.left, column.top, column.right, column.top + valueHeight};
    barArea = plat::Rect{column.left, valueBand.bottom, column.right, dateBand.top};
    int bw = 0;
    int bd = 0;
    GetBarSize(column.width(), &bw, &bd);
    const int height = column.height() - dateHeight - valueHeight - bd;
    if (height >= 0)
        barArea.top = barArea.bottom - height;
}

void CKtGraphicFinanceFigure::FormatItemTexts(int index, std::string& date, std::string& value) const
{
    const GFFITEMEX* item = GetItem(index);
    if (!item)
        return;
    date = FinanceFormat("%d", item->date % 10000 > 700 ? item->date / 10000 : item->date);
    FormatFinanceValue(value, item->value, m_nDecimals, m_nUnitDivisor, m_strUnitText == "%");
}

void CKtGraphicFinanceFigure::DrawItem(plat::Dc* dc, int index)
{
    GFFITEMEX* item = GetItem(index);
    if (!dc || !item)
        return;
    const plat::Rect column = GetItemRect(index);
    if (index + 1 < int(m_items.size())) {
        const plat::Pen old = dc->selectPen(plat::Pen(plat::PS_DOT, 1, m_crBorder));
        dc->moveTo(column.right, column.top);
        dc->lineTo(column.right, column.bottom);
        dc->selectPen(old);
    }
    plat::Rect dateBand;
    plat::Rect valueBand;
    plat::Rect barArea;
    LayoutItem(*dc, column, dateBand, valueBand, barArea);
    std::string dateText;
    std::string valueText;
    FormatItemTexts(index, dateText, valueText);
    if (FinanceRectInside(dateBand, column))
        DrawDateText(*dc, index, dateBand, dateText);
    if (barArea.top >= valueBand.bottom && barArea.bottom <= dateBand.top && barArea.top < barArea.bottom) {
        DrawBar(*dc, index, barArea);
        const int h = valueBand.height();
        valueBand.bottom = barArea.top;
        valueBand.top = valueBand.bottom - h;
        if (FinanceRectInside(valueBand, column))
            DrawValueText(*dc, index, valueBand, valueText);
    }
}

void CKtGraphicFinanceFigure::DrawDateText(plat::Dc& dc, int index, const plat::Rect& band, const std::string& text)
{
    const GFFITEMEX* item = GetItem(index);
    const plat::Font old = dc.selectFont(PickFont(dc, item->dateFont));
    dc.setTextColor(index % 2 ? FinanceInverse(item->dateTextColour) : item->dateTextColour);
    dc.setBkColor(item->textBackground & kFinanceColourMask);
    plat::Rect r = band;
    dc.drawText(text, r, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_CENTER);
    dc.selectFont(old);
}

void CKtGraphicFinanceFigure::DrawValueText(plat::Dc& dc, int index, const plat::Rect& band, const std::string& text)
{
    const GFFITEMEX* item = GetItem(index);
    const plat::Font old = dc.selectFont(PickFont(dc, item->valueFont));
    dc.setTextColor(item->value < 0 ? kWhite : item->valueTextColour);
    dc.setBkColor(item->textBackground & kFinanceColourMask);
    plat::Rect r = band;
    dc.drawText(text, r, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_CENTER);
    dc.selectFont(old);
}

void CKtGraphicFinanceFigure::DrawBar(plat::Dc& dc, int index, plat::Rect& area)
{
    GFFITEMEX* item = GetItem(index);
    if (!item)
        return;
    if (item->value == 0.0) {
        area.top = area.bottom - 1;
        return;
    }
    double largest = 0.0;
    GetValueRange(&largest, nullptr);
    const int H = area.height();
    int barHeight = largest > 0.0 ? int(std::fabs(item->value) * H / largest) : 1;
    barHeight = std::max(barHeight, 1);
    const int drop = H - barHeight;
    if (drop < 0 || area.top + drop >= area.bottom)
        return;
    area.top += drop;
    int bw = 0;
    int bd = 0;
    GetBarSize(GetItemRect(index).width(), &bw, &bd);
    const int faceWidth = area.width() / 3;
    const int centre = (area.left + area.right) / 2 - bw / 2;
    const plat::Rect face{centre - faceWidth / 2, area.top, centre - faceWidth / 2 + faceWidth, area.bottom};
    const bool negative = item->value < 0;
    // The 3-D faces: the face colour drawn at drawing time, its shade on top.
    const plat::Color c = negative ? kWhite : (item->barColour & kFinanceColourMask);
    const plat::Color shade = FinanceShade(c);
    item->sideColour = c;
    item->topColour = shade;
    const int l = face.left;
    const int r = face.right;
    const int t = face.top;
    const int b = face.bottom;
    const plat::Point top[4] = {{l, t}, {l + bw, t - bd}, {r + bw, t - bd}, {r, t}};
    const plat::Point side[4] = {{r, b}, {r + bw, b - bd}, {r + bw, t - bd}, {r, t}};
    const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, shade));
    const plat::Brush oldBrush = dc.selectBrush(plat::Brush(shade));
    dc.polygon(top, 4);
    dc.selectPen(plat::Pen(plat::PS_SOLID, 1, c));
    dc.selectBrush(plat::Brush(c));
    dc.polygon(side, 4);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
    // The front face last, so the faces' outlines don't cover its top row.
    if (negative)
        FillGradient(dc, face, kNegativeTopColour, kWhite, false);
    else
        FillGradient(dc, face, item->barColour & kFinanceColourMask, 0xFF000000 & kFinanceColourMask, false);
    area.top -= bd;
}

int CKtGraphicFinanceFigure::HitItem(plat::Point point) const
{
    const plat::Rect r = FinanceNormalized(m_rectDraw);
    if (!r.contains(point))
        return -2;
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (GetItemRect(i).contains(point))
            return i;
    }
    return -1;
}

int CKtGraphicFinanceFigure::GetTipTextAt(std::string& text, plat::Point point)
{
    const int hit = HitItem(point);
    if (hit == -2) {
        text.clear();
        return 0;
    }
    if (hit == -1) {
        text = m_strTitle;
        return 1;
    }
    const GFFITEMEX* item = GetItem(hit);
    text = m_strTitle.substr(0, m_strTitle.find('('));
    text += FinanceFormat("  日期：%8d", item->date);
    char buffer[128];
    plat::formatC(buffer, sizeof buffer, "  数据：%f (%4s)", item->value, m_unit.unitText.c_str());
    text += buffer;
    return 1;
}
