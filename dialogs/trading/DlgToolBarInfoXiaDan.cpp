#include "dialogs/trading/DlgToolBarInfoXiaDan.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/comm/ExchangeConfig.h"
#include "common/comm/ExchangeLink.h"
#include "common/comm/ExchangeRecords.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "dialogs/TradingLoginRecord.h"
#include "platform/base/Path.h"
#include "platform/frame/ForeignWindow.h"
#include "platform/frame/FrameWindow.h"
#include "platform/system/Process.h"
#include "platform/ui/Messages.h"

#include <cstring>

namespace orderbar_detail {

constexpr const char* kHeightSection = "高度";
constexpr const char* kHeightKey = "模拟高度";
constexpr const char* kCodeSection = "CodeList";
// The key names of CodeList are read at once into this many bytes, as the client reads them.
constexpr std::size_t kCodeListBytes = 512;
constexpr std::size_t kTicketCodeAt = 5;
constexpr int kFindLookupFlags = 1;
// The client announces itself before its window is on the screen: the bar looks for the window
// again this often, for at most this many times (ten seconds).
constexpr std::uint32_t kEmbedTimer = 1;
constexpr std::uint32_t kEmbedRetryMs = 200;
constexpr int kEmbedTries = 50;

} // namespace orderbar_detail

CDlgToolBarInfoXiaDan::CDlgToolBarInfoXiaDan() : m_foreign(std::make_unique<plat::ForeignWindow>()) {}

CDlgToolBarInfoXiaDan::~CDlgToolBarInfoXiaDan() { destroy(); }

// The file the client writes too: its path marks it shared, so the two programs' rewrites take turns.
std::string CDlgToolBarInfoXiaDan::ConfigFile() { return ExchangeConfigPathOfMainProgram(GetProgramDir()); }

std::string CDlgToolBarInfoXiaDan::ClientProgram() const { return GetUserDataPath(kFolderExchangeProgram); }

std::uint64_t CDlgToolBarInfoXiaDan::RemoteHandle() const
{
    plat::RemoteWindow me;
    me.pid = std::int64_t(plat::currentProcessId());
    me.window = id();
    return me.handle();
}

std::vector<std::string> CDlgToolBarInfoXiaDan::ClientArguments() const
{
    return {"/" + std::to_string(RemoteHandle()), "/1", "/1", "/Class:Quote" + std::to_string(plat::currentProcessId())};
}

int CDlgToolBarInfoXiaDan::ReadDockedHeight()
{
    int height = 0;
    if (IniGetInt(orderbar_detail::kHeightSection, orderbar_detail::kHeightKey, height, ConfigFile()) && height > 0)
        return height;
    return kDefaultHeight;
}

bool CDlgToolBarInfoXiaDan::CreateBar(plat::FrameWindow& frame, std::uint32_t style, std::uint32_t id, int width)
{
    // The docking kit starts the bar at the stored height, so no other height is ever saved.
    if (!Create(frame, {}, style, id, plat::Size{width, ReadDockedHeight()})) return false;
    setBarSize(plat::Size{width, m_nDockedHeight});
    return true;
}

int CDlgToolBarInfoXiaDan::OnCreate()
{
    // The client hands over its records to this window as copy data.
    plat::Ipc::acceptCopyDataAtChild(id());
    StartClient();
    m_nDockedHeight = ReadDockedHeight();
    m_nSavedHeight = m_nDockedHeight;
    ReadInstruments();
    return 0;
}

bool CDlgToolBarInfoXiaDan::StartClient()
{
    const std::string program = ClientProgram();
    if (!plat::fileExists(program) || !plat::isExecutableFile(program)) return false;
    // A client that can't start leaves the bar empty, without a word.
    return plat::startDetachedProcess(program, ClientArguments()).has_value();
}

void CDlgToolBarInfoXiaDan::ReadInstruments()
{
    using namespace orderbar_detail;
    m_instruments.clear();
    std::vector<std::string> names;
    if (!IniGetKeyNames(kCodeSection, names, ConfigFile())) return;
    std::size_t used = 0;
    for (const std::string& name : names) {
        used += name.size() + 1;
        // What does not fit the client's buffer is not read by the client either.
        if (used + 1 > kCodeListBytes) break;
        if (StockUserInfo* stock = FindStockByCodeText(name, 0, kFindLookupFlags, false)) m_instruments.push_back(stock);
    }
}

int CDlgToolBarInfoXiaDan::GetCodes(std::vector<StockUserInfo*>* codes) const
{
    if (codes) codes->insert(codes->end(), m_instruments.begin(), m_instruments.end());
    return 0;
}

std::optional<plat::RemoteWindow> CDlgToolBarInfoXiaDan::ClientWindow() const
{
    if (!m_pClientRecord) return std::nullopt;
    const std::optional<ClientAttachInfo> info = ClientAttachInfo::FromBytes(m_pClientRecord->data(), m_pClientRecord->size());
    if (!info) return std::nullopt;
    plat::RemoteWindow client;
    client.window = plat::WindowId(info->window);
    client.pid = std::int64_t(info->processId);
    if (!client.valid()) return std::nullopt;
    return client;
}

bool CDlgToolBarInfoXiaDan::ClientAlive() const
{
    const std::optional<plat::RemoteWindow> client = ClientWindow();
    return client && plat::isProcessAlive(plat::ProcessId(client->pid));
}

bool CDlgToolBarInfoXiaDan::SendCommand(std::uintptr_t command)
{
    if (!ClientAlive()) return false;
    plat::LParam result = 0;
    return plat::Ipc::send(*ClientWindow(), exchangelink::kCommandMessage, command, 0, &result, exchangelink::kSendTimeoutMs);
}

bool CDlgToolBarInfoXiaDan::CloseClient() { return SendCommand(exchangelink::kCommandClose); }

bool CDlgToolBarInfoXiaDan::NotifyClientLogin() { return SendCommand(exchangelink::kCommandLogin); }

bool CDlgToolBarInfoXiaDan::EmbedClient()
{
    const std::optional<plat::RemoteWindow> client = ClientWindow();
    // Without foreign windows (offscreen, Wayland) the client stays a window of its own.
    if (!client || !plat::ForeignWindow::available()) return true;
    for (const plat::NativeTopWindow& w : plat::nativeTopWindowsOf(client->pid)) {
        if (m_foreign->embeddedId() == w.id) return true;
        m_foreign->release();
        if (m_foreign->embed(w.id, *this)) return true;
    }
    return !ClientAlive();
}

bool CDlgToolBarInfoXiaDan::HoldsClient() const { return m_foreign->isEmbedded(); }

void CDlgToolBarInfoXiaDan::ShowClient(bool shown) { m_foreign->setShown(shown); }

void CDlgToolBarInfoXiaDan::EmbedClientWhenShown()
{
    m_nEmbedTries = 0;
    if (EmbedClient()) {
        killTimer(orderbar_detail::kEmbedTimer);
        return;
    }
    setTimer(orderbar_detail::kEmbedTimer, orderbar_detail::kEmbedRetryMs);
}

void CDlgToolBarInfoXiaDan::onTimer(std::uint32_t timerId)
{
    if (timerId != orderbar_detail::kEmbedTimer) {
        CExtControlBarOst::onTimer(timerId);
        return;
    }
    if (EmbedClient() || ++m_nEmbedTries >= orderbar_detail::kEmbedTries) killTimer(orderbar_detail::kEmbedTimer);
}

void CDlgToolBarInfoXiaDan::RecalcLayout()
{
    // The embedded window follows the bar's client area by itself; the height is kept.
    SaveHeight();
}

void CDlgToolBarInfoXiaDan::SaveHeight()
{
    const int height = barSize().cy;
    if (height <= 0 || height == m_nSavedHeight) return;
    if (!IniWriteInt(orderbar_detail::kHeightSection, orderbar_detail::kHeightKey, height, ConfigFile())) {
        WriteRunLog("交易框: 高度未能写入 Config.ini");
        return;
    }
    m_nSavedHeight = height;
}

void CDlgToolBarInfoXiaDan::DoPaint(plat::Dc&) { SaveHeight(); }

void CDlgToolBarInfoXiaDan::onPaint(plat::Dc& dc) { DoPaint(dc); }

bool CDlgToolBarInfoXiaDan::onCopyData(std::uint64_t, const plat::CopyData& data)
{
    if (data.kind == exchangelink::kAttachKind && data.data && data.size >= exchangelink::kAttachSize) {
        if (!m_pClientRecord) m_pClientRecord = std::make_unique<std::array<std::uint8_t, 20>>();
        std::memcpy(m_pClientRecord->data(), data.data, exchangelink::kAttachSize);
        EmbedClientWhenShown();
    } else if (data.kind == exchangelink::kSessionKind && data.data && data.size >= exchangelink::kSessionSize) {
        GetTradingLoginRecord().FromBytes(data.data, exchangelink::kSessionSize);
    }
    return true;
}

void CDlgToolBarInfoXiaDan::OnTicketRequest(const std::uint8_t* request)
{
    const CodeInfo code = CodeInfo::fromBytes(request + orderbar_detail::kTicketCodeAt);
    for (const StockUserInfo* stock : m_instruments) {
        if (!stock || !(stock->key == code)) continue;
        if (ClientAlive()) {
            plat::LParam result = 0;
            plat::Ipc::sendCopyData(*ClientWindow(), id(), exchangelink::kTicketKind, request, exchangelink::kTicketSize,
                                    &result, exchangelink::kSendTimeoutMs);
        }
        return;
    }
}

plat::LParam CDlgToolBarInfoXiaDan::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != plat::registerMessage(kMsgCompileDragData)) return CExtControlBarOst::onMessage(msg, w, l);
    // The request is an address: only a sender in this process passes one.
    if (w == kTicketRequest && l && !plat::Ipc::cameFromOutside(msg, w, l))
        OnTicketRequest(reinterpret_cast<const std::uint8_t*>(l));
    return 1;
}

void CDlgToolBarInfoXiaDan::onLButtonDblClk(std::uint32_t, plat::Point) {}

void CDlgToolBarInfoXiaDan::onDestroy()
{
    killTimer(orderbar_detail::kEmbedTimer);
    if (m_foreign->isEmbedded()) m_foreign->release();
    m_pClientRecord.reset();
    m_instruments.clear();
    CExtControlBarOst::onDestroy();
}
