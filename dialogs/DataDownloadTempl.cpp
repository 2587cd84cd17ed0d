#include "dialogs/DataDownloadTempl.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/settings/CommSettingsRecords.h"
#include "data/comm/CommDataManager.h"
#include "platform/ui/Ipc.h"

#include <cstdio>

namespace {

constexpr plat::DluRect kTemplRect{0, 0, 220, 60};
constexpr std::uint32_t kPollTimer = 1;

plat::DialogTemplate TemplTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = kDataDownloadTemplId;
    tpl.caption = "数据下载";
    tpl.rect = kTemplRect;
    return tpl;
}

plat::MsgId CommDataMessage()
{
    static const plat::MsgId id = plat::registerMessage("OST Comm Data");
    return id;
}

} // namespace

CDataDownloadTempl::CDataDownloadTempl(plat::Window* parent, std::int32_t number, std::uint16_t serverKind, int pollMs)
    : COstBaseDialog(TemplTemplate(), parent), m_nNumber(number), m_wServerKind(serverKind), m_nPollMs(pollMs)
{
}

CDataDownloadTempl::~CDataDownloadTempl() { destroy(); }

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

std::string CDataDownloadTempl::GetTitleText() const
{
    std::string host;
    int port = 0;
    if (CommConnection* connection = GetCommDataManager().GetConnection(m_wServerKind)) {
        host = connection->block.RawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth);
        if (const std::size_t nul = host.find('\0'); nul != std::string::npos) host.resize(nul);
        port = connection->block.U16(CommConnectInfo::kPort);
    }
    char text[512];
    std::snprintf(text, sizeof text, "%s-%i-%s:%i", ServerKindName(m_wServerKind).c_str(), m_nNumber, host.c_str(),
                  port);
    return text;
}

bool CDataDownloadTempl::OnInitDialog()
{
    setText(GetTitleText());
    if (m_nPollMs > 0) setTimer(kPollTimer, std::uint32_t(m_nPollMs));
    // The answer may have come before the window was up.
    if (m_bAnswered) COstBaseDialog::OnOK();
    return true;
}

void CDataDownloadTempl::OnCancel()
{
    // The download goes on: the window only leaves the screen. A modal run ends with it, so the
    // program isn't held behind a window nobody can see.
    if (exists()) show(plat::SW_HIDE);
    if (m_nFlags & WF_MODALLOOP) EndDialog(plat::IDCANCEL);
}

void CDataDownloadTempl::onTimer(std::uint32_t id)
{
    if (id == kPollTimer) ++m_nPolls;
}

bool CDataDownloadTempl::OnServerPacket(const std::uint8_t* packet, int length)
{
    if (!packet || length < 2) return false;
    if (std::uint16_t(packet[0] | packet[1] << 8) != kDownloadDoneAnswer) return false;
    m_bAnswered = true;
    if (exists()) COstBaseDialog::OnOK();
    return true;
}

plat::LParam CDataDownloadTempl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CommDataMessage()) {
        // Only the program's own notification records: the message carries an address.
        if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
        const auto* event = reinterpret_cast<const CommEventRecord*>(l);
        if (!event || event->word4 != 4 || !event->data) return 0;
        const int n = event->total < event->received ? event->total : event->received;
        return OnServerPacket(event->data, n) ? 1 : 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}
