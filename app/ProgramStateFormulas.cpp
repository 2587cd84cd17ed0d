#include "app/ProgramStateFormulas.h"
#include "controls/SkinnedDialog.h"
#include "app/ProgramStateLine.h"

#include "frame/ChildFrames.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "dialogs/datamaint/AreaStatisticsDlg.h"
#include "frame/KtChildFrame.h"
#include "platform/base/NumberText.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Resources.h"
#include "platform/controls/RichEdit.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/TreeView.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/ToolBarCtrl.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowList.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <map>
#include <typeinfo>

namespace {

// The formula editor's parts the state names (the editor lives in the formula library).
constexpr const char* kEditorClass = "formula::CDlgFormulaEdit";
constexpr const char* kErrorListClass = "formula::CDlgError";
constexpr std::uint32_t kSourceId = 1026;
constexpr std::uint32_t kErrorListId = 1104;
constexpr std::uint32_t kParamGridId = 1025;

const std::string& TypeName(const plat::Window& window) { return StateClassName(typeid(window)); }

std::string Box(const plat::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The K-line page's panes top to bottom, each the formula names of its figures.
std::string DescribePanes(CCutTechAnalysis* tech)
{
    std::string text;
    if (!tech) return text;
    for (const auto& pane : tech->GetPanes()) {
        if (!text.empty()) text += ';';
        std::string names;
        for (std::int32_t id : pane->GetMemberIds()) {
            CDrawTechKLine* figure = tech->Lookup().FindFigureById(id);
            if (!figure) continue;
            if (!names.empty()) names += ',';
            const std::string name = IndicatorNameOf(figure);
            names += name.empty() ? std::string("-") : name;
        }
        text += names;
    }
    return text;
}

// The buy and sell marks the main chart wrote on its bars when it was last drawn: "buys,sells".
std::string DescribeSignalMarks(CCutTechAnalysis* tech)
{
    struct Marks {
        CKtLinear* painter = nullptr;
        std::map<int, std::string> byBar;  // the mark's x, so a redraw writes over it
    };
    static Marks marks;
    CDrawTechKLine* main = tech ? tech->GetMainFigure() : nullptr;
    CKtLinear* painter = main ? main->GetLinear() : nullptr;
    if (!painter) return "0,0";
    if (painter != marks.painter) {
        marks.painter = painter;
        marks.byBar.clear();
        painter->SetTextProbe([](int x, int, const std::string& text, plat::Color) {
            if (text == "买" || text == "卖") marks.byBar[x] = text;
        });
    }
    int buys = 0, sells = 0;
    for (const auto& [x, text] : marks.byBar) (text == "买" ? buys : sells) += 1;
    return std::to_string(buys) + "," + std::to_string(sells);
}

plat::Window* FindChild(plat::Window& parent, const char* className)
{
    for (plat::Window* child : parent.children())
        if (child && TypeName(*child) == className) return child;
    return nullptr;
}

void DescribeEditor(std::string& out, plat::Window& editor)
{
    const plat::Rect client = editor.clientRect();
    AddStateLine(out, "editor", std::string(editor.isVisible() ? "1" : "0") + "|" + editor.text() + "|" +
                           Box(editor.windowRect()));
    plat::Window* source = editor.childById(kSourceId);
    AddStateLine(out, "editorsource", source ? source->text() : std::string());
    plat::Window* errors = FindChild(editor, kErrorListClass);
    auto* list = errors ? dynamic_cast<plat::ListView*>(errors->childById(kErrorListId)) : nullptr;
    std::string result;
    if (list && list->getItemCount() > 0) result = list->getItemText(0, 0);
    // Shown: a visible child inside the editor's client area.
    const plat::Rect at = errors ? errors->rectInParent() : plat::Rect{};
    const bool inside = errors && errors->isVisible() && at.left >= 0 && at.top >= 0 &&
                        at.right <= client.width() && at.bottom <= client.height();
    AddStateLine(out, "compile", result);
    AddStateLine(out, "compileshown", inside ? "1" : "0");
    // The parameter grid's first rows, row number and name: where each cell is on the screen,
    // its text, whether its row is marked and how many of its pixels show its text; and
    // whether an in-cell edit box is shown.
    // A closed editor stays as a hidden window: its cells are not drawn again for every picture,
    // which kept the program busy for as long as it ran.
    auto* grid = editor.isVisible() ? dynamic_cast<plat::ListView*>(editor.childById(kParamGridId)) : nullptr;
    if (!grid) return;
    bool editing = false;
    for (plat::Window* child : grid->children())
        editing = editing || (dynamic_cast<plat::Edit*>(child) && child->isVisible());
    AddStateLine(out, "editorgrid", editing ? "editing" : "idle");
    for (int row = 0; row < 3 && row < grid->getItemCount(); ++row)
        for (int col = 0; col < 2; ++col) {
            plat::Rect r;
            if (!grid->getSubItemRect(row, col, &r)) continue;
            const plat::Point at = grid->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            const bool marked = grid->getItemState(row, plat::LVIS_SELECTED) & plat::LVIS_SELECTED;
            // Inside the grid lines.
            const int ink = plat::test::inkPixels(*grid, plat::Rect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
            AddStateLine(out, "gridcell", std::to_string(row + 1) + "|" + std::to_string(col) + "|" +
                                              std::to_string(at.x) + "," + std::to_string(at.y) + "|" +
                                              grid->getItemText(row, col) + "|" + (marked ? "marked" : "plain") +
                                              "|ink=" + std::to_string(ink));
        }
}

std::string Centre(const plat::Rect& r)
{
    return std::to_string((r.left + r.right) / 2) + "," + std::to_string((r.top + r.bottom) / 2);
}

// What a check driving a dialog with the mouse needs: where its buttons, edits and the items of
// its trees are on the screen, by their texts ("button=<dialog>|<text>|x,y").
void DescribeControls(std::string& out, const std::string& dialog, plat::Window& parent, int depth = 0)
{
    if (depth > 4) return;
    // A skinned window's drawn buttons (the login box's 游客登录 and 登录) by their texts.
    if (auto* skinned = dynamic_cast<CSkinnedDialog*>(&parent); skinned && depth == 0)
        for (const ControlItem& item : skinned->Items()) {
            if (item.rect.isEmpty()) continue;
            const plat::Point at = parent.clientToScreen(
                plat::Point{(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2});
            AddStateLine(out, "skinitem", dialog + "|" + (item.text.empty() ? "#" + std::to_string(item.id) : item.text) + "|" + std::to_string(at.x) + "," + std::to_string(at.y));
        }
    for (plat::Window* child : parent.children()) {
        if (!child || !child->isVisible()) continue;
        if (auto* button = dynamic_cast<plat::Button*>(child)) {
            // A check box or radio button is clicked on its box at the left, not on its row.
            const std::uint32_t type = button->buttonType();
            const bool box = (type >= plat::BS_CHECKBOX && type <= plat::BS_AUTO3STATE) || type == plat::BS_AUTORADIOBUTTON;
            const plat::Rect r = button->windowRect();
            const std::string at = box ? std::to_string(r.left + 7) + "," + std::to_string((r.top + r.bottom) / 2) : Centre(r);
            AddStateLine(out, "button", dialog + "|" + button->text() + "|" + at + (button->getCheck() == 1 ? "|checked" : ""));
        } else if (auto* bar = dynamic_cast<plat::ToolBarCtrl*>(child)) {
            // A tool bar's buttons by their tips (the text after "\n" of the command's string),
            // greyed ones marked: a dialog whose only controls they are is driven through them.
            for (int i = 0; i < bar->buttonCount(); ++i) {
                plat::TbButton b;
                const plat::Rect r = bar->itemRect(i);
                if (!bar->getButton(i, &b) || b.command == 0 || r.isEmpty()) continue;
                const std::string text = plat::resources::string(b.command).value_or(std::to_string(b.command));
                const std::size_t tip = text.find('\n');
                const plat::Point at = bar->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                AddStateLine(out, "button", dialog + "|" + (tip == std::string::npos ? text : text.substr(tip + 1)) + "|" +
                                                std::to_string(at.x) + "," + std::to_string(at.y) +
                                                (bar->isButtonEnabled(b.command) ? "" : "|greyed"));
            }
        } else if (dynamic_cast<plat::Edit*>(child) || dynamic_cast<plat::RichEdit*>(child)) {
            AddStateLine(out, "field", dialog + "|" + std::to_string(child->controlId()) + "|" + Centre(child->windowRect()));
            // A read-only report's words, on one line (the test results, the screening status).
            if (auto* rich = dynamic_cast<plat::RichEdit*>(child)) {
                std::string words = rich->text().substr(0, 2000);
                for (char& c : words)
                    if (c == '\r' || c == '\n') c = ' ';
                AddStateLine(out, "report", dialog + "|" + std::to_string(child->controlId()) + "|" + words);
            }
        } else if (auto* picker = dynamic_cast<plat::DateTimeCtrl*>(child)) {
            // A date or time picker: a point on its first field (the year of a date) for a click
            // before the arrow keys, and the moment it holds.
            const plat::Rect r = picker->windowRect();
            const plat::DateTime t = picker->getTime();
            char moment[32];
            plat::formatC(moment, sizeof moment, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
            AddStateLine(out, "datepick", dialog + "|" + std::to_string(child->controlId()) + "|" +
                                              std::to_string(r.left + 12) + "," + std::to_string((r.top + r.bottom) / 2) +
                                              "|" + moment);
        } else if (auto* combo = dynamic_cast<plat::ComboBox*>(child)) {
            AddStateLine(out, "combo", dialog + "|" + std::to_string(child->controlId()) + "|" +
                                           Centre(combo->windowRect()) + "|" + combo->text());
        } else if (auto* tabs = dynamic_cast<plat::TabCtrl*>(child)) {
            for (int i = 0; i < tabs->getItemCount(); ++i) {
                plat::Rect r;
                if (!tabs->getItemRect(i, &r)) continue;
                const plat::Point at = tabs->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                AddStateLine(out, "tab", dialog + "|" + tabs->getItemText(i) + "|" + std::to_string(at.x) + "," +
                                         std::to_string(at.y) + (i == tabs->getCurSel() ? "|selected" : ""));
            }
        } else if (auto* list = dynamic_cast<plat::ListView*>(child)) {
            // A list's first rows, their cells joined by "|" (an alarm list's hits, say).
            const int columns = int(list->getColumnOrderArray().size());
            // "listcut": the texts of those rows too wide for their columns, which show cut.
            std::string cut;
            for (int row = 0; row < list->getItemCount() && row < 20; ++row) {
                std::string cells;
                for (int col = 0; col < columns; ++col) {
                    const std::string text = list->getItemText(row, col);
                    cells += (col ? "|" : "") + text;
                    if (!text.empty() && list->getColumnWidth(col) > 0 &&
                        list->textCellWidth(col, text) > list->getColumnWidth(col))
                        cut += (cut.empty() ? "" : "|") + text;
                }
                AddStateLine(out, "listrow", dialog + "|" + std::to_string(child->controlId()) + "|" + cells);
                // The row's first cell and its middle on the screen, for a click on it.
                plat::Rect r;
                if (list->getItemRect(row, &r)) {
                    const plat::Point at = list->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                    AddStateLine(out, "listrowat", dialog + "|" + list->getItemText(row, 0) + "|" + std::to_string(at.x) + "," +
                                                       std::to_string(at.y));
                }
            }
            if (list->getItemCount() > 0)
                AddStateLine(out, "listcut", dialog + "|" + std::to_string(child->controlId()) + "|" + cut);
        } else if (auto* lines = dynamic_cast<plat::ListBox*>(child)) {
            // A list box's lines shown, by their texts, then the list's id (a settings page's lists).
            const plat::Rect view = lines->clientRect();
            for (int i = std::max(0, lines->getTopIndex()); i < lines->getCount(); ++i) {
                plat::Rect r;
                if (!lines->getItemRect(i, &r) || r.top >= view.bottom) break;
                AddStateLine(out, "listline", dialog + "|" + lines->getText(i) + "|" + Centre(lines->clientToScreen(r)) +
                                                  "|" + std::to_string(child->controlId()) +
                                                  (i == lines->getCurSel() ? "|selected" : ""));
            }
        } else if (auto* tree = dynamic_cast<plat::TreeView*>(child)) {
            const plat::Rect view = tree->clientRect();
            const plat::TreeItem selected = tree->getSelectedItem();
            int shown = 0;
            for (plat::TreeItem item = tree->getFirstVisibleItem(); item && shown < 40;
                 item = tree->getNextVisibleItem(item), ++shown) {
                plat::Rect r;
                if (!tree->getItemRect(item, &r, true) || r.top >= view.bottom) break;
                const plat::Point at = tree->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                AddStateLine(out, "treeitem", dialog + "|" + tree->getItemText(item) + "|" + std::to_string(at.x) + "," +
                                         std::to_string(at.y) + (item == selected ? "|selected" : ""));
            }
        }
        DescribeControls(out, dialog, *child, depth + 1);
    }
}

} // namespace

void DescribeFormulaTools(std::string& out)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    auto* tech = page ? dynamic_cast<CCutTechAnalysis*>(page->GetCurrentPane()) : nullptr;
    AddStateLine(out, "panes", DescribePanes(tech));
    // The main chart's form: 28724 K线图, 28725 收盘价线, 28726 美国线, 28727 宝塔线.
    AddStateLine(out, "chartform", tech ? std::to_string(tech->GetChartForm()) : std::string());
    AddStateLine(out, "signalmarks", DescribeSignalMarks(tech));
    std::string dialogs;
    plat::Window* editor = nullptr;
    for (plat::WindowId id : StateTopLevelWindows()) {
        plat::Window* window = plat::Window::fromId(id);
        if (!window) continue;
        const std::string type = TypeName(*window);
        if (type == kEditorClass) editor = window;
        if (!window->isVisible() || window->text().empty()) continue;
        if (!dialogs.empty()) dialogs += '|';
        dialogs += window->text();
    }
    AddStateLine(out, "dialogs", dialogs);
    // The interval statistics shown: its start and end, the bar count, then the figures it draws
    // ("areastat=<start>|<end>|<count>|起始价|最高价|...").
    std::string areaStat;
    // The hidden ones left before the cast, which goes through the type names of every library.
    for (plat::WindowId id : StateTopLevelWindows())
        if (plat::Window* window = plat::Window::fromId(id); window && window->isVisible())
            if (auto* stat = dynamic_cast<CAreaStatisticsDlg*>(window)) {
                areaStat = stat->getDlgItemText(CAreaStatisticsDlg::kStartEditId) + '|' +
                           stat->getDlgItemText(CAreaStatisticsDlg::kEndEditId) + '|' +
                           stat->getDlgItemText(CAreaStatisticsDlg::kBarCountId);
                for (const std::string& text : stat->ComputeTexts()) areaStat += '|' + text;
                break;
            }
    AddStateLine(out, "areastat", areaStat);
    for (plat::WindowId id : StateTopLevelWindows())
        if (plat::Window* window = plat::Window::fromId(id);
            window && window->isVisible() && !window->text().empty() && window != GetMainFrameWindow()) {
            // Where it stands on the screen, for checks that one window leaves another free.
            const plat::Rect r = window->windowRect();
            AddStateLine(out, "dialogrect", window->text() + "|" + std::to_string(r.left) + "," + std::to_string(r.top) +
                                                "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
            DescribeControls(out, window->text(), *window);
        }
    // Menu bars' titles and the items of an open menu, for checks that go through the menus.
    // Greyed, checked and sub-menu items are named once more, for checks that walk them.
    for (const plat::MenuEntry& entry : plat::menuEntriesOnScreen()) {
        const std::string at = entry.text + "|" + std::to_string(entry.centre.x) + "," + std::to_string(entry.centre.y);
        AddStateLine(out, entry.inBar ? "menu" : "menuitem", at);
        if (entry.inBar) continue;
        if (!entry.enabled) AddStateLine(out, "menugrey", at);
        if (entry.opensSub) AddStateLine(out, "menupopup", at);
        if (entry.checked) AddStateLine(out, "menuchecked", at);
    }
    if (editor)
        DescribeEditor(out, *editor);
    else
        AddStateLine(out, "editor", "");
}
