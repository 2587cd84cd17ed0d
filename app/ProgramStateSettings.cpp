#include "app/ProgramStateSettings.h"

#include "frame/ChildFrames.h"
#include "common/settings/PublicData.h"
#include "controls/FODropColorPaletteControl.h"
#include "controls/FODropColorPaletteWnd.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/commands/OrderBarTicket.h"
#include "dialogs/KtListBox.h"
#include "platform/base/NumberText.h"
#include "frame/KtChildFrame.h"
#include "platform/paint/Font.h"
#include "view/OstCoolTab.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"

#include <string_view>

namespace {

// The palette's cell offered for a click: this many cells after the chosen one.
constexpr int kOtherCellStep = 9;

std::string HexColour(plat::Color colour)
{
    char hex[16];
    plat::formatC(hex, sizeof hex, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return hex;
}

void Line(std::string& out, std::string_view key, const std::string& value)
{
    out.append(key).append("=").append(value).append("\n");
}

std::string ScreenPoint(plat::Window& window, plat::Point client)
{
    const plat::Point p = window.clientToScreen(client);
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// The list's kind of rows, its row count, and where the first row's swatch is on the screen.
std::string DescribeSettingsList(CKtListBox& list)
{
    const CKtListBox::ListData* first = list.GetRecord(0);
    plat::Rect row;
    if (!first || !list.getItemRect(0, &row)) return {};
    const char* kind = first->byType == CKtListBox::kKindFont ? "font" : "colour";
    const plat::Point swatch{row.left + 10, row.top + row.height() / 2};
    return std::string(kind) + "|" + std::to_string(list.getCount()) + "|" + ScreenPoint(list, swatch) + "|" +
           std::to_string(list.getCurSel());
}

// The settings list shown in the focused window's top-level window (the sheet's page tree or
// the list itself may have the keyboard).
CKtListBox* ShownSettingsListUnder(plat::Window* window)
{
    if (auto* list = dynamic_cast<CKtListBox*>(window)) return list;
    // The window is shown, so a child is when its own flag says so: no walk up from each one.
    for (plat::Window* child : window->children())
        if (child->style() & plat::WS_VISIBLE)
            if (CKtListBox* list = ShownSettingsListUnder(child)) return list;
    return nullptr;
}

CKtListBox* ShownSettingsList(plat::Window* window)
{
    // Most pictures are of the main window, with no settings list alive to look for among its
    // hundreds of windows.
    if (CKtListBox::LiveCount() == 0) return nullptr;
    return window && window->isVisible() ? ShownSettingsListUnder(window) : nullptr;
}

// The tabs under the page's quote table: each fixed item and tab as "text@x,y" (its centre
// on the screen), joined by ";", then the selected tab's text.
void DescribeTableTabs(std::string& out)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    CTableBaseWnd* table = page ? page->GetHostedTable() : nullptr;
    COstCoolTab* strip = table ? table->GetTabStrip() : nullptr;
    std::string tabs, selected;
    if (strip && strip->exists() && strip->isVisible()) {
        const auto add = [&](const COstCoolTab::OstTCItem* item) {
            if (!item || item->rect.width() <= 0) return;
            if (!tabs.empty()) tabs += ";";
            tabs += item->text + "@" +
                    ScreenPoint(*strip, plat::Point{item->rect.left + item->rect.width() / 2,
                                                    item->rect.top + item->rect.height() / 2});
        };
        for (int i = 0; i < strip->GetFixedItemCount(); ++i) add(strip->GetFixedItemPtr(i));
        for (int i = 0; i < strip->GetItemCount(); ++i) add(strip->GetItemPtr(i));
        if (const COstCoolTab::OstTCItem* current = strip->GetItemPtr(strip->GetCurSel())) selected = current->text;
    }
    Line(out, "tabs", tabs);
    Line(out, "tabsel", selected);
}

// The order-entry bar's place on the screen as "<left>,<top>,<width>,<height>|<1 when it holds
// the trading client's window>"; empty while no bar shows.
std::string DescribeOrderBar()
{
    CDlgToolBarInfoXiaDan* bar = FindOrderEntryBar();
    if (!bar || !bar->exists() || !bar->isVisible()) return {};
    const plat::Rect r = bar->windowRect();
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width()) + "," +
           std::to_string(r.height()) + "|" + (bar->HoldsClient() ? "1" : "0");
}

} // namespace

void DescribeSettingsState(std::string& out, plat::Window* focused)
{
    CPublicData* data = GetPublicData();
    const ColorProperty* background = data ? data->FindColorEntry("背景") : nullptr;
    const ColorProperty* text = data ? data->FindColorEntry("固定文本") : nullptr;
    Line(out, "background", background ? HexColour(background->crColor) : std::string());
    Line(out, "textcolour", text ? HexColour(text->crColor) : std::string());
    std::string font;
    if (data && !data->GetFontList().empty())
        if (const FontProperty* first = data->GetFontList().front(); first && first->pFont)
            font = first->strName + "|" + first->pFont->logFont().faceName + "|" +
                   std::to_string(first->pFont->logFont().height);
    Line(out, "font1", font);
    CKtListBox* list = ShownSettingsList(focused ? focused->topLevel() : nullptr);
    Line(out, "settingslist", list ? DescribeSettingsList(*list) : std::string());
    // The palette while it has the keyboard: its chosen cell and colour, and where a cell with
    // another colour is on the screen.
    auto* palette = dynamic_cast<CFODropColorPaletteWnd*>(focused);
    std::string shown;
    if (CFODropColorPaletteControl* control = palette ? palette->GetControl() : nullptr) {
        const int selected = control->GetSelectedCell();
        const int other = (selected + kOtherCellStep) % CFODropColorPaletteControl::kCellCount;
        const plat::Rect cell = control->GetCell(other).GetRect();
        shown = std::to_string(selected) + "|" + HexColour(control->GetCurrentColor()) + "|" +
                HexColour(control->GetCell(other).GetColor()) + "|" +
                ScreenPoint(*palette, plat::Point{cell.left + cell.width() / 2, cell.top + cell.height() / 2});
    }
    Line(out, "palette", shown);
    DescribeTableTabs(out);
    Line(out, "orderbar", DescribeOrderBar());
}
