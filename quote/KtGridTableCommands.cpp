// The quote grid's table commands, its text export and the layout kept per report tab.
#include "host/Messages.h"
#include "host/PageAccess.h"
#include "quote/KtGridTable.h"

#include "controls/OstFileDialogBase.h"
#include "host/CommandIds.h"
#include "host/DialogOpeners.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "controls/StyleTemplateFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"
#include "quote/resources/QuoteResources.h"
#include "platform/ui/Messages.h"
#include "quote/GridHost.h"
#include "quote/right/DefRightBase.h"
#include "quote/detail/GridTableDetailBase.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kTabLayoutSection = "报表TAB对应的抬头";
constexpr const char* kTabSettingSuffix = "-报表标签设置";
constexpr const char* kNoLayoutName = "缺省";
constexpr std::uint32_t kDisplayModeBits = 0x400F;
constexpr int kCommandTemplateKind = 4;
// The layout whose columns are the table's own, never read from the template file.
constexpr const char* kDefaultColumnLayout = "缺省";
constexpr std::uint32_t kSizeMaxShow = 3;  // SIZE_MAXSHOW

struct GridLineChoice {
    std::uint32_t command;
    std::uint32_t bits;
    const char* option;
};
constexpr GridLineChoice kGridLineChoices[] = {
    {kCmdGridLinesRows, 0x0002, "1,横向表格线"},
    {kCmdGridLinesColumns, 0x0004, "2,纵向表格线"},
    {kCmdGridLinesBoth, 0x0008, "3,纵横表格线"},
    {kCmdGridLinesNone, 0x4001, "4,无表格线"},
};

std::string CommandProfileString(const std::string& section, const std::string& key)
{
    if (AppServices* app = GetAppServices()) return app->GetProfileString(section, key, {});
    return plat::profile::readString(section, key, "", CPublicData::MainProfilePath());
}

void CommandWriteProfile(const std::string& section, const std::string& key, const std::string& value)
{
    if (AppServices* app = GetAppServices()) {
        app->WriteProfileString(section, key, value);
        return;
    }
    plat::profile::writeString(section, key, value, CPublicData::MainProfilePath());
}

} // namespace

std::string DefaultLayoutNameFor(const RequestInfo& record)
{
    const std::uint32_t source = RequestSourceClass(record);
    if (source == kSourceBlock || source == kSourceCodeList) return "自选";
    const std::uint16_t market = record.market;
    const std::uint16_t category = market & 0xF000;
    const std::uint16_t high = market & 0xFF00;
    if (category == 0x4000 || market == 0x0418) return "国内期货";
    if (category == 0x5000) {
        if (high == 0x5100) return "全球指数";
        if (high == 0x5600 || high == 0x5900 || high == 0x5A00 || high == 0x5B00 || high == 0x5C00) return "黄金市场";
        return "外盘期货";
    }
    if (category != 0x8000 && market != 0x0800) return "自选";
    if (high == 0x8800) return "虚拟货币";
    return "全球外汇";
}

std::string CKtGridTable::GetTabSettingKey()
{
    std::string head = requestInfo.GetName();
    if (head.empty()) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(requestInfo.market & 0xF000));
        head = buf;
    }
    return head + kTabSettingSuffix;
}

void CKtGridTable::SaveTabLayoutName(const std::string& name)
{
    if (tabKey.empty()) return;
    if (LocateHostPage()) return;
    CommandWriteProfile(kTabLayoutSection, tabKey, name);
    CommandWriteProfile(GetTabSettingKey(), tabKey, name);
}

bool CKtGridTable::GetTabLayoutName(std::string& name, const std::string&)
{
    if (tabKey.empty() && (RequestClassBits(requestInfo) & 0x1) != 0) return false;
    if (!layoutName.empty()) {
        name = layoutName;
        return true;
    }
    name = tabKey.empty() ? std::string() : CommandProfileString(kTabLayoutSection, tabKey);
    if (name == kNoLayoutName) name.clear();
    if (!name.empty()) return true;
    name = DefaultLayoutNameFor(requestInfo);
    return false;
}

void CKtGridTable::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(layoutName);
        ar.writeString(tabKey);
        return;
    }
    std::string layout;
    std::string key;
    if (!ar.readString(layout) || !ar.readString(key)) return;
    layoutName = layout;
    tabKey = key;
    if (!layoutName.empty()) ApplyColumnLayout(layoutName);
}

std::string CKtGridTable::GetGridInfoDir() { return GetUserDataPath(kFolderSaveGridInfo, 0); }

bool CKtGridTable::ExportText() { return exporter.SaveAsCsv(GetGridInfoDir() + GetGridName() + ".TXT"); }

bool CKtGridTable::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kColumnSettingsCommand) {
        OnTableMenuCommand(id);
        return true;
    }
    return CKtGridCtrl::onCommand(id, code, from);
}

void CKtGridTable::OnTableMenuCommand(std::uint32_t id)
{
    if (id >= kCmdTableLayoutFirst && id <= kCmdTableLayoutLast) {
        std::vector<std::string> names;
        ReadTemplateSectionNames(names, kCommandTemplateKind);
        const std::size_t index = id - kCmdTableLayoutFirst;
        if (index < names.size() && !names[index].empty()) ApplyColumnLayout(names[index]);
        return;
    }
    for (const GridLineChoice& choice : kGridLineChoices) {
        if (choice.command != id) continue;
        ClearFlags(kDisplayModeBits);
        SetFlags(choice.bits, true);
        if (GetOptionId() != 0) displayOptions.SaveLineStyle(choice.option);
        return;
    }
    switch (id) {
    case kCmdSortAscending:
    case kCmdSortDescending:
        if (menuColumn < 0) return;
        sorting.column = static_cast<std::int16_t>(menuColumn);
        OnFixedRowClick(CCellID(0, menuColumn), id == kCmdSortAscending ? 1 : 0);
        return;
    case kCmdAlignLeft:
    case kCmdAlignRight:
    case kCmdAlignCentre: {
        qzTableColume* column = GetColumn(menuColumn);
        std::int32_t* format = column ? column->GetCellFormatPtr() : nullptr;
        if (!format) return;
        std::int32_t value = *format & ~0x3;
        if (id == kCmdAlignRight) value |= 2;
        if (id == kCmdAlignCentre) value |= 1;
        column->SetFormat(value, true);
        InvalidateGrid();
        return;
    }
    case kColumnSettingsCommand: {
        // The built-in columns of a layout the template file lacks are written as that layout
        // first: the chooser then opens on the columns the table shows, and OK keeps them. A
        // report's or a detail table's columns are its own, not the layout of the quote tables
        // that share its name.
        const std::string shown = GetLayoutName();
        if (IsTabNavigationEnabled() && shown != kDefaultColumnLayout && !HasColumnGroup(shown)) {
            if (const std::vector<std::uint16_t> ids = LayoutColumnIds(); !ids.empty()) SaveColumnGroup(shown, ids);
        }
        if (OpenDialog("CDlgTableSetting", nullptr, true) == plat::IDOK) {
            const std::string name = GetLayoutName();
            if (!name.empty()) ApplyColumnLayout(name);
        }
        if (GridHost* host = GetGridHost()) host->LayOutTable(parent());
        plat::Rect grid;
        GetGridRect(&grid);
        send(plat::WM_SIZE, kSizeMaxShow, plat::makeLParam(grid.width(), grid.height()));
        return;
    }
    case kColumnFormatCommand:
        EditColumnProperties();
        return;
    case kCmdTablePrint:
        printer->Print();
        return;
    default:
        return;
    }
}

void CKtGridTable::AppendLayoutMenu(plat::Menu* menu, int)
{
    if (!menu) return;
    const std::string current = GetLayoutName();
    std::vector<std::string> names;
    ReadTemplateSectionNames(names, kCommandTemplateKind);
    std::uint32_t marked = 0;
    for (std::size_t i = 0; i < names.size() && kCmdTableLayoutFirst + i <= kCmdTableLayoutLast; ++i) {
        const std::uint32_t id = kCmdTableLayoutFirst + static_cast<std::uint32_t>(i);
        // Below "设置显示字段", above the table commands.
        menu->insertMenu(static_cast<std::uint32_t>(1 + i), plat::MF_BYPOSITION | plat::MF_STRING, id,
                         names[i] + ":" + GetLayoutSummary(names[i]));
        if (names[i] == current) marked = id;
    }
    if (marked) menu->checkMenuRadioItem(kCmdTableLayoutFirst, kCmdTableLayoutLast + 1, marked, plat::MF_BYCOMMAND);
}

namespace {
// Tracks a table menu at the cursor with the right button; the chosen command goes to the grid.
void TrackTableMenu(CKtGridTable* grid, plat::Menu* popup)
{
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen =
        popup->trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD, at.x, at.y, grid);
    if (chosen) grid->OnTableMenuCommand(chosen);
}
} // namespace

void CKtGridTable::ShowHeaderMenu(plat::Point, std::string)
{
    if (IsFixedLayout() || !IsReportGrid() || !UsesColumnLayouts()) return;
    std::optional<plat::Menu> loaded = plat::resources::menu(kQuoteHeaderMenu);
    plat::Menu* popup = loaded ? loaded->getSubMenu(0) : nullptr;
    if (!popup) return;
    AppendLayoutMenu(popup, 0);
    TrackTableMenu(this, popup);
}

void CKtGridTable::ShowContextMenu(int x, int y, const CCellID&)
{
    if (dynamic_cast<CGridTableDetailBase*>(this)) {
        std::optional<plat::Menu> loaded = plat::resources::menu(kQuoteDetailMenu);
        plat::Menu* popup = loaded ? loaded->getSubMenu(0) : nullptr;
        if (popup) TrackTableMenu(this, popup);
        return;
    }
    // A grid of a right-side panel shows the page's menu where the page takes one.
    auto* panel = dynamic_cast<CDefRightBase*>(parent());
    PageAccess* page = panel ? PageAccessOf(panel->parent()) : nullptr;
    GridHost* host = GetGridHost();
    if (host && host->AcceptsGridContextMenu(page)) host->PageContextMenu(page, 0, x, y);
}

void CKtGridTable::EditColumnProperties()
{
    qzTableColume* column = GetColumn(menuColumn);
    if (!column) return;
    ColumnFormatRequest request;
    request.group = GetColumnGroupName(column->GetColumnId());
    request.title = GetColumnDisplayTitle(column);
    for (const qzTableColume* record : columns)
        if (record) request.columns.emplace_back(record->GetColumnId(), record->text);
    // OK has written the columns' entries in the dictionary; the table reads them back.
    if (OpenDialog(ColumnFormatRequestText(request), nullptr, true) != plat::IDOK) return;
    for (qzTableColume* record : columns) {
        if (!record) continue;
        const std::string title = GetColumnDisplayTitle(record);
        if (record->text != title) record->text = title;
        COstTableColProperty* entry = GetColumnProperty(record->GetColumnId());
        if (!entry) continue;
        std::vector<int> indexes;
        CollectColumnIndexes(record->GetColumnId(), indexes);
        for (int index : indexes) columnChars.SizeAt(index);
        record->textColor = GetColorValuePtr(entry->colorId);
    }
    InvalidateGrid();
}
