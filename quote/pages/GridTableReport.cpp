// The market quote list: header titles, layouts, opening a request, ranking.
#include "host/Messages.h"
#include "quote/pages/GridTableReport.h"

#include "common/FolderBuilder.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypeIndex.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/StyleTemplateFiles.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollInfo.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "host/RequestSwitch.h"
#include "quote/GridHost.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kReportLayoutTemplateKind = 4;

std::string ReportUpper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool ReportIsListRequest(const RequestInfo& record)
{
    const std::uint32_t source = RequestSourceClass(record);
    return source == kSourceBlock || source == kSourceCodeList;
}

std::string ReportSettingFile(const char* name) { return GetUserDataPath(kFolderSetting) + name; }

} // namespace

namespace quotereport {

std::string MarketSelectorText(std::uint16_t market)
{
    char buf[16];
    // The signed word widened, as "%0x" prints it: 0x8100 gives ffff8100.
    std::snprintf(buf, sizeof buf, "%0x", static_cast<unsigned>(static_cast<int>(static_cast<std::int16_t>(market))));
    std::string text = buf;
    if (text.size() > 4) text = text.substr(text.size() - 4);
    if (text.size() > 3) text = ReportUpper(text);
    return text;
}

bool MatchNamePattern(const std::string& rawPattern, const std::string& name)
{
    std::string pattern = rawPattern;
    std::size_t start = 0;
    bool trailing = false;
    if (!pattern.empty() && pattern.front() == '*') {
        pattern.erase(0, 1);
        start = 1;
    }
    if (!pattern.empty() && pattern.back() == '*') {
        pattern.pop_back();
        trailing = true;
    }
    if (pattern.empty() || start > name.size()) return false;
    const std::size_t at = name.find(pattern, start);
    if (at == std::string::npos) return false;
    return !trailing || at + pattern.size() < name.size();
}

std::string MatchHeaderSection(const std::vector<std::string>& sections, const std::string& marketText,
                               const std::string& nameText)
{
    std::string taken;
    if (marketText.size() > 3) {
        const std::string lastWild = marketText.substr(0, marketText.size() - 1) + "*";
        const std::string threeWild = marketText.substr(0, 1) + "***";
        for (const std::string& section : sections) {
            if (section.find(marketText) != std::string::npos) {
                taken = section;
                break;
            }
            if (section.find(lastWild) != std::string::npos)
                taken = section;
            else if (section.find(threeWild) != std::string::npos && taken.empty())
                taken = section;
        }
    }
    if (!taken.empty() || nameText.empty()) return taken;
    const std::string name = ReportUpper(nameText);
    for (const std::string& section : sections) {
        std::size_t from = 0;
        while (from <= section.size()) {
            const std::size_t comma = section.find(',', from);
            const std::string pattern =
                section.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            if (MatchNamePattern(pattern, name)) return section;
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return {};
}

int StepRankId(const std::vector<int>& list, int current, bool previous)
{
    if (list.empty()) return -1;
    const int n = static_cast<int>(list.size());
    if (previous) {
        for (int i = 0; i < n; ++i)
            if (list[i] == current) return list[i == 0 ? n - 1 : i - 1];
        return -1;
    }
    for (int i = n - 1; i >= 0; --i)
        if (list[i] == current) return list[i == n - 1 ? 0 : i + 1];
    return -1;
}

std::vector<RankMenuItemRecord> ReadRankMenuItems()
{
    std::vector<RankMenuItemRecord> items;
    const std::string profile = CPublicData::MainProfilePath();
    CPublicData* data = GetPublicData();
    if (!data || profile.empty()) return items;
    std::vector<std::string> keys;
    data->GetSectionKeys(kRankMenuSection, &keys, profile);
    for (const std::string& key : keys) {
        RankMenuItemRecord record;
        if (IniReadHexBlock(kRankMenuSection, key, &record, sizeof record, profile) <= 0) continue;
        items.push_back(record);
    }
    return items;
}

} // namespace quotereport

CGridTableReport::CGridTableReport()
{
    layoutName = GetLayoutName();
    pageTable.paged = true;
    SetHelpID(quotereport::kHelpId);
}

const std::vector<std::uint16_t>& CGridTableReport::DefaultColumns() const
{
    static const std::vector<std::uint16_t> ids = {10075, 10058, 10047, 10076, 10048, 10049, 10050,
                                                   10051, 10052, 10053, 10054, 10055, 10056, 10057,
                                                   10067, 10122, 10070, 10059, 10060};
    return ids;
}

void CGridTableReport::LoadHeaderTitles(const RequestInfo* record)
{
    m_mapColTitles.clear();
    if (!record) return;
    const std::string nameText = ReportIsListRequest(*record) ? record->GetName() : std::string();
    const std::string marketText = quotereport::MarketSelectorText(record->market);
    if (nameText.empty() && marketText.empty()) return;
    CPublicData* data = GetPublicData();
    if (!data) return;
    const std::string file = ReportSettingFile(quotereport::kHeaderTitleFile);
    std::vector<std::string> sections;
    data->GetSectionKeys(nullptr, &sections, file);
    if (sections.empty()) return;
    const std::string section = quotereport::MatchHeaderSection(sections, marketText, nameText);
    if (section.empty()) return;
    std::vector<std::string> keys;
    data->GetSectionKeys(section.c_str(), &keys, file);
    for (const std::string& key : keys) {
        std::string value;
        data->ReadIniString(section, key, value, file);
        if (value.empty()) continue;
        m_mapColTitles[static_cast<std::uint16_t>(std::atoi(key.c_str()))] = value;
    }
}

// A futures market's table before the user saved a layout for it: open interest and the
// previous settlement take the place of the share columns its group lacks (总手, 金额, 换手率, 量比).
static const std::vector<std::uint16_t>& FuturesDefaultColumns()
{
    static const std::vector<std::uint16_t> ids = {10058, 10047, 10076, 10049, 10050, 10057, 10055,
                                                   10056, 10160, 10161, 10171, 10052, 10172, 10182,
                                                   10048, 10053, 10054, 10180};
    return ids;
}

std::vector<std::uint16_t> CGridTableReport::LayoutIds(const std::string& name) const
{
    std::vector<std::vector<std::string>> rows;
    if (name.empty() || name == quotereport::kDefaultLayout || ReadTemplateSection(name, rows, kReportLayoutTemplateKind) <= 0) {
        // The built-in columns follow the market shown: the layout in use is the one the
        // table was made with, a share market's as often as not.
        const auto futures = [](const std::string& layout) { return layout == "国内期货" || layout == "外盘期货"; };
        if (futures(name) || futures(DefaultLayoutNameFor(requestInfo)))
            return FuturesDefaultColumns();
        return DefaultColumns();
    }
    std::vector<std::uint16_t> ids;
    for (const auto& row : rows)
        if (!row.empty()) ids.push_back(static_cast<std::uint16_t>(std::atoi(row[0].c_str())));
    return ids;
}

void CGridTableReport::LoadColumns(const std::string& requested)
{
    FreeColumns(-1, -1);
    const int rankId = sorting.column != -1 ? sortFieldId : -1;
    std::string name = requested;
    if (!UsesColumnLayouts())
        name = quotereport::kDefaultLayout;
    else if (name.empty())
        GetTabLayoutName(name, quotereport::kDefaultLayout);
    layoutName = name;
    // The basic quote ids resolve in the layout's own column group; a layout without one (the
    // default, a user's) keeps the group in use, or its columns would have no entries.
    if (FindColumnGroup(name)) g_BaseColumnGroup = name;
    for (const std::uint16_t id : LayoutIds(name)) AddColumn(id);
    if (rankId != -1) ReplaceColumn(m_nFixedColCount, static_cast<std::uint16_t>(rankId));
    CKtGridTable::LoadColumns(name);
    FitIdentityColumns();
}

int CGridTableReport::SetupTable(GridTableInfo* info)
{
    const int result = CKtGridTable::SetupTable(info);
    // New columns come at their layout's widths: the codes and names shown still fit.
    if (result && info && (info->flags & kTableColumns)) FitIdentityColumns();
    return result;
}

void CGridTableReport::SetRequestInfo(const RequestInfo* record)
{
    // Another content's codes and names are no measure for this one's columns.
    if (record && (record->first != requestInfo.first || record->second != requestInfo.second ||
                   record->market != requestInfo.market || record->GetName() != requestInfo.GetName()))
        widestCode = widestName = 0;
    CKtGridTable::SetRequestInfo(record);
}

void CGridTableReport::FitIdentityColumns()
{
    for (const auto& [id, widest] : {std::pair{quotecol::kCode, widestCode}, std::pair{quotecol::kName, widestName}}) {
        int col = -1;
        if (widest <= 0 || !FindColumnById(id, &col) || col < 0 || col >= m_nColCount) continue;
        sizes.WidenColumnTo(col, widest);
    }
}

void CGridTableReport::RebuildTable()
{
    GridTableInfo info;
    info.flags = kTableQuoteRows;
    info.rows = m_nRowCount;
    info.fixedRows = m_nFixedRowCount;
    info.name = layoutName;
    SetupTable(&info);
}

int CGridTableReport::EnumerateRequestCodes(const RequestInfo& record, std::vector<StockUserInfo*>* out,
                                            int* position)
{
    int count = 0;
    RequestEnumerateCodes(&record, &count, out, position);
    return count;
}

bool CGridTableReport::HasCodeSource() { return WorkspaceHasFrame(); }

bool CGridTableReport::HasMarketType(std::uint16_t market)
{
    return BourseListsMarket(market);
}

int CGridTableReport::OpenRequest(const RequestInfo* record, int extra, bool forceReload)
{
    currentStockIndex = -1;
    if (!record) return 3;
    const bool list = ReportIsListRequest(*record);
    // The force flag stands for the changed code byte of a reopen: the stored record keeps its code.
    if (!forceReload && !list && std::memcmp(record, &requestInfo, sizeof(RequestInfo)) == 0 &&
        m_nRowCount != m_nFixedRowCount)
        return 3;
    SetRequestInfo(record);
    if (!HasCodeSource()) return 1;
    ResetRows();
    LoadHeaderTitles(&requestInfo);
    std::vector<StockUserInfo*> found;
    EnumerateRequestCodes(requestInfo, &found, &currentStockIndex);
    const std::uint16_t market = requestInfo.market;
    const std::uint16_t marketClass = market & 0xF000;
    for (std::uint16_t board : BoardsHeldInList(requestInfo.market)) {
        RequestInfo more = requestInfo;
        more.market = board;
        // Only boards the exchange lists: a type it lacks would stand for the whole exchange.
        if (!HasMarketType(more.market)) continue;
        int none = -1;
        EnumerateRequestCodes(more, &found, &none);
    }
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](StockUserInfo* s) { return !s || s->key.market == 0 || s->key.code[0] == '\0'; }),
                found.end());
    // One row per instrument, in the order found.
    std::vector<StockUserInfo*> seen;
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&seen](StockUserInfo* s) {
                                   if (std::find(seen.begin(), seen.end(), s) != seen.end()) return true;
                                   seen.push_back(s);
                                   return false;
                               }),
                found.end());
    // A type its exchange doesn't list (上证基金 without funds) has no instruments: the lookup
    // stands another list of the exchange for it, none of whose instruments is of the type.
    if (!list && (market & 0xF) != 0 && FindBourseOfMarket(market) && !HasMarketType(market) &&
        std::none_of(found.begin(), found.end(), [market](const StockUserInfo* s) { return s && s->key.market == market; }))
        found.clear();
    marketListsNone = found.empty() && !list;
    if (found.empty()) {
        ResetRows();
    } else if (sorting.IsColumnStale() && !skipNextServerSort) {
        // The rows come with the ranking answers.
        rowStocks.resize(static_cast<std::size_t>(m_nFixedRowCount) + found.size(), nullptr);
    } else {
        rowStocks.insert(rowStocks.end(), found.begin(), found.end());
    }
    if (list || marketClass == 0x4000 || marketClass == 0x5000 || marketClass == 0x6000 || market == 0x0800 ||
        market == 0x0418)
        rankingUserList = found;
    else
        rankingUserList.clear();
    Rebuild();
    ResetCellStates();
    ApplyDisplayMode(false);
    widestCode = widestName = 0;
    const int row = std::min(m_nFixedRowCount, m_nRowCount - 1);
    int codeCol = -1, nameCol = -1;
    const bool code = row >= 0 && FindColumnById(quotecol::kCode, &codeCol) && codeCol >= 0;
    const bool name = row >= 0 && FindColumnById(quotecol::kName, &nameCol) && nameCol >= 0;
    for (const StockUserInfo* stock : found) {
        if (code) widestCode = std::max(widestCode, cellPainter.GetStringExtent(row, codeCol, stock->key.codeText(), nullptr).cx);
        if (name) widestName = std::max(widestName, cellPainter.GetStringExtent(row, nameCol, stock->GetName(), nullptr).cx);
    }
    FitIdentityColumns();
    // Rows left empty for a ranking that no request of the page may bring.
    AwaitRanking();
    AwaitRowQuotes();
    (void)extra;
    return 1;
}

void CGridTableReport::ResetCellStates()
{
    // A ranking shows its column in place of the one beside the fixed columns; the layout
    // comes back when the new request ranks by another column or by none.
    const int rankShown = sorting.column != -1 ? sortFieldId : -1;
    CKtGridTable::ResetCellStates();
    if (requestInfo.first == kRequestKindBlock) {
        sorting.column = static_cast<std::int16_t>(m_nFixedColCount);
        sortFieldId = quotecol::kChangePercent;
        sorting.ascending = false;
    }
    const int rankNow = sorting.column != -1 ? sortFieldId : -1;
    if (rankShown != -1 && rankShown != rankNow && !columns.empty()) LoadRankLayout(rankNow);
}

void CGridTableReport::LoadRankLayout(int rankId)
{
    // The layout's own columns, the ranked one (if any) sized beside the fixed columns.
    LoadColumns(layoutName);
    if (rankId != -1) columnChars.Size(static_cast<std::uint16_t>(rankId));
}

std::string CGridTableReport::GetGridName()
{
    switch (requestInfo.market) {
    case 0x1101: return "上海Ａ股报价表";
    case 0x1102: return "上海Ｂ股报价表";
    case 0x1103: return "上海国债报价表";
    case 0x1201: return "深圳Ａ股报价表";
    case 0x1202: return "深圳Ｂ股报价表";
    case 0x1203: return "深圳国债报价表";
    default: return CKtGridTable::GetGridName();
    }
}

void CGridTableReport::OnRefreshDisplay(int, int)
{
    // Nothing is asked for while a page file loads.
    if (LocateHostPage() && GetRequestSwitch() == 0) return;
    GridHost* host = GetGridHost();
    if ((host && host->IsFrameViewType(host->FrameOf(ancestors.Page()), kSplitAnalysisViewType)) || !sorting.IsColumnStale())
        CKtGridTable::RequestRowData();
    else
        SendRequest(sorting.column, -1, 1);
}

void CGridTableReport::RequestRowData()
{
    qzTableColume* column = sorting.column != -1 ? GetColumn(sorting.column) : nullptr;
    if (column && column->GetColumnId() != sorting.keys.columnId) {
        // No fallback: a ranking that builds nothing must not come back here.
        SendRequest(sorting.column, -1, 0);
        return;
    }
    CKtGridTable::RequestRowData();
}

void CGridTableReport::ApplyRankColumn(int columnId)
{
    sorting.column = static_cast<std::int16_t>(m_nFixedColCount);
    sortFieldId = columnId;
    LoadRankLayout(columnId);
    sorting.column = static_cast<std::int16_t>(m_nFixedColCount);
    InvalidateGrid();
    SendRequest(sorting.column, -1, 1);
}

void CGridTableReport::OnRankMenuCommand(std::uint32_t id)
{
    for (const RankMenuItemRecord& item : quotereport::ReadRankMenuItems()) {
        const bool ascending = item.ascendingCommand == static_cast<std::int32_t>(id);
        if (!ascending && item.descendingCommand != static_cast<std::int32_t>(id)) continue;
        sorting.ascending = ascending;
        ApplyRankColumn(item.columnId);
        return;
    }
}

bool CGridTableReport::HandleRankKey(std::uint32_t key)
{
    if (sortFieldId == -1) return false;
    if (key == '8' && (plat::getKeyState(plat::VK_SHIFT) < 0)) key = plat::VK_MULTIPLY;
    const bool previous = key == plat::VK_MULTIPLY;
    if (!previous && key != plat::VK_DIVIDE && key != plat::VK_OEM_2) return false;
    std::vector<int> list;
    const auto& fixed = quotereport::kRankingViewIds;
    if (requestInfo.first == kRequestKindBlock && std::find(std::begin(fixed), std::end(fixed), sortFieldId) != std::end(fixed))
        list.assign(std::begin(fixed), std::end(fixed));
    else
        for (const RankMenuItemRecord& item : quotereport::ReadRankMenuItems()) list.push_back(item.columnId);
    const int next = quotereport::StepRankId(list, sortFieldId, previous);
    if (next == -1) return true;
    ApplyRankColumn(next);
    return true;
}

void CGridTableReport::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (HandleRankKey(key)) return;
    CKtGridTable::OnKeyDown(key, repeat, flags);
}

void CGridTableReport::OnFixedRowClick(const CCellID& cell, int direction)
{
    if (PreHeaderClick(cell)) return;
    if (cell.col == 0 || cell.col == 1) skipNextServerSort = 1;
    if (sorting.column != -1) {
        const std::int16_t col = sorting.column;
        const bool up = sorting.ascending;
        RequestInfo copy = requestInfo;
        OpenRequest(&copy, 0, true);
        sorting.column = col;
        sorting.ascending = up;
    }
    if (direction == -1) {
        if (cell.col == sorting.column) {
            sorting.ascending = !sorting.ascending;
            ++sorting.clickCount;
        } else {
            sorting.ascending = false;
            sorting.clickCount = 0;
            sorting.column = static_cast<std::int16_t>(cell.col);
        }
    }
    if (!IsLocalSortColumn())
        std::fill(rowStocks.begin(), rowStocks.end(), nullptr);
    InvalidateGrid();
    if (sorting.clickCount % 3 == 2) {
        InvalidateGrid();
        if (plat::Window* host = parent()) host->send(plat::registerMessage(kMsgChangeActiveTab), 0, 0);
        return;
    }
    if (exists()) setScrollPos(plat::SB_VERT, 0, true);
    SendRequest(sorting.column, -1, 1);
    AwaitRanking();
}

namespace {

// The file's text without the section [name] (its header line up to the next section).
std::string ReportTextWithoutSection(const std::string& text, const std::string& name)
{
    std::string out;
    bool skipping = false;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(from, next - from);
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r' || bare.back() == ' ')) bare.pop_back();
        if (!bare.empty() && bare.front() == '[') skipping = bare == "[" + name + "]";
        if (!skipping) out += line;
        from = next;
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

} // namespace

void CGridTableReport::SaveColumnOrder()
{
    std::string name;
    GetTabLayoutName(name, quotereport::kDefaultLayout);
    std::vector<std::vector<std::string>> rows;
    if (name.empty() || ReadTemplateSection(name, rows, kReportLayoutTemplateKind) <= 0) return;
    const std::string path = GetTemplateFilePath(kReportLayoutTemplateKind);
    std::string text;
    plat::readFile(path, text);
    text = ReportTextWithoutSection(text, name);
    text += "[" + name + "]\r\n";
    for (int i = 0; i < m_nColCount; ++i) {
        const qzTableColume* column = GetColumn(i);
        if (!column) continue;
        text += std::to_string(i) + "=" + std::to_string(column->columnId) + "\r\n";
    }
    if (!plat::writeFileAtomic(path, text)) return;
    SaveTabLayoutName(name);
}

std::vector<std::uint16_t> CGridTableReport::LayoutColumnIds()
{
    std::vector<std::uint16_t> shown = CKtGridTable::LayoutColumnIds();
    if (sorting.column == -1) return shown;
    // A sort shows its column beside the fixed ones: the layout's own list gives its place.
    const std::vector<std::uint16_t> layout = LayoutIds(layoutName);
    std::vector<std::uint16_t> ids;
    for (const std::uint16_t id : layout)
        if (std::find(shown.begin(), shown.end(), id) != shown.end() &&
            std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    // Other columns keep their shown order; a sort's column the layout lacks is the sort's alone.
    for (const std::uint16_t id : shown)
        if (std::find(ids.begin(), ids.end(), id) == ids.end() && int(id) != sortFieldId) ids.push_back(id);
    return ids;
}

bool CGridTableReport::MoveColumn(int from, int to, int extra)
{
    const bool moved = CKtGridTable::MoveColumn(from, to, extra);
    if (moved) SaveColumnOrder();
    return moved;
}
