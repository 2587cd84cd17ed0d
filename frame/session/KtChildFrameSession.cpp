// The child frame's session: connection events, the road of data answers, login answers.
#include "frame/KtChildFrame.h"
#include "frame/KtChildFrameMap.h"
#include "frame/info/ChatLauncher.h"

#include "frame/ChildFrames.h"
#include "host/AnswerBus.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "frame/FrameServices.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/RunLog.h"
#include "common/SessionState.h"
#include "common/instruments/HongKongDelay.h"
#include "frame/replay/HisMainWnd.h"
#include "frame/requests/FrameRequests.h"
#include "frame/requests/KeyboardOrder.h"
#include "host/FrameAppHost.h"
#include "controls/KtDataTip.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "frame/commands/OrderBarTicket.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "frame/session/AnswerRecords.h"
#include "common/comm/DataAnswer.h"
#include "frame/session/DataRequest.h"
#include "frame/session/LoginSession.h"
#include "frame/session/LoginDeal.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"
#include "platform/ui/TurnWrites.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr const char* kStatusConnecting = "正在连接服务器";
constexpr const char* kStatusConnectFailed = "服务器连接失败";
constexpr const char* kStatusConnected = "服务器连接成功";

constexpr std::intptr_t kOrderBarSiteText = 308;
constexpr const char* kConnectionTipTitle = "连接/断开";
constexpr int kConnectionTipLeft = 5;
constexpr int kConnectionTipUp = 18;
constexpr std::size_t kSiteTextOffset = 1068;
constexpr std::size_t kSiteTextSize = 64;

std::array<std::uint8_t, 14> g_loginExtraBlock{};
std::mutex g_loginExtraLock;

void StoreLoginExtraBlock(const std::vector<std::uint8_t>& block)
{
    std::lock_guard<std::mutex> lock(g_loginExtraLock);
    g_loginExtraBlock.fill(0);
    if (block.size() == g_loginExtraBlock.size()) std::copy(block.begin(), block.end(), g_loginExtraBlock.begin());
}

// An answer that cannot be opened is logged; its message goes to the one reused notice, so a
// stream of bad packets neither stacks windows nor holds up the answers behind it.
void ReportUnpackFailure(const CommEventRecord& record, const std::string& error)
{
    WriteRunLog("数据解开失败: " + std::to_string(record.received) + " 字节" + (error.empty() ? "" : " " + error));
    if (!error.empty()) ShowFrameNotice(error, 0);
}

// Once a run: a push every second or two would fill the run log with the same line.
void ReportSkippedRecords(std::uint16_t type, int skipped)
{
    static std::atomic<bool> told{false};
    if (skipped <= 0) return;
    if (told.exchange(true)) return;
    char text[120];
    std::snprintf(text, sizeof text, "answer 0x%04X: %d record(s) of no known market passed over", unsigned(type), skipped);
    WriteRunLog(text);
}

// Answers the local store never keeps.
bool IsUnkeptAnswerType(std::uint16_t type)
{
    return type == 0x0C0A || type == 0x010F || type == 0x0403 || type == 0x0A02 || type == 0x0A04 || type == 0x0A09;
}

bool IsLocalStoreRecord(const CommEventRecord& record)
{
    const std::uint32_t store = GetLocalStoreHandle();
    return store != 0 && std::uint32_t(record.handle) == store;
}

std::uint16_t SessionEventKindWord(const CommEventRecord& record) { return std::uint16_t(record.kind & 0xFFFF); }

} // namespace

std::array<std::uint8_t, 14> GetLoginExtraBlock()
{
    std::lock_guard<std::mutex> lock(g_loginExtraLock);
    return g_loginExtraBlock;
}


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
        if (owner && owner->announceConnecting) PostAppMessage(kMsgLoginStatus, 0, kStatusConnecting);
        return 0;
    case kCommEventFailed: {
        PostAppMessage(kMsgLoginStatus, 0, kStatusConnectFailed);
        ReportCommActivity(-1);
        if (!owner || record->size < CommFailedEventRecord{}.size) return 0;
        const auto* failed = reinterpret_cast<const CommFailedEventRecord*>(record);
        if (!failed->text) {
            owner->statusText.clear();
            return 0;
        }
        owner->statusText = failed->text;
        if (failed->stage != 0) {
            Session().ShowSessionNotice(failed->text);
            if (record->kind & 0x102) post(plat::WM_COMMAND, kCmdConnect, 0);
            manager.SetKeepAlive(false, record->kind & 0xFFFF, true);
            if (manager.showStatusOnce) {
                manager.showStatusOnce = 0;
                Session().ShowConnectionTip(manager.GetConnectionStatusText());
            }
        }
        return 0;
    }
    case kCommEventConnected: {
        const plat::WParam base = plat::registerMessage(kMsgGetMain);
        post(plat::registerMessage(kMsgGetMain), base + kMainRequestSessionReady - 1, 0);
        PostAppMessage(kMsgLoginStatus, 0, kStatusConnected);
        if (IsRelayMode()) {
            // The peer program logs in; the session is ready at once.
            post(plat::registerMessage(kMsgGetMain), base + kMainRequestSessionReady,
                 plat::LParam(std::uint32_t(record->kind & 0xFFFF) << 16));
            return 1;
        }
        if (record->size < CommConnectedEventRecord{}.size) return 0;
        const auto* connected = reinterpret_cast<const CommConnectedEventRecord*>(record);
        CommEventRecord answer;
        answer.handle = record->handle;
        answer.event = record->event;
        answer.kind = record->kind;
        answer.size = sizeof(CommEventRecord);
        answer.word4 = kEventSubKindWhole;
        answer.data = connected->answer;
        answer.total = answer.received = connected->answerLength;
        if (!answer.data || answer.total <= 0) return 0;
        const int result = Session().OnLoginAnswer(answer, reinterpret_cast<const std::uint8_t*>(connected->zero));
        PostAppMessage(kMsgHideLogin);
        return result;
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
        return Session().OnDataEvent(*record) ? kCommDataRefusedCut : 0;
    }
    case kCommEventWaiting:
        // The library waits for its answer: pending events are pumped once.
        plat::App::processEvents(0);
        return 1;
    default:
        return 0;
    }
}

bool FrameSession::OnDataEvent(CommEventRecord& record, int nesting, std::int64_t* inflateLeft)
{
    if (record.word4 != kEventSubKindWhole || !record.data || record.received < 2) return false;
    // What one answer may expand to, its parts included.
    std::int64_t ownLeft = kMaxInflatedAnswer;
    std::int64_t& left = inflateLeft ? *inflateLeft : ownLeft;
    const CommEventRecord saved = record;
    bool refused = false;
    std::vector<std::uint8_t> expanded;
    std::string error;
    const std::uint8_t* data = UnpackCompressedPacket(record.data, &record, expanded, &error, left);
    left -= std::int64_t(expanded.size());
    const std::uint16_t type = AnswerType(data, record.received);
    if (!data) ReportUnpackFailure(saved, error);
    // The information server's page answers have types below every data answer's.
    if (data && PassPageAnswer(record, data)) {
        record = saved;
        return false;
    }
    // A combined answer inside a part is not split again, even when the part came compressed.
    if (!data || type < 0x0100 || type > 0x8FFF || (nesting > 0 && type == kAnswerCombined)) {
        record = saved;
        return false;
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
            OnDataEvent(sub, nesting + 1, &left);
        }
    } else if (type == kAnswerAlarmText) {
        // The main frame shows the list's newest line in its alert pop-up; no page reads it.
        MainFrameAlarmTextAnswer(mainWindowOf(m_frame), data, std::size_t(record.received));
    } else if (IsLoginAnswerType(type)) {
        OnLoginAnswer(record, nullptr);
    } else if (const std::string cut = CutAnswerReason(data, std::size_t(record.received)); !cut.empty()) {
        // Reading on would take other answers' bytes for this one's records; the library reads
        // the frames inside it again.
        WriteRunLog(cut);
        refused = true;
    } else {
        // A record of a market this build doesn't know is passed over; the others still count.
        int skipped = 0;
        const std::vector<std::uint8_t> known = WithoutUnknownMarketRecords(data, std::size_t(record.received), &skipped);
        if (!known.empty()) {
            ReportSkippedRecords(type, skipped);
            record.data = data = known.data();
            record.total = record.received = int(known.size());
        }
        m_frame.Answers().ProcessAnswer(record, record.received, record.handle);  // what no view takes, first
        if (!IsUnkeptAnswerType(type) && !IsLocalStoreRecord(record))
            StoreAnswerLocally(data, record.received, record.received);
        DeliverDataEvent(record);
    }
    record = saved;
    return refused;
}

void FrameSession::DeliverDataEvent(const CommEventRecord& record)
{
    CommConnection* stock = GetCommDataManager().GetConnection(1);
    host::Answers().Publish(host::ReadAnswer(record, m_frame.id(), stock && record.handle != stock->handle));
}

int FrameSession::OnLoginAnswer(const CommEventRecord& record, const std::uint8_t* connectTail)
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
        // The data files that follow in the same read stamp the profile too: one write for all.
        plat::gatherWritesForTurn(CPublicData::MainProfilePath());
        IniWriteString(kServerIdSection, connection->block.Name(), std::to_string(answer.serverId),
                       CPublicData::MainProfilePath());
    }
    if (answer.flags & kLoginFlagNothingMore) return 1;
    if (answer.loginKind == kLoginKindStock && answer.textLength >= 0 && copy.total > 0)
        SetServerOptionWord(answer.flags);
    if (answer.type == kLoginAnswerHongKong) SetHongKongQuoteDelay(HongKongDelayOf(answer));
    if (answer.loginKind == kLoginKindStock && answer.textLength >= 0 && copy.total > 0)
        StoreLoginExtraBlock(answer.block14);
    // The flag word tells which server kinds this session serves.
    if (answer.loginKind != kLoginKindYellowList && owner) {
        owner->servedMask = answer.flags;
        LoginServedMask(owner->kind, answer.flags);
    }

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
    StartLoginWorker(std::move(block), m_frame.id());
    if (!block.accepted) {
        ShowSessionNotice(plat::fromGbk(answer.text));
    }
    ApplyLoginOptions(record);
    return 0;
}

void FrameSession::FinishLogin(LoginBlock& block)
{
    // The post-login work's rights, lists and texts are installed here, on the UI thread.
    if (block.postLogin) InstallPostLoginConfig(*block.postLogin);
    // The post-login work ends a running chat program; it runs here, as workers touch no window.
    StartChatProgram(&GetPostLoginState().service, nullptr, 0);
    SendSiteTextToOrderBar();
    if (!block.accepted || block.answerType == kLoginKindYellowList) return;
    m_frame.ReportCommActivity(1.0f);
    CommThreadData* owner = nullptr;
    CommConnection* connection = GetCommDataManager().FindConnectionByHandle(block.handle, nullptr, &owner);
    if (owner) {
        const plat::WParam row = plat::registerMessage(kMsgGetMain) + kMainRequestSessionReady;
        m_frame.post(plat::registerMessage(kMsgGetMain), row,
             plat::LParam((std::uint32_t(block.sessionKind) << 16) | block.flags));
    }
    if (connection) connection->SetExtraLoginData(nullptr, 0, 0);
    if (block.requester && block.requesterMessage) plat::postMessage(block.requester, block.requesterMessage, 1033, 0);
}

int CKtChildFrame::IsLocalData(void* record)
{
    if (record) return IsLocalStoreRecord(*static_cast<const CommEventRecord*>(record)) ? 1 : 0;
    CommConnection* stock = GetCommDataManager().GetConnection(1);
    return stock && stock->handle == 0 ? 1 : 0;
}

void FrameSession::ShowConnectionTip(const std::string& text)
{
    if (!m_connectionTip) {
        auto tip = std::make_unique<CKtDataTip>();
        if (!tip->Create(&m_frame, 0)) return;
        m_connectionTip = std::move(tip);
    }
    const plat::Rect frame = m_frame.windowRect();
    m_connectionTip->Show(plat::Point{frame.right - kConnectionTipLeft, frame.bottom - kConnectionTipUp},
                          kConnectionTipTitle, text, m_frame.id(), kTipShowNow);
}

void FrameSession::SendSiteTextToOrderBar()
{
    CDlgToolBarInfoXiaDan* bar = FindOrderEntryBar();
    if (!bar || !bar->exists()) return;
    CKtConfigBase config;
    CommSiteInfo site;
    if (!config.ReadSiteInfo(site, CommIniPath())) return;
    std::uint8_t text[kSiteTextSize + 4] = {};
    std::memcpy(text, site.bytes.data() + kSiteTextOffset, kSiteTextSize);
    plat::CopyData data{kOrderBarSiteText, text, sizeof text};
    bar->send(plat::WM_COPYDATA, 0, reinterpret_cast<plat::LParam>(&data));
}

void FrameSession::ApplyLoginOptions(const CommEventRecord&)
{
    // The title bar's hypertext part and the hidden order-entry bar of the trading box option
    // come with those bars; an existing order-entry bar is told about the login.
    if (CDlgToolBarInfoXiaDan* order = FindOrderEntryBar())
        order->NotifyClientLogin();
}

void CKtChildFrame::OnPageOpened()
{
    ++m_nPageOpened;
    if (IsFirstFrameStartEnabled()) Session().StartSession();
}

bool FrameSession::StartSession()
{
    static bool sessionStarted = false;
    if (sessionStarted) return false;
    sessionStarted = true;
    CKtConfigBase config;
    CommSiteInfo& site = CommSiteRecord();
    config.ReadSiteInfo(site, CommIniPath());
    // The connections open now, while the rest of the start runs: their logins go out on the
    // event loop's first pass.
    if (FrameAutoConnectFlag() || site.bytes[CommSiteInfo::kAutoConnect] != 0)
        GetCommDataManager().StartKeepAliveNow();
    else
        m_frame.post(plat::WM_COMMAND, kCmdLoginAgain, 0);
    return true;
}

void FrameSession::ShowSessionNotice(const std::string& text)
{
    m_strSessionNotice = text;
    ShowFrameNotice(m_strSessionNotice, 0);
}

namespace {
// Whether a market packet came before, to any frame (each takes those of its own link).
bool g_bMarketsStaged = false;
} // namespace

void FrameSession::ForgetStagedMarketsForTests() { g_bMarketsStaged = false; }

plat::LParam FrameSession::OnMarketInitStaged(plat::WParam, plat::LParam)
{
    auto staged = m_frame.takePayload<MarketInitStages>();
    if (!staged) return 0;
    // The start's own download applied the markets before the start page listed its rows and
    // asked their data under this login: the session's first packet, bringing the same markets,
    // changes nothing a page shows. A later one (after a reconnect) refreshes whatever it
    // brings, so the pages catch up with what the server did meanwhile.
    const bool first = !g_bMarketsStaged;
    g_bMarketsStaged = true;
    const std::string before = first ? MarketTablesPicture() : std::string();
    const int applied = ApplyMarketInitStages(*staged);
    PrepareSpecialBourses();
    if (applied > 0) {
        if (!first || MarketTablesPicture() != before) {
            // New market tables reach the keyboard lookup's lists and the report's rows through
            // the frame's full refresh, which also asks the shown page's data again.
            const plat::MsgId getMain = plat::registerMessage(kMsgGetMain);
            // The refresh goes to the current child frame, as every such request does through
            // the main frame: its shown page asks again with the refresh's serial, since an
            // answer it still waits for under the old serial no longer counts.
            CKtChildFrame* current = GetCurrentChildFrame();
            (current ? current : &m_frame)->post(getMain, plat::WParam(getMain) + kMainRequestRefresh, 0);
        } else {
            // The page's rows and its request still stand; the lookup's lists follow each parse.
            LoadKeyboardOrder();
        }
        // The quotes menu offers the markets that have tables now.
        m_frame.ApplyFrameMenus(0);
    }
    return applied;
}

int CKtChildFrame::Logout(int)
{
    CCommDataManager& manager = GetCommDataManager();
    manager.SetKeepAlive(false, -1);
    manager.ToggleConnection(-1);
    return 0;
}
