// The child frame's session: connection events, the road of data answers, login answers.
#include "frame/KtChildFrame.h"

#include "app/HaldenApp.h"
#include "app/mainframe/FrameMessages.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "frame/SessionState.h"
#include "frame/TopWindows.h"
#include "frame/session/DataAnswer.h"
#include "frame/session/LoginSession.h"
#include "frame/session/LoginDeal.h"
#include "frame/session/MarketInitQueue.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/App.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

std::atomic<int> g_sessionHongKongDelay{0};

std::uint16_t SessionEventKindWord(const CommEventRecord& record) { return std::uint16_t(record.kind & 0xFFFF); }

} // namespace

int CKtChildFrame::GetHongKongDelay() { return g_sessionHongKongDelay.load(); }

void StartLoginWorker(LoginBlock block, plat::WindowId window)
{
    std::thread([block = std::move(block), window]() mutable {
        RunPostLoginWork(block);  // the server's configuration text, before the frame hears of it
        const plat::WParam row = plat::registerMessage(kMsgGetMain) + kMainRequestLoginDone;
        plat::postMessage(window, plat::registerMessage(kMsgGetMain), row,
                          std::make_unique<LoginBlock>(std::move(block)));
    }).detach();
}

plat::LParam CKtChildFrame::OnCommData(plat::WParam w, plat::LParam l)
{
    return GetCommDataManager().OnCommMessage(this, w, l);
}

plat::LParam CKtChildFrame::OnQuoteEvent(plat::WParam w, plat::LParam l)
{
    if (w != 0 || l == 0) return 0;
    auto* record = reinterpret_cast<CommEventRecord*>(l);
    CCommDataManager& manager = GetCommDataManager();
    CommThreadData* owner = nullptr;
    CommConnection* connection = manager.FindConnectionByHandle(record->handle, nullptr, &owner);
    switch (record->event) {
    case kCommEventConnecting:
        return 0;
    case kCommEventFailed: {
        ReportCommActivity(-1);
        if (!owner || record->size < CommFailedEventRecord{}.size) return 0;
        const auto* failed = reinterpret_cast<const CommFailedEventRecord*>(record);
        if (!failed->text) {
            owner->statusText.clear();
            return 0;
        }
        owner->statusText = failed->text;
        if (failed->stage != 0) {
            m_strSessionNotice = failed->text;
            if (record->kind & 0x102) post(plat::WM_COMMAND, kCmdConnectQuoteServer, 0);
            manager.SetKeepAlive(false, record->kind & 0xFFFF, true);
        }
        return 0;
    }
    case kCommEventConnected: {
        const plat::WParam base = plat::registerMessage(kMsgGetMain);
        post(plat::registerMessage(kMsgGetMain), base + kMainRequestSessionReady - 1, 0);
        if (record->size < CommConnectedEventRecord{}.size) return 0;
        const auto* connected = reinterpret_cast<const CommConnectedEventRecord*>(record);
        CommEventRecord answer;
        std::memcpy(&answer, record, 16);
        answer.size = sizeof(CommEventRecord);
        answer.word4 = kEventSubKindWhole;
        answer.data = connected->answer;
        answer.total = answer.received = connected->answerLength;
        if (!answer.data || answer.total <= 0) return 0;
        return OnLoginAnswer(answer, reinterpret_cast<const std::uint8_t*>(connected->zero));
    }
    case kCommEventClosed:
        ReportCommActivity(-1);
        return 0;
    case kCommEventDestroy:
        destroy();
        return 0;
    case kCommEventData: {
        const std::uint16_t type = AnswerType(record->data, record->received);
        if (connection && type >= 0x0100 && type <= 0x8FFF && record->total > 0)
            ReportCommActivity(float(record->received) / float(record->total));
        OnDataEvent(*record);
        return 0;
    }
    case kCommEventWaiting:
        // The library waits for its answer: pending events are pumped once.
        plat::App::processEvents(0);
        return 1;
    default:
        return 0;
    }
}

void CKtChildFrame::OnDataEvent(CommEventRecord& record)
{
    if (record.word4 != kEventSubKindWhole || !record.data || record.received < 2) return;
    const CommEventRecord saved = record;
    std::vector<std::uint8_t> expanded;
    std::string error;
    const std::uint8_t* data = UnpackCompressedPacket(record.data, &record, expanded, &error);
    const std::uint16_t type = AnswerType(data, record.received);
    if (!data || type < 0x0100 || type > 0x8FFF) {
        if (!error.empty()) plat::messageBox(this, error);
        record = saved;
        return;
    }
    if (type == kAnswerKeepAlive) {
        const std::uint16_t login = record.received >= 18 ? std::uint16_t(data[16] | data[17] << 8) : 0;
        if (IsLoginAnswerType(login) || login == 0x010B)
            GetCommDataManager().SetKeepAlive(true, login, true);
    } else if (type == kAnswerCombined) {
        for (const auto& [part, length] : SplitCombinedAnswer(data, record.received)) {
            CommEventRecord sub = record;
            sub.word4 = kEventSubKindWhole;
            sub.word5 = 0;
            sub.data = part;
            sub.total = sub.received = length;
            // One nested level: a combined part inside a part is not split again.
            if (AnswerType(part, length) != kAnswerCombined) OnDataEvent(sub);
        }
    } else if (IsLoginAnswerType(type)) {
        OnLoginAnswer(record, nullptr);
    } else {
        ProcessAnswer(record, record.received, record.handle);  // what no view takes, first
        DeliverDataEvent(record);
    }
    record = saved;
}

void CKtChildFrame::DeliverDataEvent(const CommEventRecord& record)
{
    CommConnection* stock = GetCommDataManager().GetConnection(1);
    const plat::WParam w = stock && record.handle != stock->handle ? 1 : 0;
    const plat::MsgId msg = plat::registerMessage(kMsgCommData);
    const auto l = reinterpret_cast<plat::LParam>(&record);
    if (plat::Window* first = GetFirstView()) first->send(msg, w, l);
    else if (plat::Window* page = reinterpret_cast<plat::Window*>(GetActivePage())) page->send(msg, w, l);
    SendToTopWindows(0, &record);
}

int CKtChildFrame::OnLoginAnswer(const CommEventRecord& record, const std::uint8_t* connectTail)
{
    CommEventRecord copy = record;
    std::vector<std::uint8_t> expanded;
    const std::uint8_t* data = UnpackCompressedPacket(record.data, &copy, expanded);
    LoginAnswer answer;
    if (!data || !ReadLoginAnswer(data, copy.received, answer)) return 0;
    CCommDataManager& manager = GetCommDataManager();
    CommThreadData* owner = nullptr;
    CommConnection* connection = manager.FindConnectionByHandle(record.handle, nullptr, &owner);
    if (answer.loginKind != kLoginKindYellowList && connection) {
        connection->block.SetU16(CommConnectInfo::kLiveNumber, std::uint16_t(answer.serverId & 0xFFFF));
        IniWriteString(kServerIdSection, connection->block.Name(), std::to_string(answer.serverId),
                       CPublicData::MainProfilePath());
    }
    if (answer.flags & kLoginFlagNothingMore) return 1;
    if (answer.loginKind == kLoginKindStock && answer.textLength >= 0 && copy.total > 0)
        SetServerOptionWord(answer.flags);
    if (answer.type == kLoginAnswerHongKong) g_sessionHongKongDelay = HongKongDelayOf(answer);
    if (answer.loginKind != kLoginKindYellowList && owner) owner->servedMask = owner->servedMask;

    LoginBlock block;
    // The worker gets a copy of its own: the answer is valid only during this event.
    const int keep = std::min(copy.received, kLoginAnswerHead + 1 + answer.textLength);
    block.answer.assign(data, data + keep);
    block.handle = record.handle;
    block.sessionKind = SessionEventKindWord(record);
    block.answerType = answer.type;
    block.flags = answer.flags;
    block.stockLogin = answer.loginKind == kLoginKindStock;
    block.accepted = answer.status >= 0;
    if (connectTail) {
        std::int32_t tail[2];
        std::memcpy(tail, connectTail, sizeof tail);
        block.requester = plat::WindowId(std::uint32_t(tail[0]));
        block.requesterMessage = std::uint32_t(tail[1]);
    }
    if (!block.accepted) {
        m_strSessionNotice = plat::fromGbk(answer.text);
    }
    StartLoginWorker(std::move(block), id());
    return 0;
}

void CKtChildFrame::FinishLogin(LoginBlock& block)
{
    // The post-login work's rights, lists and texts are installed here, on the UI thread.
    if (block.postLogin) InstallPostLoginConfig(*block.postLogin);
    if (!block.accepted || block.answerType == kLoginKindYellowList) return;
    ReportCommActivity(1.0f);
    CommThreadData* owner = nullptr;
    CommConnection* connection = GetCommDataManager().FindConnectionByHandle(block.handle, nullptr, &owner);
    if (owner) {
        const plat::WParam row = plat::registerMessage(kMsgGetMain) + kMainRequestSessionReady;
        post(plat::registerMessage(kMsgGetMain), row,
             plat::LParam((std::uint32_t(block.sessionKind) << 16) | block.flags));
    }
    if (connection) connection->SetExtraLoginData(nullptr, 0, 0);
    if (block.requester && block.requesterMessage) plat::postMessage(block.requester, block.requesterMessage, 1033, 0);
}

void CKtChildFrame::OnPageOpened()
{
    ++m_nPageOpened;
    if (IsFirstFrameStartEnabled()) StartSession();
}

bool CKtChildFrame::StartSession()
{
    static bool sessionStarted = false;
    if (sessionStarted) return false;
    sessionStarted = true;
    CKtConfigBase config;
    CommSiteInfo& site = CommSiteRecord();
    config.ReadSiteInfo(site, CommIniPath());
    if (GetAutoConnectFlag() || site.bytes[CommSiteInfo::kAutoConnect] != 0)
        GetCommDataManager().SetKeepAlive(true, -1, true);
    else
        post(plat::WM_COMMAND, kCmdLoginAgain, 0);
    return true;
}

plat::LParam CKtChildFrame::OnMarketInitStaged(plat::WParam, plat::LParam)
{
    if (auto staged = takePayload<MarketInitStages>()) return ApplyMarketInitStages(*staged);
    return 0;
}

int CKtChildFrame::Logout(int)
{
    CCommDataManager& manager = GetCommDataManager();
    manager.SetKeepAlive(false, -1);
    manager.ToggleConnection(-1);
    return 0;
}
