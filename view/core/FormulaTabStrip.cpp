// The page's bottom tab strip of formulas and indicator templates: filling it from the profile,
// a menu, the global formula list and the template file, and what its tabs do.
#include "host/Messages.h"
#include "view/core/FormulaTabStrip.h"

#include "view/ViewCutPage.h"

#include "chart/CutTechAnalysis.h"
#include "common/AppServices.h"
#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/InfoTree.h"
#include "common/TextUtils.h"
#include "common/settings/FormulaLinks.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/DlgInputName.h"
#include "dialogs/TechUnionItem.h"
#include "dialogs/settings/TechUnion.h"
#include "dialogs/settings/TemplateInfo.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/Value.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Input.h"
#include "view/OstCoolTab.h"
#include "view/resources/FigureMenuResources.h"
#include "view/views/ViewMulti.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t kFormulaTabStyle = 0x200B;
constexpr std::uint32_t kFormulaTabCaret = 0x1000;  // a command tab whose data is a menu id
constexpr std::uint32_t kCoolTabCreateStyle = 0x88000;
constexpr std::uint32_t kCoolTabBelow = 0x20000;
constexpr int kShowStripFlag = 0x10;
constexpr int kViewStyleStrip = 16;
constexpr std::uint32_t kModeFormulas = 0x2000000;
constexpr std::uint32_t kModeTemplates = 0x4000000;
constexpr int kNotifyMouseOver = -6;
constexpr int kNotifyOtherButton = -5;
constexpr int kNotifyModeButton = -3;
constexpr int kNotifyPlain = -2;
constexpr int kNotifyFromStrip = -1;
constexpr int kDragFormulaExpression = 0x1002;
constexpr int kFamilyTech = 1;
constexpr int kFamilyIntraday = 2;
constexpr int kViewKindTech = 4;
constexpr const char* kTechSection = "日线分析";
constexpr const char* kIntradaySection = "分时分析";
constexpr const char* kBottomListKey = "底部技术指标列表";
constexpr const char* kFilterChartSection = "分析图设置";
constexpr const char* kShowBottomListKey = "是否显示底部技术指标列表";
constexpr const char* kGroupSection = "Tab公式分组";
constexpr const char* kSaveTemplateTitle = "另存模板";
constexpr const char* kMoreTitle = "更多...";
constexpr const char* kOtherTitle = "其他指标...";
constexpr const char* kDeleteTemplateItem = "删除 \"%s\" 模板";
constexpr const char* kMultiChartLayout = "KLINE;";

std::vector<std::string> TabsSplit(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    SplitStringToArray(text, std::string(1, sep), parts);
    return parts;
}

std::string TabsProfileString(const char* section, const char* key)
{
    AppServices* app = GetAppServices();
    return app ? app->GetProfileString(section, key, "") : std::string();
}


plat::MsgId TabsDragMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCompileDragData);
    return id;
}

} // namespace

std::string GetFilterMenuPath() { return GetUserDataPath(kFolderSetting) + "FilterMenu.cfg"; }

int FormulaTabStrip::Family()
{
    const formula::FormulaParamInfo* record = m_page.GetCurrentCode();
    if (!record) return 0;
    switch (char(record->first & 0xFF)) {
    case '$':
    case 'i':
        return kFamilyTech;
    case '`':
    case 'q':
    case 's':
        return kFamilyIntraday;
    default:
        return 0;
    }
}

COstCoolTab* FormulaTabStrip::StripOr(COstCoolTab* strip) { return strip ? strip : m_page.GetTabCtrl(); }

int FormulaTabStrip::AddTab(const std::string& title, std::intptr_t data, int kind, bool select,
    std::uint32_t style, COstCoolTab* strip)
{
    strip = StripOr(strip);
    if (!strip) return 0;
    COstCoolTab::OstTCItem item;
    item.text = title;
    item.data = std::uintptr_t(data);
    item.tabKind = kind;
    item.tabStyle = style;
    const int index = strip->InsertItem(strip->GetItemCount(), std::move(item));
    if (select) strip->SetCurSel(index);
    return 1;
}

COstCoolTab* CViewCutPage::ShowTabStrip(int flags, COstCoolTab* strip)
{
    if (!strip) {
        strip = GetTabCtrl();
        if (!strip) {
            SetTabCtrl(CreateCoolTab(this, kCoolTabCreateStyle, ""));
            strip = GetTabCtrl();
        }
    }
    if (!strip) return nullptr;
    const bool show = (flags & kShowStripFlag) != 0;
    if (show)
        AddViewStyle(kViewStyleStrip, false);
    else
        RemoveViewStyle(kViewStyleStrip, false);
    strip->show(show ? plat::SW_SHOW : plat::SW_HIDE);
    strip->enable(show);
    if (plat::Window* companion = strip->HasCompanion() ? strip->GetCompanion() : nullptr) {
        companion->show(show ? plat::SW_SHOW : plat::SW_HIDE);
        companion->enable(show);
    }
    LayoutTopBar();
    return strip;
}

int CViewCutPage::LoadIndicatorGroup(const std::string& key, std::vector<std::unique_ptr<TechUnionItem>>* items,
    const std::string& section, const std::string& file)
{
    if (!items) return 0;
    std::string text;
    if (file.empty()) {
        text = TabsProfileString(section.c_str(), key.c_str());
    } else {
        // A marker that no stored value can be tells a missing key.
        text = plat::profile::readString(section, key, "\x01", file);
        if (text == "\x01") return 0;
    }
    if (dynamic_cast<CViewMulti*>(this)) text = kMultiChartLayout;
    AppendTechUnionPanes(text, *items, true);
    return int(items->size());
}

int FormulaTabStrip::AddFromMenu(std::uint32_t menuId, COstCoolTab* strip, const StockUserInfo*)
{
    RegisterFigureMenuResources();
    std::optional<plat::Menu> menu = plat::resources::menu(menuId);
    if (!menu) return -1;
    const int count = menu->getMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const std::string text = menu->getMenuString(std::uint32_t(i), plat::MF_BYPOSITION);
        if (text.empty()) continue;
        const std::uint32_t id = std::uint32_t(menu->getMenuItemId(i));
        // The online information item only while the information tree lists online information.
        if (id == kInfoToolProfile && !HasOnlineStockInfo()) continue;
        const std::uint32_t style = kFormulaTabStyle | (text.find('^') != std::string::npos ? kFormulaTabCaret : 0);
        const int signedId = std::int16_t(id & 0xFFFF);
        if (signedId == kTabFormula) {
            formula::CExpression* expression = FindFormulaExpression(text, 0);
            AddTab(text, std::intptr_t(expression), kTabFormula, false, style, strip);
        } else if (signedId == kTabGroupShow || signedId == kTabGroupHide) {
            AddTab(text, 0, signedId, false, style, strip);
        } else {
            AddTab(text, std::intptr_t(id), kTabCommand, false, style, strip);
        }
    }
    return count > 0 ? 1 : 0;
}

int FormulaTabStrip::AddFromList(const std::string& list, COstCoolTab* strip, const StockUserInfo* stock)
{
    if (list.empty()) return -1;
    const std::vector<std::string> entries = TabsSplit(list, ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty()) continue;
        const std::vector<std::string> parts = TabsSplit(entries[i], ',');
        if (i == 0 && parts.size() < 2) continue;  // a first entry without a kind adds nothing
        const int kind = parts.size() < 2 ? -1 : std::atoi(parts[1].c_str());
        if (kind == 0) continue;
        const std::string& name = parts[0];
        const std::uint32_t style = kFormulaTabStyle | (name.find('^') != std::string::npos ? kFormulaTabCaret : 0);
        if (kind == 1 && parts.size() >= 3)
            AddTab(name, std::intptr_t(std::atoi(parts[2].c_str())), kTabCommand, false, style, strip);
        else
            AddTab(name, std::intptr_t(FindFormulaExpression(name, 0)), kTabFormula, false, style, strip);
    }
    AddStockFormulas(strip, stock);
    AddTab(kMoreTitle, kCmdChooseIndicator, kTabCommand, false, kFormulaTabStyle, strip);
    return 1;
}

int FormulaTabStrip::AddFormulas(const std::vector<formula::CExpression*>& formulas, COstCoolTab* strip)
{
    for (formula::CExpression* expression : formulas) {
        if (!expression || expression->GetName().empty()) continue;
        const std::string& name = expression->GetName();
        const std::uint32_t style = kFormulaTabStyle | (name.find('^') != std::string::npos ? kFormulaTabCaret : 0);
        AddTab(name, std::intptr_t(expression), kTabFormula, false, style, strip);
    }
    AddTab(kOtherTitle, kCmdChooseIndicator, kTabCommand, false, kFormulaTabStyle, strip);
    return 1;
}

int FormulaTabStrip::AddStockFormulas(COstCoolTab* strip, const StockUserInfo* stock)
{
    if (!stock) return 0;
    int added = 0;
    for (const std::string& name : m_page.GetStockFormulaNames(stock)) {
        if (name.empty()) continue;
        const std::string title = name.substr(0, name.find('-'));
        added += AddTab(title, 0, kTabStockFormula, false, kFormulaTabStyle, strip);
    }
    return added;
}

int FormulaTabStrip::FillDay(COstCoolTab* strip, int clear, const StockUserInfo* stock)
{
    strip = StripOr(strip);
    if (clear && strip) strip->DeleteAllItems();
    if (plat::profile::readInt(kFilterChartSection, kShowBottomListKey, 1, GetFilterMenuPath()) == 0) return 0;
    const std::string list = TabsProfileString(kTechSection, kBottomListKey);
    if (!list.empty()) {
        AddFromList(list, strip, stock);
        return 0;
    }
    AddStockFormulas(strip, stock);
    std::vector<formula::CExpression*> formulas;
    if (formula::CMapVariabile* map = GetGlobalVariableMap()) {
        for (int i = 0; i < map->GetOrderCount(); ++i)
            if (formula::CValue* value = map->GetAt(i)) formulas.push_back(value->GetExpression());
    }
    AddFormulas(formulas, strip);
    return 0;
}

int FormulaTabStrip::FillMinute(COstCoolTab* strip, int clear, const StockUserInfo* stock)
{
    strip = StripOr(strip);
    if (clear && strip) strip->DeleteAllItems();
    const std::string list = TabsProfileString(kIntradaySection, kBottomListKey);
    if (list.empty())
        AddFromMenu(kIdrMenuIntradayTabs, strip, stock);
    else
        AddFromList(list, strip, stock);
    return 0;
}

int FormulaTabStrip::FillTemplates(const std::string& group, COstCoolTab* strip, int clear, const StockUserInfo*)
{
    strip = StripOr(strip);
    if (clear && strip) strip->DeleteAllItems();
    return AddTemplates(group, strip, true);
}

int FormulaTabStrip::ReloadTemplates(const std::string& group, COstCoolTab* strip, const StockUserInfo*)
{
    strip = StripOr(strip);
    if (strip) strip->DeleteAllItems();
    return AddTemplates(group, strip, false);
}

int FormulaTabStrip::AddTemplates(const std::string& group, COstCoolTab* strip, bool finish)
{
    const StockUserInfo* stock = m_page.GetCurrentStock(0);
    const std::vector<std::string> keys = plat::profile::keyNames(group, GetAdvanceFilePath());
    int remembered = -1;
    for (const std::string& key : keys) {
        if (key.empty() || !stock) continue;
        TemplateInfo info;
        if (!ReadTemplateInfo(plat::profile::readString(group, key, "", GetAdvanceFilePath()), &info)) continue;
        const bool shown = info.type == 0 ||
            (info.type == 1 && std::uint16_t(info.market) == stock->key.market && info.code == GetStockCodeText(stock));
        if (!shown) continue;
        const int position = strip ? strip->GetItemCount() : 0;
        AddTab(key, 0, kTabTemplate, false, kFormulaTabStyle, strip);
        if (key == m_lastTemplate) remembered = position;
    }
    if (!finish) return keys.empty() ? 0 : 1;
    AddTab(kSaveTemplateTitle, 0, kTabSaveTemplate, false, kFormulaTabStyle, strip);
    if (remembered >= 0 && strip) {
        TabStripNotification note;
        note.nCode = kNotifyFromStrip;
        note.pStrip = strip;
        m_page.send(plat::registerMessage(kMsgChangeActiveTab), plat::WParam(remembered), reinterpret_cast<plat::LParam>(&note));
        strip->SetCurSel(remembered);
    }
    return keys.empty() ? 0 : 1;
}

int FormulaTabStrip::OnChangeActiveTab(plat::WParam w, plat::LParam l)
{
    const auto* note = reinterpret_cast<const TabStripNotification*>(l);
    const int code = note ? note->nCode : kNotifyFromStrip;
    if (code == kNotifyMouseOver || code == kNotifyOtherButton || code == kNotifyPlain) return 0;
    const int family = Family();
    COstCoolTab* strip = note && note->pStrip ? note->pStrip : m_page.GetTabCtrl();
    if (code == kNotifyModeButton) {
        const auto* button = reinterpret_cast<const COstCoolTab::ModeButton*>(w);
        if (!button) return 0;
        StockUserInfo* stock = m_page.GetCurrentStock(0);
        if (family == kFamilyTech && (button->flags & kModeFormulas)) FillDay(strip, 1, stock);
        else if (family == kFamilyTech && (button->flags & kModeTemplates)) ReloadTemplates(kTechTemplateGroup, strip, stock);
        else if (family == kFamilyIntraday && (button->flags & kModeFormulas)) FillMinute(strip, 1, nullptr);
        else if (family == kFamilyIntraday && (button->flags & kModeTemplates)) FillTemplates(kIntradayTemplateGroup, strip, 1, nullptr);
        return 0;
    }
    const int index = int(w);
    if (index == -1) return 0;
    if (code != kNotifyFromStrip) strip = m_page.GetTabCtrl();
    COstCoolTab::OstTCItem* item = strip ? strip->GetItemPtr(index) : nullptr;
    PageFrame* frame = CurrentPageFrame();
    if (!item || !frame) return 0;
    frame->SetFocusView(&m_page);
    switch (item->tabKind) {
    case kTabStockFormula:
        if (formula::CExpression* expression = FindFormulaExpression(item->text.substr(0, item->text.find('-')), 0))
            frame->AsWindow()->send(TabsDragMessage(), kDragFormulaExpression, reinterpret_cast<plat::LParam>(expression));
        break;
    case kTabFormula:
        if (item->data) frame->AsWindow()->send(TabsDragMessage(), kDragFormulaExpression, plat::LParam(item->data));
        break;
    case kTabCommand:
        if (item->tabStyle & kFormulaTabCaret) {
            RegisterFigureMenuResources();
            std::optional<plat::Menu> menu = plat::resources::menu(std::uint32_t(item->data));
            if (!menu) break;
            if (CKtDrawObj* pane = m_page.GetCurrentPane()) pane->OnPrepareMenu(&*menu);
            const plat::Point at = plat::getCursorPos();
            m_page.TrackPopup(nullptr, at.x, at.y, &*menu, frame->AsWindow());
        } else {
            frame->AsWindow()->send(plat::WM_COMMAND, plat::WParam(item->data), 0);
        }
        break;
    case kTabSaveTemplate:
        SaveTemplate();
        break;
    case kTabTemplate:
        ApplyTemplate(item->text);
        break;
    case kTabGroupHide:
    case kTabGroupShow: {
        if (plat::Window* companion = strip->GetCompanion())
            companion->show(item->tabKind == kTabGroupHide ? plat::SW_HIDE : plat::SW_SHOW);
        std::vector<std::unique_ptr<TechUnionItem>> items;
        if (m_page.LoadIndicatorGroup(item->text, &items, kGroupSection, "") <= 0) break;
        if (auto* companion = dynamic_cast<COstCoolTab*>(strip->GetCompanion()); companion && strip->HasCompanion()) {
            for (int i = 0; i < companion->GetItemCount(); ++i) {
                const COstCoolTab::OstTCItem* tab = companion->GetItemPtr(i);
                if (tab && tab->text == items.back()->name) {
                    companion->SetCurSel(i);
                    companion->invalidate();
                    break;
                }
            }
        }
        m_page.send(TabsDragMessage(), PageAccess::kDragFormula, reinterpret_cast<plat::LParam>(&items));
        break;
    }
    default:
        break;
    }
    return 0;
}

void FormulaTabStrip::SaveTemplate()
{
    const int family = Family();
    if (family != kFamilyTech && family != kFamilyIntraday) return;
    const std::string group = family == kFamilyTech ? kTechTemplateGroup : kIntradayTemplateGroup;
    StockUserInfo* stock = m_page.GetCurrentStock(0);
    CDlgInputName dialog(group, stock, &m_page);
    if (dialog.doModal() != plat::IDOK || dialog.m_strName.empty()) return;
    std::string layout;
    if (!m_page.send(TabsDragMessage(), PageAccess::kDragIndicatorLayout, reinterpret_cast<plat::LParam>(&layout)) || layout.empty()) return;
    const int a = (dialog.m_nSecond << 16) | (dialog.m_nType & 0xFFFF);
    const int market = stock ? int(std::int16_t(stock->key.market)) : 0;
    const std::string code = stock ? GetStockCodeText(stock) : std::string();
    const std::string value = layout + "|" + std::to_string(a) + "," + std::to_string(market) + "," + code;
    if (!plat::profile::writeString(group, dialog.m_strName, value, GetAdvanceFilePath())) return;
    ReloadTemplates(group, nullptr, stock);
}

void FormulaTabStrip::ApplyTemplate(const std::string& title)
{
    const int family = Family();
    if (family != kFamilyTech && family != kFamilyIntraday) return;
    std::vector<std::unique_ptr<TechUnionItem>> items;
    m_page.LoadIndicatorGroup(title, &items, family == kFamilyTech ? kTechTemplateGroup : kIntradayTemplateGroup, GetAdvanceFilePath());
    m_lastTemplate = title;
    if (items.empty()) return;
    m_page.send(TabsDragMessage(), PageAccess::kDragFormula, reinterpret_cast<plat::LParam>(&items));
    if (m_page.GetViewKind(nullptr) != kViewKindTech) return;
    if (auto* tech = dynamic_cast<CCutTechAnalysis*>(m_page.GetTrendPane(kViewKindTech))) {
        tech->LineOptions().ReadGridLineOption();
        tech->LineOptions().ReadTimeLineOption();
    }
}

int FormulaTabStrip::OnRButtonUp(plat::WParam, plat::LParam)
{
    COstCoolTab* strip = m_page.GetTabCtrl();
    if (!strip) return 0;
    const int hot = strip->GetHotIndex();
    COstCoolTab::OstTCItem* item = strip->GetHotItem();
    if (!item || hot == strip->GetItemCount() - 1 || strip->GetActiveModeIndex() <= 0) return 0;
    const int family = Family();
    if (family != kFamilyTech && family != kFamilyIntraday) return 0;
    const std::string group = family == kFamilyTech ? kTechTemplateGroup : kIntradayTemplateGroup;
    std::string text = kDeleteTemplateItem;
    text.replace(text.find("%s"), 2, item->text);
    const std::string title = item->text;
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 1, text);
    const plat::Rect window = m_page.windowRect();
    const int x = item->rect.left + window.left;
    const int y = strip->HasStyle(kCoolTabBelow) ? window.bottom : window.bottom - COstCoolTab::kStripHeight;
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, x, y, &m_page);
    if (chosen != 1) return 0;
    plat::profile::deleteKey(group, title, GetAdvanceFilePath());
    ReloadTemplates(group, strip, nullptr);
    return 0;
}

bool FormulaTabStrip::RouteMessage(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    static const plat::MsgId tabChange = plat::registerMessage(kMsgChangeActiveTab);
    static const plat::MsgId tabRButtonUp = plat::registerMessage(kMsgTabRButtonUp);
    if (msg == tabChange) *result = OnChangeActiveTab(w, l);
    else if (msg == tabRButtonUp) *result = OnRButtonUp(w, l);
    else return false;
    return true;
}
