#include "formula/blockanalysis/DlgUniteAnalysis.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/KtDataSource.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/SharedObjects.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace formula {

namespace {

constexpr uint16_t kGroupAFirst = 11223;
constexpr uint16_t kGroupBFirst = 11237;
constexpr uint16_t kGroupHFirst = 11251;
constexpr uint16_t kGroupOtherFirst = 11265;
constexpr int kGroupSize = 14;
// Field offsets inside a share group, from its price column.
enum UniteField { kLast, kVolume, kFloat, kFloatShare, kGain, kGain5, kGain10, kGain20, kGain60, kPe, kTurnover, kFloatValue };
constexpr int kGainDays[] = {1, 5, 10, 20, 60};
// The finance columns behind the company figures.
constexpr int kFinanceTotalShares = 11151;
constexpr int kFinanceEps = 11195;
constexpr int kFinanceNetAssets = 11196;
constexpr int kFinanceRoe = 11199;
// Day bars of the data requests: unit 0x10, multiple 1.
constexpr uint16_t kDayUnit = 0x10;
constexpr uint16_t kDayMultiple = 1;
constexpr int kBarCloseAt = 16;
constexpr int kBarVolumeAt = 24;
constexpr size_t kTypeChars = 98;
constexpr size_t kHCodeChars = 99;
// A columns file is a few hundred bytes; anything far larger is no columns file.
constexpr uint64_t kColumnsFileLimit = 1 << 20;
constexpr const char* kUniteSubMenus[] = {"A股", "B股", "H股", "其他"};
constexpr int kCellBytes = 255;

plat::DialogTemplate UniteTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgUniteAnalysisId;
    t.caption = "联动分析";
    t.rect = {0, 0, 420, 240};
    t.style |= plat::WS_THICKFRAME | plat::WS_MAXIMIZEBOX | plat::WS_MINIMIZEBOX;
    return t;
}

std::string CutCell(const std::string& text)
{
    if (text.size() <= size_t(kCellBytes))
        return text;
    size_t cut = kCellBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

std::string TrimLeft(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

int32_t WordAt(const uint8_t* record, int at)
{
    int32_t v;
    std::memcpy(&v, record + at, sizeof v);
    return v;
}

StockUserInfo* ShareOf(const CUniteLineData& line, int group)
{
    switch (group) {
    case 1: return line.b;
    case 2: return line.h;
    default: return line.a;
    }
}

std::string CodeOf(const StockUserInfo* stock) { return stock ? stock->key.codeText() : std::string(); }

bool Tiny(double v) { return v * v < 0.00001; }

std::string Fixed(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

} // namespace

int UniteShareGroup(int id)
{
    if (id >= kGroupAFirst && id < kGroupBFirst)
        return 0;
    if (id >= kGroupBFirst && id < kGroupHFirst)
        return 1;
    if (id >= kGroupHFirst && id < kGroupOtherFirst)
        return 2;
    return 3;
}

uint16_t UniteMarketOfType(const std::string& type)
{
    const std::string text(plat::trimWhite(type));
    if (text.empty())
        return 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const bool digits = std::all_of(text.begin() + (hex ? 2 : 0), text.end(), [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    });
    if (digits)
        return uint16_t(std::strtoul(text.c_str(), nullptr, hex ? 16 : 10));
    return uint16_t(int16_t(int8_t(text[0])));
}

std::optional<plat::Menu> UniteColumnMenu()
{
    const FieldDictionary* dictionary = SharedFieldDictionary();
    if (!dictionary)
        return std::nullopt;
    const auto group = dictionary->groups.find(kUniteFieldGroup);
    if (group == dictionary->groups.end() || group->second.empty())
        return std::nullopt;
    const std::map<uint16_t, std::string>& texts = group->second;
    plat::Menu popup;
    if (const auto del = texts.find(kUniteDeleteId); del != texts.end())
        popup.appendMenu(plat::MF_STRING, kUniteDeleteId, del->second);
    plat::Menu subs[4];
    for (uint16_t id = kUniteFirstId; id <= kUniteLastColumnId; ++id)
        if (const auto it = texts.find(id); it != texts.end())
            subs[UniteShareGroup(id)].appendMenu(plat::MF_STRING, id, it->second);
    for (int g = 0; g < 4; ++g)
        if (subs[g].getMenuItemCount() > 0)
            popup.appendPopup(kUniteSubMenus[g], subs[g]);
    if (popup.getMenuItemCount() == 0)
        return std::nullopt;
    return popup;
}

bool ReadUniteColumns(const std::string& path, std::vector<UniteColData>& columns)
{
    columns.clear();
    plat::Archive ar;
    if (!ar.loadFile(path, kColumnsFileLimit))
        return false;
    int32_t count = 0;
    // Each column takes at least its id and a length byte.
    if (!ar.readI32(count) || count < 0 || size_t(count) > ar.remaining() / 3)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        UniteColData column;
        uint16_t id = 0;
        if (!ar.readU16(id) || !ar.readString(column.name)) {
            columns.clear();
            return false;
        }
        column.id = int16_t(id);
        columns.push_back(std::move(column));
    }
    return true;
}

bool WriteUniteColumns(const std::string& path, const std::vector<UniteColData>& columns)
{
    plat::Archive ar;
    ar.writeI32(int32_t(columns.size()));
    for (const UniteColData& c : columns) {
        ar.writeU16(uint16_t(c.id));
        ar.writeString(c.name);
    }
    return ar.saveToFile(path);
}

CDlgUniteAnalysis::CDlgUniteAnalysis(plat::Window* parent, const ExpressRequest* request)
    : CFormulaRequestDialog(kDlgUniteAnalysisId, "联动分析", parent, request)
{
    setTemplate(UniteTemplate());
}

CDlgUniteAnalysis::~CDlgUniteAnalysis()
{
    m_list.destroy();
    destroy();
}

std::string CDlgUniteAnalysis::LinesPath() const { return GetUserDataPath(kFolderSetting) + kUniteLinesFile; }
std::string CDlgUniteAnalysis::ColumnsPath() const { return GetUserDataPath(kFolderSetting) + kUniteColumnsFile; }

bool CDlgUniteAnalysis::onInitDialog()
{
    CFormulaRequestDialog::onInitDialog();
    const plat::Rect client = clientRect();
    m_list.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS,
                  client, *this, kIdUniteList);
    m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_FLATSB);
    if (m_list.SubclassHeader(1))
        m_list.GetHeader()->SetMenuSource([](int) { return UniteColumnMenu(); });
    ReadLines();
    ReadColumnsAndRows();
    InsertColumns();
    for (size_t c = 0; c < m_columns.size(); ++c)
        ComputeColumn(c);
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
    static const char* const kShares[3][2] = {{"A-Type", "A-Code"}, {"B-Type", "B-Code"}, {"H-Type", "H-Code"}};
    for (int n = 0;; ++n) {
        const std::string section = std::to_string(n);
        auto line = std::make_unique<CUniteLineData>();
        bool any = false;
        for (int s = 0; s < 3; ++s) {
            const size_t size = (s == 2 ? kHCodeChars : kTypeChars) + 1;
            const std::string type = TrimLeft(plat::profile::readString(section, kShares[s][0], "", path, size));
            const std::string code = TrimLeft(plat::profile::readString(section, kShares[s][1], "", path, size));
            if (type.empty() || code.empty())
                continue;
            CodeInfo key(UniteMarketOfType(type), code.substr(0, CodeInfo::kCodeLength));
            auto* stock = reinterpret_cast<StockUserInfo*>(
                SendCompileDataToMain(kUniteStockByCode, reinterpret_cast<plat::LParam>(&key)));
            // The main program answers an unknown code with its default record: no share then.
            const bool known = stock && std::memcmp(stock->key.code, key.code, CodeInfo::kCodeLength) == 0 &&
                               (stock->key.market & 0xFFF0) == (key.market & 0xFFF0);
            (s == 0 ? line->a : s == 1 ? line->b : line->h) = known ? stock : nullptr;
            any = true;
        }
        if (!any)
            break;
        m_lines.push_back(std::move(line));
    }
}

void CDlgUniteAnalysis::ReadColumnsAndRows()
{
    const std::string path = ColumnsPath();
    const int64_t size = plat::fileSize(path);
    if (size == 0)
        return; // an empty file: no columns, no rows
    if (size > 0) {
        std::vector<UniteColData> read;
        if (!ReadUniteColumns(path, read))
            WriteRunLog("linked analysis: unreadable columns file " + path);
        m_columns = std::move(read);
    }
    m_rows.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        auto row = std::make_unique<DisplayLineData>();
        row->cells.assign(m_columns.size(), std::string());
        row->line = m_lines[i].get();
        row->row = int32_t(i);
        m_rows.push_back(std::move(row));
    }
}

std::string CDlgUniteAnalysis::ColumnName(uint16_t id) const
{
    const FieldDictionary* dictionary = SharedFieldDictionary();
    return dictionary ? dictionary->NameOf(kUniteFieldGroup, id) : std::string();
}

double CDlgUniteAnalysis::GetFieldValue(const CodeInfo& code, int id)
{
    if (!Library().mainWindow)
        return 0;
    uint8_t image[CodeInfo::kImageSize];
    code.toBytes(image);
    const auto finance = [&image](int column) {
        CKtDataSource source;
        source.LoadFinanceRecord(image);
        std::memcpy(source.CodeBlock().data() + kBlockMarketOffset, image, sizeof image);
        const double v = column == 0 ? source.GetFloatCapital() : source.GetFinanceColumn(column);
        return std::isfinite(v) && v > -1e30 && v < 1e30 ? v : 0.0;
    };
    switch (id) {
    case 11267: return finance(kFinanceTotalShares);
    case 11268: return finance(kFinanceEps);
    case 11269: return finance(kFinanceNetAssets);
    case 11270: return finance(kFinanceRoe);
    default: break;
    }
    const int group = UniteShareGroup(id);
    if (group > 2)
        return 0;
    const int field = id - (kGroupAFirst + group * kGroupSize) - 2;
    if (field < kLast || field > kFloatValue)
        return 0;
    // Last close and volume from the day bars.
    uint8_t period[kPeriodRequestSize] = {};
    std::memcpy(period + 0, &kDayMultiple, 2);
    std::memcpy(period + 10, &kDayUnit, 2);
    std::memcpy(period + 12, image, sizeof image);
    DataSourceCodeBlock block{};
    std::memcpy(block.data() + kBlockMarketOffset, image, sizeof image);
    CompileBarsRequest request{period, block.data()};
    const auto* bars = static_cast<const CompileBarsAnswer*>(CKtDataSource::SendHostRequest(kRequestBars, &request));
    const bool haveBars = bars && bars->records && bars->count > 0 && bars->recordSize >= kBarVolumeAt + 4;
    const auto barAt = [bars](int back) {
        return static_cast<const uint8_t*>(bars->records) + size_t(bars->count - 1 - back) * size_t(bars->recordSize);
    };
    double unit = double(int32_t(reinterpret_cast<intptr_t>(CKtDataSource::SendHostRequest(kRequestPriceUnit, image))));
    if (unit <= 0)
        unit = 1;
    const double price = haveBars ? WordAt(barAt(0), kBarCloseAt) / unit : 0.0;
    const double volume = haveBars ? double(uint32_t(WordAt(barAt(0), kBarVolumeAt))) : 0.0;
    switch (field) {
    case kLast: return price;
    case kVolume: return volume;
    case kFloat: return finance(0);
    case kFloatShare: {
        const double total = finance(kFinanceTotalShares);
        return total != 0 ? finance(0) / total : 0.0;
    }
    case kPe: {
        const double eps = finance(kFinanceEps);
        return eps != 0 ? price / eps : 0.0;
    }
    case kTurnover: {
        const double shares = finance(0);
        return shares != 0 ? volume / shares : 0.0;
    }
    case kFloatValue: return price * finance(0);
    default: {
        const int days = kGainDays[field - kGain];
        if (!haveBars || bars->count <= days)
            return 0;
        const double before = WordAt(barAt(days), kBarCloseAt) / unit;
        return before != 0 ? (price - before) / before * 100 : 0.0;
    }
    }
}

void CDlgUniteAnalysis::ComputeColumn(size_t column)
{
    if (column >= m_columns.size())
        return;
    const int id = m_columns[column].id;
    const int group = UniteShareGroup(id);
    for (auto& row : m_rows) {
        if (row->cells.size() <= column)
            row->cells.resize(m_columns.size());
        std::string cell;
        const CUniteLineData& line = *row->line;
        StockUserInfo* s = ShareOf(line, group);
        const bool isCode = id == kGroupAFirst || id == kGroupBFirst || id == kGroupHFirst;
        const bool isName = id == kGroupAFirst + 1 || id == kGroupBFirst + 1 || id == kGroupHFirst + 1;
        if (isCode) {
            cell = CodeOf(s);
        } else if (isName) {
            cell = s ? s->name : std::string();
        } else if (group <= 2) {
            if (s) {
                const double v = GetFieldValue(s->key, id);
                cell = Tiny(v) ? "0.00" : Fixed("%2.f", v);
            }
        } else if (id == 11265 || id == 11266) {
            if (line.a) {
                const double a = GetFieldValue(line.a->key, kGroupAFirst + 2);
                StockUserInfo* second = id == 11265 ? line.b : line.h;
                if (Tiny(a)) {
                    cell = "0.00";
                } else if (second) {
                    const double b = GetFieldValue(second->key, id == 11265 ? kGroupBFirst + 2 : kGroupHFirst + 2);
                    if (!Tiny(b))
                        cell = Fixed("%.2f", a / b);
                }
            }
        } else if (id >= 11267 && id <= 11270) {
            if (line.a) {
                const double v = GetFieldValue(line.a->key, id);
                cell = Tiny(v) ? "0.00" : Fixed("%.2f", v);
            }
        }
        row->cells[column] = cell;
    }
}

void CDlgUniteAnalysis::InsertColumns()
{
    if (!m_list.exists())
        return;
    m_list.deleteAllItems();
    while (m_list.columnCount() > 0)
        m_list.deleteColumn(0);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_list.insertColumn(int(i), CutCell(m_columns[i].name), plat::LVCFMT_CENTER, 70);
}

void CDlgUniteAnalysis::FillList()
{
    if (!m_list.exists())
        return;
    m_list.deleteAllItems();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const DisplayLineData& row = *m_rows[i];
        const int at = m_list.insertItem(int(i), row.cells.empty() ? std::string() : CutCell(row.cells[0]));
        m_list.setItemData(at, i);
        for (size_t c = 1; c < row.cells.size(); ++c)
            m_list.setItemText(at, int(c), CutCell(row.cells[c]));
    }
}

void CDlgUniteAnalysis::OnColumnCommand(uint16_t id)
{
    const bool inside = m_nCurColumn >= 0 && size_t(m_nCurColumn) < m_columns.size();
    if (id == kUniteDeleteId) {
        if (!inside)
            return;
        m_columns.erase(m_columns.begin() + m_nCurColumn);
        for (auto& row : m_rows)
            if (size_t(m_nCurColumn) < row->cells.size())
                row->cells.erase(row->cells.begin() + m_nCurColumn);
        InsertColumns();
        FillList();
        return;
    }
    UniteColData column;
    column.id = int16_t(id);
    column.name = ColumnName(id);
    size_t at = 0;
    if (inside) {
        at = size_t(m_nCurColumn);
        m_columns[at] = column;
    } else {
        m_columns.push_back(column);
        at = m_columns.size() - 1;
        for (auto& row : m_rows)
            row->cells.push_back("0");
    }
    ComputeColumn(at);
    InsertColumns();
    FillList();
}

void CDlgUniteAnalysis::OnSortColumn(int column)
{
    if (column < 0)
        return;
    if (column == int(m_nSortColumn)) {
        m_nSortFlag = !m_nSortFlag;
    } else {
        m_nSortColumn = uint8_t(column);
        m_nSortFlag = 0;
    }
    const int flag = m_nSortFlag;
    const auto& rows = m_rows;
    m_list.sortItems(
        [&rows, column, flag](std::uintptr_t x, std::uintptr_t y, std::uintptr_t) {
            if (x >= rows.size() || y >= rows.size())
                return 0;
            const auto cell = [column](const DisplayLineData& r) {
                return size_t(column) < r.cells.size() ? plat::toGbk(r.cells[size_t(column)]) : std::string();
            };
            const int c = cell(*rows[x]).compare(cell(*rows[y]));
            const int order = c < 0 ? -1 : c > 0 ? 1 : 0;
            return flag == 0 ? -order : order;
        },
        0);
}

void CDlgUniteAnalysis::OnListDoubleClick(int item, int column)
{
    if (item < 0 || column < 0 || size_t(column) >= m_columns.size())
        return;
    const std::uintptr_t index = m_list.getItemData(item);
    if (index >= m_rows.size())
        return;
    const CUniteLineData& line = *m_rows[index]->line;
    const auto show = [](const StockUserInfo* stock) {
        DragDataInfo drag;
        uint8_t code[CodeInfo::kImageSize];
        stock->key.toBytes(code);
        drag.SetCode(code);
        const plat::MsgId message = plat::registerMessage(kMsgCompileDragData);
        plat::sendMessage(Library().mainWindow, message, plat::WParam(message), reinterpret_cast<plat::LParam>(&drag));
    };
    const auto other = [](StockUserInfo* stock) {
        if (stock)
            SendCompileDataToMain(kUniteOtherShare, reinterpret_cast<plat::LParam>(stock));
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

plat::LParam CDlgUniteAnalysis::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData)) {
        if (w == kHeaderColumnCode)
            m_nCurColumn = int(l);
        return 0;
    }
    return CFormulaRequestDialog::onMessage(msg, w, l);
}

bool CDlgUniteAnalysis::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id >= kUniteFirstId && id <= kUniteLastCommand) {
        OnColumnCommand(uint16_t(id));
        return true;
    }
    return CFormulaRequestDialog::onCommand(id, code, from);
}

bool CDlgUniteAnalysis::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == uintptr_t(kIdUniteList)) {
        const auto* nm = reinterpret_cast<const plat::NmListView*>(header);
        if (header->code == plat::LVN_COLUMNCLICK) {
            OnSortColumn(nm->iSubItem);
            return true;
        }
        if (header->code == plat::NM_DBLCLK) {
            OnListDoubleClick(nm->iItem, nm->iSubItem);
            return true;
        }
    }
    return CFormulaRequestDialog::onNotify(w, header, result);
}

void CDlgUniteAnalysis::onSize(uint32_t type, int cx, int cy)
{
    CFormulaRequestDialog::onSize(type, cx, cy);
    if (m_list.exists())
        m_list.moveWindow(clientRect());
}

void CDlgUniteAnalysis::onCancel()
{
    if (!m_closed) {
        m_closed = true;
        if (!WriteUniteColumns(ColumnsPath(), m_columns))
            WriteRunLog("linked analysis: cannot write " + ColumnsPath());
    }
    m_rows.clear();
    m_lines.clear();
    destroy();
}

} // namespace formula
