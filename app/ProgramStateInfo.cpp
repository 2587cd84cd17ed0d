#include "app/ProgramStateInfo.h"
#include "app/ProgramStateLine.h"

#include "frame/ChildFrames.h"
#include "chart/intraday/CutStockTrend.h"
#include "common/InfoPaths.h"
#include "controls/grid/KtGridCtrl.h"
#include "dialogs/DialogFloat.h"
#include "frame/KtChildFrame.h"
#include "info/ViewInfo.h"
#include "info/dialogs/NalStockYjbg.h"
#include "info/htmledit/HtmlDocument.h"
#include "info/htmledit/HtmlEditView.h"
#include "info/htmledit/HtmlEditor.h"
#include "info/htmledit/HtmlElement.h"
#include "info/htmledit/HtmlText.h"
#include "info/items/InfoSend.h"
#include "info/news/FlashNewsItem.h"
#include "info/news/ViewQuickinfo.h"
#include "info/web/DocEvtHandler.h"
#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/WindowList.h"
#include "quote/right/DefFinance.h"
#include "quote/right/DefRightChartValue.h"
#include "view/OstCoolTab.h"
#include "view/views/ViewMutiInfo.h"
#include "view/ViewSuspensionPage.h"
#include "view/ViewUserDefIndex.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewQuickInfoIndex.h"

#include <tuple>
#include <type_traits>
#include <vector>

namespace {

constexpr std::size_t kTitleShown = 40;

// The first window of the class under the frame, breadth first; null when there is none.
template <class T>
T* FindUnder(plat::Window* root)
{
    std::vector<plat::Window*> level = root ? root->children() : std::vector<plat::Window*>{};
    for (int depth = 0; depth < 10 && !level.empty(); ++depth) {
        std::vector<plat::Window*> next;
        for (plat::Window* w : level) {
            if (auto* found = dynamic_cast<T*>(w); found && found->exists()) return found;
            for (plat::Window* child : w->children()) next.push_back(child);
        }
        level = std::move(next);
    }
    return nullptr;
}

// The first window of each of the types at or below \p root's children, each as FindUnder finds
// it, in one walk: the casts go through the type names of every library.
template <class... T>
std::tuple<T*...> FindEachUnder(plat::Window* root)
{
    std::tuple<T*...> found{};
    std::vector<plat::Window*> level = root ? root->children() : std::vector<plat::Window*>{};
    for (int depth = 0; depth < 10 && !level.empty(); ++depth) {
        std::vector<plat::Window*> next;
        for (plat::Window* w : level) {
            const auto look = [w](auto*& first) {
                using Type = std::remove_pointer_t<std::remove_reference_t<decltype(first)>>;
                if (!first)
                    if (auto* match = dynamic_cast<Type*>(w); match && match->exists()) first = match;
            };
            (look(std::get<T*>(found)), ...);
            if ((std::get<T*>(found) && ...)) return found;
            for (plat::Window* child : w->children()) next.push_back(child);
        }
        level = std::move(next);
    }
    return found;
}

// A title cut at a character boundary.
std::string ShortTitle(std::string text)
{
    if (text.size() <= kTitleShown) return text;
    std::size_t cut = kTitleShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

// "3|15:31 历史快讯...": the list's items and the time and title of its first one.
std::string FlashNewsText(CViewQuickinfo* list)
{
    if (!list) return {};
    const FlashNewsItem* first = list->FirstItem();
    return std::to_string(list->ItemCount()) + '|' +
           (first ? ShortTitle(first->timeText + ' ' + first->title) : std::string());
}

// A shown window's rectangle on the screen.
std::string WindowRectText(plat::Window* window)
{
    return window && window->exists() && window->isVisible() ? StateRectText(window->windowRect()) : std::string();
}

// "1|4": the left panel shown, the charts of the right pane.
std::string FloatPageText(CViewSuspensionPage* page)
{
    if (!page) return {};
    CViewMulti* right = page->GetRightPane();
    const std::size_t charts = right ? right->GetLayoutPanes().size() : 0;
    return std::string(page->IsLeftPanelVisible() ? "1" : "0") + '|' + std::to_string(charts);
}

// "1580,930|1600,951": the right and bottom screen edges the cells reach, then the page's own.
std::string FloatCellsText(CViewSuspensionPage* page)
{
    CViewMulti* right = page ? page->GetRightPane() : nullptr;
    if (!right || right->GetLayoutPanes().empty()) return {};
    int reachX = 0, reachY = 0;
    for (plat::Window* cell : right->GetLayoutPanes()) {
        const plat::Rect r = cell->windowRect();
        reachX = std::max(reachX, r.right);
        reachY = std::max(reachY, r.bottom);
    }
    const plat::Rect own = page->windowRect();
    return std::to_string(reachX) + ',' + std::to_string(reachY) + '|' + std::to_string(own.right) + ',' +
           std::to_string(own.bottom);
}

// "EURUSD:240,USDJPY:0,-": each chart of the right pane in pane order, its instrument and the
// minutes its intraday chart holds ("-" for a cell without an intraday chart).
std::string FloatChartsText(CViewSuspensionPage* page)
{
    CViewMulti* right = page ? page->GetRightPane() : nullptr;
    if (!right) return {};
    std::string text;
    for (plat::Window* window : right->GetLayoutPanes()) {
        if (!text.empty()) text += ',';
        auto* pane = dynamic_cast<CViewCutPage*>(window);
        auto* trend = pane ? dynamic_cast<CCutStockTrend*>(pane->GetCurrentPane()) : nullptr;
        const StockUserInfo* stock = pane ? pane->GetCurrentStock(0) : nullptr;
        if (!trend) {
            text += '-';
            continue;
        }
        text += (stock ? stock->key.codeText() : std::string()) + ':' + std::to_string(trend->GetFilled());
    }
    return text;
}

// "2|600000 股票000 43.05,600001 ...": the floating quote cards and each card's code, name and
// latest price (0 until its quote came).
std::string FloatCardsText()
{
    const std::vector<UserItemData>& items = FloatItemList();
    std::string cards;
    for (const UserItemData& item : items) {
        if (!cards.empty()) cards += ',';
        cards += item.code + ' ' + item.name + ' ' + (item.price ? FloatPriceText(item.price, item) : "0");
    }
    return std::to_string(items.size()) + '|' + cards;
}

// The floating quote windows shown on their own.
std::string FloatWindowsText()
{
    int shown = 0;
    for (const UserItemData& item : FloatItemList())
        if (item.floatWnd && item.floatWnd->exists() && item.floatWnd->isVisible()) ++shown;
    return std::to_string(shown);
}

// Where a click selects the floating quote page's tab of that text: "x,y" on the screen.
std::string TabCentre(CViewSuspensionPage* page, const std::string& text)
{
    auto* strip = page ? FindUnder<COstCoolTab>(page->GetLeftPane()) : nullptr;
    for (int i = 0; strip && i < strip->GetItemCount(); ++i) {
        const COstCoolTab::OstTCItem* item = strip->GetItemPtr(i);
        if (!item || item->text != text) continue;
        const plat::Point at = strip->clientToScreen(plat::Point{(item->rect.left + item->rect.right) / 2,
                                                                 (item->rect.top + item->rect.bottom) / 2});
        return std::to_string(at.x) + ',' + std::to_string(at.y);
    }
    return {};
}

// "1|获取成功！": the newest research window shown, and its status line.
std::string ResearchText()
{
    CNalStockYjbg* window = GetResearchReportWindow(nullptr, false);
    if (!window || !window->exists()) return {};
    return std::string(window->isVisible() ? "1" : "0") + '|' + window->getDlgItemText(CNalStockYjbg::kStatusId);
}

// The shown publishing window's HTML editor.
CHtmlEditor* PublishEditor()
{
    for (plat::WindowId id : StateTopLevelWindows()) {
        // The hidden ones left before the cast.
        plat::Window* window = plat::Window::fromId(id);
        if (!window || !window->isVisible()) continue;
        auto* send = dynamic_cast<CInfoSend*>(window);
        // Once its page is ready: a click before that finds no page to take the keyboard.
        if (send && send->GetEditor() && send->GetEditor()->exists() &&
            send->GetEditor()->IsReadySeen())
            return send->GetEditor();
    }
    return nullptr;
}

// "abc def": the text of the editor's page.
std::string PublishEditorText(CHtmlEditor* editor)
{
    if (!editor) return {};
    const std::string text = EscapedAnsiToAnsi(editor->GetDocument().GetBodyElement(false).GetInnerText());
    // The editor's own space is a no-break space.
    return ReplaceAllText(ReplaceAllText(text, "&nbsp;", " "), "\xC2\xA0", " ");
}

// "1" while the keyboard is in the editor's page.
std::string PublishEditorFocus(CHtmlEditor* editor)
{
    plat::Window* page = editor && editor->GetView() ? editor->GetView()->GetWindow() : nullptr;
    for (plat::Window* w = plat::Window::fromId(plat::Window::focus()); page && w; w = w->parent())
        if (w == page) return "1";
    return "0";
}

// "x,y": the editor's centre on the screen.
std::string PublishEditorCentre(CHtmlEditor* editor)
{
    if (!editor) return {};
    const plat::Rect r = editor->windowRect();
    return std::to_string((r.left + r.right) / 2) + ',' + std::to_string((r.top + r.bottom) / 2);
}

// "name,value|..." of a right-panel host's two-column grid while the host shows; empty otherwise.
std::string PanelGridRows(CDefRightBase* host)
{
    std::string rows;
    if (host && host->isVisible())
        if (CKtGridCtrl* grid = host->GetGrid())
            for (int row = 0; row < grid->GetRowCount(); ++row)
                rows += (rows.empty() ? "" : "|") + grid->GetItemText(row, 0) + ',' + grid->GetItemText(row, 1);
    return rows;
}

} // namespace

void DescribeInfoState(std::string& out)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    const auto [quick, floating, finance, value] =
        FindEachUnder<CViewQuickInfoIndex, CViewSuspensionPage, CDefFinance, CDefRightChartValue>(frame);
    CViewQuickinfo* flash = quick ? quick->GetQuickInfoView() : nullptr;
    AddStateLine(out, "flashnews", FlashNewsText(flash));
    AddStateLine(out, "flashnewsrect", WindowRectText(flash));
    // "1" once the engine has the list's page: a click before that reaches no page.
    AddStateLine(out, "flashnewsready", flash && flash->IsPageReady() ? "1" : "0");
    // The mouse events the pages' sinks got: "2|A|http://…|" the clicks and the last one's tag,
    // link and name; "3|3" the presses and releases.
    const DeliveredPageEvents& events = GetDeliveredPageEvents();
    AddStateLine(out, "pageclick", std::to_string(events.clicks) + '|' + events.tag + '|' + events.href + '|' + events.name);
    AddStateLine(out, "pagebuttons", std::to_string(events.downs) + '|' + std::to_string(events.ups));
    AddStateLine(out, "floatpage", FloatPageText(floating));
    AddStateLine(out, "floatcharts", FloatChartsText(floating));
    AddStateLine(out, "floatcells", FloatCellsText(floating));
    AddStateLine(out, "floattab", TabCentre(floating, "悬浮看盘"));
    AddStateLine(out, "floatcards", FloatCardsText());
    AddStateLine(out, "floatwindows", FloatWindowsText());
    // The right-hand panel's 财 and 值 tabs: "name,value" per row of their grids while they show.
    AddStateLine(out, "rpanel_finance", PanelGridRows(finance));
    AddStateLine(out, "rpanel_value", PanelGridRows(value));
    AddStateLine(out, "research", ResearchText());
    CHtmlEditor* editor = PublishEditor();
    // "1" while the editor's changes are still on their way to its page (read before the text,
    // whose reading starts a sync of its own).
    AddStateLine(out, "publishbusy", editor && editor->GetView() && editor->GetView()->IsBusy() ? "1" : "0");
    AddStateLine(out, "publishtext", PublishEditorText(editor));
    AddStateLine(out, "publisheditor", PublishEditorCentre(editor));
    AddStateLine(out, "publishfocus", PublishEditorFocus(editor));
    auto* info = FindUnder<CViewInfo>(frame);
    AddStateLine(out, "infourl", info && !info->m_ayOpenedUrls.empty() ? info->m_ayOpenedUrls.back() : std::string());
    // How many addresses the info page has opened: an address opened again shows as one more.
    AddStateLine(out, "infoopened", info ? std::to_string(info->m_ayOpenedUrls.size()) : std::string());
    // The last file handed to the desktop's opener (a fetched report, a help file).
    AddStateLine(out, "openedfile", plat::lastOpenedLocalFile());
}
