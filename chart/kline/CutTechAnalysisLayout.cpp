// The technical-analysis page's layout: the panes inside the page, the time axis, period box
// and last-price label, the cross cursor and its labels, the cursor bar's data, the zoom steps
// that Esc takes back.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cmath>

#include "chart/KLineDates.h"
#include "chart/drawing/DrawTip.h"
#include "chart/drawing/DrawYSplitter.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/DrawBox.h"
#include "common/ValueFormat.h"
#include "dialogs/AreaStatisticsDlg.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "common/settings/PublicData.h"
#include "host/CommandIds.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"
#include "host/PageKinds.h"

namespace {

// The painter state of the bottom pane: it keeps room for the time axis.
constexpr std::uint32_t kBottomPane = 0x80000;
constexpr int kSplitterHeight = 5;
// Ratios are used only for a page of fewer panes than the ratio table holds.
constexpr int kRatioPanes = 36;
// The view styles the layout and the cross read.
constexpr int kViewStyleEmbedded = 0x1000000;
constexpr int kFigureStyleNoCross = 0x10000;
constexpr int kDockedWindowShift = 18;
// Options of the first settings word.
constexpr std::uint32_t kOptionCostInChart = 0x200000;
constexpr std::uint32_t kOptionCostBeside = 0x400000;
// The painter style of a value axis on the left.
constexpr std::uint32_t kPainterAxisLeft = 16;
constexpr int kPeriodBoxWidth = 100;
constexpr int kPeriodBoxHeight = 20;
constexpr int kTickLength = 5;
// Tools whose Esc ends the tool rather than the cross.
constexpr int kViewObjectMainPane = 0;

bool Option(std::uint32_t bits)
{
    const CPublicData* data = GetPublicData();
    return data && data->HasOptions(bits, 0);
}

plat::Rect RectOf(CKtBase* object)
{
    plat::Rect r;
    if (object)
        object->GetRect(&r);
    return r;
}

CDrawTechKLine* FirstFigureOf(const CDragObjManager* pane)
{
    return pane ? dynamic_cast<CDrawTechKLine*>(pane->GetFirst()) : nullptr;
}

// The separator between two panes learns both panes and their figures.
void LinkSeparator(CKtDrawObj* separator, CDragObjManager* above, CDragObjManager* below, const plat::Rect& rect,
                   PaneHost* view)
{
    if (!separator)
        return;
    for (int i = 0; i < above->GetObjCount(); ++i)
        if (CKtBase* object = above->GetObjectAt(i))
            separator->AddTopObj(object);
    separator->AddTopObj(above);
    for (int i = 0; i < below->GetObjCount(); ++i)
        if (CKtBase* object = below->GetObjectAt(i))
            separator->AddBottomObj(object);
    separator->AddBottomObj(below);
    separator->SetRect(&rect, view);
    separator->UpdateLayout();
}

} // namespace

// ---- layout ----

bool CCutTechAnalysis::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect || !CCutPane::SetRect(rect, view))
        return false;
    plat::Rect page = *rect;
    if ((m_dwDataWindowFlags & kDataWindowAlways) && m_pDataWindow && m_pDataWindow->IsVisible()) {
        plat::Rect window = RectOf(m_pDataWindow.get());
        const int height = window.height();
        if (view && view->TestStateEx(kViewStyleEmbedded) && window.top < kDockedWindowShift)
            window.top += kDockedWindowShift;
        window = {page.left, window.top, page.right, window.top + height};
        m_pDataWindow->SetRect(&window, view);
        page.top = window.bottom + 1;
    } else {
        page.top = 0;
    }
    return SetPageRect(&page, view, 0);
}

bool CCutTechAnalysis::SetPageRect(const plat::Rect* rect, PaneHost* view, int mode)
{
    if (!rect)
        return false;
    const plat::Rect R = *rect;
    if (HasZoomedFigure()) {
        if (auto* zoomed = dynamic_cast<CDrawTechKLine*>(GetZoomedFigure())) {
            klineFigure = secondFigure = zoomed;
            if (CKtLinear* painter = zoomed->GetLinear())
                painter->AddState(kBottomPane);
        }
        return CCutPane::SetPageRect(rect, view, mode);
    }
    for (int i = 0; i < GetSplitterCount(); ++i)
        if (CKtBase* separator = lookup.FindSeparator(i))
            separator->ResetLinks();
    const int n = int(panes.size());
    const int H = R.height();
    const bool ratios = n < kRatioPanes && paneRatioState.Current()[0] > 0;
    if (n == 1) {
        panes[0]->AddPainterState(kBottomPane);
        panes[0]->MoveTo(R);
        klineFigure = secondFigure = FirstFigureOf(panes[0].get());
    } else if (n >= 2) {
        const plat::Rect first = RectOf(panes[0].get());
        const plat::Rect span = first.united(RectOf(panes[std::size_t(n - 1)].get()));
        const bool unitCase = first.isEmpty() || span.height() < 1 || !view;
        const auto share = [&](int k) {
            return int(double(H) * RectOf(panes[std::size_t(k)].get()).height() / span.height());
        };
        if (n == 2) {
            const int d = ratios ? int(H * paneRatioState.Current()[0]) : unitCase ? (H / 8) * 5 : share(0);
            panes[0]->RemovePainterState(kBottomPane);
            panes[0]->MoveTo({R.left, R.top, R.right, R.top + d});
            klineFigure = FirstFigureOf(panes[0].get());
            panes[1]->AddPainterState(kBottomPane);
            panes[1]->MoveTo({R.left, R.top + d, R.right, R.bottom});
            secondFigure = FirstFigureOf(panes[1].get());
            LinkSeparator(lookup.FindSeparator(0), panes[0].get(), panes[1].get(),
                          {R.left, R.top + d, R.right, R.top + d + kSplitterHeight}, view);
        } else {
            const int u = n == 3 ? H / 9 : H / (n + 4);
            // The old heights are read before any pane moves.
            std::vector<int> shares(std::size_t(n), 0);
            if (!ratios && !unitCase)
                for (int k = 0; k < n; ++k)
                    shares[std::size_t(k)] = share(k);
            const int c = ratios ? int(H * paneRatioState.Current()[0]) : unitCase ? (n == 3 ? 6 * u : 5 * u) : shares[0];
            panes[0]->RemovePainterState(kBottomPane);
            panes[0]->MoveTo({R.left, R.top, R.right, R.top + c});
            klineFigure = FirstFigureOf(panes[0].get());
            for (int k = 1; k < n - 1; ++k) {
                const int top = RectOf(panes[std::size_t(k - 1)].get()).bottom + (unitCase && !ratios ? 1 : 0);
                const int h = ratios ? int(H * paneRatioState.Current()[std::size_t(k)])
                              : unitCase ? (n == 3 ? u + u / 4 : u)
                                         : shares[std::size_t(k)];
                panes[std::size_t(k)]->RemovePainterState(kBottomPane);
                panes[std::size_t(k)]->MoveTo({R.left, top, R.right, top + h});
            }
            CDragObjManager* last = panes[std::size_t(n - 1)].get();
            last->MoveTo({R.left, RectOf(panes[std::size_t(n - 2)].get()).bottom + 1, R.right, R.bottom});
            last->AddPainterState(kBottomPane);
            secondFigure = FirstFigureOf(last);
            for (int k = 0; k < n - 1; ++k) {
                const int bottom = RectOf(panes[std::size_t(k)].get()).bottom;
                LinkSeparator(lookup.FindSeparator(k), panes[std::size_t(k)].get(), panes[std::size_t(k + 1)].get(),
                              {R.left, bottom, R.right, bottom + kSplitterHeight}, view);
            }
        }
    }
    if (!(m_dwDataWindowFlags & kDataWindowAlways)) {
        plat::Rect window = R;
        if (!Option(kOptionLabelsRight))
            window.left = 0;
        UpdateDataWindow(false, window);
    }
    if (mainData && klineFigure) {
        const int N = mainData->GetCount();
        const int V = klineFigure->GetVisibleCount();
        int S = klineFigure->GetStartIndex();
        const int C = m_nCrossBarIndex;
        if (V < N && (C == -1 || (N - C < V && C < N))) {
            if (S == -1 || C == -1)
                S = N - V;
            for (CDrawTechKLine* figure : Figures())
                figure->SetStartIndex(view, S, false);
        }
    }
    m_rectSaved = R;
    if (view)
        view->InvalidateObject(this);
    return true;
}

plat::Rect TechAxisLabels::GetPeriodBoxRect() const
{
    if (!page_.secondFigure)
        return {};
    const plat::Rect r = RectOf(page_.secondFigure);
    const CKtLinear* painter = page_.secondFigure->GetLinear();
    const bool left = painter && painter->TestState(kPainterAxisLeft);
    const int bottom = r.bottom - 2;
    if (left)
        return {r.left, bottom - kPeriodBoxHeight, r.left + kPeriodBoxWidth, bottom};
    return {r.right - 1 - kPeriodBoxWidth, bottom - kPeriodBoxHeight, r.right - 1, bottom};
}

std::string TechAxisLabels::GetPeriodBoxText() const { return page_.barPeriod.name + " ▲"; }

// ---- drawing ----

void CCutTechAnalysis::Draw(plat::Dc* dc, const plat::Rect*)
{
    if (!dc)
        return;
    axisLabels.DrawTimeAxis(dc);
    PaneHost* view = GetView();
    if (klineFigure) {
        plat::Rect plot = klineFigure->GetLinear() ? klineFigure->GetLinear()->GetDrawRect() : RectOf(klineFigure);
        plot.top = m_rect.top;
        if (view && view->UseBarLayout()) {
            UpperButtons().DrawLabelButtons(*dc, plot);
        } else {
            plat::Rect shifted = plot;
            shifted.right -= 20;
            shifted.right -= UpperButtons().DrawLabelButtons(*dc, shifted);
            LowerButtons().DrawBitmapButtons(*dc, shifted);
        }
    }
    axisLabels.DrawLastPriceLabel(dc);
    NoteFirstPaint();
}

CCutTechAnalysis::FirstPaintFacts CCutTechAnalysis::NewestFacts() const
{
    FirstPaintFacts facts;
    if (!mainData || mainData->GetRawCount() == 0)
        return facts;
    facts.taken = true;
    facts.bar = mainData->RawBars().back();
    facts.period = barPeriod.code;
    if (facts.bar.date >= kMinuteDateFloor) {
        const int day = MinuteDateToDayDate(facts.bar.date);
        for (const StockDay& bar : mainData->RawBars())
            if (bar.date >= kMinuteDateFloor && MinuteDateToDayDate(bar.date) == day) {
                ++facts.dayBars;
                facts.dayVolume += bar.volume;
            }
    }
    TechQuoteRecord quote;
    const CodeInfo code = mainData->GetCode();
    if (feed.ReadHeldQuote(code, &quote, nullptr)) {
        // The bars count lots where the quote counts shares.
        facts.held = true;
        facts.heldLast = quote.last;
        facts.heldVolume = quote.totalVolume / TechQuoteHand(code, quote);
    }
    return facts;
}

void CCutTechAnalysis::NoteFirstPaint()
{
    if (!firstPaint.taken)
        firstPaint = NewestFacts();
}

void TechAxisLabels::DrawTimeAxis(plat::Dc* dc)
{
    CDrawTechKLine* figure = page_.secondFigure;
    CKtLinear* painter = figure ? figure->GetLinear() : nullptr;
    if (!figure || !painter || !page_.klineFigure)
        return;
    const plat::Rect fr = RectOf(figure);
    const plat::Rect margin = *painter->GetMarginRef();
    const int stripTop = fr.bottom - margin.bottom + 1;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Font oldFont = SelectLabelFont(dc);
    const plat::Color text = painter->GetScaleTextColor().crColor;
    const plat::Color oldText = dc->setTextColor(text);
    // One label per step of bars at least, where it keeps clear of the last one.
    const float barStep = std::max(page_.klineFigure->GetBarStep(), 0.0001f);
    const int labelWidth = dc->getTextExtent("12345").cx;
    const int step = std::max(int(labelWidth / barStep), 1);
    const int end = page_.klineFigure->GetEndIndex();
    const bool axisLeft = painter->TestState(kPainterAxisLeft);
    const plat::Rect periodBox = axisLeft ? plat::Rect{fr.left, stripTop, fr.left + kPeriodBoxWidth, fr.bottom}
                                          : plat::Rect{fr.right - kPeriodBoxWidth, stripTop, fr.right, fr.bottom};
    // The period box is drawn over the strip afterwards: a label under it would show cut, so
    // the labels keep clear of it.
    const int leftLimit = !page_.passiveMode && axisLeft ? periodBox.right : fr.left;
    const int rightLimit = !page_.passiveMode && !axisLeft ? std::min<int>(fr.right - margin.right, periodBox.left)
                                                     : fr.right - margin.right;
    int lastTextRight = -1;
    labelSpans_.clear();
    bool first = true;
    std::string label;
    for (int i = page_.klineFigure->GetStartIndex(); i >= 0 && i < end;) {
        const int found = page_.texts.FindTimeAxisLabel(i, &label);
        if (found < 0 || found >= end)
            break;
        const int x = page_.klineFigure->GetBarXAbs(found);
        if (x < 0)
            break;
        const plat::Size size = dc->getTextExtent(label);
        if (x + 2 + size.cx >= rightLimit)
            break;
        if (x < leftLimit) {
            i = std::max(found, i) + step;
            continue;
        }
        if (first || x >= lastTextRight + 4) {
            dc->selectPen(plat::Pen(0, 1, text));
            dc->moveTo(x, stripTop);
            dc->lineTo(x, stripTop + kTickLength);
            dc->textOut(x + 2, stripTop, label);
            lastTextRight = x + 2 + size.cx;
            labelSpans_.emplace_back(x + 2, lastTextRight);
            first = false;
        }
        i = std::max(found, i) + step;
    }
    if (!page_.passiveMode) {
        dc->fillSolidRect(periodBox, painter->GetBackColor().crColor);
        plat::Rect inner = periodBox;
        dc->drawText(GetPeriodBoxText(), inner, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        dc->draw3dRect(periodBox, plat::rgb(255, 255, 255), plat::rgb(128, 128, 128));
    }
    dc->setTextColor(oldText);
    dc->selectFont(oldFont);
    dc->setBkMode(oldMode);
}

void TechAxisLabels::DrawLastPriceLabel(plat::Dc* dc)
{
    if (!page_.klineFigure || !page_.mainData || page_.mainData->GetCount() == 0)
        return;
    CKtLinear* painter = page_.klineFigure->GetLinear();
    if (!painter)
        return;
    const StockDay& last = page_.mainData->Bars().back();
    const int height = painter->ValueToY(double(last.close));
    if (height == -1) {
        lastPriceY_ = -1;
        return;
    }
    const int y = painter->GetDrawRect().bottom - height;
    std::string text;
    const CodeInfo code = page_.mainData->GetCode();
    // Against itself: the neutral marker, not a "+" drawn before every positive close.
    FormatLongValue(last.close, last.close, GetBourseUnitOfCode(&code), std::int16_t(CCutBase::GetPricePrecision(code)), text, 0);
    page_.RepaintFromMemDC(page_.m_rcValueLabel);
    lastPriceY_ = y;
    lastPriceText_ = text;
    page_.DrawAxisLabel(dc, {0, y}, text, 3);
}

void CCutTechAnalysis::DrawCrossLayer(plat::Dc* dc, int)
{
    PaneHost* view = GetView();
    if (!dc || (view && view->TestFigureStyle(kFigureStyleNoCross)))
        return;
    if (m_bCrossShown) {
        EraseCross();
        DrawCross(dc, m_crossPoints[0]);
        m_ptDrawnCross = m_crossPoints[0];
    }
    const std::string& timeText = tips.Info().extra1;
    const std::string& valueText = tips.Info().extra2;
    plat::Rect timeBox, valueBox;
    MeasureAxisLabel(&timeBox, dc, m_crossPoints[0], timeText, 1);
    MeasureAxisLabel(&valueBox, dc, m_crossPoints[0], valueText, 3);
    RepaintFromMemDC(m_rcTimeLabel);
    RepaintFromMemDC(m_rcValueLabel);
    m_rcTimeLabel = timeBox;
    m_rcValueLabel = valueBox;
    // A cross never placed (at the origin) shows no labels without a value.
    const plat::Point at = m_crossPoints[0];
    if (valueText.empty() && at == plat::Point{0, 0})
        return;
    DrawAxisLabel(dc, at, timeText, 1);
    DrawAxisLabel(dc, at, valueText, 3);
}

// ---- the cross cursor ----

int TechPageZoom::ScrollFiguresPastEnd(int step, bool reset)
{
    if (!reset && Option(kOptionCrossActive)) {
        if (CPublicData* data = GetPublicData())
            data->ClearOptions(kOptionCrossActive, 0);
        page_.UpdateDataWindow(false, plat::Rect{});
    }
    int sum = 0;
    for (CDrawTechKLine* figure : page_.Figures())
        sum += figure->ScrollPastEnd(step, reset);
    return sum;
}

int CCutTechAnalysis::ExitCrossCursor()
{
    PaneHost* view = GetView();
    CPublicData* data = GetPublicData();
    if (view) {
        const int tool = view->GetCurrentTool();
        if (tool == 1 || tool == kDrawToolCopy || (tool >= int(kCmdDrawToolFirst) && tool <= kToolLast)) {
            view->SetCurrentTool(0);
            view->SetToolMode(2);
            plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
            if (data)
                data->ClearOptions(kOptionCrossActive, 0);
            return 1;
        }
    }
    // A figure's own mode ends first, one per press.
    bool ended = false;
    for (CDrawTechKLine* figure : Figures())
        if (figure->IsVisible() && figure->ExitCrossCursor() != 0) {
            ended = true;
            break;
        }
    if (ended || (data && data->HasOptions(kOptionCrossActive, 0))) {
        if (data)
            data->ClearOptions(kOptionCrossActive, 0);
        // The data window shows the cursor's bar: it goes with the cursor.
        if (m_pDataWindow && m_pDataWindow->IsVisible()) {
            UpdateDataWindow(false, plat::Rect{});
            if (view)
                view->InvalidateObject(this);
        }
        return 1;
    }
    if (zoom.ScrollFiguresPastEnd(0, true) > 0)
        return 1;
    if (!zoom.TakeBackStep()) {
        const int result = CCutPane::ExitCrossCursor();
        tips.ClearCrossTexts();
        if (data)
            data->ClearOptions(kOptionCrossActive, 0);
        if (m_dwDataWindowFlags & kDataWindowAlways) {
            if (mainData && mainData->GetCount() > 0 && mainData->Bars().back().date != 0) {
                m_nCrossBarIndex = mainData->GetCount() - 1;
                cross.UpdateCursorData(view);
            }
            const plat::Rect page = m_rect;
            SetRect(&page, view);
        } else if (IsVisible()) {
            OnFormulaChanged(view, nullptr, 0);
        }
        return result;
    }
    return 1;
}

void CCutTechAnalysis::UpdateDataWindow(bool show, plat::Rect rect)
{
    const bool crossOn = Option(kOptionCrossActive) && m_nCrossMode != 0;
    if (!crossOn && !(m_dwDataWindowFlags & kDataWindowAlways))
        show = false;
    CCutPane::UpdateDataWindow(show, rect);
}

void CCutTechAnalysis::MoveCrossCursor(int barIndex, int y, PaneHost* view)
{
    view = ViewOr(view);
    if (barIndex == m_nCrossBarIndex) {
        if (!(view && view->TestFigureStyle(kFigureStyleNoCross)) && Option(kOptionCrossActive))
            cross.UpdateCursorData(view);
        return;
    }
    if (view && view->TestFigureStyle(kFigureStyleNoCross)) {
        view->ClearObjectsFlag(kFigureStyleNoCross, false);
        return;
    }
    m_nCrossBarIndex = barIndex;
    search.DropFound();
    if (barIndex < 0)
        return;
    for (CDrawTechKLine* figure : Figures())
        figure->SetCursorIndex(barIndex, view, nullptr);
    cross.UpdateCursorData(view);
}

void TechCrossCursor::SetCrossBarIndex(int index) { page_.m_nCrossBarIndex = index; }

int TechCrossCursor::GetSecondCursorIndex() const { return page_.m_nPrevCrossBarIndex; }

void TechCrossCursor::SetSecondCursorIndex(int index) { page_.m_nPrevCrossBarIndex = index; }

void TechCrossCursor::UpdateCursorData(PaneHost* view)
{
    const int index = page_.m_nCrossBarIndex;
    if (page_.passiveMode || page_.m_nFigureMode == 2 || index < 0 || !page_.mainData || index >= page_.mainData->GetCount())
        return;
    const std::vector<StockDay>& bars = page_.mainData->Bars();
    const StockDay& bar = bars[std::size_t(index)];
    DataWindowBar record;
    record.date = bar.date;
    record.open = bar.open;
    record.high = bar.high;
    record.low = bar.low;
    record.close = bar.close;
    record.previousClose = index > 0 ? bars[std::size_t(index - 1)].close : 0;
    record.volume = bar.volume / std::uint32_t(std::max(page_.barPeriod.volumeUnit, 1));
    record.amount = bar.amount;
    record.extra = bar.further;
    page_.texts.FillDataWindowTexts(record);
    // The date label follows the cursor's bar only while the cursor shows (as after a push).
    if (Option(kOptionCrossActive)) {
        std::string time;
        page_.texts.FormatBarTimeText(time, bar.date, page_.barPeriod.code, page_.barPeriod.multiType);
        page_.tips.Info().extra1 = time;
    }
    if (CostDistributionBeside())
        UpdateCostDistribution(page_.mainData, index);
    if (view)
        view->OnObjectNotify(index);
}

bool CostDistributionBeside() { return Option(kOptionCostBeside); }

void TechCrossCursor::UpdateCostDistribution(AnalisysObjData* data, int barIndex)
{
    PaneHost* view = page_.GetView();
    if (!view)
        return;
    if (!page_.barPeriod.IsDayPeriod()) {
        view->InvalidateObject(view->FindObjectById(kViewObjectMainPane));
        return;
    }
    if (!data)
        data = page_.mainData;
    if (barIndex == -1)
        barIndex = page_.m_nCrossBarIndex;
    if (!data || !page_.klineFigure)
        return;
    if (barIndex < 0 || barIndex >= data->GetCount())
        barIndex = data->GetCount() - 1;
    CKtDrawObj* notified = view->FindObjectById(kViewObjectMainPane);
    if (Option(kOptionCostInChart)) {
        page_.klineFigure->RecalcVisibleRange();
        if (notified)
            view->InvalidateObject(notified);
        return;
    }
    if (auto* distribution = dynamic_cast<CDrawTechKLine*>(view->FindObjectById(kRightTabCostDistribution))) {
        distribution->SetKLineDataBlock(data);
        distribution->SetCursorIndex(barIndex, view, nullptr);
        view->InvalidateObject(distribution);
    }
}

// ---- zoom records ----

int TechPageZoom::TakeZoomRecord(std::uint32_t key, const ZoomRecord& record, const ZoomRecord* undo)
{
    if (key != kZoomKeyStretch && key != kZoomKeySelection)
        return 0;
    PaneHost* view = page_.GetView();
    if (record.kind == kZoomReset) {
        steps_.clear();
        return ZoomKLine(0, view, 1);
    }
    int level = -1;
    for (CDrawTechKLine* figure : page_.Figures()) {
        int own = -1;
        figure->ApplyZoomRecord(&record, &own);
        if (own >= 0)
            level = own;
    }
    if (undo && undo->kind != 0)
        steps_.push_back(*undo);
    if (level >= 0)
        level_ = level;
    return level;
}

bool TechPageZoom::TakeBackStep()
{
    if (steps_.empty())
        return false;
    const ZoomRecord step = steps_.back();
    steps_.pop_back();
    int restored = -1;
    for (CDrawTechKLine* figure : page_.Figures()) {
        int level = -1;
        figure->ApplyZoomRecord(&step, &level);
        if (level >= 0)
            restored = level;
    }
    if (restored >= 0)
        level_ = restored;
    return true;
}

// ---- interval statistics ----

bool CCutTechAnalysis::GetSelectedRange(AreaStatRange* range)
{
    CDrawTechKLine* figure = menuFigure ? menuFigure : klineFigure;
    if (!range || !figure)
        return false;
    IntervalStatRange asked;
    std::fill(std::begin(asked.reserved), std::end(asked.reserved), std::uint8_t(0xFF));
    asked.wholeWindow = range->fromFrame ? 1 : 0;
    if (!figure->FillIntervalStatRange(&asked))
        return false;
    m_intervalStat = asked;
    range->start = asked.startDate;
    range->end = asked.endDate;
    return true;
}
