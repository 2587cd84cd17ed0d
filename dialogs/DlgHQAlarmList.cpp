#include "dialogs/DlgHQAlarmList.h"

#include "app/ChildFrames.h"
#include "app/mainframe/FrameMessages.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/PriceAlertList.h"
#include "frame/KtChildFrame.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Messages.h"

#include <algorithm>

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
