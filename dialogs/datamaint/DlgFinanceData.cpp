#include "dialogs/datamaint/DlgFinanceData.h"

#include "host/Messages.h"
#include "common/DateHelpers.h"
#include "common/DateNumbers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/StockLookup.h"
#include "controls/OstFileDialogBase.h"
#include "host/DialogKeyLookup.h"
#include "formula/data/DragDataInfo.h"
#include "host/WorkspaceFrames.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/MessageBox.h"
#include "platform/base/Time.h"
#include "host/PageAccess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kFinanceCaption = "财务/除权数据";
constexpr const char* kExRightCaption = "除权数据";
constexpr const char* kImportTitle = "引入数据";
constexpr const char* kExRightFilter = "除权数据 (*.PWR)|*.PWR||";
constexpr const char* kFinanceFilter = "财务数据 (*.FIN)|*.FIN||";
constexpr const char* kDeleteAsk = "您确认要删除该项数据吗(Y/N)？";
constexpr const char* kDeleteCaption = "警告";
constexpr const char* kFutureDateText = "对不起，您不能选择还没有到来的时间！请选择有效的时间...";
constexpr const char* kFutureDateCaption = "警告：";
constexpr const char* kExRightsImported = "导入了 %i 组除权数据!";
constexpr const char* kFinanceImported = "导入了 %i 组财务数据!";
constexpr int kExRightPerTen = 10;
constexpr int kExRightTicked = 1;
constexpr int kExRightUnticked = 0;

plat::DialogTemplate ExRightDialogTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgExRight::kDialogId;
    tpl.caption = kExRightCaption;
    tpl.rect = {0, 0, 190, 128};
    tpl.ltext("除权日期:", plat::IDC_STATIC, {8, 10, 44, 10});
    tpl.add(plat::DlgItemKind::DateTime, CDlgExRight::kDateId, {}, {56, 8, 80, 13});
    tpl.ltext("除权除息(每十股):", plat::IDC_STATIC, {8, 28, 80, 10});
    tpl.ltext("红利:", plat::IDC_STATIC, {8, 44, 40, 10});
    tpl.editText(CDlgExRight::kDividendId, {56, 42, 60, 13});
    tpl.ltext("送股:", plat::IDC_STATIC, {8, 60, 40, 10});
    tpl.editText(CDlgExRight::kBonusId, {56, 58, 60, 13});
    tpl.ltext("配股价:", plat::IDC_STATIC, {8, 76, 40, 10});
    tpl.editText(CDlgExRight::kRightsPriceId, {56, 74, 60, 13});
    tpl.ltext("配股:", plat::IDC_STATIC, {8, 92, 40, 10});
    tpl.editText(CDlgExRight::kRightsId, {56, 90, 60, 13});
    tpl.defPushButton("确定", plat::IDOK, {132, 88, 50, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {132, 106, 50, 14});
    return tpl;
}

plat::DialogTemplate FinanceDialogTemplate(std::uint32_t id)
{
    plat::DialogTemplate tpl;
    tpl.id = id;
    tpl.caption = kFinanceCaption;
    tpl.rect = {0, 0, 360, 200};
    tpl.ltext("", CDlgFinanceData::kNameLabelId, {8, 6, 120, 10});
    tpl.ltext("除权除息(每十股):", plat::IDC_STATIC, {130, 6, 100, 10});
    tpl.add(plat::DlgItemKind::ListView, CDlgFinanceData::kStockListId, {}, {8, 20, 96, 154},
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_SINGLESEL | plat::LVS_NOCOLUMNHEADER,
            plat::WS_EX_CLIENTEDGE);
    tpl.add(plat::DlgItemKind::ListView, CDlgFinanceData::kExRightListId, {}, {108, 20, 244, 154},
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_SINGLESEL, plat::WS_EX_CLIENTEDGE);
    const struct {
        const char* text;
        int id;
    } buttons[] = {{"新增(&A)", CDlgFinanceData::kAddId},
                   {"修改(&M)", CDlgFinanceData::kModifyId},
                   {"删除(&D)", CDlgFinanceData::kDeleteId},
                   {"除权引入(&I)", CDlgFinanceData::kImportExRightsId},
                   {"财务引入(&R)", CDlgFinanceData::kImportFinanceId},
                   {"关闭", plat::IDOK}};
    int x = 8;
    for (const auto& b : buttons) {
        tpl.pushButton(b.text, b.id, {x, 180, 54, 14});
        x += 58;
    }
    for (int hidden : CDlgFinanceData::kHiddenIds) tpl.pushButton("", hidden, {0, 0, 1, 1});
    return tpl;
}

double ExRightParseValue(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

plat::DateTime ExRightDateOfNumber(int date)
{
    plat::DateTime t;
    t.year = date / 10000;
    t.month = std::clamp(date / 100 % 100, 1, 12);
    t.day = std::clamp(date % 100, 1, 31);
    return t;
}

int ExRightNumberOfDate(const plat::DateTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

void FinanceMessage(plat::Window* owner, const std::string& text, const char* caption, std::uint32_t type)
{
    plat::messageBox(owner, text, caption, type);
}

} // namespace

std::string ExRightValueText(double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    return out;
}

void NotifyExRightChange(const void* changed)
{
    const plat::MsgId update = plat::registerMessage(kMsgCompileUpdateData);
    WorkspaceSendToFrame(update, update, reinterpret_cast<plat::LParam>(changed));
}

int ApplyExRightFlag(PageAccess* view, StockUserInfo* stock, std::uint8_t flag)
{
    if (!view) return 3;
    if (!stock) return -1;
    ExRightList* list = FindExRightData(&stock->key);
    if (!list || list->empty()) return -2;
    for (auto& record : *list) record->flag = flag;
    const plat::MsgId update = plat::registerMessage(kMsgCompileUpdateData);
    // The page's update takes a number where the list would go; it reloads from the table.
    view->RefreshPage(int(update - 1), int(list->size()));
    return 0;
}

// ---- CDlgExRight ----

CDlgExRight::CDlgExRight(plat::Window* parent, int mode) : COstBaseDialog(ExRightDialogTemplate(), parent), m_nMode(mode) {}

bool CDlgExRight::OnInitDialog()
{
    auto* picker = itemAs<plat::DateTimeCtrl>(kDateId);
    if (picker) {
        const plat::DateTime low = ExRightDateOfNumber(19780101), high = ExRightDateOfNumber(20380101);
        picker->setRange(&low, &high);
        picker->setFormat("yyyy-MM-dd");
        if (m_record.date != 0) picker->setTime(ExRightDateOfNumber(m_record.date));
        if (m_nMode == kModifyMode) picker->enable(false);
    }
    const struct {
        int id;
        double value;
    } fields[] = {{kDividendId, double(m_record.dividend) * kExRightPerTen},
                  {kBonusId, double(m_record.bonus) * kExRightPerTen},
                  {kRightsPriceId, double(m_record.rightsPrice)},
                  {kRightsId, double(m_record.rights) * kExRightPerTen}};
    for (const auto& f : fields)
        if (f.value != 0) setDlgItemText(f.id, ExRightValueText(f.value));
    return true;
}

void CDlgExRight::OnOK()
{
    auto* picker = itemAs<plat::DateTimeCtrl>(kDateId);
    const int picked = picker ? ExRightNumberOfDate(picker->getTime()) : m_record.date;
    if (picked > GetDateYYYYMMDD()) {
        if (plat::messageBox(this, kFutureDateText, kFutureDateCaption, plat::MB_YESNO | plat::MB_ICONINFORMATION) ==
                plat::IDYES &&
            picker)
            gotoDlgCtrl(picker);
        return;
    }
    m_record.date = picked;
    m_record.bonus = float(ExRightParseValue(getDlgItemText(kBonusId)) / kExRightPerTen);
    m_record.rights = float(ExRightParseValue(getDlgItemText(kRightsId)) / kExRightPerTen);
    m_record.rightsPrice = float(ExRightParseValue(getDlgItemText(kRightsPriceId)));
    m_record.dividend = float(ExRightParseValue(getDlgItemText(kDividendId)) / kExRightPerTen);
    if (m_record.bonus == 0 && m_record.rights == 0 && m_record.rightsPrice == 0 && m_record.dividend == 0)
        m_record.date = 0;
    COstBaseDialog::OnOK();
}

// ---- CDlgFinanceData ----

CDlgFinanceData::CDlgFinanceData(plat::Window* parent, COstBaseDialog** ownerSlot, std::uint8_t mode,
                                 std::uint32_t templateId)
    : COstBaseDialog(FinanceDialogTemplate(templateId), parent), m_ppOwnerSlot(ownerSlot), m_nMode(mode)
{
    bindControl(kExRightListId, m_exRightList);
    bindControl(kStockListId, m_stockList);
    if (ownerSlot) SetOwnerSlot(ownerSlot);
}

bool CDlgFinanceData::OnInitDialog()
{
    for (int hidden : kHiddenIds)
        if (plat::Window* button = item(hidden)) button->show(plat::SW_HIDE);
    // The control library's kind 20 is another list here; the check list of kind 19 serves both.
    m_exRightList.SetListType(19);
    if (m_nMode != kFullListMode) m_exRightList.setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
    m_exRightList.insertColumn(0, "除权日", plat::LVCFMT_RIGHT, 87);
    m_exRightList.insertColumn(1, "送股", plat::LVCFMT_RIGHT, 48);
    m_exRightList.insertColumn(2, "配股", plat::LVCFMT_RIGHT, 48);
    m_exRightList.insertColumn(3, "配股价", plat::LVCFMT_RIGHT, 48);
    m_exRightList.insertColumn(4, "红利", plat::LVCFMT_RIGHT, 48);
    if (m_nMode == kModalMode) {
        m_stockList.SetListType(2);
        m_stockList.insertColumn(0, {}, plat::LVCFMT_LEFT, m_stockList.clientRect().width() - 4);
        std::vector<StockUserInfo*> stocks;
        CollectAllStocks(&stocks, 0);
        for (StockUserInfo* stock : stocks) {
            if (!stock || GetMarketKind(stock->key.market) != 0x1000 || IsStockMarketCode(stock->key.market)) continue;
            const int row = m_stockList.insertItem(m_stockList.getItemCount(), stock->GetName());
            m_stockList.setItemData(row, reinterpret_cast<std::uintptr_t>(stock));
        }
        if (!m_pStock && m_stockList.getItemCount() > 0)
            m_pStock = reinterpret_cast<StockUserInfo*>(m_stockList.getItemData(0));
    } else {
        m_stockList.show(plat::SW_HIDE);
        const plat::Rect client = clientRect();
        if (m_nMode == kFullListMode) {
            m_exRightList.moveWindow(client);
        } else {
            const plat::Rect a = screenToClient(m_stockList.windowRect());
            const plat::Rect b = screenToClient(m_exRightList.windowRect());
            m_exRightList.moveWindow({a.left, std::min(a.top, b.top), b.right, std::max(a.bottom, b.bottom)});
        }
    }
    ShowStock();
    return true;
}

void CDlgFinanceData::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (m_nMode == kFullListMode && m_exRightList.exists()) m_exRightList.moveWindow({0, 0, cx, cy});
}

void CDlgFinanceData::SetStock(StockUserInfo* stock)
{
    m_pStock = stock;
    if (exists()) ShowStock();
}

void CDlgFinanceData::SetRowTexts(int row, const ChuQuanData& record)
{
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", record.date / 10000, record.date / 100 % 100,
                  record.date % 100);
    const std::string texts[] = {date, ExRightValueText(double(record.bonus) * kExRightPerTen),
                                 ExRightValueText(double(record.rights) * kExRightPerTen),
                                 ExRightValueText(double(record.rightsPrice)),
                                 ExRightValueText(double(record.dividend) * kExRightPerTen)};
    // The columns' widths were set for another font: each widens to show its texts whole.
    for (int col = 0; col < 5; ++col) {
        m_exRightList.setItemText(row, col, texts[col]);
        m_exRightList.fitColumnToText(col, texts[col]);
    }
    m_exRightList.setItemImage(row, record.flag == 1 ? kExRightTicked : kExRightUnticked);
    m_exRightList.setItemData(row, reinterpret_cast<std::uintptr_t>(&record));
}

void CDlgFinanceData::ShowStock()
{
    if (!exists()) return;
    m_exRightList.deleteAllItems();
    setDlgItemText(kNameLabelId, m_pStock ? m_pStock->GetName() : std::string());
    if (!m_pStock) return;
    if (m_nMode == kModalMode) {
        for (int row = 0; row < m_stockList.getItemCount(); ++row) {
            if (m_stockList.getItemData(row) != reinterpret_cast<std::uintptr_t>(m_pStock)) continue;
            m_stockList.ensureVisible(row);
            m_stockList.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED,
                                     plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
            break;
        }
    }
    ExRightList* list = FindExRightData(&m_pStock->key);
    if (!list) return;
    for (const auto& record : *list) {
        const int row = m_exRightList.insertItem(m_exRightList.getItemCount(), {});
        SetRowTexts(row, *record);
    }
}

void CDlgFinanceData::OnAdd()
{
    if (!m_pStock) return;
    CDlgExRight editor(this, CDlgExRight::kAddMode);
    editor.m_record.flag = 1;
    if (editor.DoModal() != plat::IDOK || editor.m_record.date == 0) return;
    ExRightList* list = FindExRightData(&m_pStock->key);
    if (!list) return;
    const int date = editor.m_record.date;
    if (std::any_of(list->begin(), list->end(), [&](const auto& r) { return r->date == date; })) return;
    auto record = std::make_unique<ChuQuanData>(editor.m_record);
    record->Compute();
    const auto at = std::find_if(list->begin(), list->end(), [&](const auto& r) { return r->date > date; });
    const int position = int(at - list->begin());
    ChuQuanData* added = list->insert(at, std::move(record))->get();
    const int row = m_exRightList.insertItem(std::min(position, m_exRightList.getItemCount()), {});
    SetRowTexts(row, *added);
    NotifyExRightChange(added);
}

void CDlgFinanceData::OnModify()
{
    if (!m_pStock) return;
    const int row = m_exRightList.getSelectionMark();
    if (row < 0) return;
    auto* record = reinterpret_cast<ChuQuanData*>(m_exRightList.getItemData(row));
    if (!record) return;
    CDlgExRight editor(this, CDlgExRight::kModifyMode);
    editor.m_record = *record;
    if (editor.DoModal() != plat::IDOK) return;
    ChuQuanData copy = editor.m_record;
    copy.date = record->date;  // a record keeps its day
    copy.Compute();
    const bool same = copy.flag == record->flag && copy.bonus == record->bonus && copy.rights == record->rights &&
                      copy.rightsPrice == record->rightsPrice && copy.dividend == record->dividend;
    if (same) return;
    *record = copy;
    SetRowTexts(row, *record);
    NotifyExRightChange(record);
}

void CDlgFinanceData::OnDelete()
{
    if (!m_pStock) return;
    const int row = m_exRightList.getSelectionMark();
    if (row < 0) return;
    auto* record = reinterpret_cast<ChuQuanData*>(m_exRightList.getItemData(row));
    ExRightList* list = FindExRightData(&m_pStock->key);
    if (!record || !list) return;
    if (plat::messageBox(this, kDeleteAsk, kDeleteCaption, plat::MB_OKCANCEL | plat::MB_ICONWARNING) != plat::IDOK)
        return;
    m_exRightList.deleteItem(row);
    list->erase(std::remove_if(list->begin(), list->end(), [&](const auto& r) { return r.get() == record; }),
                list->end());
    NotifyExRightChange(list);
}

std::string CDlgFinanceData::AskImportPath(const char* filter, const char* extension)
{
    COstFileDialogBase dialog(true, extension, {}, plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST, filter, this);
    dialog.setTitle(kImportTitle);
    return dialog.doModal() == plat::IDOK ? dialog.getPathName() : std::string();
}

void CDlgFinanceData::OnImportExRights()
{
    const std::string path = AskImportPath(kExRightFilter, "PWR");
    if (path.empty()) return;
    // The rows point into the table: they go before the table may be replaced.
    m_exRightList.deleteAllItems();
    const int count = LoadExRightData(path);
    char text[96];
    std::snprintf(text, sizeof text, kExRightsImported, count);
    FinanceMessage(this, text, "提示", plat::MB_OK);
    ShowStock();
    if (count > 0) {
        if (m_pStock) NotifyExRightChange(FindExRightData(&m_pStock->key));
        static int imported = 0;
        imported = count;
        NotifyExRightChange(&imported);
    }
}

void CDlgFinanceData::OnImportFinance()
{
    const std::string path = AskImportPath(kFinanceFilter, "FIN");
    if (path.empty()) return;
    const int count = LoadCurFinance(path);
    char text[96];
    std::snprintf(text, sizeof text, kFinanceImported, count);
    FinanceMessage(this, text, "提示", plat::MB_OK);
}

void CDlgFinanceData::OnOK()
{
    // Enter modifies the selected record; "关闭" (IDOK) closes.
    COstBaseDialog::OnOK();
}

bool CDlgFinanceData::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (int(id)) {
    case kAddId: OnAdd(); return true;
    case kModifyId: OnModify(); return true;
    case kDeleteId: OnDelete(); return true;
    case kImportExRightsId: OnImportExRights(); return true;
    case kImportFinanceId: OnImportFinance(); return true;
    case 1084:
    case 1611:
    case 1561: return true;
    case plat::IDOK:
        if (!isModal()) {
            show(plat::SW_HIDE);
            destroy();
            return true;
        }
        break;
    default: break;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CDlgFinanceData::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CompileDragDataMessage()) {
        if (w == reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(this))) {
            // A tick change of a row: its record follows the image.
            const auto* row = reinterpret_cast<const plat::LvItem*>(l);
            if (!row || row->iItem < 0) return 0;
            auto* record = reinterpret_cast<ChuQuanData*>(m_exRightList.getItemData(row->iItem));
            if (!record) return 0;
            record->flag = row->iImage == kExRightTicked ? 1 : 0;
            NotifyExRightChange(record);
            return 0;
        }
        if (w == plat::WParam(plat::WM_LBUTTONDBLCLK)) {
            OnModify();
            return 0;
        }
        // An instrument dropped on the dialog.
        if (const auto* drag = reinterpret_cast<const formula::DragDataInfo*>(l)) {
            const CodeInfo code = CodeInfo::fromBytes(drag->code);
            if (StockUserInfo* stock = FindStockByCodeInfo(&code, false)) SetStock(stock);
        }
        return 0;
    }
    if (msg == kListOwnerMessage && w == plat::WParam(2)) {
        if (auto* stock = reinterpret_cast<StockUserInfo*>(l); stock && stock != m_pStock) SetStock(stock);
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CDlgFinanceData::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN) {
        OnModify();
        return true;
    }
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && ForwardKeyToKeyboardSpirit(this, &msg))
        return true;
    return COstBaseDialog::preTranslateMessage(msg);
}
