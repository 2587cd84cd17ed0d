// The quote-table host's content: what a record or a tab shows, the grid made for it, titles,
// the tab set read from tab lines and ReportTab.ini, the currency tab and the web view.
#include "host/Messages.h"
#include "view/TableBaseWnd.h"
#include "host/WorkspaceFrames.h"
#include "view/core/KtView.h"

#include "common/settings/FilterMenuPath.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/ValueFormat.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketName.h"
#include "common/instruments/MarketWord.h"
#include "view/PageFrame.h"
#include "info/web/KtHtmlView.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/TabCtrl.h"
#include "platform/ui/Desktop.h"
#include "quote/KtExchangeRate.h"
#include "quote/KtGridTable.h"
#include "quote/GridTableInfo.h"
#include "quote/RequestInfo.h"
#include "quote/pages/GridTableReport.h"
#include "quote/pages/GridTableSpecialFenShiReport.h"
#include "view/ViewCutPage.h"
#include "common/instruments/MarketGroup.h"
#include "common/settings/ReportTabPaths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr const char* kDefaultLayout = "缺省";
constexpr const char* kLinkSection = "链表";
constexpr const char* kCurrencySection = "虚拟货币";
constexpr const char* kCurrencyLine = "82;400;8800;虚拟货币";
constexpr const char* kCurrencyMark = " ▲";
constexpr const char* kOptionSection = "选项";
constexpr const char* kHtmlReportKey = "报价是否使用超文本";
constexpr const char* kHtmlPageKey = "报价htm";
constexpr const char* kDefaultHtmlPage = "report.htm";
constexpr const char* kStartSection = "启动首页";
constexpr const char* kCustomPageKey = "定制页面";
constexpr const char* kMarketNameMark = "市场名";
constexpr std::int32_t kKindLeftList = 129;
constexpr std::int32_t kKindQuote = 130;
constexpr std::int32_t kKindKeepTitle = 131;
constexpr std::int32_t kKindRankList = 132;
constexpr std::int32_t kKindQuoteOther = 133;
constexpr std::int32_t kKindSameClass = 153;
constexpr std::uint32_t kHtmlImage = 0x800;
constexpr std::uint32_t kGroupStyle = 0x100;
constexpr std::uint32_t kPageStyle = 0x400;
constexpr std::uint32_t kCommandStyle = 0x40000000;
constexpr std::uint32_t kStyleGiven = 0x10000000;
constexpr std::uint32_t kInsertTextData = 9;
constexpr std::int32_t kLooseImage = 0x31;
constexpr std::uint32_t kHtmlViewId = 10163;
constexpr int kWebPageFolder = 6;
constexpr std::size_t kNameBytes = 32;
constexpr std::size_t kMaxSubMarkets = 60;
constexpr std::size_t kTabTextBytes = 128;
constexpr std::uint32_t kGridStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP;

bool IsBlockClass(std::uint32_t classWord)
{
    const std::uint32_t c = classWord & kSourceClassMask;
    return c == kSourceCodeList || c == kSourceBlock;
}

// Cut to at most n bytes without splitting a UTF-8 character.
std::string CutName(const std::string& text, std::size_t n = kNameBytes)
{
    if (text.size() <= n) return text;
    std::size_t end = n;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

std::string Trim(const std::string& text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

// The loose base-16 reading of a tab-line number: bad text gives 0.
std::uint32_t Hex(const std::string& text) { return std::uint32_t(std::strtoul(text.c_str(), nullptr, 16)); }

// The content of a tab line's value "kind;class;market[;layout]" (hex words; a market list
// "a,b,..." fills the sub-markets instead of the market). False for fewer than three fields.
bool TabLineRecord(const std::vector<std::string>& tokens, formula::FormulaParamInfo& record)
{
    if (tokens.size() < 3) return false;
    record.first = std::int32_t(Hex(tokens[0]));
    SetRequestClassBits(record, Hex(tokens[1]));
    const std::vector<std::string> words = Split(tokens[2], ',');
    if (words.size() >= 2) {
        record.market = 0;
        for (std::size_t i = 0; i < words.size() && i < kMaxSubMarkets; ++i)
            record.params[i] = std::int16_t(std::uint16_t(Hex(words[i])));
    } else {
        record.market = std::uint16_t(Hex(tokens[2]));
    }
    return true;
}

std::string LowerHex(unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", value);
    return buffer;
}

// The text holds the hex word as a whole token (tokens run between non-hex characters).
bool HasHexToken(const std::string& text, const std::string& word)
{
    std::string token;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? char(std::tolower(static_cast<unsigned char>(text[i]))) : '\0';
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            token += c;
            continue;
        }
        if (!token.empty() && token == word) return true;
        token.clear();
    }
    return false;
}

std::string TabText(const COstCoolTab& strip, int index)
{
    char text[kTabTextBytes + 1] = {};
    COstCoolTab::ItemInfo info;
    info.mask = plat::TCIF_TEXT;
    info.pszText = text;
    info.cchTextMax = int(sizeof text);
    strip.GetItem(index, &info);
    return text;
}

void SetTabText(COstCoolTab& strip, int index, const std::string& text)
{
    std::string copy = text;
    COstCoolTab::ItemInfo info;
    info.mask = plat::TCIF_TEXT;
    info.pszText = copy.data();
    strip.SetItem(index, info);
}

// The name the exchange table gives the market's type ("沪铜"), else its menu name (the block
// table names its one type only there: "热门板块报价表"); none without such a type.
std::optional<std::string> MarketTypeName(std::uint16_t market)
{
    const CKtBourseInfo* table = FindBourse(market & 0xFFF0);
    if (!table) return std::nullopt;
    int type = GetMarketTypeIndex(table, market);
    // A table whose types don't sit at their type numbers (the block table's one type 0x1401)
    // is searched for the market word.
    const auto holds = [&](int i) {
        return i >= 0 && i < table->record().typeCount && i < int(table->record().types.size()) &&
               table->record().types[std::size_t(i)].market == market;
    };
    // A table that doesn't record its types' words keeps the index by the type number.
    for (int i = 0; !holds(type) && i < table->record().typeCount; ++i)
        if (holds(i)) type = i;
    if (type < 0 || type >= table->record().typeCount) return std::nullopt;
    std::string name = table->record().types[std::size_t(type)].name;
    if (name.empty() && std::size_t(type) < table->record().menuNames.size())
        name = table->record().menuNames[std::size_t(type)];
    return name;
}

enum class GridClass { None, Report, LeftList };

GridClass GridClassOfKind(std::int32_t kind)
{
    if (kind == kKindLeftList) return GridClass::LeftList;
    if (kind == kKindQuote || kind == kKindRankList || kind == kKindQuoteOther || kind == kRequestKindBlock)
        return GridClass::Report;
    return GridClass::None;
}

} // namespace

// ===== showing a record =====

int CTableBaseWnd::ShowMarket(const formula::FormulaParamInfo& request, int, int show)
{
    m_ShownRequest = request;
    // A bare host (not made by Create) only keeps the request for its page.
    if (!m_wndTab.exists()) return 1;
    formula::FormulaParamInfo record = request;
    const int shown = ShowContent(&record, nullptr, show);
    m_ShownRequest = record;
    return shown;
}

const formula::FormulaParamInfo* CTableBaseWnd::GetGridRequestInfo() const
{
    // A bare host keeps the request its page gave it, whatever grid it was handed.
    if (m_wndTab.exists())
        if (CKtGridTable* grid = GetGrid()) return &grid->requestInfo;
    return &m_ShownRequest;
}

std::string CTableBaseWnd::LookupGroupTitle(std::uint16_t market)
{
    const std::string file = GetReportTabIniPath();
    const std::string word = LowerHex(market);
    for (const auto& [group, members] : plat::profile::sectionEntries(kLinkSection, file)) {
        if (!HasHexToken(members, word)) continue;
        for (const auto& [title, value] : plat::profile::sectionEntries(group, file))
            if (HasHexToken(value, word)) return title;
        return std::string();
    }
    return std::string();
}

namespace {

// The way back remembers this many contents.
constexpr std::size_t kBackHistoryDepth = 20;

bool IsSameContent(const formula::FormulaParamInfo& a, const formula::FormulaParamInfo& b)
{
    return a.first == b.first && a.second == b.second && a.market == b.market && a.GetName() == b.GetName();
}

} // namespace

void CTableBaseWnd::RememberShownContent(const formula::FormulaParamInfo& next)
{
    CKtGridTable* grid = GetGrid();
    if (m_bGoingBack || !grid || grid->requestInfo.first == 0) return;
    const formula::FormulaParamInfo shown = grid->requestInfo;
    if (IsSameContent(shown, next)) return;
    if (!m_backHistory.empty() && !m_backHistory.back().otherPage && IsSameContent(m_backHistory.back().content, shown))
        return;
    AddBackStep({shown, false});
}

void CTableBaseWnd::NoteShownFromOtherPage()
{
    if (!m_backHistory.empty() && m_backHistory.back().otherPage) return;
    AddBackStep({{}, true});
}

void CTableBaseWnd::AddBackStep(const BackStep& step)
{
    m_backHistory.push_back(step);
    if (m_backHistory.size() > kBackHistoryDepth) m_backHistory.erase(m_backHistory.begin());
}

bool CTableBaseWnd::ShowPreviousContent()
{
    if (m_backHistory.empty() || !m_wndTab.exists()) return false;
    const BackStep step = m_backHistory.back();
    m_backHistory.pop_back();
    if (step.otherPage) return false;
    formula::FormulaParamInfo record = step.content;
    m_bGoingBack = true;
    // The content shown again asks none of its opening questions (a report's history reminder).
    const PageComingBack back;
    int index = -1;
    // A content of a tab comes back on its tab; another one as it was shown.
    bool onTab = false;
    for (int i = 0; i < m_wndTab.GetItemCount() && !onTab; ++i) {
        const auto* data = reinterpret_cast<const TabNode*>(m_wndTab.GetItemPtr(i)->data);
        if (data && data != &m_looseTab && data->request.first == record.first &&
            data->request.market == record.market &&
            (RequestClassBits(data->request) & kSourceClassMask) == (RequestClassBits(record) & kSourceClassMask)) {
            index = i;
            onTab = true;
        }
    }
    if (onTab && GetGrid()) {
        m_wndTab.SetCurSel(index);
        OnTabChanged(plat::WParam(index), 0);
    } else {
        ShowContent(&record, nullptr, 1);
        if (CKtGridTable* grid = GetGrid()) grid->RequestRowData();
    }
    m_bGoingBack = false;
    return true;
}

int CTableBaseWnd::TabIndexOfContent(const formula::FormulaParamInfo& record)
{
    const std::uint32_t wanted = RequestClassBits(record) & kSourceClassMask;
    const auto same = [&](const formula::FormulaParamInfo& shown) {
        return shown.market == record.market && (RequestClassBits(shown) & kSourceClassMask) == wanted;
    };
    for (int i = 0; i < m_wndTab.GetItemCount(); ++i) {
        const auto* data = reinterpret_cast<const TabNode*>(m_wndTab.GetItemPtr(i)->data);
        if (!data || data == &m_looseTab) continue;
        if (same(data->request)) return i;
        // A tab that showed something else meanwhile still stands for the content of its line.
        const std::string title = Trim(TabText(m_wndTab, i));
        for (const std::string& line : m_tabLines) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos || Trim(line.substr(0, eq)) != title) continue;
            formula::FormulaParamInfo given;
            if (TabLineRecord(Split(line.substr(eq + 1), ';'), given) && same(given)) return i;
            break;
        }
    }
    return -1;
}

int CTableBaseWnd::ShowContent(formula::FormulaParamInfo* record, TabNode* node, int first)
{
    if (!record) return 0;
    RememberShownContent(*record);
    if (record->market == 0x6000) SetRequestClassBits(*record, kSourceCodeList);
    const bool block = IsBlockClass(RequestClassBits(*record));
    const std::uint16_t category = record->market & 0xF000;
    const bool isNew = !block && m_categoryMap.find(category) == m_categoryMap.end();

    CKtGridTable* grid = GetGrid();
    if (!HasUserTabs() && grid && first && !block && (grid->requestInfo.market & 0xF000) != category)
        LoadTabs(record, 0, std::string(), nullptr, nullptr);

    std::string name;
    std::string title = GetRecordTitle(*record, &name);
    // The type's own name ("上证债券") tells the markets of one exchange apart.
    std::string typeName;
    if (!block && record->market != 0)
        if (const auto type = MarketTypeName(record->market); type && !type->empty()) typeName = CutName(*type);
    if (title.empty()) {
        // A record without a title of its own takes the title of the tab that shows it (F6's
        // block under the 自选板块 tab); else the selected tab's, but never a block's tab (the
        // block would be lost for it) nor a tab of another category (the tab would show that
        // market from then on): only a block falls back to the user's block, a record of another
        // category opens in the loose tab, and a record of no market at all has nothing to show.
        const int same = TabIndexOfContent(*record);
        const int sel = m_wndTab.GetCurSel();
        const COstCoolTab::OstTCItem* item = sel >= 0 ? m_wndTab.GetItemPtr(sel) : nullptr;
        const auto* selected = item ? reinterpret_cast<const TabNode*>(item->data) : nullptr;
        // Another market of the same category (typed 5, the Shanghai bonds, under 上证A股) is
        // no content of the selected tab either: the strip would highlight a market not shown.
        // Nor does a block take a market's tab: that tab would show the block from then on.
        const bool selectedIsBlock = selected && IsBlockClass(RequestClassBits(selected->request));
        const bool selectedTakesIt =
            !selected || (block ? selectedIsBlock : !selectedIsBlock && selected->request.market == record->market);
        if (same >= 0)
            title = TabText(m_wndTab, same);
        else if (item && selectedTakesIt)
            title = TabText(m_wndTab, sel);
        else if (block)
            title = kFavouriteBlock;
        else if (record->market != 0)
            title = !typeName.empty() ? typeName : GetMarketName(record->market);
    }
    // A market the name table lacks (its number only) is named as its exchange names it.
    if (!typeName.empty() && (title.empty() || title == LowerHex(record->market))) title = typeName;
    if (name.empty()) name = "自选";
    if (record->market == 0x0800) {
        title = "全球外汇";
    } else if (record->market == 0x5110) {
        title = "全球指数";
    } else if (std::string group = LookupGroupTitle(record->market); !group.empty()) {
        title = group;
    }

    int index = -1;
    if (TabNode* shown = SelectTabByTitle(title, *record, &index, node)) {
        m_categoryMap[category] = shown;
        const COstCoolTab::OstTCItem* item = m_wndTab.GetItemPtr(index);
        if (item && std::uint32_t(item->id) == kHtmlImage) SetHtmlMode(shown, true);
        else if (m_bHtmlMode) SetHtmlMode(shown, false);
        shown->grid = CreateGrid(name, *record, shown, -1, -1, -1, title);
        shown->name = CutName(name);
        setText(shown->name);
        RebuildMarketTabs(record, 1);
        SetOwnerView(parent());
    }
    if (index != -1 && record->first != kKindKeepTitle) SetTabText(m_wndTab, index, title);

    grid = GetGrid();
    if (!grid) return 0;
    const int refreshed = grid->OpenRequest(record, 0);
    if (refreshed != 0 && refreshed != 3) grid->ResetScrollBars();
    if (UseHtmlReport())
        EnsureHtmlView(plat::profile::readString(kOptionSection, kHtmlPageKey, kDefaultHtmlPage, GetFilterMenuCfgPath()));
    if (isNew && !grid->LocateHostPage()) return ActivateTabData(nullptr, 0);
    return 1;
}

void CTableBaseWnd::ApplyToGrid(CKtGridTable* grid, const formula::FormulaParamInfo& record,
                                const std::string& layoutName, TabNode* node)
{
    GridTableInfo definition;
    grid->SetRequestInfo(&record);
    grid->SetTabTitle(layoutName);
    definition.name = grid->LoadTabTitles(kDefaultLayout);
    if (node) {
        node->layoutName = CutName(definition.name);
        node->request = record;
    }
    grid->SetupTable(&definition);
}

CKtGridTable* CTableBaseWnd::CreateGrid(const std::string& layoutName, const formula::FormulaParamInfo& record,
                                        TabNode* node, int id, int, int, const std::string&)
{
    const GridClass wanted = GridClassOfKind(record.first);
    if (CKtGridTable* grid = GetGrid()) {
        const bool leftList = dynamic_cast<CGridTableSpecialFenShiReport*>(grid) != nullptr;
        // A kind that needs the other grid class replaces the grid; any other kind keeps it.
        const bool fits = wanted == GridClass::None || (wanted == GridClass::LeftList) == leftList;
        if (fits) {
            ApplyToGrid(grid, record, layoutName, node);
            return grid;
        }
        DropGrid();
    }
    std::unique_ptr<CKtGridTable> grid;
    if (wanted == GridClass::LeftList) grid = std::make_unique<CGridTableSpecialFenShiReport>();
    else if (wanted == GridClass::Report) grid = std::make_unique<CGridTableReport>();
    else return nullptr;
    return InstallGrid(std::move(grid), record, layoutName, node, id);
}

CKtGridTable* CTableBaseWnd::InstallGrid(std::unique_ptr<CKtGridTable> grid, const formula::FormulaParamInfo& record,
                                         const std::string& layoutName, TabNode* node, int id)
{
    if (!grid || !grid->Create(plat::Rect{}, this, std::uint32_t(id), kGridStyle)) return nullptr;
    CKtGridTable* raw = grid.get();
    AdoptGrid(std::move(grid));
    // The grid it replaces left the focus with this host: the keys are the new grid's.
    handFocusTo(*raw);
    ApplyToGrid(raw, record, layoutName, node);
    // Made with an empty rectangle, a grid that replaces another in a host already laid out (one
    // report after another) would stay unseen, its host's bare face showing, until a resize.
    if (m_wndTab.exists())
        LayoutHost();
    else
        raw->moveWindow(GetGridArea());
    return raw;
}

std::string CTableBaseWnd::GetRecordTitle(formula::FormulaParamInfo& record, std::string* name)
{
    std::string category;
    GetMarketCategoryName(category, &record.market);
    std::string title;
    switch (RequestClassBits(record) & kSourceClassMask) {
    case 0x100: title = category; break;
    case 0x200:
    case 0x300:
        if (!record.GetName().empty()) category = record.GetName();
        title = category;
        break;
    case 0x700: title = "条件选股"; break;
    case 0xA00: title = "股本权息"; break;
    case 0xB00: title = "财务数据"; break;
    case 0xC00: title = "财务指标"; break;
    case 0xD00: title = "基金周报"; break;
    default: break;
    }
    if (name) *name = category;
    return title;
}

std::string CTableBaseWnd::GetTabTitleOfRecord(const formula::FormulaParamInfo* record, const PageFrame* frame)
{
    if (!record) return std::string();
    if (frame && !frame->GetTabName().empty()) return frame->GetTabName();
    if (!record->GetName().empty()) return record->GetName();
    return LowerHex(record->market & 0xF000u);
}

CTableBaseWnd::TabNode* CTableBaseWnd::SelectTabByTitle(const std::string& title,
                                                        const formula::FormulaParamInfo& record, int* index,
                                                        TabNode* node)
{
    if (title.empty()) return nullptr;
    int found = -1;
    TabNode* match = nullptr;
    for (int i = 0; i < m_wndTab.GetItemCount() && found < 0; ++i) {
        auto* data = reinterpret_cast<TabNode*>(m_wndTab.GetItemPtr(i)->data);
        if (node ? data == node : Trim(TabText(m_wndTab, i)) == title) {
            found = i;
            match = data;
        }
    }
    if (found < 0) {
        m_wndTab.SetCurSel(-1);
        m_looseTab.request = record;
        m_looseTab.name = CutName(title);
        const std::uintptr_t loose = reinterpret_cast<std::uintptr_t>(&m_looseTab);
        int at = m_wndTab.FindItemByWnd(loose);
        if (at < 0) {
            COstCoolTab::OstTCItem item;
            item.state = kInsertTextData;
            item.text = m_looseTab.name;
            item.id = kLooseImage;
            item.data = loose;
            at = m_wndTab.InsertItem(m_wndTab.GetItemCount(), std::move(item));
        } else {
            // Named before its content is made: a report's warning box shows over it.
            SetTabText(m_wndTab, at, m_looseTab.name);
        }
        m_wndTab.SetCurSel(at);
        if (index) *index = at;
        return &m_looseTab;
    }
    if (index) *index = found;
    m_wndTab.SetCurSel(found);
    // A tab without a node (a page's own tab) shows the record in the loose node.
    if (!match) match = &m_looseTab;
    match->request = record;
    return match;
}

CTableBaseWnd::TabNode* CTableBaseWnd::FindTabForRecord(const formula::FormulaParamInfo* record, int* index,
                                                        const std::string& title)
{
    if (!record) return nullptr;
    if (index) *index = -1;
    const std::uint32_t rc = RequestClassBits(*record);
    for (int i = 0; i < m_wndTab.GetItemCount(); ++i) {
        auto* data = reinterpret_cast<TabNode*>(m_wndTab.GetItemPtr(i)->data);
        if (!data) continue;
        const formula::FormulaParamInfo& q = data->request;
        const std::uint32_t qc = RequestClassBits(q);
        bool same = false;
        if (q.first == kKindSameClass) {
            same = (qc & 0xF) == (rc & 0xF);
        } else if (q.first == kKindKeepTitle) {
            same = q.market == record->market;
        } else if (q.first == record->first && (qc & kSourceClassMask) == (rc & kSourceClassMask)) {
            const std::uint32_t c = qc & kSourceClassMask;
            same = (c == kSourceMarket && q.market == record->market) || c == kSourceCodeList || c == kSourceBlock;
        }
        if (!same) continue;
        m_wndTab.SetCurSel(i);
        if (index) *index = i;
        data->request = *record;
        return data;
    }
    if (record->first == kKindKeepTitle) return m_tabData.empty() ? nullptr : m_tabData.front().get();
    auto added = std::make_unique<TabNode>();
    added->owner = id();
    added->request = *record;
    added->name = CutName(title);
    m_tabData.push_back(std::move(added));
    return m_tabData.back().get();
}

CTableBaseWnd::TabNode* CTableBaseWnd::ShowSingleTab(const std::string& title, const formula::FormulaParamInfo& record,
                                                     int* index)
{
    ClearTabs(false);
    return SelectTabByTitle(title, record, index, nullptr);
}

int CTableBaseWnd::OnTabChanged(plat::WParam, plat::LParam l)
{
    if (const auto* note = reinterpret_cast<const TabStripNotification*>(l)) {
        const int code = note->nCode;
        if (code == -6 || code == -5 || code == -3 || code == -2) return 0;
    }
    if (!WorkspaceHasFrame()) return 0;
    const int sel = m_wndTab.GetCurSel();
    COstCoolTab::OstTCItem* item = m_wndTab.GetItemPtr(sel);
    if (!item) return 0;
    auto* node = reinterpret_cast<TabNode*>(item->data);
    if (!node) return 0;
    const std::string text = TabText(m_wndTab, sel);
    if ((node->request.market & 0xFF00) == 0x8800) {
        const std::vector<std::string> keys = plat::profile::keyNames(kCurrencySection, GetReportTabIniPath());
        if (sel < int(keys.size()) && sel < m_wndTab.GetItemCount()) {
            node->name = CutName(keys[std::size_t(sel)]);
            SetTabText(m_wndTab, sel, keys[std::size_t(sel)]);
        }
    } else {
        node->name = CutName(text);
    }
    if (std::uint32_t(item->id) == kHtmlImage) {
        SetHtmlMode(node, true);
        return 1;
    }
    if (m_bHtmlMode) SetHtmlMode(node, false);
    CKtGridTable* grid = GetGrid();
    if (grid) grid->setFocus();
    if (IsBlockClass(RequestClassBits(node->request))) node->request.SetName(node->name);
    RememberShownContent(node->request);
    if (!grid) {
        formula::FormulaParamInfo record = node->request;
        ShowContent(&record, nullptr, 0);
        RecalcLayout(plat::Rect{});
        return 0;
    }
    GridTableInfo definition;
    grid->SetRequestInfo(&node->request);
    ExpandMarketGroup(&node->request);
    grid->SetTabTitle(node->name);
    definition.name = grid->LoadTabTitles(kDefaultLayout);
    grid->SetupTable(&definition);
    const int refreshed = grid->OpenRequest(&node->request, 0);
    if (refreshed != 0 && refreshed != 3) grid->ResetScrollBars();
    grid->RequestRowData();
    return 0;
}

int CTableBaseWnd::SelectTab(int index, int* previous)
{
    if (index == -7 && previous && *previous == -7) return 0;
    m_wndTab.SetCurSel(index);
    if (!previous || index != *previous) OnTabChanged(plat::WParam(index), 0);
    return 0;
}

int CTableBaseWnd::ActivateTabData(TabNode* node, int flag)
{
    if (flag) {
        if (node && node != GetCurrentTabData()) {
            formula::FormulaParamInfo record = node->request;
            return ShowContent(&record, nullptr, 1);
        }
        return 0;
    }
    const COstCoolTab::OstTCItem* first = m_wndTab.GetItemPtr(0);
    if (first && std::uint32_t(first->id) == kHtmlImage) {
        SetHtmlMode(reinterpret_cast<TabNode*>(first->data), true);
        m_wndTab.SetCurSel(0);
        return 1;
    }
    return 0;
}

void CTableBaseWnd::RefreshTabTitle(const formula::FormulaParamInfo* record, int index)
{
    if (!record) return;
    if (index == -1) index = m_wndTab.GetCurSel();
    if (index < 0 || index >= m_wndTab.GetItemCount()) return;
    formula::FormulaParamInfo copy = *record;
    SetTabText(m_wndTab, index, GetRecordTitle(copy, nullptr));
}

int CTableBaseWnd::MarkCurrentTab()
{
    const int sel = m_wndTab.GetCurSel();
    const COstCoolTab::OstTCItem* item = m_wndTab.GetItemPtr(sel);
    const auto* node = item ? reinterpret_cast<const TabNode*>(item->data) : nullptr;
    if (!node) return 0;
    const std::string text = TabText(m_wndTab, sel);
    // Only the grid the host still owns is called: a node may name one that is gone.
    CKtGridTable* grid = GetGrid();
    if (grid && node->grid == grid && !text.empty()) grid->MarkSelectedRows(text);
    return 0;
}

// ===== tab lines and the tab set =====

CTableBaseWnd::TabNode* CTableBaseWnd::AddTab(const std::string& title, const std::string& value, TabNode* parentNode)
{
    const std::vector<std::string> tokens = Split(value, ';');
    if (tokens.size() < 3) return nullptr;
    auto node = std::make_unique<TabNode>();
    node->owner = id();
    node->name = CutName(title);
    TabLineRecord(tokens, node->request);
    if (title.find(kMarketNameMark) != std::string::npos) {
        const auto type = MarketTypeName(node->request.market);
        if (!type) return nullptr;
        node->name = CutName(*type);
    }
    if (tokens.size() > 3) node->layoutName = CutName(tokens[3]);
    if (parentNode) {
        parentNode->children.push_back(std::move(node));
        return nullptr;
    }
    std::uint32_t insertFlags = kInsertTextData;
    std::uint32_t style = 0;
    if (tokens.size() > 4) {
        style = Hex(tokens[4]);
        const bool argument = tokens.size() > 5;
        if (style == kGroupStyle && argument) {
            std::string file = GetReportTabUsrIniPath();
            std::vector<std::string> keys = plat::profile::keyNames(tokens[5], file);
            if (keys.empty()) {
                file = GetReportTabIniPath();
                keys = plat::profile::keyNames(tokens[5], file);
            }
            for (const std::string& key : keys)
                AddTab(key, plat::profile::readString(tokens[5], key, "", file), node.get());
        } else if ((style == kHtmlImage || style == kPageStyle) && argument) {
            node->text = tokens[5];
        } else if (style == kCommandStyle && argument) {
            if (tokens.size() > 6) m_wndTab.AddCommandItem(kCommandStyle, tokens[5], tokens[6]);
            return nullptr;
        } else {
            insertFlags |= kStyleGiven;
            node->flags |= kStyleGiven;
        }
    }
    if (HasTabNamed(node->name)) return nullptr;
    TabNode* raw = node.get();
    m_tabData.push_back(std::move(node));
    // The flag word stays with the tab as its state; the tab is an ordinary tab either way.
    COstCoolTab::OstTCItem item;
    item.state = insertFlags;
    item.text = raw->name;
    item.id = std::int32_t(style);
    item.data = reinterpret_cast<std::uintptr_t>(raw);
    item.command = value;
    m_wndTab.InsertItem(m_wndTab.GetItemCount(), std::move(item));
    return raw;
}

bool CTableBaseWnd::HasTabNamed(const std::string& name) const
{
    return std::any_of(m_tabData.begin(), m_tabData.end(), [&](const std::unique_ptr<TabNode>& node) {
        return (node->flags & kStyleGiven) == 0 && node->name == name;
    });
}

int CTableBaseWnd::LoadTabs(formula::FormulaParamInfo* record, int mode, const std::string&,
                            const std::vector<std::string>* lines, PageTabSettings* settings)
{
    if (record && record->first != kKindQuote && record->first != kRequestKindBlock &&
        record->first != kKindLeftList)
        return 0;
    ClearTabs(false);
    if (lines && settings) {
        const std::vector<std::string> copy = *lines;  // the lines may be the page's own
        for (const std::string& line : copy) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            AddTab(line.substr(0, eq), line.substr(eq + 1), nullptr);
        }
        m_tabLines = copy;
        if (m_tabData.empty()) return 0;
        TabNode* node = nullptr;
        if (settings->lastTab >= 0 && settings->lastTab < int(m_tabData.size()) &&
            settings->lastTab < m_wndTab.GetItemCount()) {
            m_wndTab.SetCurSel(settings->lastTab);
            node = reinterpret_cast<TabNode*>(m_wndTab.GetItemPtr(settings->lastTab)->data);
        }
        if (!node && m_wndTab.GetItemCount() > 0) node = reinterpret_cast<TabNode*>(m_wndTab.GetItemPtr(0)->data);
        if (node && record) {
            *record = node->request;
            if (IsBlockClass(RequestClassBits(*record))) record->SetName(node->name);
        }
        if (mode == 2 && record) {
            formula::FormulaParamInfo shown = *record;
            ShowContent(&shown, nullptr, 0);
            if (CKtGridTable* grid = GetGrid()) grid->RequestRowData();
        }
        return 1;
    }
    std::string section = plat::profile::readString(kStartSection, kCustomPageKey, "", GetFilterMenuCfgPath());
    const std::string file = GetReportTabIniPath();
    // Without a custom page the table offers the market tabs of the default section.
    if (section.empty()) section = kDefaultReportTabSection;
    m_wndTab.SetOrderStore(file, section);
    for (const auto& [key, value] : plat::profile::sectionEntries(section, file)) {
        if (value.empty()) continue;
        AddTab(key, value, nullptr);
        m_tabLines.push_back(key + "=" + value);
    }
    return 1;
}

void CTableBaseWnd::RebuildTabs(int, int flag)
{
    if (flag) return;
    CViewCutPage* page = GetOwnerPage();
    PageTabSettings* settings = page ? page->ContainerRecord().Settings() : nullptr;
    if (!settings) return;
    const int index = m_wndTab.GetCurSel();
    settings->lastTab = std::int16_t(index);
    const COstCoolTab::OstTCItem* item = m_wndTab.GetItemPtr(index);
    const auto* node = item ? reinterpret_cast<const TabNode*>(item->data) : nullptr;
    if (node) {
        const int from = std::max(0, int(m_tabLines.size()) - m_wndTab.GetItemCount());
        bool present = false;
        for (int i = from; i < int(m_tabLines.size()) && !present; ++i)
            present = m_tabLines[std::size_t(i)].rfind(node->name, 0) == 0;
        if (!present) {
            char line[256];
            std::snprintf(line, sizeof line, "%s=%hx;%hx;%hx;%s", node->name.c_str(),
                          static_cast<unsigned short>(node->request.first),
                          static_cast<unsigned short>(node->request.second),
                          static_cast<unsigned short>(node->request.market), CutName(node->layoutName).c_str());
            m_tabLines.push_back(line);
        }
    }
    settings->lines = m_tabLines;
}

int CTableBaseWnd::OnChangeCurrencyTab(int index, COstCoolTab::OstTCItem* item)
{
    if (!item) return 0;
    CKtExchangeRate* rates = EnsureExchangeRate();
    plat::Menu menu;
    for (std::size_t i = 0; i < rates->currencyList.size(); ++i) {
        const auto& currency = rates->currencyList[i];
        menu.appendMenu(plat::MF_STRING, std::uint32_t(i + 1), currency.symbol.empty() ? currency.code : currency.symbol);
    }
    const plat::Point at = clientToScreen(plat::Point{item->rect.left, item->rect.top});
    const std::uint32_t chosen = menu.trackPopupMenu(
        plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, at.x, at.y, this);
    if (chosen == 0 || chosen > rates->currencyList.size() || int(chosen) == rates->displayPosition + 1) return 0;
    const auto& currency = rates->currencyList[chosen - 1];
    const std::string text = (currency.symbol.empty() ? currency.code : currency.symbol) + kCurrencyMark;
    item->text = text;
    if (exists()) m_wndTab.invalidate();
    if (!plat::profile::replaceSection(kCurrencySection, {{text, kCurrencyLine}}, GetReportTabIniPath()))
        WriteRunLog("the currency tab could not be written to ReportTab.ini");
    rates->displayPosition = int(chosen) - 1;
    const std::string folder = GetUserDataPath(kFolderSetting) + "UserSeting";
    plat::makeDirs(folder);
    if (!plat::profile::writeInt("Pos", "CurPos", rates->displayPosition, folder + "/WHHL.ini"))
        WriteRunLog("the chosen currency could not be written to WHHL.ini");
    (void)index;
    return 1;
}

// ===== the web view =====

std::string CTableBaseWnd::ResolveWebPage(const std::string& page)
{
    if (plat::isWebUrl(page)) return page;
    std::string path;
    for (const std::string& part : Split(page, '/')) {
        for (const std::string& piece : Split(part, '\\')) {
            if (!plat::isSafeFileName(piece)) return std::string();
            path += (path.empty() ? "" : "/") + piece;
        }
    }
    if (path.empty()) return std::string();
    return GetUserDataPath(kWebPageFolder) + path;
}

bool CTableBaseWnd::UseHtmlReport()
{
    if (m_bHtmlMode) return false;
    CKtGridTable* grid = GetGrid();
    if (grid && grid->LocateHostPage()) return false;
    if (!m_pHtmlView && plat::profile::readInt(kOptionSection, kHtmlReportKey, 0, GetFilterMenuCfgPath()) == 0)
        return false;
    return grid && dynamic_cast<CGridTableReport*>(grid) != nullptr;
}

CKtHtmlView* CTableBaseWnd::EnsureHtmlView(const std::string& page)
{
    if (m_pHtmlView) return m_pHtmlView;
    auto view = std::make_unique<CKtHtmlView>();
    if (!view->createView(*this, plat::Rect{}, kHtmlViewId, nullptr)) return nullptr;
    // Only an http(s) address or a checked page of the web-page folder is shown.
    if (const std::string target = ResolveWebPage(page); !target.empty()) view->m_strUrl = target;
    view->onInitialUpdate();
    view->moveWindow(plat::Rect{});
    m_ownedHtmlView = std::move(view);
    m_pHtmlView = m_ownedHtmlView.get();
    return m_pHtmlView;
}

void CTableBaseWnd::SetHtmlMode(TabNode* node, bool on)
{
    CKtGridTable* grid = GetGrid();
    if (on) {
        m_bHtmlMode = true;
        if (node) {
            if (CKtHtmlView* view = EnsureHtmlView(node->text)) {
                view->show();
                view->enable(true);
            }
        }
        if (m_wndVScroll.exists()) m_wndVScroll.show(plat::SW_HIDE), m_wndVScroll.enable(false);
        if (grid) grid->show(plat::SW_HIDE), grid->enable(false);
    } else {
        m_bHtmlMode = false;
        if (m_ownedHtmlView && m_ownedHtmlView->exists()) m_ownedHtmlView->destroy();
        m_ownedHtmlView.reset();
        m_pHtmlView = nullptr;
        if (m_wndVScroll.exists()) m_wndVScroll.show(), m_wndVScroll.enable(true);
        if (grid) grid->show(), grid->enable(true);
    }
    RecalcLayout(plat::Rect{});
}

PageFrame* CTableBaseWnd::GetParentChildFrame() const { return PageFrameOf(parent()); }

int CTableBaseWnd::ActivateOwnerPage(CViewCutPage* page, int flag)
{
    if (!page) page = GetOwnerPage();
    PageFrame* frame = GetParentChildFrame();
    if (!page || !frame) return 0;
    return frame->ActivateView(page, flag != 0) ? 1 : 0;
}

plat::LParam CTableBaseWnd::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgChangeActiveTab)) return OnTabChanged(w, l);
    if (msg == plat::registerMessage(kMsgTabRButtonUp)) {
        const auto* note = reinterpret_cast<const TabStripNotification*>(l);
        int previous = note ? note->nCode : -1;
        return SelectTab(int(w), &previous);
    }
    if (msg == plat::registerMessage(kTabChangeHlMessage))
        return OnChangeCurrencyTab(int(w), m_wndTab.GetItemPtr(int(w)));
    return plat::Window::onMessage(msg, w, l);
}
