#include "dialogs/DlgHQAlarmList.h"

#include "app/ChildFrames.h"
#include "app/mainframe/FrameMessages.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/PriceAlertList.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Path.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstring>

namespace {

plat::DialogTemplate HqAlarmListTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgHQAlarmList::kDialogId;
    t.caption = "预警列表";
    t.rect = {0, 0, 320, 180};
    return t;
}

} // namespace

CDlgHQAlarmList::CDlgHQAlarmList(plat::Window* parent, CDlgHQAlarmList** slot)
    : plat::Dialog(HqAlarmListTemplate(), parent), m_parent(parent), m_slot(slot)
{
}

CDlgHQAlarmList::~CDlgHQAlarmList()
{
    destroy();
    if (m_slot && *m_slot == this) *m_slot = nullptr;
}

bool CDlgHQAlarmList::Create()
{
    if (!createModeless(m_parent)) return false;
    if (!PriceAlertList::Instance().IsLoaded()) ReadAlertFile(AlertFilePath());
    show(plat::SW_HIDE);
    if (m_slot) *m_slot = this;
    return true;
}

void CDlgHQAlarmList::AppendWatched(std::vector<StockUserInfo*>& out) const
{
    for (const PriceAlertEntry& e : PriceAlertList::Instance().Entries()) {
        StockUserInfo* stock = FindStockByCodeInfo(&e.code, false);
        if (stock && std::find(out.begin(), out.end(), stock) == out.end()) out.push_back(stock);
    }
}

namespace {

void AlarmPut(std::string& out, const void* data, std::size_t size)
{
    out.append(static_cast<const char*>(data), size);
}

} // namespace

bool CDlgHQAlarmList::WriteAlertFile(const std::string& path)
{
    if (path.empty()) return false;
    std::string bytes;
    for (const PriceAlertEntry& e : PriceAlertList::Instance().Entries()) {
        // Little-endian fields in record order.
        std::uint8_t code[CodeInfo::kImageSize] = {};
        e.code.toBytes(code);
        AlarmPut(bytes, code, sizeof code);
        AlarmPut(bytes, &e.upperPrice, 8);
        AlarmPut(bytes, &e.lowerPrice, 8);
        for (std::int32_t v : e.values) AlarmPut(bytes, &v, 4);
        AlarmPut(bytes, &e.status, 1);
        AlarmPut(bytes, &e.alertId, 8);
    }
    return plat::writeFileAtomic(path, bytes);
}

std::string CDlgHQAlarmList::AlertFilePath() { return GetUserDataPath(kFolderSetting) + "HqAlarm.Dat"; }

bool CDlgHQAlarmList::ReadAlertFile(const std::string& path)
{
    PriceAlertList& list = PriceAlertList::Instance();
    std::string bytes;
    if (plat::fileExists(path) && !plat::readFile(path, bytes)) return false;
    // Entries added before the file was read (a line drawn before the list opened) are kept.
    const std::vector<PriceAlertEntry> before = list.Entries();
    list.Clear();
    // A cut last record is dropped; the whole ones before it stay.
    for (std::size_t at = 0; at + PriceAlertEntry::kRecordSize <= bytes.size(); at += PriceAlertEntry::kRecordSize) {
        const char* p = bytes.data() + at;
        PriceAlertEntry e;
        e.code = CodeInfo::fromBytes(reinterpret_cast<const std::uint8_t*>(p));
        std::memcpy(&e.upperPrice, p + 8, 8);
        std::memcpy(&e.lowerPrice, p + 16, 8);
        std::memcpy(e.values, p + 24, 16);
        e.status = std::uint8_t(p[40]);
        std::memcpy(&e.alertId, p + 41, 8);
        list.Add(e);
    }
    for (const PriceAlertEntry& e : before)
        if (e.alertId == 0 || !list.FindByAlertId(e.alertId)) list.Add(e);
    list.SetLoaded(true);
    return true;
}

plat::LParam CDlgHQAlarmList::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != plat::registerMessage(kMsgCompileData)) return plat::Dialog::onMessage(msg, w, l);
    switch (w) {
    case kAlertsOn:
    case kAlertsOff:
        m_bAlertsOn = w == kAlertsOn;
        if (CKtChildFrame* frame = GetCurrentChildFrame()) frame->OnCompileData(kFrameSubscribe, 0);
        return 0;
    case kAlive:
        return 1;
    case kRefreshRows:
        // The list shows no rows of its own here; the entries are read where they are used.
        return 0;
    case kWriteFile:
        // The path is an address: only a sender in this process passes one.
        if (l && !plat::Ipc::cameFromOutside(msg, w, l))
            return WriteAlertFile(reinterpret_cast<const char*>(l)) ? 1 : 0;
        return 0;
    case kWatched:
        // The list is an address: only a sender in this process passes one.
        if (l && !plat::Ipc::cameFromOutside(msg, w, l))
            AppendWatched(*reinterpret_cast<std::vector<StockUserInfo*>*>(l));
        return 0;
    default:
        return 0;
    }
}

void CDlgHQAlarmList::onDestroy()
{
    if (m_slot && *m_slot == this) *m_slot = nullptr;
    plat::Dialog::onDestroy();
}
