// The K-line figure's painting: its range to the painter, grid and frame, the object's lines or
// bars, the cursor bar, the title icons, legend and button bar, and the page's preview.
#include "chart/figures/DrawTechKLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "chart/CutTechAnalysis.h"
#include "chart/KLineData.h"
#include "chart/KLineStyleRecord.h"
#include "chart/MoveCostState.h"
#include "chart/figures/DrawToolTable.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/MoveCost.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/DrawBitBut.h"
#include "host/CommandIds.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"
#include "host/PageKinds.h"

namespace {

// A range of one value (a single bar, a day traded at one price) gives the axis no span to
// place its labels on: it is opened by a tenth of the value on each side, or to 0..1 at 0.
void OpenFlatRange(double& minimum, double& maximum)
{
    if (minimum != maximum)
        return;
    if (minimum == 0.0) {
        maximum = 1.0;
        return;
    }
    const double margin = std::abs(minimum) / 10;
    minimum -= margin;
    maximum += margin;
}

// The global options the drawing reads.
constexpr std::uint32_t kOptMoveCostInChart = 0x400000;
// The right-hand pane of the moving-cost distribution.
// The bourse whose instruments always draw a close line.
constexpr std::uint16_t kCloseLineBourse = 0x8700;
// Base styles of a figure drawn as an overlay over the main chart.
constexpr std::uint32_t kStyleOverlayFigure = 0x40000;
constexpr std::uint32_t kStyleOverlayExcluded = 0x20004;
constexpr std::uint32_t kStyleNoMarkIcons = 0x8000000;
// The title images, right to left.
constexpr int kTitleImages[] = {27, 59, 58, 57};
constexpr int kTitleImageStep = 16;
// Text format 5: centred horizontally and vertically.
constexpr unsigned kCentredText = 5;
constexpr const char* kMoveCostDayOnly = "移动成本分布\r只能在日线图上显示";
// The preview's zoom level and its bar line.
constexpr int kThumbnailZoomLevel = 8;
constexpr plat::Color kThumbnailLine = 0x00FFFF;
// The profile value that lists the close-line markets (hexadecimal market words).
constexpr const char* kCloseLineSection = "CloseLineMarket";
constexpr const char* kCloseLineKey = "Markets";

bool IsDayPeriodPage(const CCutTechAnalysis* page)
{
    return page && page->Period().code == kTechDayPeriod;
}

// The global option under which the figure draws its time-axis and time-interval lines.
constexpr std::uint32_t kOptTimeAxisLines = 4;

bool HasGlobalOption(std::uint32_t bits)
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(bits, 0);
}

// The rectangle of the view's page (its pane of id 0), else the page of the figure's block.
plat::Rect ViewPageRect(PaneHost* view, const CCutTechAnalysis* page)
{
    plat::Rect rect;
    CKtBase* pane = view ? view->GetPane(ViewPane::TechAnalysis) : nullptr;
    if (!pane)
        pane = const_cast<CCutTechAnalysis*>(page);
    if (pane)
        pane->GetRect(&rect);
    return rect;
}

std::vector<std::uint16_t> ReadCloseLineMarkets()
{
    std::vector<std::uint16_t> markets;
    const std::string text =
        IniReadString(kCloseLineSection, kCloseLineKey, "", GetUserDataPath(kFolderSetting) + "InfoTree.ini");
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(item.c_str(), &end, 16);
        if (end != item.c_str() && v <= 0xFFFF)
            markets.push_back(std::uint16_t(v));
    }
    return markets;
}

} // namespace

std::vector<std::uint16_t>& CDrawTechKLine::CloseLineMarkets()
{
    static std::vector<std::uint16_t> markets = ReadCloseLineMarkets();
    return markets;
}

bool CDrawTechKLine::IsCloseLineMarket(std::uint16_t market)
{
    if ((market & 0xFFF0) == kCloseLineBourse)
        return true;
    const std::vector<std::uint16_t>& markets = CloseLineMarkets();
    return std::find(markets.begin(), markets.end(), market) != markets.end();
}

void CDrawTechKLine::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    CKtLinear* painter = GetLinear();
    if (!painter)
        return;
    RememberCentreDate();
    const CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
    if (m_nDrawStyle & kDrawStyleMoveCost) {
        if (IsDayPeriodPage(page)) {
            painter->BeginDraw(dc);
            DrawTitleIcons(dc);
            DrawTitleLegend(dc);
            painter->EndDraw();
        } else if (dc) {
            plat::Rect rect = ViewPageRect(m_pView, page);
            if (rect.isEmpty())
                rect = m_rect;
            plat::FontSelect font(*dc, CGraphics::FontOfKind(0));
            plat::TextColorSelect colour(*dc, gfx_support::InverseBackColor());
            const int mode = dc->setBkMode(plat::TRANSPARENT);
            // Two lines: centred vertically by their measured height.
            plat::Rect measured = rect;
            dc->drawText(kMoveCostDayOnly, measured, kCentredText | plat::DT_CALCRECT);
            const int top = rect.top + std::max((rect.height() - measured.height()) / 2, 0);
            plat::Rect centred{rect.left, top, rect.right, top + measured.height()};
            dc->drawText(kMoveCostDayOnly, centred, kCentredText);
            dc->setBkMode(mode);
        }
        return;
    }

    painter->BeginDraw(dc);
    formula::DoubleValue low, high;
    GetDisplayMin(&low);
    GetDisplayMax(&high);
    double minimum = low.value, maximum = high.value;
    if (m_userMin.value != 0.0 && m_userMax.value != 0.0) {
        minimum = m_userMin.value;
        maximum = m_userMax.value;
    }
    // No bar or no valid value yet: the reset markers are no range to scale.
    const bool ranged = minimum <= maximum;
    if (ranged)
        OpenFlatRange(minimum, maximum);
    if (m_nDrawStyle & kDrawStyleFlipped)
        std::swap(minimum, maximum);
    m_valueMin = formula::DoubleValue(minimum);
    m_valueMax = formula::DoubleValue(maximum);
    CTechAnalysisObj* object = m_pTechObj.get();
    if (object && !ranged) {
        painter->SetValueRange(0, 0, 0, 0, -1, -1, 0);
    } else if (object) {
        object->SetPainterRange(this, painter, minimum, maximum);
        if (object->IsPriceScale() && m_pView && !m_pView->IsSpecialState() && IsDayPeriodPage(page) &&
            HasGlobalOption(kOptMoveCostInChart)) {
            if (HasGlobalOption(kOptMoveCostRightThird)) {
                DrawTitleLegend(dc);
            } else if (auto* cost = dynamic_cast<CDrawTechKLine*>(m_pView->RouteRightPaneCommand(kRightTabCostDistribution))) {
                CKtLinear* other = cost->GetLinear();
                // The distribution maps prices by this range: when the panel painted before it
                // came (or with another one), it paints again.
                bool changed = cost->GetKLineData() != m_pKLineData;
                if (other) {
                    const double low = other->GetRangeMin(), high = other->GetRangeMax();
                    other->SetValueRange(minimum, maximum, m_dValueStep, double(GetBaseOpenPrice()), m_nValueUnit,
                                         m_nDecimals, 0);
                    changed = changed || other->GetRangeMin() != low || other->GetRangeMax() != high;
                }
                cost->SetKLineDataBlock(m_pKLineData);
                if (changed)
                    if (PaneHost* panel = cost->GetView())
                        panel->InvalidateObject(cost);
            }
        }
    } else {
        painter->SetValueRange(0, 0, 0, 0, 1, 0, 0);
    }
    const bool external = object && (object->GetFormulaKey().wFlags & kKeyExternalOutput);
    if (!m_bBare) {
        if (gridLines && HasGlobalOption(kOptTimeAxisLines))
            DrawTimeAxisGrid(dc);
        if (!external)
            painter->DrawGrid();
        if (intervalLines && HasGlobalOption(kOptTimeAxisLines))
            DrawTimeIntervalLines(dc);
        if (!external) {
            // Over the main chart the main figure's scale texts serve.
            const std::uint32_t texts = IsOverMainChart() ? painter->TestState(kGfxLeftTexts | kGfxRightTexts) : 0;
            painter->RemoveState(texts);
            painter->DrawFrame(dc);
            painter->AddState(texts);
        }
    }
    painter->EndDraw();

    if (object) {
        if (!object->IsPeriodExcluded(page) && object->IsLinesVisible()) {
            const int count = std::min(m_nDataCount - m_nStartIndex, m_nVisibleCount) + m_nRightBlank;
            painter->BeginDraw(dc);
            object->Draw(dc, 0, this, m_nStartIndex, count);
            painter->EndDraw();
        }
        DrawCursorBar(dc, 0);
    }
    if (dc && m_pView && m_pView->TestFigureStyle(kFigureStylePan)) {
        plat::Rect rect;
        GetPainterRect(&rect);
        rect.left += 1;
        rect.top += 1;
        rect.right -= 1;
        rect.bottom -= 1;
        const plat::Color frame = painter->GetFrameColor().crColor;
        dc->fillSolidRect(rect.left, rect.top, rect.width(), 1, frame);
        dc->fillSolidRect(rect.left, rect.bottom - 1, rect.width(), 1, frame);
    }
    // A figure with an indicator object has drawn its title already: the plain name again would
    // be written over it.
    if (!m_pTechObj)
        CKtMinuteFigure::Draw(dc, clip);
    DrawButtonBar(dc, painter, page);
}

void CDrawTechKLine::DrawCursorBar(plat::Dc* dc, int)
{
    CKtLinear* painter = GetLinear();
    if (!painter || !IsVisible() || !m_pTechObj)
        return;
    painter->BeginDraw(dc);
    // The previous cursor's column is left as drawn: filling it with the frame colour wiped that
    // bar and left a dark column behind the moving cross, on the screen and in the page's bitmap.
    if (m_nCursorIndex == -1 && m_pView) {
        if (plat::Window* window = m_pView->GetViewWnd()) {
            // The figures lie in logical units: the pointer's pixels are mapped first.
            plat::Point point = window->screenToClient(plat::getCursorPos());
            m_pView->DPtoLPPoint(&point);
            // A K-line names the bar whose span holds the pointer: the loose count below is the
            // intraday step over all loaded bars, not the bars shown.
            const int n = GetBarNumberAt(point, IsKLineFigure() && !m_bIntradayLayout);
            if (n > 0)
                m_nCursorIndex = n - 1;
        }
    }
    // The main chart names the instrument and period, also after its object was made anew.
    if (m_bTechTitle && IsKLineStyle() && !(m_pTechObj->GetFormulaKey().wFlags & kTitleNoName))
        SetTechTitle(m_strTechTitle, m_strTechTitle2);
    const bool shortForm = (m_pTechObj->GetFormulaKey().wFlags & kKeyShortTitle) != 0;
    m_nTitleEnd = m_pTechObj->DrawTitle(dc, this, m_nCursorIndex, m_nValueUnit, TitleDecimals(), shortForm,
                                        m_nTitleOffset + PaneTitleShift());
    SetTechniqueResult(m_nTitleEnd);
    m_nPrevCursorIndex = m_nCursorIndex;
    painter->EndDraw();
}

CDrawBitBut* CDrawTechKLine::GetButtonBarCreate()
{
    if (!m_pButtonBar)
        m_pButtonBar = std::make_unique<CDrawBitBut>();
    return m_pButtonBar.get();
}

void CDrawTechKLine::DrawButtonBar(plat::Dc* dc, CKtLinear* painter, const CCutTechAnalysis*)
{
    if (m_bPageButtonBar) {
        GetButtonBarCreate();
        return;
    }
    CDrawBitBut* bar = GetButtonBarCreate();
    if (!dc || !painter)
        return;
    plat::Rect strip = painter->GetTitleRect();
    strip.top -= 1;
    m_nButtonBarWidth = bar->DrawLabelButtons(*dc, strip);
}

void CDrawTechKLine::DrawTitleIcons(plat::Dc* dc)
{
    const plat::ImageList* images = gfx_support::ChartImages();
    CKtLinear* painter = GetLinear();
    if (!images || !painter || !dc)
        return;
    plat::Rect rect;
    GetPainterRect(&rect);
    const plat::Rect title = painter->GetTitleRect();
    const int size = images->imageSize().cx;
    int x = rect.right - size;
    for (int index : kTitleImages) {
        images->draw(*dc, index, x, title.top, plat::ILD_TRANSPARENT);
        x -= kTitleImageStep;
    }
}

void CDrawTechKLine::DrawTitleLegend(plat::Dc*)
{
    CKtLinear* painter = GetLinear();
    if (!painter || !m_pKLineData)
        return;
    const plat::Rect rect = ViewPageRect(m_pView, m_pKLineData->GetPage());
    MoveCostState* state = &GetMoveCostState();
    if (painter->CalcMoveCost(m_pKLineData, state, 0, 0, m_nCursorIndex))
        painter->DrawMoveCost(state, GetMoveCostColors(), &rect, 0, 0, this);
}

void CDrawTechKLine::DrawKLineBars(plat::Dc* dc, int first, int count, KLineStyleRecord* style)
{
    CKtLinear* painter = GetLinear();
    if (!painter || !style || !m_pBars || first < 0 || count <= 0 || m_barPositions.empty())
        return;
    const std::uint16_t market = m_pKLineData ? m_pKLineData->GetCode().market : 0;
    const bool closeLine = IsCloseLineMarket(market);
    const std::int32_t savedForm = style->nFormId;
    if (closeLine)
        style->nFormId = kFormClose;
    painter->BeginDraw(dc);
    if (HasStyle(kStyleNoMarkIcons))
        style->dwFlags |= kKLineNoEventMarks;
    else
        style->dwFlags &= ~kKLineNoEventMarks;

    CPublicData* data = GetPublicData();
    const auto shared = [data](const char* name) { return data ? data->FindColorEntry(name) : nullptr; };
    ColorProperty overlay[3];
    const ColorProperty* colours[4] = {shared("上涨线(阳线)"), shared("下跌线(阴线)"), shared("上涨填充(阳线)"),
                                       shared("下跌填充(阴线)")};
    const bool overlaid = HasStyle(kStyleOverlayFigure) && !HasStyle(kStyleOverlayExcluded);
    if (overlaid) {
        // The overlay's own line colour in place of the rise, fall and falling-fill colours.
        const ColorProperty* own[3] = {m_pTechObj ? m_pTechObj->GetRiseColorEntry() : nullptr,
                                       m_pTechObj ? m_pTechObj->GetFallColorEntry() : nullptr,
                                       m_pTechObj ? m_pTechObj->GetRiseColorEntry() : nullptr};
        const int slots[3] = {0, 1, 3};
        for (int k = 0; k < 3; ++k)
            if (own[k]) {
                overlay[k] = *own[k];
                colours[slots[k]] = &overlay[k];
            }
        style->dwFlags |= kKLineNoExtremes;
    } else {
        // The record is shared: an overlay drawn before leaves its flag, which is not ours.
        style->dwFlags &= ~kKLineNoExtremes;
        if (closeLine) {
            const ColorProperty* line = shared("分时图, 价格线");
            for (const ColorProperty*& c : colours)
                c = line;
        }
    }
    const int slots = std::max(int(m_barPositions.size()) - 1, 0);
    KLineArgs args;
    args.pStyle = style;
    args.pX = m_barPositions.data() + std::clamp(first - m_nStartIndex, 0, slots);
    args.pBars = m_pBars;
    args.nFirst = first;
    args.nCount = std::min({count, m_nDataCount - first, slots - std::clamp(first - m_nStartIndex, 0, slots)});
    args.nBarWidth = int(m_fBarWidth);
    args.pRiseLine = colours[0];
    args.pFallLine = colours[1];
    args.pRiseFill = colours[2];
    args.pFallFill = colours[3];
    if (args.nCount > 0)
        painter->DrawKLines(args);
    painter->EndDraw();
    style->nFormId = savedForm;
}

void CDrawTechKLine::SetSelectionMark(std::uint32_t mark)
{
    if (!m_pTechObj)
        return;
    const int before = m_pTechObj->GetTitleFlags();
    m_pTechObj->SetTitleMode(mark);
    if (m_pTechObj->GetTitleFlags() == before)
        return;
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
}

bool CDrawTechKLine::HasSelectionMark() const
{
    return m_pTechObj && m_pTechObj->GetTitleFlags() != 0 && IsVisible();
}

void CDrawTechKLine::CalcAxisRange(plat::Dc* dc, int, const CCutStockTrend* page, bool noFrame, int count,
                                   float fixedMax, float fixedMin, float base)
{
    CKtLinear* painter = GetLinear();
    if (!m_pTechObj || !page || !painter)
        return;
    count = std::min({count, m_nDataCount - m_nStartIndex, m_nVisibleCount});
    if (count <= 0)
        return;
    int unit = 1, decimals = 0;
    page->GetPriceFormat(&unit, &decimals);
    // The range in price units (scaled) or in the values' own units.
    const auto range = [&](bool scaled) {
        m_pTechObj->CalcVisibleRange(this, 0, count, 1);
        double maximum = m_pTechObj->GetSharedMax().value;
        double minimum = m_pTechObj->GetSharedMin().value;
        if (fixedMax != -1.0f && unit != 0)
            maximum = std::max(maximum, double(fixedMax) / unit);
        if (fixedMin != -1.0f && unit != 0)
            minimum = std::max(minimum, double(fixedMin) / unit);
        const double u = double(unit);
        double step = 0.0;
        CalcAxisStep(u * maximum - u * minimum, &step);
        double top = u * maximum - u * minimum + u * minimum;
        double bottom = u * minimum;
        if (!scaled && unit != 0) {
            top /= u;
            step /= u;
            bottom = minimum;
        }
        m_valueMin = formula::DoubleValue(bottom);
        m_valueMax = formula::DoubleValue(top);
        painter->SetValueRange(bottom, top, step, double(base), unit, decimals, 0);
    };
    range(true);
    if (!noFrame) {
        painter->BeginDraw(dc);
        painter->DrawGrid();
        painter->DrawFrame(dc);
        painter->EndDraw();
    }
    if (!m_pTechObj->IsLinesVisible())
        return;
    range(false);
    painter->BeginDraw(dc);
    m_pTechObj->Draw(dc, 0, this, m_nStartIndex, count);
    painter->EndDraw();
    DrawCursorBar(dc, 0);
}

void CDrawTechKLine::ApplyProperty(int handle, int view)
{
    if (handle == kDrawObjHitTaken && m_pCurrentDrawObj) {
        CKtMinuteFigure::ApplyProperty(handle, view);
        return;
    }
    if (m_pTechObj && m_pTechObj->EditParams())
        RecomputeAndRedraw(m_pView);
}

void CDrawTechKLine::DrawThumbnail(plat::Dc* dc, int bar, const plat::Rect& rect)
{
    CKtLinear* painter = GetLinear();
    if (!painter || !m_pTechObj)
        return;
    const float savedStep = m_fBarStep, savedWidth = m_fBarWidth;
    const plat::Rect savedInner = m_rcFigure;
    const int savedStart = m_nStartIndex;
    const plat::Rect savedPainter = painter->GetWholeRect();
    const bool hadStyle = HasStyle(kStyleNoMarkIcons) != 0;
    m_bFixedMargins = 1;
    AddStyle(kStyleNoMarkIcons);
    painter->SetDrawRect(plat::Rect{});
    m_rcFigure = rect;
    painter->SetDrawRect(rect);

    SetBarWidthLevel(kThumbnailZoomLevel, m_pView, nullptr, 0);
    m_nStartIndex = std::max(bar - (m_nVisibleCount - 1) / 2, 0);
    const int count = std::min(m_nDataCount - m_nStartIndex, m_nVisibleCount);
    ScrollTo(m_pView, m_nStartIndex, kScrollWithRange);

    painter->BeginDraw(dc);
    formula::DoubleValue low, high;
    GetDisplayMin(&low);
    GetDisplayMax(&high);
    double minimum = low.value, maximum = high.value;
    if (minimum <= maximum)
        OpenFlatRange(minimum, maximum);
    if (m_nDrawStyle & kDrawStyleFlipped)
        std::swap(minimum, maximum);
    m_pTechObj->SetPainterRange(this, painter, minimum, maximum);
    painter->EndDraw();
    if (count > 0) {
        painter->BeginDraw(dc);
        m_pTechObj->Draw(dc, 0, this, m_nStartIndex, count);
        painter->EndDraw();
    }
    if (dc) {
        const int barWidth = std::max(int(m_fBarWidth), 1);
        const int x = rect.left + (bar - m_nStartIndex + 1) * barWidth + barWidth / 2;
        const plat::Pen pen(plat::PS_DOT, 1, kThumbnailLine);
        plat::PenSelect select(*dc, pen);
        dc->moveTo(x, rect.top);
        dc->lineTo(x, rect.bottom);
    }

    m_bFixedMargins = 0;
    if (!hadStyle)
        RemoveStyle(kStyleNoMarkIcons);
    m_nStartIndex = savedStart;
    painter->SetDrawRect(savedPainter);
    m_rcFigure = savedInner;
    m_fBarStep = savedStep;
    m_fBarWidth = savedWidth;
    RecalcKLineLayout(0);
    ScrollTo(m_pView, m_nStartIndex, kScrollWithRange);
}
