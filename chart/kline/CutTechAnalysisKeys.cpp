// The analysis page's keys: the chart keys after the view's own handling, the keyboard-lookup
// result applied to the page, the instrument, period and zoom keys, the cross cursor put back on
// its bar after a zoom, and the menus of a point.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>

#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/TechDetailReport.h"
#include "chart/objects/DragObjManager.h"
#include "chart/objects/KtRequest.h"
#include "chart/painter/KtLinear.h"
#include "chart/resources/ChartCursorResources.h"
#include "chart/resources/FigureMenuIds.h"
#include "chart/resources/KLineMenuResources.h"
#include "chart/right/DrawBox.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "host/Messages.h"
#include "host/ReplayRecord.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "host/InfoBrowserRequest.h"
#include "info/InfoIndexSubList.h"
#include "host/KeyInput.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kTkKeyTab = 9;
constexpr std::uint32_t kTkKeyEnter = 13;
constexpr std::uint32_t kTkKeyShift = 0x10;
constexpr std::uint32_t kTkKeyControl = 0x11;
constexpr std::uint32_t kTkKeyAlt = 18;
constexpr std::uint32_t kTkKeyEsc = 27;
constexpr std::uint32_t kTkKeySpace = 32;
constexpr std::uint32_t kTkKeyPageUp = 33;
constexpr std::uint32_t kTkKeyPageDown = 34;
constexpr std::uint32_t kTkKeyEnd = 35;
constexpr std::uint32_t kTkKeyHome = 36;
constexpr std::uint32_t kTkKeyLeft = 37;
constexpr std::uint32_t kTkKeyUp = 38;
constexpr std::uint32_t kTkKeyRight = 39;
constexpr std::uint32_t kTkKeyDown = 40;
constexpr std::uint32_t kTkKeyDelete = 46;
constexpr std::uint32_t kTkKeyDivide = 111;
constexpr std::uint32_t kTkKeyF1 = 112;
constexpr std::uint32_t kTkKeyF2 = 113;
constexpr std::uint32_t kTkKeyF8 = 119;
constexpr std::uint32_t kTkKeySlash = 191;
constexpr std::uint32_t kTkKeyZoomRecord = 1024;
constexpr std::uint32_t kTkKeySelectionZoom = 1025;
constexpr std::uint32_t kTkKeySubChartCount = 1026;
// The second argument of a key the program sends itself.
constexpr std::uint32_t kTkProgramKey = 0xFFFF;
constexpr std::uint32_t kTkLookupWindow = 13;
// Left with this bit in its second argument scrolls by the step both arguments pack.
constexpr std::uint32_t kTkPackedScroll = 0x8000;
constexpr std::uint32_t kTkViewStyleSelecting = 0x8000;
constexpr std::uint32_t kTkObjectsSelected = 0x20000;
constexpr std::uint32_t kTkIndicatorStyleMainKinds = 14;
constexpr int kTkDropCommandAdd = 4098;
constexpr std::uint32_t kTkMainChartStyle = 8;
constexpr int kTkPeriod180 = 10;
constexpr int kTkPeriodMenu = int(IDR_CHART_PERIOD_MENU);
constexpr int kTkPageMenuBase = 24400;
constexpr const char* kTkReturnText = "返回(&B)";
constexpr const char* kTkMaName = "MA";
constexpr const char* kTkAfterHoursKey = "%s盘后资讯路径";
constexpr const char* kTkAfterHoursFile = "infopath.ini";
constexpr int kTkInfoBrowserMode = 2;

bool TkKeyHeld(std::uint32_t vk) { return plat::getKeyState(vk) < 0; }

bool TkCrossOptionOn()
{
    const CPublicData* data = GetPublicData();
    return data && data->HasOptions(kOptionCrossActive, 0);
}

void TkSetCrossOption(bool on)
{
    if (CPublicData* data = GetPublicData()) {
        if (on)
            data->SetOptions(kOptionCrossActive, 0);
        else
            data->ClearOptions(kOptionCrossActive, 0);
    }
}

// The y of the bar's close in the figure; -1 when the figure has no painter.
int TkCloseY(const CDrawTechKLine* figure, const StockDay& bar)
{
    CKtLinear* painter = figure ? figure->GetLinear() : nullptr;
    if (!painter)
        return -1;
    return painter->GetDrawRect().bottom - painter->ValueToY(double(bar.close));
}

} // namespace

// ---- the chart keys ----

int CCutTechAnalysis::OnToolKey(std::uint32_t key, std::uint32_t a, std::uint32_t b, PaneHost* view)
{
    if (hitFigure) {
        const std::size_t drawn = hitFigure->DrawObjects().size();
        if (const int r = hitFigure->OnToolKey(key, a, b, view)) {
            // The axis tags named the removed line's place: they go with it.
            if (hitFigure->DrawObjects().size() < drawn) {
                tips.ClearCrossTexts();
                RepaintFromMemDC(m_rcTimeLabel);
                RepaintFromMemDC(m_rcValueLabel);
                m_rcTimeLabel = {};
                m_rcValueLabel = {};
            }
            return r;
        }
    }
    CDrawTechKLine* main = mainData ? mainData->GetFigure() : nullptr;
    if (!main)
        return 0;
    const int s0 = main->GetStartIndex();
    const int start = s0;
    const int end = main->GetEndIndex();
    const int visible = main->GetVisibleCount();
    const int count = mainData->GetCount();
    const bool typed = b != kTkProgramKey;
    const bool ctrl = TkKeyHeld(kTkKeyControl);
    const bool on = m_nCrossMode != 0;
    int idx = m_nCrossBarIndex;
    int result = 1;
    const auto switchOn = [this]() {
        TkSetCrossOption(true);
        m_nCrossMode = 1;
    };
    switch (key) {
    case kTkKeyTab: {
        paneRatioState.BackupRatios();
        paneRatioState.SetRatioMode(3);
        CDrawTechKLine* ma = nullptr;
        if (CDragObjManager* pane = lookup.FindPaneOfFigure(nullptr))
            for (int i = 0; i < pane->GetObjCount() && !ma; ++i)
                if (auto* figure = dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(i)); IndicatorNameOf(figure) == kTkMaName)
                    ma = figure;
        // The stored first set follows the toggle, so a new page opens as this one looks.
        indicatorSets.SetMainPaneMA(ma ? 0 : 1);
        if (ma) {
            paneEdits.DeleteFigure(ma->GetObjectId(), 0);
        } else if (formula::CExpression* expression = FindFormulaExpression(kTkMaName, 1)) {
            if (plat::WindowId frame = RequestProviderFrameWindow(view ? view->GetViewWnd() : nullptr))
                plat::sendMessage(frame, plat::registerMessage(kMsgCompileDragData), kTkDropCommandAdd,
                                  plat::LParam(expression));
            if (CDragObjManager* pane = lookup.FindPaneOfFigure(nullptr))
                pane->ResetLinks();
            zoom.SyncYZoom(0);
        }
        paneRatioState.SetRatioMode(0);
        return 2;
    }
    case kTkKeyEnter:
        break;
    case kTkKeyEsc:
        if (view && view->TestFigureStyle(int(kTkViewStyleSelecting))) {
            view->ClearObjectsFlag(int(kTkObjectsSelected), false);
            for (CDrawTechKLine* figure : Figures())
                figure->SetDrawingFlag(0);
            view->ClearObjectsFlag(int(kTkViewStyleSelecting), false);
            if (plat::Window* window = view->GetViewWnd())
                OnSetCursor(window, 0, 0);
        } else {
            cross.UpdateCursorData(view);
            m_nCrossMode = 0;
            // The data window goes with the cursor.
            if (m_pDataWindow && m_pDataWindow->IsVisible()) {
                UpdateDataWindow(false, plat::Rect{});
                if (view)
                    view->InvalidateObject(this);
            }
        }
        break;
    case kTkKeySpace:
        if (barPeriod.code != kTechDayPeriod)
            return 0;
        if (!view)
            return 1;
        if (TkKeyHeld(kTkKeyShift)) {
            if (plat::WindowId frame = RequestProviderFrameWindow(view->GetViewWnd()))
                plat::sendMessage(frame, plat::WM_COMMAND, kCmdShowInfoBar, 0);
            return 1;
        }
        if (ctrl) {
            const StockDay* bar = mainData->GetBar(m_nCrossBarIndex);
            if (barMarks.infoList && !barMarks.markPool.empty() && bar && (bar->flags & kBarInfoMark)) {
                const InfoIndexSubList::Item* item = nullptr;
                const int date = bar->date >= kMinuteDateFloor ? MinuteDateToDayDate(bar->date) : int(bar->date);
                for (const InfoIndexSubList::DayEntry& day : barMarks.infoList->days)
                    if (day.date == date && !day.items.empty())
                        item = &day.items.front();
                plat::Window* window = view->GetViewWnd();
                OpenInfoBrowser(window ? window->id() : 0, kTkAfterHoursKey, item, m_pStock ? &m_pStock->key : nullptr,
                                barMarks.infoList.get(), {}, {}, {}, kTkAfterHoursFile, kTkInfoBrowserMode);
            }
            return 2;
        }
        return keyActions.ConfirmKeyLookup(a, b, view);
    case kTkKeyDivide:
    case kTkKeySlash:
        return 1;
    case kTkKeyEnd:
        if (on) {
            idx = ctrl ? count - 1 : end - 1;
        } else {
            switchOn();
            idx = end - 1;
            if (idx > 0 && m_nFigureMode != 1 && m_nFigureMode != 2)
                UpdateDataWindow(true, plat::Rect{});
        }
        break;
    case kTkKeyHome:
        if (on) {
            idx = ctrl ? 0 : start;
        } else {
            switchOn();
            idx = start;
            if (idx >= 0 && m_nFigureMode != 1 && m_nFigureMode != 2)
                UpdateDataWindow(true, plat::Rect{});
        }
        break;
    case kTkKeyLeft:
        if (typed && (b & kTkPackedScroll)) {
            // The sender packs a negative bar step into the two arguments.
            const int step = std::int32_t((b << 16) | (a & 0xFFFF));
            for (CDrawTechKLine* figure : Figures())
                figure->SetStartIndex(view, std::max(figure->GetStartIndex() + step, 0), false);
            break;
        }
        if (!on || idx < 0) {
            switchOn();
            idx = end - 1;
            m_nCrossBarIndex = -1;
        } else {
            idx -= ctrl ? visible / 4 : 1;
            if (idx < 0) {
                idx = 0;
                if (s0 <= 0)
                    return 0;
            }
            if (idx >= count)
                idx = count - 1;
        }
        break;
    case kTkKeyRight:
        if (!on || idx < 0) {
            switchOn();
            idx = start;
            m_nCrossBarIndex = -1;
        } else {
            idx += ctrl ? visible / 4 : 1;
            if (idx >= count - 1) {
                idx = count - 1;
                const int kept = textMode;
                textMode = 0;
                barRebuild.UpdateFigures(mainData, view, false, -1, nullptr);
                if (view)
                    view->InvalidateObject(this);
                textMode = kept ? kept : 1;
            }
        }
        break;
    case kTkKeyDelete:
        overlays.SetPendingOverlay(nullptr);
        if (typed) {
            if (!mainData || HasOverlayData()) {
                paneRatioState.BackupRatios();
                paneRatioState.SetRatioMode(3);
                RemoveOverlayFigures();
                overlays.UpdateOverlayList(nullptr, 0);
                if (view && klineFigure)
                    view->InvalidateObject(klineFigure);
            }
        }
        for (CDrawTechKLine* figure : Figures()) {
            CTechAnalysisObj* object = figure->GetTechAnalysisObj();
            if (object && object->TestStyle(kTkIndicatorStyleMainKinds) && figure != klineFigure)
                paneEdits.DeleteFigure(figure->GetObjectId(), 0);
        }
        if (a == kTkProgramKey && b == kTkProgramKey)
            paneEdits.DeleteSubCharts(0, 1);
        else
            paneEdits.DeleteFigure(-2, 0);
        UpdateFigureRatios(0);
        SetPageRect(&m_rect, view, 0);
        return 1;
    default:
        return CCutPane::OnToolKey(key, a, b, view);
    }
    const bool moves = key == kTkKeyEsc || key == kTkKeyEnd || key == kTkKeyHome || key == kTkKeyLeft || key == kTkKeyRight;
    // Esc has left the cursor: its lines and tags go instead of being drawn on the bar again.
    if (moves && view && klineFigure && idx >= 0 && idx < count && key == kTkKeyEsc && m_nCrossMode == 0)
        ResetCross();
    else if (moves && view && klineFigure && idx >= 0 && idx < count)
        keyActions.MoveCrossToBar(idx, view);
    if (main->GetStartIndex() != s0)
        RedrawPage(view);
    return result;
}

void TechPageKeyActions::MoveCrossToBar(int idx, PaneHost* view)
{
    const StockDay& bar = page_.mainData->Bars()[std::size_t(idx)];
    const int y = TkCloseY(page_.klineFigure, bar);
    page_.MoveCrossCursor(idx, y, view);
    const plat::Point at{page_.klineFigure->GetBarXAbs(idx), y};
    // The tags name the bar's time and close whether or not the figure has a tip for the bar: a
    // page whose figure found no pane for its tip showed the cursor with empty tags.
    TipTextInfo tip;
    if (page_.klineFigure->GetTipText(&tip, idx, at) && !tip.xText.empty())
        page_.texts.FormatBarTimeTextOf(page_.tips.Info().extra1, tip.xText);
    else
        page_.texts.FormatBarTimeText(page_.tips.Info().extra1, bar.date, page_.barPeriod.code, page_.barPeriod.multiType);
    page_.FormatIntValue(bar.close, bar.close, page_.barPeriod.priceUnit, page_.barPeriod.priceDecimals, page_.tips.Info().extra2, 0);
    page_.tips.Info().text.clear();
    page_.OnMouseMove(kTechMoveFromPage, at.x, at.y, view);
}

// ---- the keyboard lookup ----

int TechPageKeyActions::ConfirmKeyLookup(std::uint32_t a, std::uint32_t b, PaneHost* view)
{
    const std::string text = GetKeyInputBuffer();
    const bool fromLookup = a == kTkLookupWindow && b == kTkLookupWindow;
    if (!text.empty())
        if (formula::CExpression* colour = FindFormulaExpression(text, 8); colour && colour->GetKind() == 8) {
            DropItem drop;
            drop.kind = kDropFormula;
            drop.source = view ? static_cast<void*>(view->GetViewWnd()) : nullptr;
            drop.data = colour;
            page_.AddObject(kTkDropCommandAdd, reinterpret_cast<std::intptr_t>(&drop));
            return 1;
        }
    std::unique_ptr<CTechAnalysisObj> indicator = text.empty() ? nullptr : CTechAnalysisObj::Create(text, false);
    CDrawTechKLine* target = nullptr;
    if (indicator && !indicator->IsStyleCommand(-1)) {
        // Not a main-chart form: a formula of that name, else no indicator at all.
        formula::CExpression* found = nullptr;
        int kind = 0;
        for (const int k : {1, 2, 4})
            if ((found = FindFormulaExpression(text, std::uint8_t(k))) != nullptr) {
                kind = k;
                break;
            }
        if (found) {
            indicator->LoadFormula(text, kind);
            if (kind != 1 || found->HasStyle(kTkMainChartStyle))
                target = page_.klineFigure;
        } else {
            indicator.reset();
        }
    }
    const int count = page_.mainData ? page_.mainData->GetCount() : 0;
    if (fromLookup) {
        if (count == 0)
            return 1;
        page_.m_nPrevCrossBarIndex = count - 1;
    } else if (page_.m_nPrevCrossBarIndex < 0 && page_.klineFigure) {
        page_.m_nPrevCrossBarIndex = page_.klineFigure->GetBarAtX(page_.cross.GetLastMovePoint().x);
    }
    if (page_.m_nPrevCrossBarIndex < 0)
        return 2;
    const bool dayLike = page_.barPeriod.code == kTechDayPeriod || page_.barPeriod.code == kPeriodWeek || page_.barPeriod.code == kPeriodMonth;
    if (dayLike && count > 0 && (text.empty() || fromLookup)) {
        if (!fromLookup && page_.m_nPrevCrossBarIndex >= count - 1) {
            page_.m_nPrevCrossBarIndex = -1;
            return 2;
        }
        const StockDay& bar = page_.mainData->Bars()[std::size_t(fromLookup ? count - 1 : page_.m_nPrevCrossBarIndex)];
        const CKtBourseInfo* bourse = FindBourseOfMarket(page_.mainData->GetCode().market);
        if (bourse && bourse->record().date == std::int32_t(bar.date))
            return kReplayCommand;
        if (view) {
            if (plat::Window* window = view->GetViewWnd())
                plat::sendMessage(window->id(), plat::WM_COMMAND, kReplayCommand, 0);
            page_.openedBarDate = std::int32_t(bar.date);
            ReplayRecord record;
            record.day = std::int32_t(bar.date);
            record.value = page_.m_nPrevCrossBarIndex;
            record.stock = page_.m_pStock.get();
            view->DispatchPageMessage(kReplayCommand, &record);
        }
        return kReplayCommand;
    }
    const bool made = indicator != nullptr;
    if (made && page_.indicatorSets.ApplyIndicator(std::move(indicator), view, target))
        return 1;
    if (made)
        return 1;
    StockUserInfo* stock = FindKeyInputStock();
    if (!stock && !text.empty())
        stock = FindStockByCodeText(text, 0, kFindByPinyin | kFindByName, false);
    if (!stock) {
        page_.m_nPrevCrossBarIndex = -1;
        return 0;
    }
    if (page_.m_pStock && IsStockIndexMarket(page_.m_pStock->key.market) != IsStockIndexMarket(stock->key.market))
        return 0;
    if (view)
        view->FreeCodeList();
    page_.barPeriod.record.barsWanted = std::uint16_t(std::clamp(page_.OpenStock(stock), 0, 0xFFFF));
    page_.AskData();
    return 1;
}

// ---- the page keys ----

bool CCutTechAnalysis::OnKeyDown(std::uint32_t key, std::uint32_t a, std::uint32_t b)
{
    PaneHost* view = GetView();
    if (key == kTkKeyEnter && GetKeyInputBuffer() == "08") {
        SetKeyInputBuffer({});
        key = kTkKeyF8;
    }
    bool found = false;
    switch (key) {
    case kTkKeyAlt:
        return false;
    case kTkKeyPageUp:
    case kTkKeyPageDown:
        keyActions.StepInstrument(key == kTkKeyPageDown ? 1 : 0, view, &found);
        return found;
    case kTkKeyLeft:
        if (requests.GetMoreHistoryCount() > 0)
            requests.AskMoreHistory();
        return false;
    case kTkKeyUp:
        keyActions.ZoomByKey(1, view);
        return false;
    case kTkKeyDown:
        keyActions.ZoomByKey(-1, view);
        return false;
    case kTkKeyF1:
    case kTkKeyF2: {
        if (!view)
            return true;
        m_nReportBarCount = mainData ? mainData->GetCount() : 0;
        TechDetailReportRequest report;
        report.bars = mainData && !mainData->Bars().empty() ? mainData->Bars().data() : nullptr;
        report.count = &m_nReportBarCount;
        report.stock = m_pStock.get();
        view->DispatchPageMessage(int(plat::registerMessage("OST_OPEN_DETAIL_REPORT")), &report);
        return true;
    }
    case kTkKeyF8: {
        bool declined = false;
        keyActions.RunPeriodKey(a, b, view, &declined);
        return !declined;
    }
    case kTkKeyZoomRecord:
    case kTkKeySelectionZoom:
        // The figures hand their zoom records in-process (TakeZoomRecord): two 16-bit key
        // arguments can't carry an address, so a record named only by them is refused.
        return false;
    case kTkKeySubChartCount:
        if (a == b && a != 0)
            indicatorSets.SetSubChartCount(int(a));
        return true;
    default:
        return false;
    }
}

void TechPageKeyActions::StepInstrument(int next, PaneHost* view, bool* found)
{
    StockUserInfo* stepped = view ? view->StepCode(page_.m_pStock.get(), next) : nullptr;
    *found = stepped != nullptr;
    if (!stepped)
        return;
    if (!page_.dataSets.empty())
        page_.mainData = page_.dataSets.front().get();
    page_.barPeriod.record.barsWanted = std::uint16_t(std::clamp(page_.OpenStock(stepped), 0, 0xFFFF));
    // The cross cursor's tags named the instrument before.
    page_.tips.ClearCrossTexts();
    if (view && page_.m_pStock)
        view->SetLinkedStock(page_.m_pStock.get());
    if (page_.passiveMode == 1)
        page_.barRebuild.BuildFinanceModeBars();
    if (!(view && view->IsSpecialState()))
        page_.AskData();
}

void TechPageKeyActions::RunPeriodKey(std::uint32_t a, std::uint32_t b, PaneHost* view, bool* declined)
{
    if (view && (view->TestState(2) || (view->IsViewActive() && !view->IsInMultiViewFrame()))) {
        *declined = true;
        return;
    }
    page_.reloadAll = 1;
    if (!page_.dataSets.empty())
        page_.mainData = page_.dataSets.front().get();
    int next = page_.barPeriod.code;
    if (a == b && a != 0)
        next = int(b);
    else if (page_.barPeriod.code >= 1 && page_.barPeriod.code <= 8)
        next = page_.barPeriod.code + 1;
    else if (page_.barPeriod.code == kPeriodMultiple)
        next = 1;
    else if (page_.barPeriod.code == kTkPeriod180)
        next = kTechDayPeriod;
    page_.barPeriod.record.barsWanted = std::uint16_t(std::clamp(page_.SetPeriod(next, page_.GetStock(), view, 0), 0, 0xFFFF));
    if (!(view && view->IsSpecialState()))
        page_.AskData();
}

void TechPageKeyActions::ZoomByKey(int direction, PaneHost* view)
{
    const bool cross = page_.m_nCrossMode != 0;
    if (cross && page_.mainData && page_.m_nCrossBarIndex >= 0 && page_.m_nCrossBarIndex < page_.mainData->GetCount()) {
        const auto date = std::int32_t(page_.mainData->Bars()[std::size_t(page_.m_nCrossBarIndex)].date);
        page_.cross.SetCursorDate(date);
        for (CDrawTechKLine* figure : page_.Figures())
            figure->SetGotoDate(std::uint32_t(date), 1);
    }
    if (direction > 0 && page_.zoom.GetLevel() < 0)
        page_.zoom.SetLevel(0);
    const int zoomed = page_.zoom.ZoomKLine(direction, view, 0);
    if (direction < 0 && zoomed >= 0 && page_.requests.GetMoreHistoryCount() > 0)
        page_.requests.AskMoreHistory();
    if (page_.m_nCrossBarIndex > 0 && page_.passiveMode == 0)
        page_.UpdateDataWindow(page_.m_nCrossMode != 0, plat::Rect{});
    if (cross) {
        page_.search.RestoreCursorAtDate();
        for (CDrawTechKLine* figure : page_.Figures())
            figure->SetGotoDate(0, -1);
    }
    page_.menuCommands.ClearMainPaneUserRange();
}

// ---- history, the cursor and the redraw ----

int TechPageRequests::GetMoreHistoryCount() const { return page_.barPeriod.record.startOffset == -1 ? 0 : page_.barPeriod.record.barsWanted; }

void TechPageRequests::AskMoreHistory()
{
    page_.barPeriod.record.barsWanted = std::uint16_t(std::clamp(GetMoreHistoryCount(), 0, 0xFFFF));
    SetRequestSent(0);
    if (page_.mainData)
        SendPageRequests(page_.mainData->GetCode(), 1, NextRequestSerial(1));
}

bool TechPageRequests::RequestMoreHistory()
{
    if (!page_.mainData || GetMoreHistoryCount() <= 0)
        return false;
    page_.search.CountHistoryRequest();
    AskMoreHistory();
    return true;
}

void TechHistorySearch::RestoreCursorAtDate()
{
    PaneHost* view = page_.GetView();
    const int date = page_.cross.TakeCursorDate();
    if (!page_.klineFigure || !page_.mainData || page_.mainData->GetCount() == 0 || !view || !TkCrossOptionOn() || date == 0)
        return;
    int lower = -1;
    const int index = page_.klineFigure->FindBarOfDate(std::uint32_t(date), &lower);
    if (index < 0 || index >= page_.mainData->GetCount())
        return;
    const StockDay& bar = page_.mainData->Bars()[std::size_t(index)];
    const int y = TkCloseY(page_.klineFigure, bar);
    page_.MoveCrossCursor(index, y, view);
    const int x = page_.klineFigure->GetBarXAbs(index);
    TipTextInfo tip;
    if (page_.klineFigure->GetTipText(&tip, index, {x, y})) {
        page_.texts.FormatBarTimeTextOf(page_.tips.Info().extra1, tip.xText);
        page_.tips.Info().text.clear();
        page_.OnMouseMove(kTechMoveFromPage, x, y, view);
    } else {
        page_.tips.ClearCrossTexts();
    }
    plat::Point point{x, y};
    view->LPtoDPPoint(&point);
    if (plat::Window* window = view->GetViewWnd())
        point = window->clientToScreen(point);
    plat::setCursorPos(point);
}

void CCutTechAnalysis::RedrawPage(PaneHost* view)
{
    view = ViewOr(view);
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

// ---- the menus of a point ----

void* CCutTechAnalysis::OnPrepareMenu(plat::Menu* menu)
{
    static const std::string text = kTkReturnText;
    return menu && menu->getMenuItemCount() > 0 ? const_cast<std::string*>(&text) : nullptr;
}

int CCutTechAnalysis::TrackPopupMenu(int, int x, int y)
{
    if (passiveMode == 1) {
        RegisterKLineMenuResources();
        return int(kIdrKLineFinancePageMenu);
    }
    return axisLabels.IsInTimeAxisStrip({x, y}) ? kTkPeriodMenu : kTkPageMenuBase;
}
