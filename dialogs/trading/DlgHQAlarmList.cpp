#include "dialogs/trading/DlgHQAlarmList.h"

#include "host/CommandIds.h"
#include "host/WindowSubscriptions.h"
#include "host/Messages.h"
#include "host/PageAccess.h"
#include "host/TopWindows.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "dialogs/trading/HQAlarmSetSheet.h"
#include "common/PriceAlertList.h"
#include "formula/data/DragDataInfo.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/Sound.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowList.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace alarmlist_detail {

constexpr std::uint32_t kResizableStyle = 0x00040000 | 0x00020000 | 0x00010000;  // thick frame, min, max
constexpr std::uint32_t kListStyle = plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | 0x00010000 /*WS_TABSTOP*/;
constexpr int kListBottomGap = 40;
constexpr int kButtonUp = 32;
constexpr int kImageNew = 3;
constexpr int kImageSeen = 0;
constexpr int kSubEventWhole = 4;
constexpr plat::WParam kDragShowInstrument = 0x1000;
constexpr const char* kAlarmSound = "AlarmSound.wav";
constexpr const char* kNoName = "___";
constexpr const char* kClearQuestion = "确实在清空所有预警信息吗？";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kCheckFailed = "预警计算发生异常!";

struct Column {
    const char* title;
    int width;
};
constexpr Column kColumns[] = {{"代  码", 60}, {"名  称", 60}, {"时  间", 50},
                               {"价  格", 50}, {"手  数", 50}, {"预警原因", 100}};

plat::DialogTemplate AlarmListTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgHQAlarmList::kDialogId;
    t.caption = "预警列表";
    t.rect = {0, 0, 288, 144};
    t.style |= kResizableStyle;
    t.add(plat::DlgItemKind::ListView, CDlgHQAlarmList::kListId, {}, {4, 4, 280, 112}, kListStyle, 0x00000200);
    t.pushButton("清空", CDlgHQAlarmList::kClearId, {120, 124, 50, 14});
    t.pushButton("设置", CDlgHQAlarmList::kSettingsId, {176, 124, 50, 14});
    t.pushButton("关闭", CDlgHQAlarmList::kCloseId, {232, 124, 50, 14});
    t.ltext("注意:双击商品看走势!", CDlgHQAlarmList::kHintId, {6, 127, 100, 10});
    return t;
}

std::intptr_t SendCompileData(plat::Window* to, plat::WParam w, plat::LParam l)
{
    if (!to || !to->exists()) return 0;
    return plat::sendMessage(to->id(), plat::registerMessage(kMsgCompileData), w, l);
}

} // namespace alarmlist_detail

CDlgHQAlarmList::CDlgHQAlarmList(plat::Window* parent, CDlgHQAlarmList** slot)
    : COstBaseDialog(alarmlist_detail::AlarmListTemplate(), parent), m_parent(parent), m_slot(slot)
{
    bindControl(kListId, m_list);
    // The monitor checks every frame's quote lists and pushes while its window lives, after the
    // other readers of the answer.
    host::AnswerFilter prices;
    prices.types = {kAlarmPushType, kAlarmQuoteListType};
    host::WindowSubscriptions().Hold(
        this, host::Answers().Subscribe(host::AnswerBand::AlarmList, std::move(prices), [this](const host::Answer& answer) {
            if (exists()) OnCommData(answer.record);
        }));
}

CDlgHQAlarmList::~CDlgHQAlarmList()
{
    host::WindowSubscriptions().Drop(this);
    destroy();
    if (m_slot && *m_slot == this) *m_slot = nullptr;
}

bool CDlgHQAlarmList::Create()
{
    PriceAlertList& records = PriceAlertList::Instance();
    // A missing or damaged file leaves what could be read; the entries follow the records.
    if (!LoadAlarmFile(PriceAlertList::DefaultPath())) RebuildConditions();
    records.SetLoaded(true);
    if (!createModeless(m_parent)) return false;
    show(plat::SW_HIDE);
    if (m_slot) *m_slot = this;
    return true;
}

bool CDlgHQAlarmList::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_list.setExtendedStyle(plat::LVS_EX_FLATSB | plat::LVS_EX_FULLROWSELECT);
    int col = 0;
    for (const auto& c : alarmlist_detail::kColumns) m_list.insertColumn(col++, c.title, plat::LVCFMT_LEFT, c.width);
    Layout();
    return true;
}

bool CDlgHQAlarmList::LoadAlarmFile(const std::string& path)
{
    if (!PriceAlertList::Instance().ReadFile(path)) return false;
    RebuildConditions();
    return true;
}

bool CDlgHQAlarmList::SaveAlarmFile(const std::string& path) { return PriceAlertList::Instance().WriteFile(path); }

void CDlgHQAlarmList::RebuildConditions()
{
    m_conditions.clear();
    for (const auto& record : PriceAlertList::Instance().Records())
        m_conditions.push_back(std::make_unique<CHQAlarmSysCon>(*record));
    AskFrameToSubscribe();
}

void CDlgHQAlarmList::SyncAlarmStatus()
{
    PriceAlertList& records = PriceAlertList::Instance();
    const std::size_t n = std::min(records.Size(), m_conditions.size());
    for (std::size_t i = 0; i < n; ++i) records.At(i)->m_byStatus = m_conditions[i]->Copy().m_byStatus;
}

bool CDlgHQAlarmList::AskFrameToSubscribe()
{
    // Before its window exists the frame can't ask this window for the codes; whoever makes
    // the window asks once it is known.
    if (!exists()) return false;
    if (!WorkspaceHasFrame()) return false;
    WorkspaceSendToFrame(plat::registerMessage(kMsgCompileData), kFrameSubscribe, -1);
    return true;
}

void CDlgHQAlarmList::AppendWatched(std::vector<StockUserInfo*>& out) const
{
    for (const auto& entry : m_conditions) {
        if (!entry->Copy().IsArmed()) continue;
        StockUserInfo* stock = FindStockByCodeInfo(&entry->Copy().m_code, false);
        if (stock && std::find(out.begin(), out.end(), stock) == out.end()) out.push_back(stock);
    }
}

int CDlgHQAlarmList::OnCommData(const CommEventRecord* record)
{
    using namespace alarmlist_detail;
    if (!record || record->word4 != kSubEventWhole || !record->data || record->received < int(kAlarmAnswerHead)) return 0;
    const std::uint16_t type = std::uint16_t(record->data[0] | record->data[1] << 8);
    if (type != kAlarmPushType && type != kAlarmQuoteListType) return 0;
    // A stopped monitor checks nothing.
    if (!m_bRunning) return 0;
    try {
        int hits = 0;
        const AlarmAnswerIndex records = IndexAnswerRecords(record->data, std::size_t(record->received));
        for (const auto& entry : m_conditions)
            if (entry->Copy().IsArmed() && EvaluateIndexedPacket(entry.get(), record->data, records, m_triggered) != 0)
                ++hits;
        if (hits == 0) return 1;
        SyncAlarmStatus();
        // The fired states are kept at once, so that a later start does not fire them again.
        SaveAlarmsNow();
        FillList(true);
        ShowAtCornerIfHidden();
        if (CHQAlarmSetSheet* sheet = CHQAlarmSetSheet::GetInstance({}, nullptr, false)) sheet->RefillStockPage();
        plat::playSound(GetUserDataPath(kFolderSetting) + kAlarmSound,
                        plat::SND_FILENAME | plat::SND_ASYNC | plat::SND_NODEFAULT);
        return 1;
    } catch (...) {
        WriteRunLog(kCheckFailed);
        return -1;
    }
}

void CDlgHQAlarmList::FillList(bool markNew)
{
    using namespace alarmlist_detail;
    if (!m_list.exists()) return;
    const int n = m_list.getItemCount();
    m_list.deleteAllItems();
    for (std::size_t i = 0; i < m_triggered.size(); ++i) AddTriggeredRow(*m_triggered[i], markNew && int(i) >= n);
    const int rows = m_list.getItemCount();
    if (rows > 0) {
        const int k = markNew ? std::min(n, rows - 1) : rows - 1;
        m_list.ensureVisible(k);
        m_list.setItemState(k, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    }
    if (plat::Window* clear = item(kClearId)) clear->enable(!m_triggered.empty());
}

void CDlgHQAlarmList::AddTriggeredRow(const HqAlarmData& entry, bool isNew)
{
    using namespace alarmlist_detail;
    if (!WorkspaceHasFrame() || !m_list.exists()) return;
    const int row = m_list.insertItem(-1, entry.m_code.codeText(), isNew ? kImageNew : kImageSeen);
    const StockUserInfo* stock = FindStockByCodeInfo(&entry.m_code, false);
    m_list.setItemText(row, 1, stock ? stock->name : std::string(kNoName));
    m_list.setItemText(row, 2, FormatAlarmTime(entry.m_nTime));
    m_list.setItemText(row, 3, FormatFixedPrice(entry.m_dPrice, GetPriceDecimals(&entry.m_code)));
    m_list.setItemText(row, 4, std::to_string(entry.m_nLots));
    m_list.setItemText(row, 5, entry.m_strReason);
}

void CDlgHQAlarmList::Layout()
{
    using namespace alarmlist_detail;
    if (!exists() || !m_list.exists()) return;
    const plat::Rect r = clientRect();
    m_list.moveWindow(plat::Rect{r.left, r.top, r.right, std::max(r.top, r.bottom - kListBottomGap)});
    plat::Window* clear = item(kClearId);
    const int w = clear ? clear->windowRect().width() : 0;
    const int y = r.bottom - kButtonUp;
    const struct {
        int id;
        int x;
    } places[] = {{kClearId, r.right - 3 * w - 24}, {kSettingsId, r.right - 2 * w - 16}, {kCloseId, r.right - w - 8},
                  {kHintId, r.left + 8}};
    for (const auto& p : places) {
        plat::Window* button = item(p.id);
        if (!button) continue;
        const plat::Rect b = button->windowRect();
        button->moveWindow(p.x, y, b.width(), b.height());
    }
}

void CDlgHQAlarmList::MoveToWorkAreaCorner()
{
    const plat::Rect work = plat::workArea();
    const plat::Rect w = windowRect();
    // Another pop-up already standing in the corner (a news or commentary note, say) keeps its
    // place: the list stands on top of it, at the corner still when there is no room above.
    // Only windows inside the list's column count: a dialog reaching into it from the left
    // (the alarm settings sheet, centred) is no pop-up of the corner.
    const plat::Rect corner{work.right - w.width(), work.bottom - w.height(), work.right, work.bottom};
    int bottom = work.bottom;
    for (plat::WindowId id : plat::topLevelWindows()) {
        plat::Window* other = plat::Window::fromId(id);
        if (!other || other == this || !other->isVisible()) continue;
        const plat::Rect r = other->windowRect();
        const bool inCorner = r.left >= corner.left && r.left < corner.right && r.top < corner.bottom &&
                              corner.top < r.bottom && r.top > work.top;
        // Windows as wide or as tall as half the work area are the program's own, not pop-ups.
        if (!inCorner || r.width() * 2 > work.width() || r.height() * 2 > work.height()) continue;
        bottom = std::min(bottom, r.top);
    }
    if (bottom - w.height() < work.top) bottom = work.bottom;
    moveWindow(work.right - w.width(), bottom - w.height(), w.width(), w.height());
}

void CDlgHQAlarmList::ShowAtCornerIfHidden()
{
    if (isVisible()) return;
    MoveToWorkAreaCorner();
    show(plat::SW_SHOW);
}

void CDlgHQAlarmList::SaveAlarmsNow()
{
    if (!SaveAlarmFile(PriceAlertList::DefaultPath())) WriteRunLog("预警列表: 预警文件未能写入");
}

void CDlgHQAlarmList::OnClear()
{
    using namespace alarmlist_detail;
    if (plat::messageBox(this, kClearQuestion, kPromptCaption, plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES) return;
    m_triggered.clear();
    FillList(false);
}

void CDlgHQAlarmList::OnRowDoubleClick(int index)
{
    using namespace alarmlist_detail;
    if (index < 0 || std::size_t(index) >= m_triggered.size()) return;
    if (!WorkspaceHasFrame()) return;
    if (plat::Window* page = PageWindowOf(WorkspaceCurrentPage()))
        plat::sendMessage(page->id(), plat::WM_COMMAND, kCmdIntraday, 0);
    formula::DragDataInfo drag;
    std::uint8_t code[CodeInfo::kImageSize] = {};
    m_triggered[std::size_t(index)]->m_code.toBytes(code);
    drag.SetCode(code);
    drag.request = std::int32_t(kDragShowInstrument);
    WorkspaceDropOnFrame(kDragShowInstrument, drag);
}

plat::LParam CDlgHQAlarmList::OnCompileData(plat::WParam code, plat::LParam l, bool fromOutside)
{
    switch (code) {
    case kAlertsOn:
    case kAlertsOff: {
        if (!WorkspaceHasFrame()) return -1;
        m_bRunning = code == kAlertsOn;
        AskFrameToSubscribe();
        return 1;
    }
    case kAlive:
        return m_bRunning ? 1 : 0;
    case kSetRunning:
        m_bRunning = l == 1;
        return 0;
    case kWatched:
        // The list is an address: only a sender in this process passes one.
        if (l && !fromOutside) AppendWatched(*reinterpret_cast<std::vector<StockUserInfo*>*>(l));
        return 0;
    case kReadFile:
        if (!l || fromOutside) return 0;
        return LoadAlarmFile(reinterpret_cast<const char*>(l)) ? 1 : 0;
    case kWriteFile:
        if (!l || fromOutside) return 0;
        return SaveAlarmFile(reinterpret_cast<const char*>(l)) ? 1 : 0;
    case kRefreshRows:
        RebuildConditions();
        // Every change of the records is kept at once, not only when the sheet closes.
        SaveAlarmsNow();
        return 0;
    case kShowAtCorner:
        ShowAtCornerIfHidden();
        return 0;
    case kRefillSheet:
        if (CHQAlarmSetSheet* sheet = CHQAlarmSetSheet::GetInstance({}, nullptr, false)) sheet->RefillStockPage();
        return 0;
    default:
        return 0;
    }
}

plat::LParam CDlgHQAlarmList::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData)) {
        try {
            return OnCompileData(w, l, plat::Ipc::cameFromOutside(msg, w, l));
        } catch (...) {
            WriteRunLog(std::to_string(w) + ":预警消息响应发生异常!");
            return 0;
        }
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CDlgHQAlarmList::onCommand(std::uint32_t command, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (command) {
        case kClearId: OnClear(); return true;
        case kSettingsId:
            WorkspaceSendToFrame(plat::registerMessage(kMsgCompileData), kFrameShowSettings, plat::LParam(id()));
            return true;
        case kCloseId: show(plat::SW_HIDE); return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(command, code, from);
}

bool CDlgHQAlarmList::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kListId) && header->code == plat::NM_DBLCLK) {
        OnRowDoubleClick(reinterpret_cast<plat::NmItemActivate*>(header)->iItem);
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

void CDlgHQAlarmList::onShowWindow(bool show)
{
    COstBaseDialog::onShowWindow(show);
    if (!show) return;
    FillList(true);
    if (plat::Window* status = GetStatusWindow()) alarmlist_detail::SendCompileData(status, 1, 1);
}

void CDlgHQAlarmList::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    Layout();
}

void CDlgHQAlarmList::onDestroy()
{
    if (m_slot && *m_slot == this) *m_slot = nullptr;
    m_conditions.clear();
    m_triggered.clear();
    PriceAlertList::Instance().Clear();
    PriceAlertList::Instance().SetLoaded(false);
    COstBaseDialog::onDestroy();
}
