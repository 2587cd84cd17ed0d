#include "dialogs/trading/HQAlarmSetPageStock.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "common/instruments/MarketTypes.h"
#include "dialogs/datamaint/DlgSelStock.h"
#include "dialogs/trading/DlgHQAlarmList.h"
#include "dialogs/trading/DlgHQAlarmParam.h"
#include "common/PriceAlertList.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/TopWindows.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Profile.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Messages.h"

#include <cstdio>

namespace alarmpage_detail {

constexpr const char* kAutoStartSection = "行情预警";
constexpr const char* kAutoStartKey = "Alarm";
constexpr const char* kMainProfile = "Brannock.ini";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kSelectFirst = "请先选择一支股票!";
constexpr const char* kClearQuestion = "真的清空所有股票吗?";
constexpr const char* kClearCaption = "确认";
constexpr const char* kOn = "开启";
constexpr const char* kOff = "关闭";
constexpr const char* kListRowFailed = "列出预警数据发生异常!";
constexpr int kBottomGap = 30;
constexpr double kNewAlarmRatio = 0.05;
constexpr std::uintptr_t kFrameForwardKey = 0x17;
constexpr std::uint32_t kListStyle = plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_SINGLESEL | 0x00010000;

plat::DialogTemplate AlarmPageTemplate()
{
    plat::DialogTemplate t;
    t.id = CHQAlarmSetPageStock::kDialogId;
    t.caption = "指定品种";
    t.rect = {0, 0, 260, 170};
    t.style = 0x40000000 /*WS_CHILD*/;
    t.add(plat::DlgItemKind::ListView, CHQAlarmSetPageStock::kListId, {}, {6, 6, 248, 120}, kListStyle, 0x00000200);
    t.checkBox("自动启动预警", CHQAlarmSetPageStock::kAutoStartId, {6, 132, 70, 10});
    t.pushButton("增加", CHQAlarmSetPageStock::kAddId, {6, 146, 38, 14});
    t.pushButton("删除", CHQAlarmSetPageStock::kDeleteId, {48, 146, 38, 14});
    t.pushButton("修改", CHQAlarmSetPageStock::kModifyId, {90, 146, 38, 14});
    t.pushButton("清空", CHQAlarmSetPageStock::kClearId, {132, 146, 38, 14});
    t.pushButton("预警列表", CHQAlarmSetPageStock::kShowListId, {200, 146, 54, 14});
    return t;
}

std::intptr_t SendToAlarmList(plat::WParam code, plat::LParam l)
{
    const auto list = plat::WindowId(GetAlarmListWindow());
    if (!list || !plat::isWindow(list)) return 0;
    return plat::sendMessage(list, plat::registerMessage(kMsgCompileData), code, l);
}

int PickWithPicker(plat::Window* parent, CodeInfo* code)
{
    CDlgSelStock picker(parent);
    formula::FormulaParamInfo record;
    picker.m_nOption = CHQAlarmSetPageStock::kPickerMode;
    picker.m_pRecord = &record;
    if (picker.DoModal() != plat::IDOK) return plat::IDCANCEL;
    *code = CodeInfo(record.market, std::string(record.code, strnlen(record.code, sizeof record.code)));
    return plat::IDOK;
}

} // namespace alarmpage_detail

CHQAlarmSetPageStock::CHQAlarmSetPageStock() : COstPropertyPage(alarmpage_detail::AlarmPageTemplate())
{
    bindControl(kListId, m_list);
}

CHQAlarmSetPageStock::PickInstrumentHook& CHQAlarmSetPageStock::PickInstrument()
{
    static PickInstrumentHook hook = &alarmpage_detail::PickWithPicker;
    return hook;
}

std::string CHQAlarmSetPageStock::AutoStartFile() { return GetUserSettingIniPath(); }

int CHQAlarmSetPageStock::ReadAutoStart()
{
    using namespace alarmpage_detail;
    int value = 0;
    if (IniGetInt(kAutoStartSection, kAutoStartKey, value, AutoStartFile())) return value;
    return IniGetIntDef(kAutoStartSection, kAutoStartKey, 0, GetUserDataPath(kFolderSetting) + kMainProfile);
}

bool CHQAlarmSetPageStock::OnInitDialog()
{
    LayoutBottomRow();
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_FLATSB);
    int col = 0;
    for (const char* title : {"代  码", "名  称", "上破价", "下破价", "状态"})
        m_list.insertColumn(col++, title, plat::LVCFMT_CENTER, 80);
    RefillList();
    UpdateButtons();
    return true;
}

void CHQAlarmSetPageStock::LayoutBottomRow()
{
    plat::Window* add = item(kAddId);
    if (!add) return;
    const plat::Rect page = clientRect();
    const plat::Rect a = screenToClient(add->windowRect());
    const int delta = (page.bottom - alarmpage_detail::kBottomGap) - a.bottom;
    for (int id : {kAddId, kShowListId, kDeleteId, kModifyId, kClearId, kAutoStartId}) {
        plat::Window* w = item(id);
        if (!w) continue;
        const plat::Rect r = screenToClient(w->windowRect());
        w->moveWindow(r.left, r.top + delta, r.width(), r.height());
    }
    if (m_list.exists()) {
        const plat::Rect r = screenToClient(m_list.windowRect());
        m_list.moveWindow(plat::Rect{r.left, r.top, r.right, r.bottom + delta});
    }
}

HqAlarmStockPriData* CHQAlarmSetPageStock::AddAlarmRecord(const StockUserInfo* stock)
{
    if (!stock) return nullptr;
    auto record = std::make_unique<HqAlarmStockPriData>();
    record->Init(&stock->key, -1, GetPreviousClose(&stock->key, true), alarmpage_detail::kNewAlarmRatio);
    return PriceAlertList::Instance().Add(std::move(record));
}

int CHQAlarmSetPageStock::AddStock(const StockUserInfo* stock)
{
    using namespace alarmpage_detail;
    if (!stock) return -1;
    try {
        HqAlarmStockPriData* record = AddAlarmRecord(stock);
        if (!record) {
            char text[256];
            std::snprintf(text, sizeof text, "加入股票%s(%s)不成功:未知的原因!", stock->name.c_str(), stock->key.codeText().c_str());
            plat::messageBox(this, text, kPromptCaption, plat::MB_OK | plat::MB_ICONWARNING);
            return -1;
        }
        AddListRow(*record);
        SelectRow(m_list.getItemCount() - 1);
        UpdateButtons();
        NotifyAlarmList();
        return 1;
    } catch (...) {
        WriteRunLog("预警股票加入异常!");
        return -1;
    }
}

void CHQAlarmSetPageStock::NotifyAlarmList()
{
    RefillList();
    alarmpage_detail::SendToAlarmList(CDlgHQAlarmList::kRefreshRows, 0);
}

void CHQAlarmSetPageStock::RefillList()
{
    if (!m_list.exists()) return;
    m_list.deleteAllItems();
    for (const auto& record : PriceAlertList::Instance().Records()) AddListRow(*record);
}

void CHQAlarmSetPageStock::AddListRow(const HqAlarmStockPriData& record)
{
    using namespace alarmpage_detail;
    if (!WorkspaceHasFrame() || !m_list.exists()) return;
    try {
        // A code the table does not know shows as it is stored, without a name.
        const StockUserInfo* stock = FindStockByCodeInfo(&record.m_code, false);
        const std::string code = stock ? stock->key.codeText() : record.m_code.codeText();
        const int row = m_list.insertItem(-1, code, 0);
        m_list.setItemText(row, 1, stock ? stock->name : std::string());
        const int decimals = GetPriceDecimals(&record.m_code);
        m_list.setItemText(row, 2, FormatFixedPrice(record.m_dUpperPrice, decimals));
        m_list.setItemText(row, 3, FormatFixedPrice(record.m_dLowerPrice, decimals));
        m_list.setItemText(row, 4, record.IsArmed() ? kOn : kOff);
    } catch (...) {
        WriteRunLog(kListRowFailed);
    }
}

void CHQAlarmSetPageStock::UpdateButtons()
{
    const bool any = !PriceAlertList::Instance().IsEmpty();
    for (int id : {kDeleteId, kModifyId, kClearId})
        if (plat::Window* w = item(id)) w->enable(any);
    checkDlgButton(kAutoStartId, ReadAutoStart() != 0 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

int CHQAlarmSetPageStock::FindRecord(const CodeInfo* code) const
{
    const auto& records = PriceAlertList::Instance().Records();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i]->IsSameCode(code)) return int(i);
    return -1;
}

int CHQAlarmSetPageStock::SelectedRow() const { return m_list.exists() ? m_list.getNextItem(-1, plat::LVNI_SELECTED) : -1; }

void CHQAlarmSetPageStock::SelectRow(int row)
{
    if (row < 0 || row >= m_list.getItemCount()) return;
    m_list.setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_list.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_list.ensureVisible(row);
}

bool CHQAlarmSetPageStock::EditRecord(int row)
{
    HqAlarmStockPriData* record = PriceAlertList::Instance().At(std::size_t(row));
    if (!record) return false;
    CDlgHQAlarmParam dialog(this, record);
    if (dialog.DoModal() != plat::IDOK) return false;
    record->m_byStatus = HqAlarmStockPriData::kArmed;
    // Refills the list too.
    NotifyAlarmList();
    SelectRow(row);
    m_list.setFocus();
    return true;
}

void CHQAlarmSetPageStock::OnAdd()
{
    CodeInfo code;
    if (!PickInstrument() || PickInstrument()(this, &code) != plat::IDOK) return;
    AddStock(FindStockInfo(&code));
    m_list.setFocus();
    if (m_list.getItemCount() > 0) EditRecord(int(PriceAlertList::Instance().Size()) - 1);
}

void CHQAlarmSetPageStock::OnDelete()
{
    using namespace alarmpage_detail;
    const int row = SelectedRow();
    if (row < 0 || !PriceAlertList::Instance().RemoveAt(std::size_t(row))) {
        plat::messageBox(this, kSelectFirst, kPromptCaption, plat::MB_OK | plat::MB_ICONWARNING);
    } else {
        RefillList();
        UpdateButtons();
    }
    NotifyAlarmList();
}

void CHQAlarmSetPageStock::OnModify()
{
    const int row = SelectedRow();
    if (row < 0 || std::size_t(row) >= PriceAlertList::Instance().Size()) {
        plat::messageBox(this, alarmpage_detail::kSelectFirst, alarmpage_detail::kPromptCaption,
                         plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    EditRecord(row);
}

void CHQAlarmSetPageStock::OnClearAll()
{
    using namespace alarmpage_detail;
    if (plat::messageBox(this, kClearQuestion, kClearCaption, plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES) {
        PriceAlertList::Instance().Clear();
        RefillList();
        UpdateButtons();
    }
    NotifyAlarmList();
}

void CHQAlarmSetPageStock::OnAutoStart()
{
    using namespace alarmpage_detail;
    const bool on = isDlgButtonChecked(kAutoStartId) == plat::BST_CHECKED;
    if (!IniWriteString(kAutoStartSection, kAutoStartKey, on ? "1" : "0", AutoStartFile()))
        WriteRunLog("预警设置: 自动启动预警未能写入");
}

void CHQAlarmSetPageStock::OnShowAlarmList() { alarmpage_detail::SendToAlarmList(CDlgHQAlarmList::kShowAtCorner, 0); }

void CHQAlarmSetPageStock::OnCancelPage()
{
    const std::string path = PriceAlertList::DefaultPath();
    alarmpage_detail::SendToAlarmList(CDlgHQAlarmList::kWriteFile, reinterpret_cast<plat::LParam>(path.c_str()));
}

bool CHQAlarmSetPageStock::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kAddId: OnAdd(); return true;
        case kDeleteId: OnDelete(); return true;
        case kModifyId: OnModify(); return true;
        case kClearId: OnClearAll(); return true;
        case kAutoStartId: OnAutoStart(); return true;
        case kShowListId: OnShowAlarmList(); return true;
        default: break;
        }
    }
    return COstPropertyPage::onCommand(id, code, from);
}

bool CHQAlarmSetPageStock::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kListId) && header->code == plat::NM_DBLCLK) {
        OnModify();
        return true;
    }
    return COstPropertyPage::onNotify(w, header, result);
}

plat::LParam CHQAlarmSetPageStock::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != plat::registerMessage(kMsgCompileDragData)) return COstPropertyPage::onMessage(msg, w, l);
    // The record is an address: only a sender in this process passes one.
    if (!l || plat::Ipc::cameFromOutside(msg, w, l)) return -1;
    try {
        const auto* drag = reinterpret_cast<const formula::DragDataInfo*>(l);
        const CodeInfo code = CodeInfo::fromBytes(drag->code);
        AddStock(FindStockInfo(&code));
        m_list.setFocus();
        return 1;
    } catch (...) {
        WriteRunLog("预警股票加入发生异常!");
        return -1;
    }
}

bool CHQAlarmSetPageStock::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) {
        formula::KeyForwardRecord record;
        record.msg = &msg;
        record.dialog = this;
        if (WorkspaceSendToFrame(plat::registerMessage(kMsgCompileData), alarmpage_detail::kFrameForwardKey,
                                 reinterpret_cast<plat::LParam>(&record)) != 0)
            return true;
    }
    return COstPropertyPage::preTranslateMessage(msg);
}
