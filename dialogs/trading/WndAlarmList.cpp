#include "dialogs/trading/WndAlarmList.h"

#include "host/Messages.h"
#include "chart/right/RightDispBase.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/PublicData.h"
#include "controls/OstFileDialogBase.h"
#include "controls/PopupMenu.h"
#include "formula/data/DragDataInfo.h"
#include "dialogs/trading/RadarEvent.h"
#include "host/PageAccess.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"

#include <algorithm>
#include <cstring>

namespace wndalarmlist_detail {

constexpr std::uint32_t kListStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::LVS_REPORT |
                                     plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::LVS_NOSORTHEADER |
                                     0x40 /*LVS_SHAREIMAGELISTS*/;
constexpr int kDragShowStock = 0x1000;
constexpr int kDragStampText = 0x1017;
constexpr int kExpressValue = 4;
constexpr int kEventTypeBits = 32;
constexpr const char* kExportFilter = "所有文件 (*.*)|*.*||";

std::vector<CWndAlarmList*>& ListSet(std::uint32_t kind)
{
    static std::vector<CWndAlarmList*> sets[3];
    const std::uint32_t index = kind >= CWndAlarmList::kAlarmKind && kind <= CWndAlarmList::kShortEventKind
                                    ? kind - CWndAlarmList::kAlarmKind
                                    : 0;
    return sets[index];
}

int DispatchTo(std::uint32_t kind, IndicateResultSend* item)
{
    // A list may leave the set while an event is handed round: walk a copy.
    const std::vector<CWndAlarmList*> lists = ListSet(kind);
    for (CWndAlarmList* list : lists)
        list->AddEvent(item);
    return 0;
}

plat::MsgId CommDataMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCommData);
    return id;
}

struct ColumnSpec {
    const char* title;
    int width;
};

} // namespace wndalarmlist_detail

int AlarmResultCallback(int, IndicateResultSend* item)
{
    return wndalarmlist_detail::DispatchTo(CWndAlarmList::kAlarmKind, item);
}

int SignalResultCallback(int, IndicateResultSend* item)
{
    return wndalarmlist_detail::DispatchTo(CWndAlarmList::kSignalKind, item);
}

int ShortEventDispatch(int, IndicateResultSend* item)
{
    return wndalarmlist_detail::DispatchTo(CWndAlarmList::kShortEventKind, item);
}

const std::vector<CWndAlarmList*>& CWndAlarmList::Lists(std::uint32_t kind) { return wndalarmlist_detail::ListSet(kind); }

CWndAlarmList::CWndAlarmList(std::uint32_t kind) : m_nKind(kind)
{
    wndalarmlist_detail::ListSet(m_nKind).push_back(this);
}

CWndAlarmList::~CWndAlarmList()
{
    auto& set = wndalarmlist_detail::ListSet(m_nKind);
    set.erase(std::remove(set.begin(), set.end(), this), set.end());
    m_hOwner = 0;
    m_list.destroy();
    m_items.clear();
}

int CWndAlarmList::onCreate()
{
    if (CDefRightBase::onCreate() == -1)
        return -1;
    const plat::Rect client = clientRect();
    if (!m_list.create(wndalarmlist_detail::kListStyle, client, *this, kListId))
        return -1;
    m_list.setExtendedStyle(plat::LVS_EX_GRIDLINES | plat::LVS_EX_FULLROWSELECT);
    // The chart background of the settings.
    if (const ColorProperty* back = GetPublicData() ? GetPublicData()->FindColorEntry("背景") : nullptr) {
        m_list.setBkColor(back->crColor);
        m_list.setTextBkColor(back->crColor);
    }
    const bool events = m_nKind == kShortEventKind;
    const wndalarmlist_detail::ColumnSpec columns[3] = {
        {"品种", 58}, {"条件", events ? 125 : 110}, {events ? "现价" : "现价/盈亏", events ? 60 : 85}};
    for (int i = 0; i < 3; ++i)
        m_list.insertColumn(i, columns[i].title, plat::LVCFMT_LEFT, columns[i].width);
    if (!events) {
        if (CApiCompile* api = BoundApiCompile()) {
            ExpressRequest request;
            request.kind = m_nKind == kAlarmKind ? kAlarmRequestKind : kSignalRequestKind;
            request.value = wndalarmlist_detail::kExpressValue;
            request.reserved[0] = std::intptr_t(id());
            using Callback = int (*)(int, IndicateResultSend*);
            const Callback callback = m_nKind == kAlarmKind ? &AlarmResultCallback : &SignalResultCallback;
            request.reserved[1] = reinterpret_cast<std::intptr_t>(callback);
            api->OpenExpress(0, &request);
        }
    }
    return 0;
}

void CWndAlarmList::onSize(std::uint32_t, int cx, int cy)
{
    if (m_list.exists())
        m_list.moveWindow(plat::Rect{0, 0, cx, cy});
}

int CWndAlarmList::FindRow(const IndicateResultSend& item) const
{
    const CodeInfo code = item.GetCode();
    for (int row = m_list.getItemCount() - 1; row >= 0; --row) {
        const auto* listed = reinterpret_cast<const IndicateResultSend*>(m_list.getItemData(row));
        if (!listed)
            continue;
        const CodeInfo other = listed->GetCode();
        if (other.market == code.market && std::memcmp(other.code, code.code, CodeInfo::kCodeLength) == 0)
            return row;
    }
    return -1;
}

void CWndAlarmList::ClearRows()
{
    if (m_list.exists())
        m_list.deleteAllItems();
    m_items.clear();
}

int CWndAlarmList::AddEvent(const IndicateResultSend* item)
{
    if (!item || !m_list.exists())
        return 0;
    const int n = m_list.getItemCount();
    const int perPage = m_list.getCountPerPage();
    const int mark = m_list.getSelectionMark();
    const bool follow = mark == -1 || mark >= n - perPage / 2 || n <= 0;
    int row = -1;
    if (item->nKind != 0) {
        row = FindRow(*item);
        if (row < 0)
            return 0;
        m_list.setItemText(row, 2, item->strValue);
    } else {
        if (m_list.getItemCount() > kMaxRows)
            ClearRows();
        m_items.push_back(std::make_unique<IndicateResultSend>(*item));
        const IndicateResultSend* copy = m_items.back().get();
        row = m_list.insertItem(m_list.getItemCount(), copy->GetName());
        m_list.setItemData(row, reinterpret_cast<std::uintptr_t>(copy));
        m_list.setItemText(row, 1, copy->strCondition);
        m_list.setItemText(row, 2, copy->strValue);
    }
    if (follow && row >= 0) {
        m_list.ensureVisible(row);
        m_list.setSelectionMark(row);
    }
    return 0;
}

plat::LParam CWndAlarmList::OnOwnerMessage(plat::WParam w, plat::LParam l)
{
    // The owner is an object of this program: an address, never taken from another program.
    if (w != plat::WParam(wndalarmlist_detail::CommDataMessage()) ||
        plat::Ipc::cameFromOutside(wndalarmlist_detail::CommDataMessage(), w, l))
        return 0;
    const auto* owner = reinterpret_cast<const CRightDispBase*>(l);
    m_hOwner = owner ? owner->GetHandle() : 0;
    return 0;
}

CRightDispBase* CWndAlarmList::GetOwner() const
{
    if (m_hOwner == 0)
        return nullptr;
    return dynamic_cast<CRightDispBase*>(static_cast<CKtBase*>(ChartObjectHandles().find(m_hOwner)));
}

plat::LParam CWndAlarmList::OnCustomDraw(plat::NmLvCustomDraw& draw) const
{
    if (draw.drawStage == plat::CDDS_PREPAINT)
        return plat::CDRF_NOTIFYITEMDRAW;
    if ((draw.drawStage & plat::CDDS_ITEMPREPAINT) == plat::CDDS_ITEMPREPAINT) {
        const auto* item = reinterpret_cast<const IndicateResultSend*>(m_list.getItemData(int(draw.itemSpec)));
        draw.clrText = !item ? kNoItemColor : item->nFlag ? kUpColor : kOtherColor;
    }
    return plat::CDRF_DODEFAULT;
}

void CWndAlarmList::OnDoubleClick()
{
    const int row = m_list.getSelectionMark();
    if (row < 0)
        return;
    const auto* item = reinterpret_cast<const IndicateResultSend*>(m_list.getItemData(row));
    if (!item)
        return;
    formula::DragDataInfo info;
    std::uint8_t code[CodeInfo::kImageSize] = {};
    item->GetCode().toBytes(code);
    info.SetCode(code);
    if (!WorkspaceDropOnFrame(wndalarmlist_detail::kDragShowStock, info))
        return;
    const std::uint32_t stamp = item->nStamp;
    for (int i = 0; i < 4; ++i)
        info.text[i] = char(std::uint8_t(stamp >> (8 * i)));
    WorkspaceDropOnFrame(wndalarmlist_detail::kDragStampText, info);
}

bool CWndAlarmList::ExportRows(const std::string& path) const
{
    std::string text;
    for (const auto& item : m_items) {
        // The code text, the trimmed name, the condition and the value.
        text += item->GetCode().codeText() + "\t" + item->GetName() + "\t" + item->strCondition + "\t" +
                item->strValue + "\r\n";
    }
    return plat::writeFileAtomic(path + ".txt", text);
}

void CWndAlarmList::OnContextMenu(plat::Window*, plat::Point point)
{
    PageAccess* access = PageAccessAbove(this);
    plat::Window* page = access ? access->PageWindow() : nullptr;
    if (page)
        GetWorkspaceActivation().FocusInFrame(page);
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kCmdExport, "数据导出");
    menu.appendMenu(plat::MF_STRING, kCmdClear, "清空列表");
    if (page)
        WorkspaceBuildFrameMenu(&menu, page);
    CRightDispBase* owner = m_nKind == kShortEventKind ? GetOwner() : nullptr;
    if (owner) {
        menu.appendSeparator();
        const std::int32_t mask = owner->GetFilterMask();
        for (int bit = 0; bit < wndalarmlist_detail::kEventTypeBits; ++bit) {
            const std::string name = GetRadarEventTypeName(bit);
            if (name.empty())
                break;
            const bool checked = (std::uint32_t(mask) >> bit) & 1u;
            menu.appendMenu(plat::MF_STRING | (checked ? plat::MF_CHECKED : 0), kCmdEventTypeFirst + bit, name);
        }
    }
    const std::uint32_t chosen = TrackPopupMenuEx(this, &menu, point.x, point.y, kMenuFlags);
    if (chosen)
        OnMenuCommand(chosen);
}

void CWndAlarmList::OnMenuCommand(std::uint32_t command)
{
    if (command == kCmdExport) {
        if (m_items.empty())
            return;
        COstFileDialogBase dialog(false, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                                  wndalarmlist_detail::kExportFilter, nullptr);
        if (dialog.doModal() != plat::IDOK)
            return;
        const std::string path = dialog.getPathName();
        if (path.empty())
            return;
        // A file that could not be written ends it without a word.
        if (ExportRows(path))
            plat::messageBox(this, "成功导出到：" + path + ".txt");
        return;
    }
    if (command == kCmdClear) {
        ClearRows();
        return;
    }
    CRightDispBase* owner = m_nKind == kShortEventKind ? GetOwner() : nullptr;
    if (owner && command >= kCmdEventTypeFirst &&
        command < kCmdEventTypeFirst + wndalarmlist_detail::kEventTypeBits &&
        !GetRadarEventTypeName(int(command - kCmdEventTypeFirst)).empty()) {
        const std::uint32_t bit = std::uint32_t(1) << (command - kCmdEventTypeFirst);
        const std::int32_t mask = std::int32_t(std::uint32_t(owner->GetFilterMask()) ^ bit);
        ClearRows();
        owner->SetFilterMask(mask);
        return;
    }
    GetWorkspaceFrames().RunCommandInFrameOf(this, command);
}

bool CWndAlarmList::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kListId)) {
        if (header->code == plat::NM_CUSTOMDRAW) {
            *result = OnCustomDraw(*reinterpret_cast<plat::NmLvCustomDraw*>(header));
            return true;
        }
        if (header->code == plat::NM_DBLCLK) {
            OnDoubleClick();
            return true;
        }
        // The list control reports a right click as its notification only: it becomes the
        // list's context menu, at the cursor.
        if (header->code == plat::NM_RCLICK) {
            OnContextMenu(this, plat::getCursorPos());
            *result = 1;
            return true;
        }
    }
    return CDefRightBase::onNotify(w, header, result);
}

plat::LParam CWndAlarmList::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == wndalarmlist_detail::CommDataMessage())
        return OnOwnerMessage(w, l);
    return CDefRightBase::onMessage(msg, w, l);
}
