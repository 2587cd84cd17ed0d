#include "dialogs/operator/DataDownloadTempl.h"

#include "host/AppMessages.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/FolderBuilder.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "host/Messages.h"
#include "platform/base/CacheFile.h"
#include "platform/base/Path.h"
#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/CommSettingsRecords.h"
#include "common/settings/ConnectBlockCopy.h"
#include "common/settings/KtConfigBase.h"
#include "common/comm/DataAnswer.h"
#include "data/comm/MarketInitQueue.h"
#include "host/RequestSwitch.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/ui/App.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Ipc.h"

#include <cstdio>
#include <utility>

namespace {

constexpr plat::DluRect kTemplRect{0, 0, 220, 60};
constexpr const char* kAddrSection = "TCP/IP";
constexpr const char* kAddrCurrentKey = "默认项";
constexpr std::uint32_t kDisconnectMs = 300;
constexpr std::uint32_t kSendMs = 1000;
constexpr std::uint64_t kSilenceMs = 120000;
constexpr std::int32_t kInitFlags = 4096;
constexpr int kRequestTargetInit = 1;

plat::DialogTemplate TemplTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = kDataDownloadTemplId;
    tpl.caption = "数据下载";
    tpl.rect = kTemplRect;
    tpl.editText(CDataDownloadTempl::kStatusId, {7, 20, 206, 14}, plat::ES_READONLY);
    return tpl;
}

plat::MsgId TemplCommDataMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCommData);
    return id;
}

} // namespace

std::string CUserCheckAddr::Path() const { return GetUserDataPath(kFolderSetting) + m_strFile; }

bool CUserCheckAddr::GetAddress(std::string& address, int& port)
{
    const std::string file = Path();
    if (m_nIndex == -1) m_nIndex = plat::profile::readInt(kAddrSection, kAddrCurrentKey, 1, file);
    const std::string n = std::to_string(m_nIndex);
    const std::string found = plat::profile::readString(kAddrSection, "Address" + n, "", file);
    if (found.empty()) {
        m_nIndex = 1;
        return false;
    }
    address = found;
    port = plat::profile::readInt(kAddrSection, "Port" + n, 0, file);
    plat::profile::writeInt(kAddrSection, kAddrCurrentKey, m_nIndex, file);
    return true;
}

CDataDownloadTempl::CDataDownloadTempl(plat::Window* parent, std::int32_t extraFlags, std::uint16_t serverKind,
                                       int watchdogMs)
    : COstBaseDialog(TemplTemplate(), parent), m_nExtraFlags(extraFlags), m_wServerKind(serverKind),
      m_nWatchdogMs(watchdogMs)
{
    m_manager.SetAutoTimerFlag(0);
}

CDataDownloadTempl::~CDataDownloadTempl()
{
    destroy();
    m_manager.CloseAllConnections();
}

int& CDataDownloadTempl::ReconnectAttempts()
{
    static int attempts = 0;
    return attempts;
}

std::string CDataDownloadTempl::ServerKindName(std::uint16_t kind)
{
    switch (kind) {
    case 1: return "行情";
    case 2: return "期货";
    case 4: return "外汇";
    case 5: return "港股";
    case 6: return "外盘";
    default: return {};
    }
}

std::string CDataDownloadTempl::TitleOf(const std::string& serverName, int port) const
{
    char text[512];
    std::snprintf(text, sizeof text, "%s-%i-%s:%i", ServerKindName(m_wServerKind).c_str(), m_nExtraFlags,
                  serverName.c_str(), port);
    return text;
}

std::string CDataDownloadTempl::GetTitleText() const
{
    auto& manager = const_cast<CCommDataManager&>(m_manager);
    CommConnection* connection = manager.GetConnection(m_wServerKind);
    if (!connection) connection = GetCommDataManager().GetConnection(m_wServerKind);
    return connection ? TitleOf(connection->block.Name(), connection->block.Port()) : TitleOf("", 0);
}

void CDataDownloadTempl::QueueRequest(std::vector<std::uint8_t> data, std::int32_t flags)
{
    if (!data.empty()) m_pending.push_back(std::move(data));
    m_nStoredFlags = flags;
}

void CDataDownloadTempl::SaveRequest(const std::uint8_t* data, std::int32_t length)
{
    if (data && length > 0) m_saved.emplace_back(data, data + length);
}

void CDataDownloadTempl::SetAddressList(const std::string& fileName)
{
    if (!m_pAddressList) m_pAddressList = std::make_unique<CUserCheckAddr>(fileName);
}

void CDataDownloadTempl::StartSending(int resend)
{
    if (resend == 1) {
        if (exists()) setTimer(kDisconnectTimer, kDisconnectMs);
        if (m_saved.empty()) return;
        if (m_pending.empty())
            for (const auto& saved : m_saved) m_pending.push_back(saved);
    }
    if (exists()) setTimer(kSendTimer, kSendMs);
}

void CDataDownloadTempl::Splash(const std::string& text)
{
    m_strSplash = text;
    PostAppMessage(kMsgLoginStatus, 0, text);
}

void CDataDownloadTempl::SetStatus(const std::string& text, bool splash)
{
    m_strStatus = text;
    if (exists()) setDlgItemText(kStatusId, text);
    if (splash) Splash(text + ".");
}

bool CDataDownloadTempl::OnInitDialog()
{
    if (isVisible()) show(plat::SW_HIDE);
    m_manager.SetAutoTimerFlag(0);
    const plat::WindowId me = id();
    const int k = m_wServerKind;
    m_manager.OpenMarketConnections(me, k == 1 ? 1 : 0, 0, k == 2 ? 2 : 0, k == 4 ? 2 : 0, k == 5 ? 2 : 0,
                                    k == 6 ? 2 : 0, 1);
    ConnectToKind(m_nExtraFlags);
    DeleteFolderTree(GetUserDataPath(kFolderInitDat));
    // The answer may have come before the window was up.
    if (m_bAnswered && !m_bDayBarsAsked) EndDialog(plat::IDOK);
    return true;
}

int CDataDownloadTempl::RunUntilMarkets(std::function<void()> dayBarsEnd)
{
    m_dayBarsEnd = std::move(dayBarsEnd);
    m_nModalResult = -1;
    if (!createModeless(nullptr)) return -1;
    // The markets may have come while the window was made.
    if (exists() && m_nModalResult == -1) RunModalLoop(MLF_NOIDLEMSG | MLF_NOKICKIDLE);
    return m_nModalResult;
}

void CDataDownloadTempl::EndDayBars(const char* cutShort)
{
    if (!DayBarsComing()) return;
    if (cutShort) WriteRunLog(std::string("start-up download: ") + cutShort);
    m_bDayBarsDue = false;
    m_firstPageAnswer.Reset();
    if (exists()) {
        killTimer(kInitTimer);
        killTimer(kDayBarsDueTimer);
    }
    std::exchange(m_dayBarsEnd, nullptr)();
}

void CDataDownloadTempl::EndHiddenRun()
{
    // Nobody can see this window: the caller's modal run ends instead of waiting for ever.
    if (m_nFlags & WF_MODALLOOP) EndDialog(plat::IDCANCEL);
}

bool CDataDownloadTempl::HasConfiguredServer(std::uint16_t kind)
{
    CommConnectInfo site;
    CKtConfigBase config;
    config.LoadCurrentServer(site, kind, &CommSiteRecord(), CommIniPath());
    return !site.TextEmpty(CommConnectInfo::kAddress) && site.Port() > 0;
}

void CDataDownloadTempl::ConnectToKind(std::int32_t extraFlags, const oper::ConnectBlock* main)
{
    CommConnection* connection = m_manager.GetConnection(m_wServerKind);
    if (!connection) return;
    if (connection->block.TextEmpty(CommConnectInfo::kAddress)) {
        // A fresh connection holds no site yet: the kind's configured server is its site.
        CKtConfigBase config;
        config.LoadCurrentServer(connection->block, m_wServerKind, &CommSiteRecord(), CommIniPath());
    }
    const CommConnectInfo& site = connection->block;
    // The site's login always; its server unless the address list or the main link names another.
    oper::ConnectBlock block = oper::BlockOfServer(site);
    if (m_pAddressList) {
        std::string address;
        int port = 0;
        if (!m_pAddressList->GetAddress(address, port)) {
            m_pending.clear();
            return;
        }
        block.SetAddress(address);
        block.SetPort(port);
    } else if (main) {
        block.SetAddress(main->Address());
        block.SetPort(main->Port());
    }
    oper::FillLoginFromSite(block);
    if (exists()) setText(TitleOf(site.Name(), block.Port()));
    if (!block.Address().empty() && block.Port() > 0)
        ConnectMarketServer(&m_manager, m_wServerKind, false, block.data(), extraFlags);
}

void CDataDownloadTempl::ReconnectToAnotherServer()
{
    ++ReconnectAttempts();
    CommThreadData* owner = nullptr;
    CommConnection* connection = m_manager.GetConnection(m_wServerKind, &owner);
    if (!connection) return;
    CKtConfigBase config;
    CommConnectInfo server;
    if (config.PickRandomServer(server, m_wServerKind, CommIniPath())) {
        CopySiteToConnectBlock(&connection->block, &server, &CommSiteRecord());
        config.SetCurrentServer(server.Name(), m_wServerKind, CommIniPath());
    }
    connection->Connect();
}

void CDataDownloadTempl::SendQueue()
{
    CommConnection* connection = m_manager.GetConnection(m_wServerKind);
    if (!connection) return;
    std::vector<std::vector<std::uint8_t>> pending;
    pending.swap(m_pending);
    for (const auto& packet : pending) connection->SendData(packet.data(), int(packet.size()));
    ++m_nOutstanding;
    const std::vector<std::uint8_t> echo = oper::BuildEcho();
    connection->SendData(echo.data(), int(echo.size()));
}

void CDataDownloadTempl::TearDown()
{
    oper::DisconnectAll(m_manager);
    m_pending.clear();
    m_saved.clear();
    if (exists()) {
        killTimer(kSendTimer);
        killTimer(kWatchdogTimer);
    }
}

bool CDataDownloadTempl::SameServerAsMain(CommConnection* mine)
{
    if (m_pAddressList) return true;
    CCommDataManager& main = GetCommDataManager();
    CommConnection* theirs = main.GetConnection(m_wServerKind);
    if (!theirs || theirs->handle == 0) theirs = main.FindLiveConnection(m_wServerKind);
    if (!theirs) return false;
    return mine->block.Port() == theirs->block.Port() &&
           mine->block.RawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth) ==
               theirs->block.RawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth);
}

void CDataDownloadTempl::onTimer(std::uint32_t timerId)
{
    switch (timerId) {
    case kSendTimer: {
        killTimer(kSendTimer);
        CommConnection* mine = m_manager.GetConnection(m_wServerKind);
        if (mine && SameServerAsMain(mine) && mine->handle != 0 && mine->IsConnected()) {
            SendQueue();
            return;
        }
        oper::DisconnectAll(m_manager);
        oper::ConnectBlock main;
        bool haveMain = false;
        if (!m_pAddressList) {
            if (CommConnection* theirs = GetCommDataManager().GetConnection(m_wServerKind)) {
                main.SetAddress(theirs->block.RawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth));
                main.SetPort(theirs->block.Port());
                haveMain = true;
            }
        }
        ConnectToKind(m_nStoredFlags, haveMain ? &main : nullptr);
        return;
    }
    case kWatchdogTimer:
        if (plat::tickCount() - m_lastAnswerMs >= kSilenceMs) {
            killTimer(kWatchdogTimer);
            oper::DisconnectAll(m_manager);
            setText("网络已断！");
        }
        return;
    case kDisconnectTimer:
        killTimer(kDisconnectTimer);
        oper::DisconnectAll(m_manager);
        return;
    case kDayBarsDueTimer:
        killTimer(kDayBarsDueTimer);
        AskDueDayBars();
        return;
    case kInitTimer:
        killTimer(kInitTimer);
        // The markets came but not all their day bars: start-up goes on with what is there.
        if (m_bAnswered) {
            WriteRunLog("start-up download: the day bars did not all come in time");
            EndDialog(plat::IDOK);
            EndDayBars();
            return;
        }
        Splash("初始化数据失败");
        EndHiddenRun();
        return;
    default: COstBaseDialog::onTimer(timerId);
    }
}

void CDataDownloadTempl::OnCancel()
{
    // The window only leaves the screen; a modal run ends with it, so the program isn't held
    // behind a window nobody can see.
    if (exists()) show(plat::SW_HIDE);
    if (m_nFlags & WF_MODALLOOP) EndDialog(plat::IDCANCEL);
}

void CDataDownloadTempl::onDestroy()
{
    CloseKindConnection(&m_manager, m_wServerKind);
    m_pending.clear();
    COstBaseDialog::onDestroy();
}

bool CDataDownloadTempl::OnServerPacket(const std::uint8_t* packet, int length)
{
    if (!packet || length < 2) return false;
    const std::uint16_t type = std::uint16_t(oper::Get16(packet));
    if (type == oper::kTypeEcho && length == 4) {
        --m_nOutstanding;
        if (m_nWatchdogMs > 0 && exists()) setTimer(kWatchdogTimer, std::uint32_t(m_nWatchdogMs));
        return false;
    }
    if (type == oper::kTypeDownload) return m_bDayBarsAsked && OnDownloadAnswer(packet, length);
    if (type != oper::kTypeMarketInit) return false;
    // The markets once: a server that pushes them again at the login changes nothing while the
    // run waits for the day bars.
    if (m_bAnswered) return true;
    if (exists()) killTimer(kInitTimer);
    SetStatus("初始化板块数据.", false);
    Splash("初始化板块数据...");
    CommEventRecord record;
    record.event = kCommEventData;
    record.kind = m_wServerKind;
    record.word4 = 1;
    record.total = record.received = length;
    record.data = packet;
    ProcessMarketInitNow(record);
    m_bAnswered = true;
    if (m_bDayBarsAfterPage && !m_bDayBarsAsked && !m_bDayBarsDue && !m_dayMarkets.empty() && m_dayBarsEnd) {
        HoldDayBarsForFirstPage();
        if (exists()) EndDialog(plat::IDOK);
        return true;
    }
    if (!m_bDayBarsAsked && !m_dayMarkets.empty() && RequestDayBars()) {
        if (exists()) setTimer(kInitTimer, kDayBarsWaitMs);
        // Start-up goes on while they come.
        if (m_dayBarsEnd && exists()) EndDialog(plat::IDOK);
        return true;
    }
    if (exists()) EndDialog(plat::IDOK);
    return true;
}

void CDataDownloadTempl::HoldDayBarsForFirstPage()
{
    m_bDayBarsDue = true;
    const plat::WindowId me = id();
    m_firstPageAnswer = host::Answers().AfterFirstShown([me] {
        // Behind the page's paint: the prices show before the day files' work begins.
        plat::App::postTaskAfterPaints([me] {
            if (auto* link = dynamic_cast<CDataDownloadTempl*>(plat::Window::fromId(me))) link->AskDueDayBars();
        });
    });
    if (exists()) setTimer(kDayBarsDueTimer, kDayBarsDueMs);
}

void CDataDownloadTempl::AskDueDayBars()
{
    if (!m_bDayBarsDue) return;
    m_bDayBarsDue = false;
    m_firstPageAnswer.Reset();
    if (exists()) killTimer(kDayBarsDueTimer);
    if (!RequestDayBars()) {
        EndDayBars("the day bars could not be asked");
        return;
    }
    if (exists()) setTimer(kInitTimer, kDayBarsWaitMs);
}

bool CDataDownloadTempl::RequestDayBars()
{
    CommConnection* connection = m_manager.GetConnection(m_wServerKind);
    if (!connection || connection->handle == 0) return false;
    oper::DownloadCommand command;
    command.operation = oper::kOpDownload;
    command.period = oper::kPeriodDay;
    command.multiple = 1;
    std::vector<oper::ItemRecord> items;
    for (std::uint16_t market : m_dayMarkets) items.push_back(oper::ItemRecord::Market(market));
    const oper::Bytes packet = oper::BuildDownloadRequest(std::uint32_t(id()), command, items);
    if (connection->SendData(packet.data(), int(packet.size())) <= 0) {
        WriteRunLog("start-up download: the day bars could not be asked");
        return false;
    }
    m_bDayBarsAsked = true;
    // Start-up comes here before anything else used the store: its roots, else the day files
    // would land beside the program, where nobody reads them.
    if (AfterCloseDataPath().empty()) InitDataFolders();
    SetStatus("下载日线数据.", false);
    return true;
}

bool CDataDownloadTempl::OnDownloadAnswer(const std::uint8_t* packet, int length)
{
    const std::int16_t sub = oper::AnswerSubType(packet, length);
    if (sub == oper::kSubFinished) {
        if (exists()) {
            killTimer(kInitTimer);
            EndDialog(plat::IDOK);
        }
        EndDayBars();
        return true;
    }
    if (sub != oper::kSubFile && sub != oper::kSubMergeBars) return false;
    oper::FileAnswer file;
    if (!oper::ParseFileAnswer(packet, length, file) || file.period != oper::kPeriodDay || file.length == 0 ||
        file.length % oper::kBarSize != 0)
        return false;
    // The file the K-line pages, the screenings and the reports read.
    const std::string path = MakeDataFileName(&file.code, kNameDayBars, 0, "", nullptr);
    if (path.empty()) return false;
    oper::Bytes out;
    if (sub == oper::kSubFile)
        out.assign(file.data, file.data + file.length);
    else if (!oper::MergeIntoBarFile(path, file.data, file.length, out))
        return false;
    MakeFileDirectories(path);
    // The data folder is a cache of the server's bars, wiped at every start.
    if (!plat::writeCacheFileAtomic(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size())))
        return false;
    ++m_nDayFiles;
    return true;
}

plat::LParam CDataDownloadTempl::OnQuoteEvent(plat::WParam w, plat::LParam l)
{
    if (w != 0) return 0;
    const auto* event = reinterpret_cast<const CommEventRecord*>(l);
    if (!event) return 0;
    // After the run there is no start-up left to connect for: the rest come at the next start.
    if ((event->event == kCommEventClosed || event->event == kCommEventFailed) && DayBarsComing()) {
        EndDayBars("the link went before all day bars came");
        return 0;
    }
    switch (event->event) {
    case kCommEventConnecting:
    case kCommEventProgress:
        m_strStatus = "正在连接服务器..";
        if (exists()) setDlgItemText(kStatusId, m_strStatus);
        Splash("正在连接服务器...");
        m_bConnected = false;
        return 0;
    case kCommEventConnected: {
        // A link that stands may try other servers again when it is lost later in the run.
        ReconnectAttempts() = 0;
        if (exists()) setTimer(kInitTimer, kInitWaitMs);
        SetRequestSwitch(kRequestTargetInit);
        CommThreadData* owner = nullptr;
        m_manager.GetConnection(m_wServerKind, &owner);
        std::vector<KtRequestBuffer> buffers{
            oper::BuildInitRequest(std::uint8_t(NextRequestSerial(0)), std::uint32_t(id()), owner ? owner->loginType : 0)};
        std::vector<std::uint16_t> lengths{std::uint16_t(buffers[0].size())};
        KtRequestBuffer combined;
        if (BuildCombinedRequest(0, buffers, lengths, {}, false, 0, m_wServerKind, 0, &combined))
            QueueRequest(std::move(combined), kInitFlags);
        m_strStatus = "服务器连接成功";
        if (exists()) setDlgItemText(kStatusId, m_strStatus);
        Splash("服务器连接成功");
        m_bConnected = true;
        if (m_manager.GetConnection(m_wServerKind)) {
            if (exists()) killTimer(kWatchdogTimer);
            SendQueue();
        }
        return 0;
    }
    case kCommEventClosed:
        if (ReconnectAttempts() <= kMaxReconnects && plat::isNetworkAvailable()) {
            ReconnectToAnotherServer();
        } else {
            Splash("服务器连接失败");
            EndHiddenRun();
        }
        return 0;
    case kCommEventFailed: {
        if (ReconnectAttempts() <= kMaxReconnects && plat::isNetworkAvailable()) {
            ReconnectToAnotherServer();
        } else {
            if (event->size >= 24) {
                const auto* failed = reinterpret_cast<const CommFailedEventRecord*>(event);
                if (failed->text) Splash(std::string("服务器无权访问，原因：") + failed->text);
            }
            EndHiddenRun();
        }
        m_bConnected = false;
        if (m_pAddressList) m_pAddressList->Advance();
        return 0;
    }
    case kCommEventData: {
        m_bConnected = true;
        m_lastAnswerMs = plat::tickCount();
        if (event->word4 != kEventSubKindWhole || !event->data) return 0;
        CommEventRecord whole = *event;
        std::vector<std::uint8_t> expanded;
        const std::uint8_t* data = UnpackCompressedPacket(event->data, &whole, expanded);
        if (!data) return 0;
        return OnServerPacket(data, std::min(whole.total, whole.received)) ? 1 : 0;
    }
    default: return 0;
    }
}

plat::LParam CDataDownloadTempl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != TemplCommDataMessage()) return COstBaseDialog::onMessage(msg, w, l);
    // Only the program's own records: the message carries addresses.
    if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
    if (w == msg) {
        TearDown();
        return 0;
    }
    if (w == kLinkQueueData || w == kLinkSaveBuffer || w == kLinkQueueBatch) {
        const auto* request = reinterpret_cast<const LinkRequestRecord*>(l);
        if (!request || !request->first) return 0;
        const std::int32_t flags = std::int32_t(request->flags);
        if (w == kLinkQueueData) {
            const auto* data = static_cast<const std::uint8_t*>(request->first);
            const auto* length = static_cast<const std::int32_t*>(request->second);
            if (length && *length > 0) QueueRequest(std::vector<std::uint8_t>(data, data + *length), flags);
        } else if (w == kLinkSaveBuffer) {
            const auto* buffer = static_cast<const LinkBuffer*>(request->first);
            SaveRequest(buffer->data, buffer->length);
        } else {
            const auto* batch = static_cast<const LinkBatch*>(request->first);
            std::vector<KtRequestBuffer> buffers = batch->requests;
            std::vector<std::uint16_t> lengths;
            for (const auto& b : buffers) lengths.push_back(std::uint16_t(std::min<std::size_t>(b.size(), 0xFFFF)));
            KtRequestBuffer combined;
            if (BuildCombinedRequest(0, buffers, lengths, {}, false, 0, m_wServerKind, 0, &combined)) {
                QueueRequest(std::move(combined), flags);
                if (exists()) setTimer(kSendTimer, kSendMs);
            }
        }
        return 1;
    }
    // The library's events carry the login type as their kind; the window reads them itself.
    return OnQuoteEvent(w, l);
}
