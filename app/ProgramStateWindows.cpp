// The state file's facts about the windows.
#include "app/ProgramStateWindows.h"
#include "app/ProgramStateLine.h"

#include "frame/ChildFrames.h"
#include "app/bars/DlgToolBarInfoTree.h"
#include "app/mainframe/CaptionBar.h"
#include "app/KtControlApp.h"
#include "app/mainframe/MainFrame.h"
#include "dialogs/DlgRt.h"
#include "info/NewsTreeCtrl.h"
#include "info/news/QuickInfoLibApp.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "platform/frame/MdiClient.h"
#include "frame/KtChildFrame.h"
#include "frame/bars/DialogBarRegistry.h"
#include "platform/frame/CaptionButtonPlaces.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/MdiFrame.h"
#include "platform/controls/TreeView.h"
#include "platform/frame/ToolBarCtrl.h"
#include "platform/paint/Screen.h"
#include "platform/ui/ActiveWindow.h"
#include "platform/ui/WindowList.h"
#include "view/KtFloatWnd.h"
#include "view/OstCoolTab.h"
#include "view/TabManagerWnd.h"

#include <algorithm>
#include <vector>

namespace {

// The centre of a caption button on the screen, empty when it is not shown.
std::string ButtonCentre(const std::vector<plat::CaptionButtonInfo>& buttons, plat::CaptionButtonKind kind)
{
    for (const plat::CaptionButtonInfo& b : buttons) {
        const plat::Rect& r = b.rect;
        if (b.kind != kind || r.isEmpty()) continue;
        return std::to_string((r.left + r.right) / 2) + ',' + std::to_string((r.top + r.bottom) / 2);
    }
    return {};
}

// The centre of a strip's tab on the screen, as "x,y".
std::string TabCentre(const COstCoolTab& strip, const COstCoolTab::OstTCItem& item)
{
    const plat::Point at = strip.clientToScreen(
        plat::Point{(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2});
    return std::to_string(at.x) + ',' + std::to_string(at.y);
}

// The first tool bar control at or below a window.
plat::ToolBarCtrl* FindToolBar(plat::Window& window)
{
    for (plat::Window* child : window.children()) {
        if (!child) continue;
        if (auto* bar = dynamic_cast<plat::ToolBarCtrl*>(child)) return bar;
        if (plat::ToolBarCtrl* found = FindToolBar(*child)) return found;
    }
    return nullptr;
}

// The screen centres of a tool bar's shown buttons by command: "29869@12,285|...".
std::string ToolBarButtons(plat::ToolBarCtrl* bar)
{
    std::string text;
    for (int i = 0; bar && i < bar->buttonCount(); ++i) {
        plat::TbButton button;
        const plat::Rect r = bar->itemRect(i);
        if (!bar->getButton(i, &button) || !button.command || r.isEmpty()) continue;
        const plat::Point at = bar->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        if (!text.empty()) text += '|';
        text += std::to_string(button.command) + '@' + std::to_string(at.x) + ',' + std::to_string(at.y);
    }
    return text;
}

// "main", "commentary", the title of another window of the program, or empty for none.
std::string ActiveWindowText(const plat::MdiFrame* main, const CKtFloatWnd* commentary)
{
    const plat::WindowId active = plat::activeWindow();
    if (!active) return {};
    if (main && active == main->id()) return "main";
    if (commentary && active == commentary->id()) return "commentary";
    if (dynamic_cast<const CDlgRt*>(plat::Window::fromId(active))) return "newspopup";
    const plat::Window* window = plat::Window::fromId(active);
    return window ? "other:" + window->text() : std::string();
}

} // namespace

std::vector<std::pair<std::string, std::string>> DescribeWindowsState()
{
    std::vector<std::pair<std::string, std::string>> out;
    // As many as it names, not grown line by line.
    out.reserve(48);
    plat::MdiFrame* main = GetMainFrameWindow();
    const bool live = main && main->exists();
    out.emplace_back("mainrect", live ? StateRectText(main->windowRect()) : std::string());
    out.emplace_back("zoomed", live && main->isZoomed() ? "1" : "0");
    // Shown or hidden (the boss key), and kept above the other windows (Ctrl+Alt+Shift+F9).
    out.emplace_back("mainshown", live && main->isVisible() ? "1" : "0");
    out.emplace_back("topmost", live && main->isTopMost() ? "1" : "0");
    // "1" while the toolkit composes the main window through a graphics API, which without a GPU
    // runs in software: the pages in it then cost the whole window every frame.
    out.emplace_back("maingpu", live && main->isComposedThroughGpuApi() ? "1" : "0");
    auto* frame = dynamic_cast<plat::FrameWindow*>(main);
    out.emplace_back("fullscreen", live && frame && frame->isFullScreen() ? "1" : "0");
    // The menu bar, which carries the caption: full screen takes it away.
    out.emplace_back("menubarshown", live && frame && frame->isMenuBarVisible() ? "1" : "0");
    out.emplace_back("workarea", StateRectText(plat::workArea()));
    // The main window's tip (the status bar's connection tip): where it shows, and its text.
    CMainFrame* tipOwner = live ? GetMainFrame() : nullptr;
    const plat::ToolTip* tip = tipOwner ? &tipOwner->GetToolTip() : nullptr;
    out.emplace_back("maintip", tip && tip->exists() && tip->isShowing()
                                    ? StateRectText(tip->windowRect()) + '|' + tip->shownText()
                                    : std::string());
    // Whether the active page frame shows its right information panel.
    CKtChildFrame* child = GetCurrentChildFrame();
    out.emplace_back("rightpanel", child ? (child->IsRightPanelShown() ? "1" : "0") : std::string());
    // The information tree bar at the side: shown or not, and its width.
    CMainFrame* shell = GetMainFrame();
    plat::ControlBar* tree = shell ? shell->FindBar(kLeftDockBarType) : nullptr;
    out.emplace_back("infotreebar", tree && tree->exists() ? std::string(shell->isControlBarVisible(*tree) ? "1" : "0") + '|' +
                                                                 std::to_string(tree->windowRect().width())
                                                           : std::string());
    // The tab the information tree bar shows ("资讯" its information tree, "公式" its formulas).
    auto* treeBar = dynamic_cast<CDlgToolBarInfoTree*>(tree);
    COstCoolTab* treeTabs = treeBar && treeBar->exists() ? treeBar->GetTabStrip() : nullptr;
    const COstCoolTab::OstTCItem* shownTab = treeTabs ? treeTabs->GetItemPtr(treeTabs->GetCurSel()) : nullptr;
    out.emplace_back("infotreetab", shownTab ? shownTab->text : std::string());
    // Its tabs, each with the screen point of its centre (caption@x,y;...).
    std::string barTabs;
    if (treeTabs && treeTabs->isVisible()) {
        treeTabs->RecalcItemRects();
        for (int i = 0; i < treeTabs->GetItemCount(); ++i)
            if (const COstCoolTab::OstTCItem* item = treeTabs->GetItemPtr(i))
                barTabs += (barTabs.empty() ? "" : ";") + item->text + '@' + TabCentre(*treeTabs, *item);
    }
    out.emplace_back("infotreetabat", barTabs);
    // The information tree's selected item and the screen point of its text, when it shows.
    std::string selected;
    if (CNewsTreeCtrl* infoTree = treeBar && treeBar->exists() ? treeBar->GetInfoTree() : nullptr;
        infoTree && infoTree->exists() && infoTree->isVisible()) {
        plat::Rect r;
        const plat::TreeItem item = infoTree->getSelectedItem();
        if (item && infoTree->getItemRect(item, &r, true)) {
            const plat::Point at = infoTree->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            selected = infoTree->getItemText(item) + '|' + std::to_string(at.x) + ',' + std::to_string(at.y);
        }
    }
    out.emplace_back("infotreeselected", selected);
    // The formula tree of the bar, while its tab shows: the rows on screen (text@x,y of the text's
    // centre) and the selected row with whether its children show.
    std::string formulaRows, formulaSelected;
    auto* formulaTree = treeBar && treeBar->exists() ? dynamic_cast<plat::TreeView*>(treeBar->GetFormulaTree()) : nullptr;
    if (formulaTree && formulaTree->exists() && formulaTree->isVisible()) {
        const plat::Rect client = formulaTree->clientRect();
        plat::TreeItem item = formulaTree->getFirstVisibleItem();
        for (int rows = 0; item && rows < 40; item = formulaTree->getNextVisibleItem(item), ++rows) {
            plat::Rect r;
            if (!formulaTree->getItemRect(item, &r, true) || r.top >= client.bottom) break;
            const plat::Point at = formulaTree->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            formulaRows += (formulaRows.empty() ? "" : ";") + formulaTree->getItemText(item) + '@' + std::to_string(at.x) +
                           ',' + std::to_string(at.y);
        }
        if (const plat::TreeItem chosen = formulaTree->getSelectedItem())
            formulaSelected = formulaTree->getItemText(chosen) + '|' + (formulaTree->isExpanded(chosen) ? "1" : "0");
    }
    out.emplace_back("formulatree", formulaRows);
    out.emplace_back("formulatreeselected", formulaSelected);
    // The status bar at the bottom: shown or not.
    plat::ControlBar* status = shell ? shell->FindBar(kBarTypeStatusBar) : nullptr;
    out.emplace_back("statusbar", status && status->exists() ? (shell->isControlBarVisible(*status) ? "1" : "0") : "");
    // Where the pages have their room on the screen (the frame's client area between its bars).
    plat::Window* pages = live ? main->mdiClient() : nullptr;
    out.emplace_back("pagesarea", pages && pages->exists() ? StateRectText(pages->windowRect()) : std::string());
    // The common indicators, in the order the K-line's tabs offer them.
    std::string common;
    if (formula::CMapVariabile* map = GetGlobalVariableMap())
        for (int i = 0; i < map->GetOrderCount(); ++i)
            if (formula::CValue* value = map->GetAt(i); value && value->GetExpression())
                common += (common.empty() ? "" : "|") + value->GetExpression()->GetName();
    out.emplace_back("commonindicators", common);
    // The main tool bar strip: shown or not, and its width; empty before it was made.
    plat::ControlBar* mainBar = shell ? shell->GetMainToolBarStrip() : nullptr;
    out.emplace_back("mainbar", mainBar ? std::string(shell->isControlBarVisible(*mainBar) ? "1" : "0") + '|' +
                                              std::to_string(mainBar->windowRect().width())
                                        : std::string());
    const bool barShown = mainBar && shell->isControlBarVisible(*mainBar);
    out.emplace_back("mainbarbuttons", barShown ? ToolBarButtons(FindToolBar(*mainBar)) : std::string());
    // The page-tab strip: its screen rectangle (empty when none shows), its captions with the
    // selected one marked by a leading '*', and the screen centres of its tabs.
    CTabManagerWnd* tabs = GetTabManager();
    COstCoolTab* tabStrip = tabs ? tabs->GetTabStrip() : nullptr;
    const bool tabsShown = tabStrip && tabStrip->exists() && tabStrip->isVisible();
    std::string captions, centres;
    if (tabsShown) {
        tabStrip->RecalcItemRects();
        for (int i = 0; i < tabStrip->GetItemCount(); ++i) {
            const COstCoolTab::OstTCItem* item = tabStrip->GetItemPtr(i);
            if (!item) continue;
            captions += (i ? "|" : "") + std::string(i == tabStrip->GetCurSel() ? "*" : "") + item->text;
            centres += (i ? "|" : "") + TabCentre(*tabStrip, *item);
        }
    }
    out.emplace_back("pagetabstrip", tabsShown ? StateRectText(tabStrip->windowRect()) : std::string());
    out.emplace_back("pagetabs", captions);
    out.emplace_back("pagetabat", centres);
    out.emplace_back("screen", StateRectText(plat::Rect{0, 0, plat::getSystemMetrics(plat::SM_CXSCREEN),
                                                   plat::getSystemMetrics(plat::SM_CYSCREEN)}));
    out.emplace_back("captiontitle", GetMainTitleText());
    const std::vector<plat::CaptionButtonInfo> buttons = live ? plat::captionButtonsOnScreen(*main)
                                                              : std::vector<plat::CaptionButtonInfo>{};
    out.emplace_back("captionmin", ButtonCentre(buttons, plat::CaptionButtonKind::Minimize));
    out.emplace_back("captionmax", ButtonCentre(buttons, plat::CaptionButtonKind::MaxRestore));
    out.emplace_back("captionclose", ButtonCentre(buttons, plat::CaptionButtonKind::Close));
    CKtFloatWnd* commentary = GetCommentaryWindow();
    const bool shown = commentary && commentary->isVisible();
    const int lines = commentary && commentary->GetList() ? commentary->GetList()->getCount() : 0;
    out.emplace_back("commentary", std::string(shown ? "1" : "0") + '|' + std::to_string(lines));
    out.emplace_back("commentaryrect", shown ? StateRectText(commentary->windowRect()) : std::string());
    // The notices the server pushed, shown or not (switched off, none is shown).
    out.emplace_back("commentarypushes", std::to_string(CKtFloatWnd::PacketsOffered()));
    // The centre of its 页 button on the screen (the button that lists the notices kept).
    const plat::Rect page = shown ? commentary->CaptionButtonOnScreen(0) : plat::Rect{};
    out.emplace_back("commentarypage", page.isEmpty() ? std::string()
                                                      : std::to_string((page.left + page.right) / 2) + ',' +
                                                            std::to_string((page.top + page.bottom) / 2));
    // And of its close button.
    const plat::Rect close = shown ? commentary->CaptionButtonOnScreen(2) : plat::Rect{};
    out.emplace_back("commentaryclose", close.isEmpty() ? std::string()
                                                        : std::to_string((close.left + close.right) / 2) + ',' +
                                                              std::to_string((close.top + close.bottom) / 2));
    // The centre of the first line shown that is a summary ("(点击查看更多)" opens its item).
    std::string more;
    CRealTimeInfoListBox* list = shown ? commentary->GetList() : nullptr;
    for (int i = list ? list->getTopIndex() : 0; list && i < lines && more.empty(); ++i) {
        const auto* item = reinterpret_cast<const RealTimeInfoItem*>(list->getItemData(i));
        plat::Rect r;
        if (!item || item->more != 1 || !list->getItemRect(i, &r)) continue;
        const plat::Rect view = list->clientRect();
        if (r.top >= view.bottom) break;
        const plat::Point at = list->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + std::min(r.bottom, view.bottom)) / 2});
        more = std::to_string(at.x) + ',' + std::to_string(at.y);
    }
    out.emplace_back("commentarymore", more);
    // The date and time heading each line kept, in the list's order ("2026年12月29日09:31:01").
    std::string heads;
    for (int i = 0; list && i < lines; ++i)
        if (const RealTimeInfoItem* item = list->ItemAt(i); item && !item->header.empty()) {
            std::string head = item->header;
            while (!head.empty() && (head.back() == '\n' || head.back() == '\r')) head.pop_back();
            heads += (heads.empty() ? "" : "|") + head;
        }
    out.emplace_back("commentaryheads", heads);
    // The widest line against the list's own width: a wider line is cut at the list's edge.
    int widest = 0;
    for (int i = 0; list && i < lines; ++i)
        if (plat::Rect r; list->getItemRect(i, &r)) widest = std::max(widest, r.width());
    out.emplace_back("commentarywidth", list ? std::to_string(widest) + '|' + std::to_string(list->windowRect().width())
                                             : std::string());
    out.emplace_back("activewindow", ActiveWindowText(live ? main : nullptr, commentary));
    // The flash-news pop-ups: how many items were shown in this run and how many show now,
    // then each shown one's text and the screen centre of its text (bottom to top).
    auto* news = dynamic_cast<CViewQuickInfoRt*>(plat::Window::fromId(GetQuickInfoRtWindow()));
    int newsShown = 0;
    for (const CDlgRt* popup : news ? news->ActiveNotices() : std::list<CDlgRt*>{}) {
        if (!popup->isVisible()) continue;
        const plat::Rect r = popup->windowRect();
        out.emplace_back("newspopup", popup->m_record.title + '|' + std::to_string((r.left + r.right) / 2) + ',' +
                                          std::to_string(r.top + (r.bottom - r.top) * 2 / 3));
        ++newsShown;
    }
    out.emplace_back("newspopups", std::to_string(CDlgRt::ItemsShown()) + '|' + std::to_string(newsShown));
    // The file dialog and the like, which the window lists above don't know.
    std::string toolkit;
    for (const std::string& title : plat::toolkitDialogsOnScreen()) toolkit += (toolkit.empty() ? "" : "|") + title;
    out.emplace_back("toolkitdialogs", toolkit);
    // The ex-rights adjustment of the charts: 0 none, -1 forward, 1 backward.
    const CPublicData* data = GetPublicData();
    const bool adjusted = data && data->HasOptions(kExRightsBitA, 0);
    out.emplace_back("exrights", !adjusted ? "0" : data->HasOptions(kExRightsBitB, 0) ? "1" : "-1");
    out.emplace_back("menuopen", plat::menuPopupOpen() ? "1" : "0");
    out.emplace_back("menubarkeys", plat::menuBarHasKeyboard() ? "1" : "0");
    return out;
}
