#include "dialogs/blocks/TorQZReportDlg.h"

#include "host/Messages.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/DlgSelStock.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/DialogKeyLookup.h"
#include "host/DialogOpeners.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr plat::DluRect kTorQZRect{0, 0, 450, 241};
constexpr std::uint16_t kIndexOptionBourse = 0x2200;
constexpr std::uint16_t kStockOptionBourse = 0x2300;
constexpr std::uint16_t kHongKongMarket = 0x2000;
constexpr int kTorColumnWidth = 50;
constexpr std::uint32_t kTorImageStrip = 102;
constexpr plat::Color kTorImageMask = 0xFF00FF;
constexpr const char* kIndexModeCaption = "指数期权";
constexpr const char* kStockModeCaption = "股票期权";
constexpr const char* kNotHongKongText = "请选择港股市场";

constexpr const char* kSheetNames[6] = {"标准", "开/高/低", "前收盘价/最新 1", "前未平仓合约/前成交", "分析 1", "分析 2"};
// Columns 0 to 2 per sheet; 12 to 14 mirror them except sheet 0's "(张数)" at 13.
constexpr const char* kOuterTitles[6][3] = {
    {"成交", "最新", "(张数)"},          {"开盘价", "最高价", "最低价"},  {"前收盘价", "最新 1", "最新"},
    {"前未平仓合约", "前成交", "成交"}, {"Gamma", "对冲值", "引伸波幅"}, {"%时间值", "时间值", "Theta"}};
constexpr const char* kMiddleTitles[9] = {"买入价", "(张数)", "卖出价", "(张数)", "行使价", "买入价", "(张数)", "卖出价", "(张数)"};

COstBaseDialog* g_torQZSlot = nullptr;

plat::DialogTemplate TorQZTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CTorQZReportDlg::kDialogId;
    tpl.caption = "港股期权";
    tpl.rect = kTorQZRect;
    tpl.style = 0x00C00000 /*WS_CAPTION*/ | 0x00080000 /*WS_SYSMENU*/ | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX |
                plat::WS_MAXIMIZEBOX;
    using D = CTorQZReportDlg;
    tpl.pushButton(kIndexModeCaption, D::kModeButtonId, {4, 4, 44, 14});
    tpl.comboBox(D::kUnderlyingComboId, {50, 4, 90, 120}, plat::CBS_DROPDOWN | plat::WS_VSCROLL);
    tpl.pushButton("<<选择", D::kPickButtonId, {142, 4, 30, 14});
    tpl.ltext("资料表 :", plat::IDC_STATIC, {176, 7, 30, 8});
    tpl.comboBox(D::kSheetComboId, {206, 4, 80, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    tpl.ltext("合约月份:", plat::IDC_STATIC, {290, 7, 34, 8});
    tpl.comboBox(D::kMonthComboId, {324, 4, 50, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    tpl.pushButton("指数期货报价", D::kBuildButtonId, {378, 4, 68, 14});
    tpl.add(plat::DlgItemKind::Static, D::kLineId, {}, {0, 22, 450, 2}, plat::SS_SUNKEN);
    tpl.add(plat::DlgItemKind::Static, D::kCallLabelId, "买入", {80, 26, 30, 8}, plat::SS_CENTER);
    tpl.add(plat::DlgItemKind::Static, D::kPutLabelId, "卖出", {300, 26, 30, 8}, plat::SS_CENTER);
    tpl.add(plat::DlgItemKind::ListView, D::kTableId, {}, {0, 36, 450, 205}, plat::LVS_REPORT | plat::WS_BORDER | 0x00010000);
    return tpl;
}

template <class T>
std::vector<std::uint8_t> SerializeRecords(const std::vector<T>& records)
{
    const std::uint32_t count = std::uint32_t(records.size());
    std::vector<std::uint8_t> out(4 + records.size() * sizeof(T));
    std::memcpy(out.data(), &count, 4);
    if (!records.empty()) std::memcpy(out.data() + 4, records.data(), records.size() * sizeof(T));
    return out;
}

template <class T>
bool DeserializeRecords(const std::vector<std::uint8_t>& bytes, std::vector<T>& records)
{
    if (bytes.size() < 4) return false;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    if (count > (bytes.size() - 4) / sizeof(T)) return false;
    std::vector<T> read(count);
    if (count) std::memcpy(read.data(), bytes.data() + 4, std::size_t(count) * sizeof(T));
    records = std::move(read);
    return true;
}

} // namespace

std::vector<std::uint8_t> SerializeOptionQuotes(const std::vector<KtQQStockRealTime>& quotes) { return SerializeRecords(quotes); }
bool DeserializeOptionQuotes(const std::vector<std::uint8_t>& bytes, std::vector<KtQQStockRealTime>& quotes)
{
    return DeserializeRecords(bytes, quotes);
}
std::vector<std::uint8_t> SerializeContractMonths(const std::vector<tagKtQQsrtDateInfo>& months) { return SerializeRecords(months); }
bool DeserializeContractMonths(const std::vector<std::uint8_t>& bytes, std::vector<tagKtQQsrtDateInfo>& months)
{
    return DeserializeRecords(bytes, months);
}

CTorQZReportDlg::CTorQZReportDlg(plat::Window* parent) : COstBaseDialog(TorQZTemplate(), parent)
{
    bindControl(kTableId, m_table);
    bindControl(kUnderlyingComboId, m_underlyings);
    bindControl(kSheetComboId, m_sheets);
    bindControl(kMonthComboId, m_months);
    bindControl(kCallLabelId, m_callLabel);
    bindControl(kPutLabelId, m_putLabel);
}

CTorQZReportDlg::~CTorQZReportDlg() { destroy(); }

bool CTorQZReportDlg::OnInitDialog()
{
    for (const char* name : kSheetNames) m_sheets.addString(name);
    m_sheets.setCurSel(0);
    if (const CKtBourseInfo* index = FindBourse(kIndexOptionBourse))
        for (int i = 0; i < index->GetStockCount() && int(m_arrIndexUnderlyings.size()) < kMaxIndexUnderlyings; ++i)
            if (StockUserInfo* s = index->GetStockAt(i)) m_arrIndexUnderlyings.push_back(s);
    if (const CKtBourseInfo* stock = FindBourse(kStockOptionBourse))
        for (int i = 0; i < stock->GetStockCount(); ++i)
            if (StockUserInfo* s = stock->GetStockAt(i)) m_arrStockUnderlyings.push_back(s);
    FillUnderlyingCombo();
    if (const auto strip = plat::resources::bitmap(kTorImageStrip)) m_table.m_imageList.createFromStrip(*strip, 8, kTorImageMask);
    else m_table.m_imageList.create(8, 8);
    m_table.setImageList(&m_table.m_imageList, plat::LVSIL_SMALL);
    m_callLabel.setTextColor(kTorHeaderTextColor);
    m_putLabel.setTextColor(kTorHeaderTextColor);
    BuildTable();
    LayoutControls();
    return true;
}

int CTorQZReportDlg::AddComboItem(StockUserInfo* record)
{
    if (!record) return -1;
    const int at = m_underlyings.addString(GetStockCodeText(record) + " " + record->GetName());
    if (at >= 0) m_underlyings.setItemData(at, reinterpret_cast<std::uintptr_t>(record));
    return at;
}

void CTorQZReportDlg::FillUnderlyingCombo()
{
    m_underlyings.resetContent();
    for (StockUserInfo* s : m_nIndexMode ? m_arrIndexUnderlyings : m_arrStockUnderlyings) AddComboItem(s);
    if (m_underlyings.getCount() > 0) m_underlyings.setCurSel(0);
}

void CTorQZReportDlg::ToggleMode()
{
    if (getDlgItemText(kModeButtonId) == kIndexModeCaption) {
        m_nIndexMode = 1;
        setDlgItemText(kModeButtonId, kStockModeCaption);
        setDlgItemText(kBuildButtonId, "股票期权报价");
    } else {
        m_nIndexMode = 0;
        setDlgItemText(kModeButtonId, kIndexModeCaption);
        setDlgItemText(kBuildButtonId, "指数期权报价");
    }
    FillUnderlyingCombo();
}

void CTorQZReportDlg::BuildTable()
{
    m_table.DeleteAllRows();
    while (m_table.GetColumnCount() > 0) m_table.deleteColumn(0);
    const int sheet = std::clamp(m_sheets.getCurSel(), 0, 5);
    for (int c = 0; c < kColumnCount; ++c) {
        std::string title;
        if (c < 3) title = kOuterTitles[sheet][c];
        else if (c < 12) title = kMiddleTitles[c - 3];
        else if (sheet == 0 && c == 13) title = "(张数)";
        else if (sheet == 0 && c == 12) title = "最新";
        else title = kOuterTitles[sheet][14 - c];
        m_table.insertColumn(c, title, plat::LVCFMT_RIGHT, kTorColumnWidth);
    }
    switch (sheet) {
    case 2: m_table.setColumnWidth(0, 70), m_table.setColumnWidth(14, 70); break;
    case 3: m_table.setColumnWidth(0, 100), m_table.setColumnWidth(14, 100); break;
    case 4: m_table.setColumnWidth(2, 60), m_table.setColumnWidth(12, 60); break;
    case 5: m_table.setColumnWidth(0, 60), m_table.setColumnWidth(14, 60); break;
    default: break;
    }
    const int month = m_months.getCurSel();
    if (month >= 0 && month < int(m_arrMonths.size())) FillRows(m_arrMonths[std::size_t(month)], sheet);
    LayoutControls();
}

void CTorQZReportDlg::FillRows(const tagKtQQsrtDateInfo& month, int sheet)
{
    // A month's indexes come from outside: they stay inside the quotes.
    const int count = int(m_arrQuotes.size());
    const int first = std::max(0, month.first);
    const int last = std::min(count - 1, month.last);
    if (first > last) return;
    const KtQQStockRealTime* previous = &m_arrQuotes[std::size_t(first)];
    int row = 0;
    for (int i = first; i <= last; ++i) {
        const KtQQStockRealTime& current = m_arrQuotes[std::size_t(i)];
        const bool newKey = current.rowKey != previous->rowKey;
        if (newKey) ++row;
        if (newKey || i == first) m_table.InsertRow(row, "");
        WriteCells(row, current, sheet);
        previous = &current;
    }
}

void CTorQZReportDlg::WriteCells(int row, const KtQQStockRealTime& q, int sheet)
{
    float outer1 = q.figure59, outer2 = q.figure31;
    if (sheet == 0) outer1 = q.bid, outer2 = q.figure39;
    else if (sheet == 1) outer1 = q.open, outer2 = q.high;
    if (q.optionType != 'P') {
        m_table.SetCellNumber(row, 3, q.bid, 2);
        m_table.SetCellNumber(row, 4, q.bidSize, 0);
        m_table.SetCellNumber(row, 5, q.ask, 2);
        m_table.SetCellNumber(row, 6, q.askSize, 0);
        m_table.SetCellNumber(row, 7, q.strike, 2);
        m_table.SetCellNumber(row, 0, outer1, 2);
        m_table.SetCellNumber(row, 1, outer2, 2);
    } else {
        m_table.SetCellNumber(row, 11, q.bid, 2);
        m_table.SetCellNumber(row, 10, q.bidSize, 0);
        m_table.SetCellNumber(row, 9, q.ask, 2);
        m_table.SetCellNumber(row, 8, q.askSize, 0);
        m_table.SetCellNumber(row, 14, outer1, 2);
        m_table.SetCellNumber(row, 13, outer2, 2);
    }
}

void CTorQZReportDlg::LayoutControls()
{
    if (!exists() || !m_table.exists()) return;
    const plat::Rect client = clientRect();
    if (plat::Window* line = item(kLineId)) line->moveWindow(plat::Rect{0, 35, client.right, 37});
    const plat::Rect label = m_callLabel.exists() ? m_callLabel.windowRect() : plat::Rect{};
    const int lw = label.width(), lh = label.height();
    const int n = m_table.GetColumnCount();
    int leftWidth = 0, middle = 0, rightWidth = 0;
    for (int c = 0; c < n; ++c) {
        const int w = m_table.getColumnWidth(c);
        if (c < n / 2) leftWidth += w;
        else if (c == n / 2) middle = w;
        else rightWidth += w;
    }
    const int scrolled = m_table.GetHScrollPos();
    const int tableLeft = m_table.exists() ? screenToClient(m_table.windowRect()).left : 0;
    if (m_callLabel.exists()) m_callLabel.moveWindow(tableLeft + (leftWidth - lw) / 2 - scrolled, 40, lw, lh);
    if (m_putLabel.exists())
        m_putLabel.moveWindow(tableLeft + leftWidth + middle + (rightWidth - lw) / 2 - scrolled, 40, lw, lh);
    m_table.moveWindow(plat::Rect{0, lh + 44, client.right, std::max(lh + 44, client.bottom)});
}

void CTorQZReportDlg::AddUnderlying(StockUserInfo* record, int market)
{
    if (!record) return;
    const bool stockList = MarketClassOf(market) == std::int16_t(kStockOptionBourse);
    std::vector<StockUserInfo*>& list = stockList ? m_arrStockUnderlyings : m_arrIndexUnderlyings;
    const bool matching = stockList == (m_nIndexMode == 0);
    const auto found = std::find(list.begin(), list.end(), record);
    if (found == list.end()) {
        list.push_back(record);
        const int at = AddComboItem(record);
        if (at >= 0) m_underlyings.setCurSel(at);
    } else if (matching) {
        m_underlyings.setCurSel(int(found - list.begin()));
    } else {
        const int at = AddComboItem(record);
        if (at >= 0) m_underlyings.setCurSel(at);
    }
    if (int(m_arrIndexUnderlyings.size()) > kMaxIndexUnderlyings) m_arrIndexUnderlyings.erase(m_arrIndexUnderlyings.begin());
}

void CTorQZReportDlg::OnPick()
{
    formula::FormulaParamInfo record;
    record.market = kHongKongMarket;
    CDlgSelStock picker(this);
    picker.m_nOption = CDlgSelStock::kSingleStock;
    picker.m_pRecord = &record;
    if (picker.DoModal() != plat::IDOK || !WorkspaceHasFrame()) return;
    CodeInfo code;
    code.market = record.market;
    std::memcpy(code.code, record.code, sizeof code.code);
    if (StockUserInfo* found = FindStockByCodeInfo(&code, false)) AddUnderlying(found, code.market);
}

void CTorQZReportDlg::OnOK() { BuildTable(); }

void CTorQZReportDlg::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    LayoutControls();
}

bool CTorQZReportDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kModeButtonId: ToggleMode(); return true;
        case kPickButtonId: OnPick(); return true;
        case kBuildButtonId: BuildTable(); return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CTorQZReportDlg::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kTableId) && header->code == kTorListHScrollCode) {
        LayoutControls();
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CTorQZReportDlg::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileDragData)) {
        if (!l) return 0;
        const auto* drag = reinterpret_cast<const formula::DragDataInfo*>(l);
        const CodeInfo code = CodeInfo::fromBytes(drag->code);
        if (GetMarketKind(code.market) != std::int16_t(kHongKongMarket)) {
            plat::messageBox(this, kNotHongKongText, "提示", plat::MB_OK);
            return 0;
        }
        m_lastCode = code;
        AddUnderlying(FindStockByCodeInfo(&m_lastCode, true), code.market);
        gotoDlgCtrl(&m_underlyings);
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CTorQZReportDlg::preTranslateMessage(plat::Msg& msg)
{
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && m_underlyings.exists()) {
        for (plat::Window* w = plat::Window::fromId(msg.window); w; w = w->parent()) {
            if (w == &m_underlyings) {
                if (ForwardKeyToKeyboardSpirit(this, &msg)) return true;
                break;
            }
            if (w == this) break;
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

CTorQZReportDlg* FindTorQZReportDialog() { return static_cast<CTorQZReportDlg*>(g_torQZSlot); }

CTorQZReportDlg* ShowTorQZReportDialog(plat::Window* frame)
{
    if (CTorQZReportDlg* open = FindTorQZReportDialog()) {
        open->setFocus();
        return open;
    }
    auto* dialog = new CTorQZReportDlg(nullptr);
    dialog->SetOwnerSlot(&g_torQZSlot);
    if (!dialog->Create(nullptr)) {
        delete dialog;
        return nullptr;
    }
    g_torQZSlot = dialog;
    if (frame && frame->exists()) {
        const plat::Rect f = frame->windowRect();
        const plat::Rect d = dialog->windowRect();
        dialog->moveWindow(f.left + (f.width() - d.width()) / 2, f.top + (f.height() - d.height()) / 2, d.width(), d.height());
    }
    dialog->ShowWindowEx(plat::SW_SHOW);
    return dialog;
}

void DestroyTorQZReportDialog()
{
    if (CTorQZReportDlg* open = FindTorQZReportDialog()) open->destroy();
    g_torQZSlot = nullptr;
}

void RegisterTorQZReportOpener()
{
    RegisterDialogOpener("CTorQZReportDlg", [](DialogRequest& request) {
        plat::Window* frame = request.owner;
        if (!frame) frame = WorkspaceOwner();
        return ShowTorQZReportDialog(frame) ? plat::IDOK : plat::IDCANCEL;
    });
}
