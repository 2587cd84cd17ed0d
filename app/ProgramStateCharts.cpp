#include "app/ProgramStateCharts.h"
#include "app/ProgramStateLine.h"

#include "chart/drawing/DrawTip.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/intraday/DrawTStockTrendAdd.h"
#include "chart/kline/CutTechAnalysis.h"
#include "common/UpdateProgramThread.h"
#include "chart/objects/CutBase.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/CutRMainManager.h"
#include "chart/right/CutRMajorIndexTrend.h"
#include "chart/right/DrawRIndexForm.h"
#include "chart/right/DrawBox.h"
#include "chart/right/DrawRHKTableBase.h"
#include "chart/right/DrawRStockForm.h"
#include "chart/right/DrawRStockTick.h"
#include "chart/right/DrawRStockTitle.h"
#include "chart/right/DrawRTable.h"
#include "chart/right/RightDispBase.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "dialogs/trading/WndAlarmList.h"
#include "host/CommandIds.h"
#include "view/OstCoolTab.h"
#include "chart/objects/KtBase.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/MoveCost.h"
#include "platform/base/NumberText.h"
#include "platform/paint/Bitmap.h"
#include "view/ViewCutPage.h"
#include "view/ViewRight.h"
#include "frame/KtChildFrame.h"
#include "app/mainframe/MainFrame.h"
#include "platform/frame/ToolBarCtrl.h"
#include "host/PageKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kSideLeft = 0;
constexpr int kSideRight = 1;
constexpr int kSideBottom = 3;
constexpr int kSideTitle = 4;

// The painted figures under an object, in the order the page holds them.
void CollectFigures(CKtBase* object, std::vector<CKtMinuteFigure*>& out, int depth)
{
    if (!object || depth > 8) return;
    for (int i = 0; i < object->GetSubObjectCount(); ++i) {
        CKtBase* child = object->GetSubObject(std::uint16_t(i));
        if (!child) continue;
        if (auto* figure = dynamic_cast<CKtMinuteFigure*>(child)) {
            if (std::find(out.begin(), out.end(), figure) == out.end()) out.push_back(figure);
        }
        CollectFigures(child, out, depth + 1);
    }
}

// A scale text as a number: "1.72亿", "3456万", "41.23"; false for times, percents and the
// multiplier notes.
bool LabelNumber(const std::string& text, double* value)
{
    if (text.empty() || text.find('%') != std::string::npos || text.find(':') != std::string::npos ||
        text.front() == 'x')
        return false;
    char* end = nullptr;
    const double v = plat::strtodC(text.c_str(), &end);
    if (end == text.c_str()) return false;
    const std::string rest(end);
    if (rest == "亿")
        *value = v * 100000000.0;
    else if (rest == "万")
        *value = v * 10000.0;
    else if (rest.empty())
        *value = v;
    else
        return false;
    return true;
}

// The power of ten of a multiplier note ("x10", "x百", "x千", "x万", ...); 1 without one.
double MultiplierOf(const std::vector<CGraphics::AxisLabel>& labels, int side)
{
    static const std::map<std::string, double> notes = {
        {"x10", 10.0}, {"x百", 100.0}, {"x千", 1e3}, {"x万", 1e4}, {"x10万", 1e5},
        {"x百万", 1e6}, {"x仟万", 1e7}, {"x亿", 1e8}, {"x10亿", 1e9}};
    for (const auto& label : labels)
        if (label.side == side)
            if (auto it = notes.find(label.text); it != notes.end()) return it->second;
    return 1.0;
}

bool Overlap(const plat::Rect& a, const plat::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct PaneFacts {
    plat::Rect rect;
    std::vector<CKtMinuteFigure*> figures;
};

std::string SideText(const std::vector<CGraphics::AxisLabel>& labels, int side)
{
    std::vector<const CGraphics::AxisLabel*> kept;
    for (const auto& label : labels)
        if (label.side == side) kept.push_back(&label);
    if (kept.empty()) return {};
    // Top to bottom for the value scales, left to right for the time axis.
    std::stable_sort(kept.begin(), kept.end(), [side](const auto* a, const auto* b) {
        return side == kSideBottom ? a->box.left < b->box.left : a->box.top < b->box.top;
    });
    return kept.front()->text + ".." + kept.back()->text;
}

// Every time-axis label of a pane, left to right, joined by ','.
std::string BottomTexts(const std::vector<CGraphics::AxisLabel>& labels)
{
    std::vector<const CGraphics::AxisLabel*> kept;
    for (const auto& label : labels)
        if (label.side == kSideBottom) kept.push_back(&label);
    std::stable_sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) { return a->box.left < b->box.left; });
    std::string out;
    for (const auto* label : kept) out += (out.empty() ? "" : ",") + label->text;
    return out;
}

// The time labels of an intraday pane between its ends, each with the time of the minute drawn
// nearest to it: "10:00@10:00,10:30@10:30,...". A label stands on the minute it names.
std::string TimeGridText(const std::vector<CKtMinuteFigure*>& figures, const std::vector<CGraphics::AxisLabel>& all)
{
    CDrawTechKLine* series = nullptr;
    for (CKtMinuteFigure* figure : figures)
        if (auto* line = dynamic_cast<CDrawTechKLine*>(figure); line && line->IsIntradayLayout()) {
            series = line;
            break;
        }
    CKtBase* page = series ? series->GetParent() : nullptr;
    if (!page || series->GetDataCount() <= 0) return {};
    std::vector<const CGraphics::AxisLabel*> kept;
    for (const auto& label : all)
        if (label.side == kSideBottom) kept.push_back(&label);
    std::stable_sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) { return a->box.left < b->box.left; });
    // Each bar's place, taken once for all the labels.
    std::vector<int> xs;
    if (kept.size() > 2)
        for (int i = 0; i < series->GetDataCount(); ++i) xs.push_back(series->GetBarXAbs(i));
    std::string text;
    for (std::size_t k = 1; k + 1 < kept.size(); ++k) {
        const int centre = (kept[k]->box.left + kept[k]->box.right) / 2;
        int nearest = -1, distance = 0;
        for (int i = 0; i < int(xs.size()); ++i) {
            const int x = xs[std::size_t(i)];
            if (x < 0) continue;
            if (nearest < 0 || std::abs(x - centre) < distance) {
                nearest = i;
                distance = std::abs(x - centre);
            }
        }
        const std::string minute = nearest < 0 ? std::string() : page->FormatTime(nullptr, nearest, {}, 3);
        text += (text.empty() ? "" : ",") + kept[k]->text + '@' + minute;
    }
    return text;
}

// The non-empty texts of a table's cells, in cell order, joined by '|'; at most n of them.
std::string TableTexts(const CDrawRTable* table, int n)
{
    std::string line;
    int kept = 0;
    for (int i = 0; table && i < table->GetCellCount() && kept < n; ++i) {
        std::string text;
        table->GetCellTextByIndex(i, text);
        if (text.empty()) continue;
        if (kept++) line += '|';
        line += text;
    }
    return line;
}

// The form's first cell that takes a double click and shows a price, as "<text>@<x>,<y>" (its
// centre on the screen); empty when none does.
std::string FirstPriceCell(CDrawRTable& form, CViewCutPage& host)
{
    std::string own;
    for (int i = 0; i < form.GetCellCount(); ++i) {
        // The text a hit on the cell gives is a part of its own: one without a digit (or the n
        // of "inf" and "nan") reads as no price, and needs no hit test over the cells before it.
        form.GetCellTextByIndex(i, own);
        if (own.find_first_of("0123456789nN") == std::string::npos) continue;
        // A hit finds the cell only when it takes a click: the cells that take none are passed
        // over without a hit test over the cells before them.
        if (!form.TakesClick(i)) continue;
        const plat::Point pos = form.GetCellPos(i);
        plat::Rect cell;
        if (pos.y >= form.GetDataRowCount() || !form.GetCellRect(pos.x, pos.y, &cell)) continue;
        const plat::Point centre{cell.left + cell.width() / 2, cell.top + cell.height() / 2};
        std::string text;
        double price = 0.0;
        if (form.HitTestCell(centre.x, centre.y, &host, nullptr, &text) != i || !LabelNumber(text, &price) ||
            price <= 0.0)
            continue;
        host.LPtoDPRect(&cell);
        const plat::Point at = host.clientToScreen(plat::Point{cell.left + cell.width() / 2, cell.top + cell.height() / 2});
        return text + '@' + std::to_string(at.x) + ',' + std::to_string(at.y);
    }
    return {};
}

// How much of the data window's frame the view's last paint left in its picture: the frame's
// pixels that have the frame colour, "<those>/<all>"; empty without a shown window. Read from
// the painted pixels, so a window the state calls visible but nothing draws reads 0.
std::string PaintedFrame(CViewCutPage* view, const CDrawBox& window)
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry("详细小窗边框颜色") : nullptr;
    plat::Bitmap* picture = view ? view->GetMemBitmap() : nullptr;
    if (!entry || !picture || picture->isNull()) return {};
    plat::Rect r;
    window.GetRectImpl(&r);
    view->LPtoDPRect(&r);
    if (r.width() < 3 || r.height() < 3) return {};
    int framed = 0, all = 0;
    const auto take = [&](int x, int y) {
        ++all;
        if (picture->pixel(x, y) == entry->crColor) ++framed;
    };
    for (int x = r.left; x < r.right; ++x) {
        take(x, r.top);
        take(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        take(r.left, y);
        take(r.right - 1, y);
    }
    return std::to_string(framed) + '/' + std::to_string(all);
}

// How many pixels of the 成 tab's plot the view's last paint left in a distribution layer's
// colour, below the panel's title (its text may share a layer's colour); empty without a
// picture. Read from the painted pixels: bars given but not drawn read 0.
std::string PaintedCost(CViewCutPage& view, CDrawTechKLine& figure, const CKtDrawObj* title)
{
    const MoveCostColors* colors = GetMoveCostColors();
    plat::Bitmap* picture = view.GetMemBitmap();
    CKtLinear* painter = figure.GetLinear();
    if (!colors || !painter || !picture || picture->isNull()) return {};
    std::vector<plat::Color> layers;
    for (const auto& layer : colors->layers)
        if (layer) layers.push_back(layer->clrLayer);
    plat::Rect r = painter->GetDrawRect();
    if (title && title->IsVisible()) {
        plat::Rect head;
        title->GetRectImpl(&head);
        if (head.bottom > r.top && head.top <= r.top) r.top = head.bottom;
    }
    view.LPtoDPRect(&r);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, picture->width());
    r.bottom = std::min(r.bottom, picture->height());
    int painted = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (std::find(layers.begin(), layers.end(), picture->pixel(x, y)) != layers.end()) ++painted;
    return std::to_string(painted);
}

// The cross cursor: its mode, the price tag and the time tag; the data window: its values.
void DescribeCross(std::string& out, CViewCutPage* view, CKtBase* page)
{
    auto* base = dynamic_cast<CCutBase*>(page);
    std::string cross;
    if (auto* tech = dynamic_cast<CCutTechAnalysis*>(page)) {
        // The K-line page keeps its tags in its tip record: the time, then the price.
        cross = std::to_string(tech->GetCrossMode()) + '|' + tech->Tips().Info().extra2 + '|' + tech->Tips().Info().extra1;
    } else if (base) {
        cross = std::to_string(base->GetCrossMode()) + '|' +
                (base->GetValueTip() ? base->GetValueTip()->GetText() : std::string()) + '|' +
                (base->GetTimeTip() ? base->GetTimeTip()->GetText() : std::string());
    }
    AddStateLine(out, "cross", cross);
    // Where the cross's lines were last drawn ("-1,-1": none).
    if (base) {
        const plat::Point drawn = base->GetDrawnCrossPoint();
        AddStateLine(out, "crossline", std::to_string(drawn.x) + ',' + std::to_string(drawn.y));
    } else {
        AddStateLine(out, "crossline", std::string());
    }
    const CDrawBox* window = base ? base->GetDataWindow() : nullptr;
    AddStateLine(out, "datawindow", window && window->IsVisible() ? TableTexts(window, 40) : std::string());
    // Where it stands in the view: its rectangle and the page's.
    std::string place;
    if (window && window->IsVisible()) {
        plat::Rect r, p;
        window->GetRectImpl(&r);
        page->GetRectImpl(&p);
        place = std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) + ',' +
                std::to_string(r.bottom) + '|' + std::to_string(p.left) + ',' + std::to_string(p.top) + ',' +
                std::to_string(p.right) + ',' + std::to_string(p.bottom);
    }
    AddStateLine(out, "datawindow_rect", place);
    // The scale texts of the other figures the window stands over (the main one's margin is its
    // place).
    std::string over;
    if (window && window->IsVisible()) {
        plat::Rect r;
        window->GetRectImpl(&r);
        std::vector<CKtMinuteFigure*> figures;
        CollectFigures(page, figures, 0);
        const CKtMinuteFigure* main = base->GetMainFigure();
        for (CKtMinuteFigure* figure : figures) {
            CKtLinear* painter = figure->GetLinear();
            if (figure == main || !painter || !figure->IsVisible()) continue;
            for (const auto& label : painter->GetAxisLabels())
                if (label.side != kSideTitle && Overlap(label.box, r))
                    over += (over.empty() ? "" : "|") + label.text;
        }
    }
    AddStateLine(out, "datawindow_over", over);
    AddStateLine(out, "datawindow_painted", window && window->IsVisible() ? PaintedFrame(view, *window) : std::string());
}

// The right-hand panel beside the chart: its kind, the instrument its title shows and the first
// texts of its form.
// The broker tab shown: "<tab>|<brokers listed>|<first broker>|<x>,<y>", the screen centre of
// that broker's cell, for a double click; empty on other tabs.
std::string BrokerTabText(CCutRBottom& pane, CViewCutPage& host)
{
    static const std::pair<int, CCutRBottom::Slot> kTabs[] = {
        {kRightTabHkBuyBrokerNumbers, CCutRBottom::kHKBrokerC},
        {kRightTabHkSellBrokerNumbers, CCutRBottom::kHKBrokerD},
        {kRightTabHkBuyBrokerNames, CCutRBottom::kHKBrokerA},
        {kRightTabHkSellBrokerNames, CCutRBottom::kHKBrokerB}};
    const int tab = pane.GetCurrentTab();
    const auto slot = std::find_if(std::begin(kTabs), std::end(kTabs), [tab](const auto& t) { return t.first == tab; });
    auto* table = slot == std::end(kTabs) ? nullptr : dynamic_cast<CDrawRHKTableBorker*>(pane.GetSlot(slot->second));
    if (!table) return {};
    int brokers = 0;
    std::string first, at;
    // The first row is the title with its page arrows.
    for (int i = table->GetColumnCount(); i < table->GetCellCount(); ++i) {
        std::string text;
        table->GetCellTextByIndex(i, text);
        if (text.size() <= 2 || CDrawRHKTableBorker::IsGroupText(text)) continue;
        if (++brokers > 1) continue;
        first = text.substr(2);
        const plat::Point cell = table->GetCellPos(i);
        plat::Rect box;
        if (table->GetCellRect(cell.x, cell.y, &box)) {
            host.LPtoDPRect(&box);
            const plat::Point c = host.clientToScreen(plat::Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
            at = std::to_string(c.x) + ',' + std::to_string(c.y);
        }
    }
    return std::to_string(tab) + '|' + std::to_string(brokers) + '|' + first + '|' + at;
}

// A page's bottom tabs: "<text>,<x>,<y>" each, the screen centre of the tab for a click.
std::string RightTabsText(CViewCutPage& host)
{
    COstCoolTab* strip = host.GetTabCtrl();
    std::string text;
    for (int i = 0; strip && strip->exists() && strip->isVisible() && i < strip->GetItemCount(); ++i) {
        const COstCoolTab::OstTCItem* item = strip->GetItemPtr(i);
        if (!item || item->rect.right <= item->rect.left) continue;
        const plat::Rect r = strip->clientToScreen(item->rect);
        text += (text.empty() ? "" : "|") + item->text + ',' + std::to_string((r.left + r.right) / 2) + ',' +
                std::to_string((r.top + r.bottom) / 2);
    }
    return text;
}

// The shown short-term event list: its filter mask, its rows, the event names of its rows and
// its screen centre for a click.
std::string EventListText()
{
    for (CWndAlarmList* list : CWndAlarmList::Lists(CWndAlarmList::kShortEventKind)) {
        if (!list->exists() || !list->isVisible()) continue;
        const CRightDispBase* owner = list->GetOwner();
        std::vector<std::string> names;
        for (const auto& item : list->Items()) {
            const std::string name = item->strCondition.substr(0, item->strCondition.find(':'));
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
        std::string joined;
        for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
        const plat::Rect r = list->windowRect();
        char mask[16];
        std::snprintf(mask, sizeof mask, "%08x", owner ? unsigned(owner->GetFilterMask()) : 0u);
        return std::string(owner ? mask : "-") + '|' + std::to_string(list->Items().size()) + '|' + joined + '|' +
               std::to_string((r.left + r.right) / 2) + ',' + std::to_string((r.top + r.bottom) / 2);
    }
    return {};
}

// A chart object's rectangle on the screen.
plat::Rect ScreenRectOf(CViewCutPage& host, plat::Rect r)
{
    host.LPtoDPRect(&r);
    const plat::Point a = host.clientToScreen(r.topLeft());
    return {a.x, a.y, a.x + r.width(), a.y + r.height()};
}

// What the shown drawing tool bar covers: "panel" for the right panel's rows, and each price
// or value scale text of the chart under it.
void DescribeDrawBarCover(std::string& out, CViewCutPage* view, CViewCutPage* host, CCutRMainManager* manager)
{
    CMainFrame* main = GetMainFrame();
    plat::ToolBarCtrl* bar = main ? main->GetDrawToolBar() : nullptr;
    std::string cover;
    if (view && bar && bar->exists() && main->isControlBarVisible(*bar)) {
        const plat::Rect placed = bar->windowRect();
        if (host && manager && manager->IsVisible()) {
            plat::Rect panel;
            manager->GetRectImpl(&panel);
            if (Overlap(ScreenRectOf(*host, panel), placed)) cover = "panel";
        }
        std::vector<CKtMinuteFigure*> figures;
        CollectFigures(view->GetCurrentPane(), figures, 0);
        for (CKtMinuteFigure* figure : figures) {
            CKtLinear* painter = figure->GetLinear();
            if (!painter || !figure->IsVisible()) continue;
            for (const auto& label : painter->GetAxisLabels())
                if ((label.side == kSideLeft || label.side == kSideRight) &&
                    Overlap(ScreenRectOf(*view, label.box), placed))
                    cover += (cover.empty() ? "" : "|") + label.text;
        }
    }
    AddStateLine(out, "drawbar_over", cover);
}

void DescribeRightPanel(std::string& out, CViewCutPage* view)
{
    // The chart view's own panel, else the panel view of a page that has one.
    CCutRMainManager* manager = view ? dynamic_cast<CCutRMainManager*>(view->GetRightManager()) : nullptr;
    CViewCutPage* host = manager ? view : nullptr;
    // The page it works with: the right-hand bar's page or a composite's right view (which its
    // chart in the middle owns).
    if (!manager)
        if (auto* right = view ? dynamic_cast<CViewRight*>(view->Composite().OwnerRight() ? view->Composite().OwnerRight()
                                                                                 : view->Links().Target())
                               : nullptr) {
            manager = right->GetPanelManager();
            host = right;
        }
    // The panel view beside the chart in the child frame's splitter.
    if (CKtChildFrame* frame = !manager && view ? view->GetChildFrame() : nullptr)
        for (CKtView* split : frame->GetSplitPageViews())
            if (auto* right = dynamic_cast<CViewRight*>(split); right && !manager) {
                manager = right->GetPanelManager();
                host = right;
            }
    CCutRBottom* stockPane = manager ? manager->GetStockPane() : nullptr;
    std::string kind;
    CDrawRTable* form = nullptr;
    if (manager && stockPane && manager->GetCurrentPane() == stockPane) {
        // The visible form names the kind; the first one shown counts.
        static const std::pair<CCutRBottom::Slot, const char*> kForms[] = {
            {CCutRBottom::kIndexForm, "index"}, {CCutRBottom::kStockForm, "stock"},
            {CCutRBottom::kBondForm, "bond"},   {CCutRBottom::kFundForm, "fund"},
            {CCutRBottom::kForeignForm, "forex"}, {CCutRBottom::kHKForm, "hongkong"},
            {CCutRBottom::kFuturesFormA, "futures"}, {CCutRBottom::kFuturesFormB, "futures"},
            {CCutRBottom::kFuturesFormC, "futures"}};
        kind = "other";
        for (const auto& [slot, name] : kForms)
            if (auto* shown = dynamic_cast<CDrawRTable*>(stockPane->GetSlot(slot)); shown && shown->IsVisible()) {
                kind = name;
                form = shown;
                break;
            }
    } else if (manager && manager->GetCurrentPane()) {
        kind = "index";
    }
    // The pane shown names the instrument: an index's pane follows the page while the stock pane
    // keeps the share shown before.
    const StockUserInfo* stock = stockPane ? stockPane->GetStock() : nullptr;
    if (CKtDrawObj* current = manager ? manager->GetCurrentPane() : nullptr; current && current != stockPane)
        if (const StockUserInfo* shown = current->GetStock())
            stock = shown;
    AddStateLine(out, "rpanel",
                 kind.empty() ? std::string()
                              : kind + '|' + (stock ? stock->key.codeText() : std::string()) + '|' +
                                    (stock ? stock->name : std::string()));
    AddStateLine(out, "rpanel_form", TableTexts(form, 24));
    // Every figure of the form, for pages that must show the same ones.
    AddStateLine(out, "rpanel_cells", TableTexts(form, 96));
    // The index pane's form beside an index's intraday page: its labels and figures in cell order
    // (the breadth, 上涨家数 and 下跌家数, among them).
    const auto* indexPane = manager ? dynamic_cast<CCutRMajorIndexTrend*>(manager->GetCurrentPane()) : nullptr;
    const CDrawRTable* indexForm = indexPane ? indexPane->GetForm() : nullptr;
    AddStateLine(out, "rpanel_index", indexForm && indexForm->IsVisible() ? TableTexts(indexForm, 48) : std::string());
    // The quote form of any market (the forex form too) for a price to double-click.
    CDrawRTable* quote = form;
    if (!quote && stockPane && manager->GetCurrentPane() == stockPane) quote = stockPane->GetMainTable();
    AddStateLine(out, "rpanel_price",
                 host && quote && quote->IsVisible() ? FirstPriceCell(*quote, *host) : std::string());
    // The stock form's book: the five asks (lines 1-5) and bids (6-10) that show a price and a
    // volume (the volumes in the second block of lines).
    std::string levels;
    if (auto* book = dynamic_cast<const CDrawRStockForm*>(form)) {
        const int lines = book->LineCount();
        const auto shown = [&](int line) {
            std::string price, volume;
            book->GetCellText(0, line, price);
            book->GetCellText(0, lines + line, volume);
            // Prices carry their direction against the previous close as a first character.
            for (std::string* text : {&price, &volume})
                if (!text->empty() && (text->front() == '+' || text->front() == '-' || text->front() == ' '))
                    text->erase(0, 1);
            double p = 0.0, v = 0.0;
            return LabelNumber(price, &p) && p > 0.0 && LabelNumber(volume, &v) && v > 0.0;
        };
        int asks = 0, bids = 0;
        for (int i = 0; i < 5; ++i) {
            asks += shown(1 + i) ? 1 : 0;
            bids += shown(6 + i) ? 1 : 0;
        }
        levels = std::to_string(asks) + '|' + std::to_string(bids);
    }
    AddStateLine(out, "rpanel_levels", levels);
    // The book's ten prices as shown, 卖⑤ to 卖① then 买① to 买⑤, without their direction marks.
    std::string book;
    if (auto* shownBook = dynamic_cast<const CDrawRStockForm*>(form))
        for (int line = 1; line <= 10; ++line) {
            std::string price;
            shownBook->GetCellText(0, line, price);
            if (!price.empty() && (price.front() == '+' || price.front() == '-' || price.front() == ' '))
                price.erase(0, 1);
            book += (line > 1 ? "|" : "") + price;
        }
    AddStateLine(out, "rpanel_book", book);
    DescribeDrawBarCover(out, view, host, manager);
    // The share form's day figures: 均价 (line 11 of the second block), 换手, 量比, 外盘 and 内盘
    // (lines 15 and 17 of each block).
    std::string stats;
    if (auto* book = dynamic_cast<const CDrawRStockForm*>(form); book && book->IsKind(CDrawRStockForm::kKindStock)) {
        const int lines = book->LineCount();
        for (int cell : {lines + 11, 15, lines + 15, 17, lines + 17}) {
            std::string text;
            book->GetCellText(0, cell, text);
            stats += (stats.empty() ? "" : "|") + text;
        }
    }
    AddStateLine(out, "rpanel_stats", stats);
    // 总手 at the share form's first paint after it took its instrument, and 总手 of the quote the
    // program held at that paint.
    std::string first;
    if (auto* book = dynamic_cast<const CDrawRStockForm*>(form); book && !book->FirstPaintVolume().empty()) {
        const auto plain = [](std::string text) {
            if (!text.empty() && (text.front() == '+' || text.front() == '-' || text.front() == ' '))
                text.erase(0, 1);
            return text;
        };
        first = plain(book->FirstPaintVolume()) + '|' + plain(book->FirstPaintHeldVolume());
    }
    AddStateLine(out, "rpanel_first", first);
    const auto* shownForm = dynamic_cast<const CDrawRStockForm*>(form);
    AddStateLine(out, "rpanel_first_round", shownForm ? std::to_string(shownForm->FirstPaintRound()) : std::string());
    // The tick list's row count and its first rows: time and lots.
    std::string ticks;
    if (const CDrawRStockTick* list = stockPane ? stockPane->GetTickTable() : nullptr) {
        ticks = std::to_string(list->GetDataRowCount());
        for (int row = 0; row < std::min(list->GetDataRowCount(), 3); ++row) {
            std::string time, lots;
            list->GetCellText(0, row, time);
            list->GetCellText(2, row, lots);
            ticks += '|' + time + ',' + lots;
        }
    }
    AddStateLine(out, "rpanel_ticks", ticks);
    // The tick list's newest rows (at most 60), oldest first: time, price and lots, then a
    // contract's 仓差 and 开平.
    std::string rows;
    if (const CDrawRStockTick* list = stockPane ? stockPane->GetTickTable() : nullptr) {
        for (int row = std::max(list->GetDataRowCount() - 60, 0); row < list->GetDataRowCount(); ++row) {
            std::string time, price, lots;
            list->GetCellText(0, row, time);
            list->GetCellText(1, row, price);
            list->GetCellText(2, row, lots);
            rows += (rows.empty() ? "" : "|") + time + ',' + price + ',' + lots;
            if (list->GetMode() == CDrawRStockTick::kModeFutures)
                for (int column = 3; column < 5; ++column) {
                    std::string text;
                    list->GetCellText(column, row, text);
                    rows += ',' + text;
                }
        }
    }
    AddStateLine(out, "rpanel_tickrows", rows);
    // The tick list's column titles (without their padding), which follow the instrument's kind.
    std::string heads;
    if (const CDrawRStockTick* list = stockPane ? stockPane->GetTickTable() : nullptr)
        for (int i = 0; i < list->GetColumnList().GetSize(); ++i) {
            std::string title = list->GetColumnList().GetAt(i)->title;
            title.erase(std::remove(title.begin(), title.end(), ' '), title.end());
            heads += (i ? "|" : "") + title;
        }
    AddStateLine(out, "rpanel_tickhead", heads);
    AddStateLine(out, "rpanel_tab", stockPane ? std::to_string(stockPane->GetCurrentTab()) : std::string());
    AddStateLine(out, "rpanel_tabs", host ? RightTabsText(*host) : std::string());
    // The tab the strip shows chosen, which must be the one whose content the panel shows.
    std::string chosen;
    if (COstCoolTab* strip = host ? host->GetTabCtrl() : nullptr; strip && strip->exists() && strip->isVisible())
        if (const COstCoolTab::OstTCItem* item = strip->GetItemPtr(strip->GetCurSel())) chosen = item->text;
    AddStateLine(out, "rpanel_tabsel", chosen);
    AddStateLine(out, "eventlist", EventListText());
    // The 成 tab's moving-cost distribution: the bars it was given (none: the tab draws nothing).
    // And how much of it the last paint shows.
    std::string cost, costPainted;
    if (manager && stockPane && stockPane->GetCurrentTab() == kRightTabCostDistribution)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(manager->FindTabFigure(kRightTabCostDistribution))) {
            cost = std::to_string(figure->GetKLineData() ? figure->GetKLineData()->GetCount() : 0);
            if (host) costPainted = PaintedCost(*host, *figure, stockPane->GetTitle());
        }
    AddStateLine(out, "rpanel_cost", cost);
    AddStateLine(out, "rpanel_cost_painted", costPainted);
    AddStateLine(out, "hkbrokers", host && stockPane ? BrokerTabText(*stockPane, *host) : std::string());
}

} // namespace

// The screen point in the middle of the K-line page's period box ("日线 ▲"), for a click.
static void DescribePeriodBox(std::string& out, CViewCutPage* view, CKtBase* page)
{
    auto* tech = dynamic_cast<CCutTechAnalysis*>(page);
    plat::Rect box = tech ? tech->AxisLabels().GetPeriodBoxRect() : plat::Rect{};
    std::string text;
    if (view && !box.isEmpty()) {
        view->LPtoDPRect(&box);
        const plat::Point at = view->clientToScreen(plat::Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        text = tech->AxisLabels().GetPeriodBoxText() + '|' + std::to_string(at.x) + ',' + std::to_string(at.y);
    }
    AddStateLine(out, "periodbox", text);
}

// The screen point of the newest bar's close on the K-line page's main figure, for a click on it.
static void DescribeNewestBar(std::string& out, CViewCutPage* view, CKtBase* page)
{
    auto* tech = dynamic_cast<CCutTechAnalysis*>(page);
    CDrawTechKLine* figure = tech ? tech->GetMainFigure() : nullptr;
    const AnalisysObjData* data = tech ? tech->GetMainData() : nullptr;
    std::string text;
    if (view && figure && data && data->GetCount() > 0) {
        const int last = data->GetCount() - 1;
        plat::Point at{figure->GetBarXAbs(last), figure->ValueToY(double(data->Bars().back().close))};
        if (at.x >= 0) {
            view->LPtoDPPoint(&at);
            at = view->clientToScreen(at);
            text = std::to_string(at.x) + ',' + std::to_string(at.y);
        }
    }
    AddStateLine(out, "knewest", text);
    // The main figure's bar area across the screen (left and right x), to tell how much of it the
    // bars take.
    std::string span;
    if (view && figure) {
        plat::Rect area = figure->GetLayoutRect();
        if (!area.isEmpty()) {
            view->LPtoDPRect(&area);
            const plat::Point left = view->clientToScreen(plat::Point{area.left, area.top});
            const plat::Point right = view->clientToScreen(plat::Point{area.right, area.top});
            span = std::to_string(left.x) + ',' + std::to_string(right.x);
        }
    }
    AddStateLine(out, "karea", span);
}

// The volumes of the K-line page's last two bars: the one before the newest and the newest,
// which the pushes keep up to date.
static void DescribeLastVolumes(std::string& out, CKtBase* page)
{
    auto* tech = dynamic_cast<CCutTechAnalysis*>(page);
    const AnalisysObjData* data = tech ? tech->GetMainData() : nullptr;
    std::string text;
    if (data && data->GetCount() >= 2) {
        const std::vector<StockDay>& bars = data->Bars();
        text = std::to_string(bars[bars.size() - 2].volume) + '|' + std::to_string(bars.back().volume);
    }
    AddStateLine(out, "kvol", text);
    // The last close's label on the price scale, as last drawn.
    AddStateLine(out, "klast", tech ? tech->AxisLabels().GetLastPriceText() : std::string());
}

// The ex-rights marks under the K-line page's bars as drawn: "date|x,y" of each mark's middle on
// the screen, for a look at what is painted there.
static void DescribeExRightsMarks(std::string& out, CViewCutPage* view, CKtBase* page)
{
    auto* tech = dynamic_cast<CCutTechAnalysis*>(page);
    CDrawTechKLine* figure = tech ? tech->GetMainFigure() : nullptr;
    const AnalisysObjData* data = tech ? tech->GetMainData() : nullptr;
    CKtLinear* painter = figure ? figure->GetLinear() : nullptr;
    std::string text;
    if (view && figure && data && painter) {
        const std::vector<StockDay>& bars = data->Bars();
        const int bottom = painter->GetDrawRect().bottom;
        for (int i = 0; i < int(bars.size()); ++i) {
            if (!(bars[std::size_t(i)].flags & kBarExRightsMark)) continue;
            const int x = figure->GetBarXAbs(i);
            if (x < 0) continue;
            // The mark's 16 x 18 picture stands at (x - 8, bottom - 17).
            plat::Point at{x, bottom - 17 + 9};
            view->LPtoDPPoint(&at);
            at = view->clientToScreen(at);
            if (!text.empty()) text += ';';
            text += std::to_string(bars[std::size_t(i)].date) + '|' + std::to_string(at.x) + ',' + std::to_string(at.y);
        }
    }
    AddStateLine(out, "kexrights", text);
}

// The K-line page's overlaid instruments: "code|bars|y" each, y the screen height of the close
// drawn at the main instrument's newest bar (empty when the overlay has no bar on that date),
// and the main pane's top and bottom on the screen, to tell a series drawn inside the pane.
static void DescribeOverlays(std::string& out, CViewCutPage* view, CKtBase* page)
{
    auto* tech = dynamic_cast<CCutTechAnalysis*>(page);
    std::string text;
    if (view && tech) {
        for (const auto& data : tech->GetDataSets()) {
            CDrawTechKLine* figure = data->GetFigure();
            if (data.get() == tech->GetMainData() || !figure) continue;
            std::string y;
            const StockDay* bar = data->GetCount() > 0 ? data->GetBar(data->GetCount() - 1) : nullptr;
            if (bar && bar->date != kFillerBarDate) {
                plat::Point at{figure->GetBarXAbs(data->GetCount() - 1), figure->ValueToY(double(bar->close))};
                view->LPtoDPPoint(&at);
                y = std::to_string(view->clientToScreen(at).y);
            }
            if (!text.empty()) text += ';';
            text += data->GetCode().codeText() + '|' + std::to_string(data->GetCount()) + '|' + y;
        }
    }
    AddStateLine(out, "koverlays", text);
    // The intraday page's overlaid instruments, "code;code" in their order.
    std::string trend;
    if (auto* intraday = dynamic_cast<CCutStockTrend*>(page))
        for (CDrawTStockTrendAdd* overlay : intraday->Overlays())
            if (const StockUserInfo* stock = overlay ? overlay->GetStock() : nullptr)
                trend += (trend.empty() ? "" : ";") + stock->key.codeText();
    AddStateLine(out, "trendoverlays", trend);
    std::string area;
    if (CDrawTechKLine* main = view && tech ? tech->GetMainFigure() : nullptr) {
        plat::Rect r = main->GetLayoutRect();
        view->LPtoDPRect(&r);
        const plat::Point top = view->clientToScreen(plat::Point{r.left, r.top});
        const plat::Point bottom = view->clientToScreen(plat::Point{r.left, r.bottom});
        area = std::to_string(top.y) + ',' + std::to_string(bottom.y);
    }
    AddStateLine(out, "kmainpane", area);
}

void DescribeCharts(std::string& out, CViewCutPage* view)
{
    DescribeRightPanel(out, view);
    // The page's formula tabs under the chart, the same way.
    AddStateLine(out, "formulatabs", view ? RightTabsText(*view) : std::string());
    CKtBase* page = view ? view->GetCurrentPane() : nullptr;
    DescribeCross(out, view, page);
    DescribePeriodBox(out, view, page);
    DescribeNewestBar(out, view, page);
    DescribeLastVolumes(out, page);
    DescribeExRightsMarks(out, view, page);
    DescribeOverlays(out, view, page);
    std::vector<CKtMinuteFigure*> figures;
    CollectFigures(page, figures, 0);
    // Figures drawn in one rectangle make one pane (an overlay shares its pane's rectangle).
    std::vector<PaneFacts> panes;
    for (CKtMinuteFigure* figure : figures) {
        CKtLinear* painter = figure->GetLinear();
        if (!painter || !figure->IsVisible()) continue;
        const plat::Rect rect = painter->GetFigureRect();
        if (rect.isEmpty()) continue;
        auto it = std::find_if(panes.begin(), panes.end(), [&](const PaneFacts& p) { return p.rect == rect; });
        if (it == panes.end()) {
            panes.push_back({rect, {}});
            it = panes.end() - 1;
        }
        it->figures.push_back(figure);
    }
    std::sort(panes.begin(), panes.end(), [](const PaneFacts& a, const PaneFacts& b) {
        return std::tie(a.rect.top, a.rect.left) < std::tie(b.rect.top, b.rect.left);
    });
    AddStateLine(out, "chart_panes", std::to_string(panes.size()));
    std::string faults;
    const auto fault = [&](std::size_t pane, const std::string& what) {
        if (!faults.empty()) faults += ';';
        faults += std::to_string(pane + 1) + ':' + what;
    };
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const PaneFacts& pane = panes[i];
        std::vector<CGraphics::AxisLabel> all;
        std::vector<CGraphics::AxisLabel> titleLabels;
        std::vector<std::pair<int, std::string>> titles;
        for (CKtMinuteFigure* figure : pane.figures) {
            CKtLinear* painter = figure->GetLinear();
            const auto& labels = painter->GetAxisLabels();
            std::int32_t divisor = 0, decimals = 0;
            painter->GetPriceScale(&divisor, &decimals);
            double low = painter->GetRangeMin(), high = painter->GetRangeMax();
            if (low > high) std::swap(low, high);
            if (divisor > 1) {
                low /= divisor;
                high /= divisor;
            }
            const double slack = (high - low) * 0.02 + std::pow(10.0, -std::max(decimals, 0));
            for (const auto& label : labels) {
                if (label.side == kSideTitle) {
                    titles.emplace_back(label.box.left, label.text);
                    titleLabels.push_back(label);
                    continue;
                }
                all.push_back(label);
                double v = 0.0;
                if ((label.side == kSideLeft || label.side == kSideRight) && LabelNumber(label.text, &v)) {
                    v *= MultiplierOf(labels, label.side);
                    if (v < low - slack || v > high + slack) {
                        char range[96];
                        plat::formatC(range, sizeof range, "%.2f..%.2f", low, high);
                        fault(i, "'" + label.text + "' outside " + range);
                    }
                }
                const plat::Rect& r = label.box;
                if (r.left < pane.rect.left || r.right > pane.rect.right + 2 || r.top < pane.rect.top ||
                    r.bottom > pane.rect.bottom + 2)
                    fault(i, "'" + label.text + "' outside the pane");
            }
        }
        for (std::size_t a = 0; a < all.size(); ++a)
            for (std::size_t b = a + 1; b < all.size(); ++b) {
                const bool same = all[a].text == all[b].text && all[a].box == all[b].box;
                if (!same && Overlap(all[a].box, all[b].box))
                    fault(i, "'" + all[a].text + "' over '" + all[b].text + "'");
            }
        // The title items of a pane (an indicator's and an overlay's) are written side by side.
        for (std::size_t a = 0; a < titleLabels.size(); ++a)
            for (std::size_t b = a + 1; b < titleLabels.size(); ++b)
                if (!titleLabels[a].text.empty() && !titleLabels[b].text.empty() &&
                    !(titleLabels[a].text == titleLabels[b].text && titleLabels[a].box == titleLabels[b].box) &&
                    Overlap(titleLabels[a].box, titleLabels[b].box))
                    fault(i, "title '" + titleLabels[a].text + "' over '" + titleLabels[b].text + "'");
        std::stable_sort(titles.begin(), titles.end());
        std::string title;
        for (const auto& [x, text] : titles) {
            if (!title.empty()) title += ' ';
            title += text;
        }
        const std::string n = std::to_string(i + 1);
        AddStateLine(out, "chart_title" + n, title);
        AddStateLine(out, "chart_axis" + n,
                     "left:" + SideText(all, kSideLeft) + "|right:" + SideText(all, kSideRight) +
                         "|bottom:" + SideText(all, kSideBottom));
        AddStateLine(out, "chart_bottom" + n, BottomTexts(all));
        // The axes' names (the star field's columns), in drawing order.
        std::string notes;
        for (const auto& label : all)
            if (label.side == CGraphics::kNoteSide) notes += (notes.empty() ? "" : "|") + label.text;
        AddStateLine(out, "chart_notes" + n, notes);
        AddStateLine(out, "chart_timegrid" + n, TimeGridText(pane.figures, all));
    }
    AddStateLine(out, "chart_faults", faults);
}
