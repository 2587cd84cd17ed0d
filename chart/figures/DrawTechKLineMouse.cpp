// The K-line figure's tips, clicks, context menus and commands: what a rest or a click on the
// axes, the title, the frame buttons, an indicator line or a drawn line means, told to the page
// by a hit code and shown by the matching menu.
#include "chart/figures/DrawTechKLine.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "chart/drawing/DrawLine.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "chart/resources/FigureMenuIds.h"
#include "chart/resources/KLineMenuResources.h"
#include "chart/resources/TrendResources.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "platform/base/Text.h"
#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kOptionLineHits = 0x1000;
constexpr std::uint32_t kOptionAxisRight = 0x100000;
constexpr std::uint32_t kOptionExRightsAfter = 0x80000;
constexpr std::uint32_t kPainterMarked = 0x100000;
constexpr std::uint32_t kPainterNormal = 0x2000000;
constexpr std::uint32_t kOverlayFigure = 0x40000;
constexpr std::uint32_t kExpressionFullTip = 0x10000000;
constexpr std::uintptr_t kPageCodeLast = 0xFFFF; // the highest message number
constexpr std::uint32_t kExpressionLocked = 0x8000;
constexpr std::uint32_t kLineInTips = 0x200000;
constexpr std::uint32_t kObjectStyleSelect = 2;
constexpr std::uint32_t kObjectStyleSystem = 4;
constexpr std::uint32_t kObjectStyleColour = 8;
constexpr int kViewKindTrend = 3;
constexpr int kViewKindAxis = 4;
constexpr int kPeriodMenu = int(IDR_CHART_PERIOD_MENU);
constexpr int kIndicatorMenu = int(kIdrMenuIndicatorFigure);
constexpr int kKLineMenu = int(kIdrMenuKLineFigure);
constexpr int kOverlayMenu = int(kIdrMenuOverlayFigure);
constexpr int kFrameButtonDelete = 64;
constexpr int kFrameButtonRestore = 512;
constexpr int kAnchorReach = 3;
constexpr std::uint32_t kForexClass = 0x8000;
// Hit codes of the presses the page hands on.
constexpr std::uint8_t kHitPlain = 1;
constexpr std::uint8_t kHitNothingTracked = 2;
constexpr std::uint8_t kHitTracked = 16;
constexpr std::uint8_t kHitPlacing = 17;
constexpr std::uint8_t kHitTimeAxisRight = 18;

bool Option(std::uint32_t bits)
{
    const CPublicData* data = GetPublicData();
    return data && data->HasOptions(bits, 0);
}

std::string Printf(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

bool IsMinutePeriod(const CCutTechAnalysis* page)
{
    return page && (page->Period().code < 6 || (page->Period().code == 9 && page->Period().multiType == 1));
}

// The painter's tip on a client context of the view's window that the view prepared.
int PainterTip(PaneHost* view, CKtLinear* painter, TipTextInfo* tip, int b, plat::Point point)
{
    if (!painter)
        return 0;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr;
    if (!client)
        return painter->GetTipText(tip, b, point);
    plat::Dc& dc = client->dc();
    view->PrepareDC(&dc, 0);
    painter->BeginDraw(&dc);
    const int result = painter->GetTipText(tip, b, point);
    painter->EndDraw();
    return result;
}

} // namespace

// ---- tips ----

int CDrawTechKLine::GetTipText(TipTextInfo* tip, int b, plat::Point point)
{
    if (!tip)
        return 0;
    if (b < 0)
        return CKtMinuteFigure::GetTipText(tip, b, point);
    tip->Clear();
    tip->xText.clear();
    CKtLinear* painter = GetLinear();
    if (IsTimeAxisFigure())
        return PainterTip(m_pView, painter, tip, b, point);
    CDragObjManager* pane = painter ? painter->GetFigureList(this) : nullptr;
    if (!pane && m_pKLineData && m_pKLineData->GetPage())
        pane = m_pKLineData->GetPage()->Lookup().FindPaneOf(GetObjectId());
    if (!pane || pane->GetObjCount() == 0)
        return 0;
    CDrawTechKLine* remembered = nullptr;
    for (int i = 0; i < pane->GetObjCount(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(i));
        if (!figure || !figure->IsKLineFigure())
            continue;
        AnalisysObjData* data = figure->GetKLineData();
        if (!data || data->GetCount() == 0 || b >= data->GetCount()) {
            remembered = nullptr;
            continue;
        }
        remembered = figure;
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        if (!object)
            continue;
        formula::CLineProperty* hitLine = nullptr;
        if (object->HitTest(figure, point, 0x4000, &hitLine) == -1)
            continue;
        const StockDay* bars = data->Bars().data();
        const int decimals = figure->GetDecimals();
        const formula::CExpression* expression = object->GetExpression();
        const std::string name = figure->GetTechName();
        if (!figure->IsKLineStyle() && expression && (expression->GetStyle() & kExpressionFullTip)) {
            tip->title = Printf("%s 指标", name.c_str());
            const std::string format = Printf("%%s:%%-10.%dlf \r\n", decimals);
            tip->text = Printf("日   期:  %i \r\n", int(bars[b].date));
            for (formula::CLineProperty* line : object->LinePointers())
                if (line && line->series && (line->lineFlags & kLineInTips))
                    tip->text += Printf(format.c_str(), line->name.c_str(), CTechAnalysisObj::LineValueAt(line, b));
        } else if (!figure->IsKLineStyle() &&
                   !object->TestStyle(kObjectStyleSelect | kObjectStyleSystem | kObjectStyleColour)) {
            tip->title = Printf("%s 指标", name.c_str());
            const std::string format = Printf("%%s:%%-10.%dlf ", decimals);
            if (hitLine)
                tip->text = Printf(format.c_str(), hitLine->name.c_str(), CTechAnalysisObj::LineValueAt(hitLine, b));
        } else if (object->TestStyle(kObjectStyleSystem)) {
            for (formula::CLineProperty* line : object->LinePointers()) {
                if (!line || !line->series || !(line->lineFlags & kLineInTips))
                    continue;
                const double v = CTechAnalysisObj::LineValueAt(line, b);
                if (v == formula::kNoValue || v == 0.0)
                    continue;
                tip->text = plat::equalsNoCase(line->name, "EXITLONG") ? "多头/空头卖出" : "多头/空头买入";
            }
            tip->title = name + "交易系统";
        } else if (object->TestStyle(kObjectStyleSelect | kObjectStyleColour)) {
            if (expression) {
                tip->text = expression->GetDescription();
                tip->title = expression->GetName() + (object->TestStyle(kObjectStyleSelect) ? "条件选股" : "五彩K线");
            }
        } else if (!figure->IsPageMode1()) {
            tip->title = name;
            const std::string format = Printf("%%s%%-10.%dlf  \r\n", decimals);
            const double unit = figure->GetValueUnit() == 0 ? 1.0 : double(figure->GetValueUnit());
            const StockDay& bar = bars[b];
            const CCutTechAnalysis* page = data->GetPage();
            const int date = IsMinutePeriod(page) ? int(bar.date % 1000000) : int(bar.date);
            std::string& body = tip->text;
            body = Printf("日   期:%i \r\n", date);
            body += Printf(format.c_str(), "开   盘: ", bar.open / unit);
            body += Printf(format.c_str(), "最   高: ", bar.high / unit);
            body += Printf(format.c_str(), "最   低: ", bar.low / unit);
            body += Printf(format.c_str(), "收   盘: ", bar.close / unit);
            body += Printf("%s%d  \r\n", "成交量: ", int(bar.volume));
            body += Printf(format.c_str(), "成交额(万): ", double(bar.amount / 10));
            std::string change;
            const std::int32_t previous = b > 0 ? bars[b - 1].close : 0;
            if (previous == 0)
                FormatLongValue(0, 0, 100, 2, change, kFmtPercent);
            else if (bar.close == previous)
                change = GetEmptyValueText();
            else
                FormatLongValue(std::int32_t((std::int64_t(bar.close) - previous) * 100), 0, previous, 2, change,
                                kFmtPercent);
            body += Printf("%s%s  \r\n", "涨跌幅: ", change.c_str());
            const double shares = figure->GetTradableShares();
            const std::string turnover = shares > 0.0 ? Printf("%.3f%%", bar.volume / shares * 100.0) : std::string();
            body += Printf("%s%s  \r\n", "换手率: ", turnover.c_str());
            if (body.size() >= 2)
                body.resize(body.size() - 2);
        }
        break;
    }
    if (remembered) {
        const AnalisysObjData* data = remembered->GetKLineData();
        tip->xText = Printf("%i", int(data->Bars()[std::size_t(b)].date));
        PainterTip(m_pView, painter, tip, b, point);
    }
    return 1;
}

// ---- clicks ----

plat::Rect CDrawTechKLine::GetTitleStripRect() const
{
    const CKtLinear* painter = GetLinear();
    if (!painter)
        return {};
    plat::Rect strip = painter->GetTitleRect();
    strip.left += m_nTitleOffset;
    if (m_nTitleEnd > strip.left)
        strip.right = m_nTitleEnd;
    return strip;
}

bool CDrawTechKLine::IsCopyableDrawTool(const std::string& name)
{
    for (const char* tool : {"线段", "趋势线", "射线", "水平线", "向上箭头", "向下箭头"})
        if (name == tool)
            return true;
    return false;
}

int CDrawTechKLine::ShowFigureMenu(int menuId, int x, int y, bool lock)
{
    m_nLastMenu = menuId;
    m_nLastMenuChecked = 0;
    m_lastMenuItems.clear();
    if (!m_pView)
        return 0;
    if (menuId == kIndicatorMenu || menuId == kKLineMenu || menuId == kOverlayMenu) {
        if (menuId == kKLineMenu && m_pTechObj)
            m_nLastMenuChecked = m_pTechObj->GetStyleCommand();
        plat::Point at{x, y};
        std::uintptr_t record[3] = {lock ? 1u : 0u, std::uintptr_t(this), std::uintptr_t(&at)};
        return m_pView->DispatchPageMessage(menuId, record);
    }
    RegisterKLineMenuResources();
    RegisterTrendMenuResources();
    std::optional<plat::Menu> loaded = plat::resources::menu(std::uint32_t(menuId));
    if (!loaded)
        return 0;
    plat::Menu* menu = loaded->getSubMenu(0) ? loaded->getSubMenu(0) : &*loaded;
    const CKtLinear* painter = GetLinear();
    const std::uint16_t market = m_pKLineData ? m_pKLineData->GetCode().market : 0;
    if ((market & 0xF000) != kForexClass) {
        if (menuId == int(kIdrKLineAxisMenu))
            menu->deleteMenu(kCmdReciprocal, plat::MF_BYCOMMAND);
        if (menuId == kPeriodMenu)
            menu->deleteMenu(kCmdPeriodLast, plat::MF_BYCOMMAND);
    }
    if (menuId == kPeriodMenu && m_pView->GetLinkedView() && m_pView->IsSpecialState()) {
        menu->deleteMenu(kCmdIntraday, plat::MF_BYCOMMAND);
        menu->deleteMenu(0, plat::MF_BYPOSITION);
    }
    if (menuId == int(kIdrKLineAxisMenu) && m_pTechObj) {
        if (IsKLineStyle()) {
            menu->deleteMenu(kCmdDelete, plat::MF_BYCOMMAND);
        } else {
            for (std::uint32_t id : {kCmdNormalAxis, kCmdPercentAxis, kCmdAxisFirst, kCmdAxisFirst + 1, kCmdAxisFirst + 2,
                                     kCmdAxisLast, kCmdReciprocal})
                menu->deleteMenu(id, plat::MF_BYCOMMAND);
            menu->deleteMenu(0, plat::MF_BYPOSITION);
        }
        // One axis item is checked: a special coordinate kind first, then normal or percentage.
        std::uint32_t checked = 0;
        constexpr std::pair<int, std::uint32_t> kAxisItems[] = {
            {8, kCmdAxisFirst + 1}, {7, kCmdAxisLast}, {5, kCmdAxisFirst + 2}, {4, kCmdAxisFirst}};
        for (const auto& [kind, item] : kAxisItems)
            if (!checked && painter && painter->IsScaleKind(kind))
                checked = item;
        if (!checked)
            checked = painter && painter->TestState(kPainterNormal) ? kCmdNormalAxis : kCmdPercentAxis;
        menu->checkMenuItem(checked, plat::MF_BYCOMMAND | plat::MF_CHECKED);
        if (Option(kOptionExRightsAfter))
            menu->checkMenuItem(kCmdExRightsBackward, plat::MF_BYCOMMAND | plat::MF_CHECKED);
        menu->checkMenuRadioItem(kCmdLabelsLeft, kCmdLabelsRight,
                                 Option(kOptionAxisRight) ? kCmdLabelsRight : kCmdLabelsLeft, plat::MF_BYCOMMAND);
        if (m_nDrawStyle & kDrawStyleFlipped)
            menu->checkMenuItem(kCmdFlip, plat::MF_BYCOMMAND | plat::MF_CHECKED);
        const CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
        if (page && page->IsReciprocalShown())
            menu->checkMenuItem(kCmdReciprocal, plat::MF_BYCOMMAND | plat::MF_CHECKED);
        m_nLastMenuChecked = int(checked);
    }
    if (menuId == int(kIdrKLineDrawLineMenu))
        menu->setDefaultItem(kDrawToolProperties, plat::MF_BYCOMMAND);
    if (menuId == int(kIdrKLineDrawLineMenu) && m_pCurrentDrawObj && IsCopyableDrawTool(m_pCurrentDrawObj->GetToolName())) {
        menu->appendMenu(plat::MF_STRING, kDrawToolCopy, "复制画线");
        m_pCurrentDrawObj->SetStartPoint(x, y);
    }
    for (int i = 0; i < menu->getMenuItemCount(); ++i)
        m_lastMenuItems.push_back(menu->getMenuItemId(i));
    // The period menu belongs to the main frame, except on an intraday view.
    plat::Window* owner = m_pView->GetViewWnd();
    if (menuId == kPeriodMenu && !m_pView->IsViewKind(kViewKindTrend))
        if (plat::WindowId frame = RequestProviderFrameWindow(owner))
            if (plat::Window* window = plat::Window::fromId(frame))
                owner = window;
    m_pView->TrackPopup(this, x, y, menu, owner);
    return 1;
}

int CDrawTechKLine::HandleFrameClick(std::uint32_t flags, int x, int y, std::uint8_t* hit)
{
    if (!m_pView)
        return 0;
    CKtLinear* painter = GetLinear();
    if (!painter)
        return 0;
    const plat::Point p{x, y};
    m_bFrameMenuShown = false;
    if (flags == 1 || flags == 2) {
        const plat::Rect a = painter->GetMarginRect(Option(kOptionAxisRight) ? kGfxRightMargin : kGfxLeftMargin);
        const plat::Rect b = m_pView->IsViewKind(kViewKindTrend) ? plat::Rect{} : painter->GetMarginRect(kGfxRightMargin);
        if (a.contains(p) || b.contains(p)) {
            if (hit)
                *hit = 14;
            if (IsPageMode1())
                return 1;
            CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
            int menu = 0;
            if (page && page->AxisLabels().GetPeriodBoxRect().contains(p))
                menu = kPeriodMenu;
            else if (flags == 2)
                menu = m_pView->IsViewKind(kViewKindTrend) ? int(kIdrKLineTrendAxisMenu) : int(kIdrKLineAxisMenu);
            // Noted first: the menu's command may delete this figure.
            if (menu) {
                m_bFrameMenuShown = true;
                ShowFigureMenu(menu, x, y, false);
            }
            return 1;
        }
    }
    if (painter->TestState(kPainterMarked) && painter->GetMarkRect().contains(p)) {
        if (hit)
            *hit = 15;
        m_bFrameMenuShown = true;
        ShowFigureMenu(IsKLineStyle() ? kKLineMenu : kIndicatorMenu, x, y, false);
        return 1;
    }
    const plat::Rect strip = GetTitleStripRect();
    if (strip.contains(p)) {
        if (hit)
            *hit = 14;
        painter->SetMarkRect(strip.left, strip.top, strip.right, strip.bottom, this, 0);
        return 1;
    }
    if (!m_pTechObj)
        return 0;
    const int button = painter->HitTestCornerButtons(x, y, m_nDrawStyle);
    if (button == -1)
        return 0;
    const std::uint8_t before = hit ? *hit : 0;
    if (hit)
        *hit = 19;
    if (button == kFrameButtonRestore && hit)
        *hit = before;
    if (button == kFrameButtonDelete)
        DeleteFromPageLater();
    return 1;
}

void CDrawTechKLine::DeleteFromPageLater()
{
    // The click's handlers, the figure's and the page's, still use the figure: it goes once
    // they are over, if its page is still there.
    CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
    if (!page)
        return;
    const std::weak_ptr<void> alive = page->GetLifeToken();
    const std::int32_t id = GetObjectId();
    plat::App::postTask([alive, page, id] {
        if (!alive.expired())
            page->PaneEdits().DeleteFigure(id, 0);
    });
}

bool CDrawTechKLine::OnLButtonDown(std::uint32_t flags, int x, int y, std::uint8_t* hit)
{
    const int r = HandleFrameClick(flags, x, y, hit);
    if (r == 1) {
        if (m_pView && m_pView->IsViewKind(kViewKindAxis) && GetLinear()) {
            plat::Rect area = GetLinear()->GetMarginRect(Option(kOptionAxisRight) ? kGfxRightMargin : kGfxLeftMargin);
            area.bottom = m_rect.bottom;
            if (area.contains({x, y}))
                axisClicked = true;
        }
        return true;
    }
    if (r == 2 || !m_pTechObj)
        return false;
    if (Option(kOptionLineHits) && !TestViewFigureStyle(kFigureStylePan) && hit && *hit != kHitPlacing) {
        formula::CLineProperty* line = nullptr;
        if (m_pTechObj->HitTest(this, {x, y}, 0, &line) != -1)
            return true;
    }
    if (hit && (*hit == kHitPlacing || (*hit == kHitPlain && TestViewFigureStyle(kFigureStylePan))))
        return TrackDrawObj(flags, x, y, hit) != 0;
    return false;
}

bool CDrawTechKLine::OnRButtonDown(std::uint32_t flags, int x, int y, PaneHost* view, std::uint8_t* hit)
{
    const int r = HandleFrameClick(flags, x, y, hit);
    if (r == 1)
        return true;
    if (r == 2 || !m_pView)
        return false;
    // The drawing under the point becomes the current one, or none.
    if (m_pCurrentDrawObj)
        m_pView->InvalidateObject(m_pCurrentDrawObj);
    m_pCurrentDrawObj = FindDrawObjAt(x, y, m_pView);
    if (m_pCurrentDrawObj) {
        m_pView->InvalidateObject(m_pCurrentDrawObj);
        return true;
    }
    if (m_pTechObj && Option(kOptionLineHits) && hit && *hit != 1 && *hit != 18) {
        formula::CLineProperty* line = nullptr;
        if (m_pTechObj->HitTest(this, {x, y}, 0, &line) != -1) {
            *hit = 0;
            return true;
        }
    }
    if (!hit || (*hit != kHitPlain && *hit != kHitTimeAxisRight))
        return false;
    if ((flags & plat::MK_RBUTTON) && TrackDrawObj(flags, x, y, hit)) {
        *hit = kHitTracked;
        return true;
    }
    if (*hit == kHitTimeAxisRight)
        return false;
    *hit = kHitNothingTracked;
    return true;
}

bool CDrawTechKLine::OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, std::uint8_t* hit)
{
    if (!m_pView)
        return false;
    const int r = flags == kIntervalMenuFlags ? 0 : HandleFrameClick(flags, x, y, hit);
    if (r == 2)
        return false;
    if (r == 1) {
        if (m_bFrameMenuShown)
            return true;
        int menu = 0;
        if (IsPageMode1() && m_pTechObj) {
            const formula::CExpression* expression = m_pTechObj->GetExpression();
            if (expression && (expression->GetStyle() & kExpressionFullTip))
                menu = kIndicatorMenu;
            else if (IsKLineStyle())
                return true;
        } else {
            menu = HasStyle(kOverlayFigure) ? kOverlayMenu : IsKLineStyle() ? kKLineMenu : kIndicatorMenu;
        }
        if (!menu)
            return true;
        const formula::CExpression* expression = m_pTechObj ? m_pTechObj->GetExpression() : nullptr;
        return ShowFigureMenu(menu, x, y, expression && (expression->GetStyle() & kExpressionLocked)) != 0;
    }
    if (m_pCurrentDrawObj && flags != kIntervalMenuFlags) {
        m_pView->InvalidateObject(m_pCurrentDrawObj);
        plat::Rect ends;
        m_pCurrentDrawObj->GetRect(&ends);
        const std::string tool = m_pCurrentDrawObj->GetToolName();
        const bool band = tool == "线性回归带" || tool == "回归通道";
        const auto near = [&](int px, int py) {
            return std::abs(x - px) <= kAnchorReach && (band || std::abs(y - py) <= kAnchorReach);
        };
        if ((near(ends.left, ends.top) || near(ends.right, ends.bottom)) &&
            m_pCurrentDrawObj->OpenAnchorDialog(m_pView, x, y))
            return true;
        ShowFigureMenu(int(kIdrKLineDrawLineMenu), x, y, false);
        return true;
    }
    if (flags == 0)
        return false;
    const int menu = flags == kIntervalMenuFlags                    ? int(kIdrTrendStatsMenu)
                     : HasStyle(kOverlayFigure)                     ? kOverlayMenu
                     : IsKLineStyle()                               ? kKLineMenu
                                                                    : kIndicatorMenu;
    ShowFigureMenu(menu, x, y, false);
    return true;
}

bool CDrawTechKLine::OnLButtonDblClk(std::uint32_t flags, int x, int y, std::uint8_t* hit)
{
    if (OnMarkBandDblClk({x, y}))
        return true;
    const int r = HandleFrameClick(flags, x, y, hit);
    if (r == 2)
        return false;
    if (r == 1 && m_pTechObj && m_pTechObj->EditParams())
        return true;
    if (!TestViewFigureStyle(kFigureStylePan))
        return false;
    return DragScroll(flags, x, y, x, y, kScrollAxisFromRange) != 0;
}

// ---- commands and titles ----

bool CDrawTechKLine::OnCommand(std::uint32_t id, std::intptr_t value)
{
    if (id == kCmdTrendZoom) {
        SendZoomRecord(kZoomKeySelection, m_zoomRecord);
        return true;
    }
    if (id == kCmdTrendCopyInterval)
        return m_pTechObj && m_pTechObj->CopyRangeToClipboard(this) != 0;
    const CKtLinear* painter = GetLinear();
    if (m_pTechObj && ((painter && (painter->TestState(kPainterMarked) || painter->HasSelectedLine())) ||
                       m_pTechObj->TestStyle(0x20000000u | 0x40000000u | 0x80000000u)))
        return m_pTechObj->OnCommand(int(id)) != 0;
    return false;
}

void CDrawTechKLine::OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag)
{
    // A page's refresh puts its command or message number in the expression's place; no
    // expression lives at such an address.
    if (reinterpret_cast<std::uintptr_t>(expression) <= kPageCodeLast)
        expression = nullptr;
    // The program keeps no serial of formula edits: the formula's name says whom it concerns.
    if (!m_pTechObj || !expression || !m_pBars || m_nDataCount <= 0)
        return;
    const bool uses = m_pTechObj->GetExpression() == expression ||
                      (!expression->GetName().empty() && m_pTechObj->GetFormulaKey().strName == expression->GetName());
    if (!uses)
        return;
    // A formula saved again is a new expression of its name and kind, and the old one is gone:
    // the indicator takes the new one (and its lines) before it computes.
    if (m_pTechObj->GetExpression() != expression && (m_pTechObj->TestStyle(0xF) & expression->GetKind()))
        m_pTechObj->LoadExpression(expression);
    const int start = m_nStartIndex;
    m_pTechObj->SetValueLength(m_nDataCount);
    m_pTechObj->Compute(this, 0, m_nDataCount, 0);
    m_pTechObj->SetValid(true);
    if (!TestViewFigureStyle(kFigureStylePan))
        m_pTechObj->CalcVisibleRange(this, start, GetEndIndex(), 0);
    m_valueMin = m_pTechObj->GetMin();
    m_valueMax = m_pTechObj->GetMax();
    SetStartIndex(view ? view : m_pView, start, false);
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
}

void CDrawTechKLine::SetTechName(const std::string& text)
{
    if (!m_pTechObj) {
        CKtMinuteFigure::SetTechName(text);
        return;
    }
    SetTechTitle(text, std::string());
}

void CDrawTechKLine::SetTechTitle(const std::string& text, const std::string& text2)
{
    if (!m_pTechObj) {
        CKtMinuteFigure::SetTechName(text + text2);
        return;
    }
    m_bTechTitle = true;
    m_strTechTitle = text;
    m_strTechTitle2 = text2;
    if (!IsKLineStyle())
        return;
    IndicatorTitle& key = m_pTechObj->GetFormulaKey();
    key.wFlags = kTitleNoName | kTitleObjectMark;
    if (key.strName.empty())
        key.strName = "KLINE";
    const std::string name = text.empty() && m_pKLineData ? m_pKLineData->GetStockName() : text;
    key.strTitle = name + text2;
}
