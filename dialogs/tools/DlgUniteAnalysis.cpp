#include "dialogs/tools/DlgUniteAnalysis.h"

#include "controls/ControlHost.h"
#include "host/Messages.h"
#include "chart/FormulaCalc.h"
#include "chart/objects/KtRequest.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/TextFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockDay.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "controls/HeaderCtrlEx.h"
#include "controls/grid/ColumnDictionary.h"
#include "data/store/StoreSources.h"
#include "formula/data/DragDataInfo.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Archive.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/App.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr plat::DluRect kUniteRect{0, 0, 276, 145};
constexpr int kUniteColumnWidth = 70;
constexpr std::size_t kUniteValueBytes = 100;
constexpr std::size_t kUniteCodeChars = 6;
constexpr std::uint16_t kUniteGroupB = 11237;
constexpr std::uint16_t kUniteGroupH = 11251;
constexpr std::uint16_t kUniteGroupNone = 11265;
constexpr std::uint16_t kUniteTotalShares = 11267;
constexpr int kFinanceTotalShares = 11151;
// The float ratio columns and the finance field each divides by the total.
constexpr std::uint16_t kUniteRatioA = 11228, kUniteRatioB = 11242, kUniteRatioH = 11256;
constexpr int kFinanceFloatA = 11157, kFinanceFloatB = 11155, kFinanceFloatH = 11156;
constexpr std::uint16_t kUniteRatioAB = 11265, kUniteRatioAH = 11266;
constexpr std::uint16_t kUniteEps = 11268, kUniteNetAssets = 11269, kUniteRoe = 11270;
constexpr int kFinanceEps = 11195, kFinanceNetAssets = 11196, kFinanceRoe = 11199;
// The fourteen columns of a share, by their place after the share's code column.
constexpr int kUniteGroupSize = 14;
constexpr int kUniteFieldLast = 2, kUniteFieldVolume = 3, kUniteFieldFloat = 4, kUniteFieldGain = 6;
constexpr int kUniteFieldGain5 = 7, kUniteFieldGain60 = 10, kUniteFieldPe = 11, kUniteFieldTurnover = 12;
constexpr int kUniteFieldFloatValue = 13;
constexpr int kUniteGainDays[] = {5, 10, 20, 60};
constexpr std::uint16_t kUniteDayUnit = 0x10;
constexpr double kUniteNearZero = 0.00001;
constexpr std::size_t kUniteCountAt = 16;
constexpr std::uint16_t kUniteQuoteRequest = 0x0201;
constexpr std::size_t kUniteQuoteHead = 20;
constexpr std::size_t kUniteQuoteTail = 8;
constexpr int kUniteQuoteFlags = 1;
constexpr int kUniteQuoteKind = 0;  // the frame picks the server from the packet
constexpr plat::WParam kUniteShowCode = 0x1000;
// A columns file of a few dozen columns is a few hundred bytes.
constexpr std::uint64_t kUniteColumnsLimit = 1 << 20;
constexpr const char* kUniteSubMenus[] = {"A股", "B股", "H股", "其他"};
constexpr const char* kUniteShareKeys[3][2] = {{"A-Type", "A-Code"}, {"B-Type", "B-Code"}, {"H-Type", "H-Code"}};

plat::DialogTemplate UniteTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgUniteAnalysis::kDialogId;
    tpl.caption = "联动分析";
    tpl.rect = kUniteRect;
    tpl.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX |
                plat::WS_MAXIMIZEBOX;
    tpl.add(plat::DlgItemKind::ListView, CDlgUniteAnalysis::kListId, {}, {0, 0, kUniteRect.cx, kUniteRect.cy},
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER);
    return tpl;
}

struct UniteWindow {
    // At exit without the program's release the window has gone with the application.
    ~UniteWindow()
    {
        if (!plat::App::instance()) (void)dialog.release();
    }
    std::unique_ptr<CDlgUniteAnalysis> dialog;
    plat::WindowId id = 0;
};

UniteWindow& uniteWindow()
{
    static UniteWindow w;
    return w;
}

StockUserInfo* UniteShareOf(const CUniteLineData& line, int kind)
{
    switch (kind) {
    case 0: return line.a;
    case 1: return line.b;
    case 2: return line.h;
    default: return nullptr;
    }
}

std::int32_t UniteI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

// A finance field of the record, 0 when it is not there.
double UniteFinance(const HisFinanceData* record, int field)
{
    const double v = GetFinanceFieldValue(record, field);
    return v == kInvalidFinanceValue || !std::isfinite(v) ? 0.0 : v;
}

} // namespace

int UniteShareKind(int id)
{
    if (id >= kUniteFirstColumnId && id < kUniteGroupB) return 0;
    if (id >= kUniteGroupB && id < kUniteGroupH) return 1;
    if (id >= kUniteGroupH && id < kUniteGroupNone) return 2;
    return 3;
}

std::uint16_t UniteMarketOfType(const std::string& text)
{
    return std::uint16_t(std::strtoul(std::string(plat::trimWhite(text)).c_str(), nullptr, 10));
}

std::vector<UniteColData> DefaultUniteColumns()
{
    return {{11224, "A股名称"}, {11225, "A股价"}, {11228, "A比例"}, {11238, "B股名称"},
            {11239, "B股价"},   {11242, "B比例"}, {11252, "H股名称"}, {11253, "H股价"},
            {11256, "H比例"},   {11265, "A/B"},   {11266, "A/H"},    {11267, "总股本"}};
}

bool ReadUniteColumns(const std::string& path, std::vector<UniteColData>& columns)
{
    columns.clear();
    plat::Archive ar;
    if (!ar.loadFile(path, kUniteColumnsLimit)) return false;
    std::int32_t count = 0;
    // Each column takes at least its id and a length byte.
    if (!ar.readI32(count) || count < 0 || std::size_t(count) > ar.remaining() / 3) return false;
    std::vector<UniteColData> read(static_cast<std::size_t>(count));
    for (UniteColData& column : read)
        if (!ar.readU16(column.id) || !ar.readString(column.title)) return false;
    columns = std::move(read);
    return true;
}

bool WriteUniteColumns(const std::string& path, const std::vector<UniteColData>& columns)
{
    plat::Archive ar;
    ar.writeI32(std::int32_t(columns.size()));
    for (const UniteColData& c : columns) {
        ar.writeU16(c.id);
        ar.writeString(c.title);
    }
    return ar.saveToFile(path);
}

std::optional<plat::Menu> UniteColumnMenu()
{
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, kUniteDeleteId, GetColumnTitle(kUniteDeleteId));
    plat::Menu subs[4];
    for (std::uint16_t id = kUniteFirstColumnId; id <= kUniteLastColumnId; ++id)
        if (const std::string title = GetColumnTitle(id); !title.empty())
            subs[UniteShareKind(id)].appendMenu(plat::MF_STRING, id, title);
    for (int g = 0; g < 4; ++g)
        if (subs[g].getMenuItemCount() > 0) popup.appendPopup(kUniteSubMenus[g], subs[g]);
    return popup;
}

CDlgUniteAnalysis::CDlgUniteAnalysis(plat::Window* parent) : COstBaseDialog(UniteTemplate(), parent)
{
    bindControl(kListId, m_list);
}

CDlgUniteAnalysis::~CDlgUniteAnalysis() { destroy(); }

std::string CDlgUniteAnalysis::LinesPath() { return GetUserDataPath(kFolderSetting) + kUniteLinesFile; }
std::string CDlgUniteAnalysis::ColumnsPath() { return GetUserDataPath(kFolderSetting) + kUniteColumnsFile; }

bool CDlgUniteAnalysis::OnInitDialog()
{
    m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FLATSB | plat::LVS_EX_FULLROWSELECT);
    if (m_list.SubclassHeader(1)) m_list.GetHeader()->SetMenuSource([](int) { return UniteColumnMenu(); });
    m_list.moveWindow(clientRect());
    ReadLines();
    ReadColumns();
    BuildRows();
    InsertColumns();
    SendQuoteRequest();
    for (std::size_t c = 0; c < m_columns.size(); ++c) ComputeColumn(c);
    FillList();
    return true;
}

void CDlgUniteAnalysis::ReadLines()
{
    m_lines.clear();
    const std::string path = LinesPath();
    if (!plat::fileExists(path)) {
        plat::messageBox(this, "文件" + path + "不存在!", {}, plat::MB_OK);
        return;
    }
    for (int n = 0;; ++n) {
        const std::string section = std::to_string(n);
        auto line = std::make_unique<CUniteLineData>();
        bool any = false;
        for (int s = 0; s < 3; ++s) {
            const std::string type(plat::trimWhite(
                plat::profile::readString(section, kUniteShareKeys[s][0], "", path, kUniteValueBytes)));
            const std::string code(plat::trimWhite(
                plat::profile::readString(section, kUniteShareKeys[s][1], "", path, kUniteValueBytes)));
            if (type.empty() || code.empty()) continue;
            // Every type is a decimal market word; a code the table lacks gives its default record.
            const CodeInfo key(UniteMarketOfType(type), code.substr(0, kUniteCodeChars));
            (s == 0 ? line->a : s == 1 ? line->b : line->h) = FindStockByCodeInfo(&key, true);
            any = true;
        }
        if (!any) break;
        m_lines.push_back(std::move(line));
    }
}

void CDlgUniteAnalysis::ReadColumns()
{
    // The window starts with the default columns each time it is made; a file that does not
    // read back keeps them.
    m_columns = DefaultUniteColumns();
    const std::string path = ColumnsPath();
    if (!WriteUniteColumns(path, m_columns)) WriteRunLog("linked analysis: cannot write " + path);
    std::vector<UniteColData> read;
    if (ReadUniteColumns(path, read))
        m_columns = std::move(read);
    else
        WriteRunLog("linked analysis: unreadable columns file " + path);
}

void CDlgUniteAnalysis::BuildRows()
{
    m_rows.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        auto row = std::make_unique<DisplayLineData>();
        row->texts.assign(m_columns.size(), std::string());
        row->line = m_lines[i].get();
        row->position = std::int32_t(i);
        m_rows.push_back(std::move(row));
    }
}

void CDlgUniteAnalysis::SendQuoteRequest()
{
    if (!WorkspaceHasFrame() || m_lines.empty()) return;
    plat::RecordWriter out(kUniteQuoteHead + 24 * m_lines.size() + kUniteQuoteTail);
    m_nLastSerial = NextRequestSerial(1);
    out.u16(kUniteQuoteRequest);
    out.u8(m_nLastSerial);
    out.fill(13);
    out.i16(std::int16_t(3 * m_lines.size()));
    out.fill(2);
    for (const auto& line : m_lines) {
        for (const StockUserInfo* share : {line->a, line->b, line->h}) {
            std::uint8_t code[CodeInfo::kImageSize] = {};
            if (share) share->key.toBytes(code);
            out.bytes(code, sizeof code);
        }
    }
    out.fill(kUniteQuoteTail);
    std::vector<std::uint8_t> packet = out.take();
    RequestPost(packet.data(), int(packet.size()), kUniteQuoteFlags, kUniteQuoteKind);
}

int CDlgUniteAnalysis::OnCommData(const CommEventRecord* event)
{
    if (!event || event->word4 != 4 || !event->data || event->received < 3) return 0;
    const std::uint8_t* data = event->data;
    if ((data[0] | (data[1] << 8)) != kUniteQuoteRequest || data[2] != m_nLastSerial) return 0;
    if (event->received < int(kUniteQuoteHead)) return 1;
    // The records, each read only while it is whole; a record of no size ends the walk.
    const std::uint8_t* end = data + event->received;
    const std::uint8_t* at = data + kUniteQuoteHead;
    const int count = std::int16_t(data[kUniteCountAt] | (data[kUniteCountAt + 1] << 8));
    for (int i = 0; i < count && end - at >= CodeInfo::kImageSize; ++i) {
        const CodeInfo code = CodeInfo::fromBytes(at);
        int size = 0;
        NextRealTimeRecord(at, &code, &size, nullptr);
        if (size <= 0 || end - at < size || size < int(kRealTimeHeadSize + kBodyTotalVolume + 4)) break;
        const std::uint8_t* body = at + kRealTimeHeadSize;
        UniteQuote quote;
        quote.last = UniteI32(body + kBodyLast);
        quote.volume = double(std::uint32_t(UniteI32(body + kBodyTotalVolume)));
        quote.preClose = UniteI32(at + kHeadPreCloseAt);
        if (quote.preClose == 0)
            if (const StockUserInfo* stock = FindStockByCodeInfo(&code, false)) quote.preClose = stock->preClose;
        m_quotes[{code.market, code.codeText()}] = quote;
        at += size;
    }
    for (std::size_t c = 0; c < m_columns.size(); ++c) ComputeColumn(c);
    if (m_list.exists()) FillList();
    return 1;
}

bool CDlgUniteAnalysis::HasQuote(const StockUserInfo* share) const
{
    return share && m_quotes.count({share->key.market, share->key.codeText()}) > 0;
}

double CDlgUniteAnalysis::GetFieldValue(const CUniteLineData& line, int id) const
{
    const int kind = UniteShareKind(id);
    const StockUserInfo* share = kind < 3 ? UniteShareOf(line, kind) : line.a;
    if (!share) return 0.0;
    // Company figures come with the A share's finance record.
    const HisFinanceData* record = line.a ? GetFinanceData(&line.a->key, -1) : nullptr;
    const auto finance = [record](int field) { return record ? UniteFinance(record, field) : 0.0; };
    switch (id) {
    case kUniteTotalShares: return finance(kFinanceTotalShares);
    case kUniteEps: return finance(kFinanceEps);
    case kUniteNetAssets: return finance(kFinanceNetAssets);
    case kUniteRoe: return finance(kFinanceRoe);
    default: break;
    }
    if (kind > 2) return 0.0;
    const int field = id - (kUniteFirstColumnId + kind * kUniteGroupSize);
    const auto found = m_quotes.find({share->key.market, share->key.codeText()});
    const UniteQuote* quote = found == m_quotes.end() ? nullptr : &found->second;
    double unit = GetPriceUnit(&share->key);
    if (unit <= 0) unit = 1;
    const double price = quote ? quote->last / unit : 0.0;
    const double volume = quote ? quote->volume : 0.0;
    const double floating = finance(kind == 0 ? kFinanceFloatA : kind == 1 ? kFinanceFloatB : kFinanceFloatH);
    switch (field) {
    case kUniteFieldLast: return price;
    case kUniteFieldVolume: return volume;
    case kUniteFieldFloat: return floating;
    case kUniteFieldGain: return quote && quote->preClose != 0 ? (quote->last - quote->preClose) * 100.0 / quote->preClose : 0.0;
    case kUniteFieldPe: {
        const double eps = finance(kFinanceEps);
        return eps != 0 ? price / eps : 0.0;
    }
    case kUniteFieldTurnover: return floating != 0 ? volume / floating * 100.0 : 0.0;
    case kUniteFieldFloatValue: return price * floating;
    default: break;
    }
    if (field < kUniteFieldGain5 || field > kUniteFieldGain60 || !quote || quote->last == 0) return 0.0;
    // The gain over the days of the local day bars: today's price against the close that many
    // trading days before; bars that end before today count today as one more day.
    const int days = kUniteGainDays[field - kUniteFieldGain5];
    const std::vector<StockDay> bars = ReadStoredBars(share->key, 1, kUniteDayUnit, 0);
    const CKtBourseInfo* bourse = FindBourseOfMarket(share->key.market);
    const bool endsToday = !bars.empty() && bourse && std::int32_t(bars.back().date) >= bourse->record().date;
    const int base = int(bars.size()) - (endsToday ? 1 : 0) - days;
    if (base < 0 || bars[std::size_t(base)].close == 0) return 0.0;
    return (quote->last - bars[std::size_t(base)].close) * 100.0 / bars[std::size_t(base)].close;
}

void CDlgUniteAnalysis::ComputeColumn(std::size_t column)
{
    if (column >= m_columns.size()) return;
    const std::uint16_t id = m_columns[column].id;
    const int kind = UniteShareKind(id);
    const bool isCode = id == kUniteFirstColumnId || id == kUniteGroupB || id == kUniteGroupH;
    const bool isName = id == kUniteFirstColumnId + 1 || id == kUniteGroupB + 1 || id == kUniteGroupH + 1;
    const bool isRatio = id == kUniteRatioA || id == kUniteRatioB || id == kUniteRatioH;
    // A value too near 0 shows as 0.00.
    const auto valueText = [](double v, int decimals) {
        return v * v < kUniteNearZero ? std::string("0.00") : FormatText("%.*f", decimals, v);
    };
    for (auto& row : m_rows) {
        if (row->texts.size() < m_columns.size()) row->texts.resize(m_columns.size());
        std::string& text = row->texts[column];
        const CUniteLineData& line = *row->line;
        if (isCode || isName) {
            const StockUserInfo* share = UniteShareOf(line, kind);
            text = !share ? std::string() : isCode ? share->key.codeText() : share->name;
            continue;
        }
        if (id == kUniteRatioAB || id == kUniteRatioAH) {
            // The A share's price over the B or H share's, in their own price units, once the
            // quotes came.
            const StockUserInfo* second = id == kUniteRatioAB ? line.b : line.h;
            if (line.a && !HasQuote(line.a)) continue;
            const double a = line.a ? GetFieldValue(line, kUniteFirstColumnId + kUniteFieldLast) : 0.0;
            const double b = second ? GetFieldValue(line, (id == kUniteRatioAB ? kUniteGroupB : kUniteGroupH) + kUniteFieldLast) : 0.0;
            text = !line.a ? std::string() : a * a < kUniteNearZero ? std::string("0.00") : !second || b * b < kUniteNearZero ? std::string() : FormatText("%.2f", a / b);
            continue;
        }
        if (!isRatio && id != kUniteTotalShares && kind < 3) {
            const StockUserInfo* share = UniteShareOf(line, kind);
            if (!share) {
                text.clear();
                continue;
            }
            const int field = id - (kUniteFirstColumnId + kind * kUniteGroupSize);
            if (field != kUniteFieldFloat && !HasQuote(share)) continue;
            const int decimals = field == kUniteFieldLast ? GetPriceDecimals(&share->key) : field == kUniteFieldVolume ? 0 : 2;
            text = valueText(GetFieldValue(line, id), decimals);
            continue;
        }
        if (id >= kUniteEps && id <= kUniteRoe) {
            text = line.a ? valueText(GetFieldValue(line, id), 2) : std::string();
            continue;
        }
        if (id != kUniteTotalShares && !isRatio) continue;
        // The finance columns read the A share's record; without one the text stays.
        const HisFinanceData* record = line.a ? GetFinanceData(&line.a->key, -1) : nullptr;
        if (!record) continue;
        const double total = UniteFinance(record, kFinanceTotalShares);
        if (id == kUniteTotalShares) {
            text = FormatText("%f", total);
            continue;
        }
        const int field = id == kUniteRatioA ? kFinanceFloatA : id == kUniteRatioB ? kFinanceFloatB : kFinanceFloatH;
        // No total (absent or 0) gives 0, never a division by it.
        const double ratio = total != 0 ? UniteFinance(record, field) / total * 100 : 0.0;
        text = FormatText("%2.2f%%", ratio);
    }
}

void CDlgUniteAnalysis::InsertColumns()
{
    m_list.deleteAllItems();
    while (m_list.columnCount() > 0) m_list.deleteColumn(0);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_list.insertColumn(int(i), m_columns[i].title, plat::LVCFMT_CENTER, kUniteColumnWidth);
}

void CDlgUniteAnalysis::FillList()
{
    m_list.deleteAllItems();
    for (const auto& row : m_rows) {
        const int at = m_list.insertItem(m_list.getItemCount(), row->texts.empty() ? std::string() : row->texts[0]);
        m_list.setItemData(at, std::uintptr_t(row->position));
        for (std::size_t c = 1; c < row->texts.size(); ++c) m_list.setItemText(at, int(c), row->texts[c]);
    }
}

void CDlgUniteAnalysis::OnColumnCommand(std::uint16_t id)
{
    const std::size_t p = m_nCurColumn < 0 ? m_columns.size() : std::size_t(m_nCurColumn);
    const bool inside = p < m_columns.size();
    if (id == kUniteDeleteId) {
        if (!inside) return;
        m_columns.erase(m_columns.begin() + std::ptrdiff_t(p));
        for (auto& row : m_rows)
            if (p < row->texts.size()) row->texts.erase(row->texts.begin() + std::ptrdiff_t(p));
    } else {
        // Added columns take the string table's name of their id.
        UniteColData column{id, GetColumnTitle(id)};
        std::size_t at = p;
        if (inside) {
            m_columns[p] = std::move(column);
            for (auto& row : m_rows)
                if (p < row->texts.size()) row->texts[p] = "0";
        } else {
            m_columns.push_back(std::move(column));
            at = m_columns.size() - 1;
            for (auto& row : m_rows) row->texts.push_back("0");
        }
        ComputeColumn(at);
    }
    InsertColumns();
    FillList();
}

void CDlgUniteAnalysis::OnSortColumn(int column)
{
    if (column < 0 || column > 0xFE) return;
    if (column == int(m_nSortColumn)) {
        m_nSortFlag = !m_nSortFlag;
    } else {
        m_nSortColumn = std::uint8_t(column);
        m_nSortFlag = 0;
    }
    const int flag = m_nSortFlag;
    const auto& rows = m_rows;
    m_list.sortItems(
        [&rows, column, flag](std::uintptr_t x, std::uintptr_t y, std::uintptr_t) {
            if (x >= rows.size() || y >= rows.size()) return 0;
            // Byte by byte, as the stored texts compare: numbers compare as texts.
            const auto text = [column](const DisplayLineData& r) {
                return std::size_t(column) < r.texts.size() ? plat::toGbk(r.texts[std::size_t(column)]) : std::string();
            };
            const int c = text(*rows[x]).compare(text(*rows[y]));
            const int order = c < 0 ? -1 : c > 0 ? 1 : 0;
            return flag == 1 ? order : -order;
        },
        0);
}

void CDlgUniteAnalysis::OnListDoubleClick(int item)
{
    if (item < 0 || item >= m_list.getItemCount()) return;
    const std::uintptr_t index = m_list.getItemData(item);
    if (index >= m_rows.size()) return;
    const CUniteLineData& line = *m_rows[index]->line;
    plat::Window* main = HostMainFrame();
    if (!main) return;
    const auto show = [main](const StockUserInfo* stock) {
        formula::DragDataInfo drag;
        std::uint8_t code[CodeInfo::kImageSize];
        stock->key.toBytes(code);
        drag.SetCode(code);
        main->send(plat::registerMessage(kMsgCompileDragData), kUniteShowCode, reinterpret_cast<plat::LParam>(&drag));
    };
    const auto other = [main](StockUserInfo* stock) {
        if (stock)
            main->send(plat::registerMessage(kMsgCompileData), kUniteOtherShareCode, reinterpret_cast<plat::LParam>(stock));
    };
    if (line.a) {
        show(line.a);
        other(line.h);
        other(line.b);
    } else if (line.b) {
        show(line.b);
        other(line.h);
    } else if (line.h) {
        show(line.h);
    }
}

void CDlgUniteAnalysis::OnCancel()
{
    // Closing keeps the window for the next showing and the columns for the next start.
    if (!WriteUniteColumns(ColumnsPath(), m_columns)) WriteRunLog("linked analysis: cannot write " + ColumnsPath());
    show(plat::SW_HIDE);
}

void CDlgUniteAnalysis::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (m_list.exists()) m_list.moveWindow(clientRect());
}

void CDlgUniteAnalysis::onShowWindow(bool shown)
{
    COstBaseDialog::onShowWindow(shown);
    // Data events reach the window through the frame's tool windows while it is shown.
    if (shown)
        AddTopWindow(this, [this](const CommEventRecord& record) {
            if (isVisible()) OnCommData(&record);
        });
    else
        RemoveTopWindow(this);
}

void CDlgUniteAnalysis::onDestroy()
{
    RemoveTopWindow(this);
    COstBaseDialog::onDestroy();
}

bool CDlgUniteAnalysis::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id >= kUniteFirstColumnId && id <= kUniteLastCommandId) {
        OnColumnCommand(std::uint16_t(id));
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CDlgUniteAnalysis::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kListId)) {
        const auto* nm = reinterpret_cast<const plat::NmListView*>(header);
        if (header->code == plat::LVN_COLUMNCLICK) {
            OnSortColumn(nm->iSubItem);
            return true;
        }
        if (header->code == plat::NM_DBLCLK) {
            OnListDoubleClick(nm->iItem);
            return true;
        }
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CDlgUniteAnalysis::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData)) {
        if (w == kHeaderColumnCode) m_nCurColumn = int(l);
        return 0;
    }
    if (msg == plat::registerMessage(kCommDataMessageName))
        return isVisible() ? OnCommData(reinterpret_cast<const CommEventRecord*>(l)) : 0;
    return COstBaseDialog::onMessage(msg, w, l);
}

CDlgUniteAnalysis* FindUniteAnalysisDialog()
{
    UniteWindow& w = uniteWindow();
    return w.dialog && plat::Window::fromId(w.id) == w.dialog.get() ? w.dialog.get() : nullptr;
}

CDlgUniteAnalysis* ShowUniteAnalysisDialog(plat::Window* parent)
{
    UniteWindow& w = uniteWindow();
    CDlgUniteAnalysis* dialog = FindUniteAnalysisDialog();
    if (!dialog) {
        // A window gone with its owner is made again.
        auto made = std::make_unique<CDlgUniteAnalysis>(parent);
        if (!made->Create(parent)) return nullptr;
        w.dialog = std::move(made);
        w.id = w.dialog->id();
        dialog = w.dialog.get();
    }
    dialog->ShowWindowEx(plat::SW_SHOW);
    return dialog;
}

void DestroyUniteAnalysisDialog()
{
    UniteWindow& w = uniteWindow();
    if (w.dialog) w.dialog->destroy();
    w.dialog.reset();
    w.id = 0;
}

void RegisterUniteAnalysisOpener()
{
    RegisterDialogOpener("CDlgUniteAnalysis", [](DialogRequest& request) {
        return ShowUniteAnalysisDialog(request.owner) ? plat::IDOK : plat::IDCANCEL;
    });
}
