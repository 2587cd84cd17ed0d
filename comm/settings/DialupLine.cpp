#include "comm/settings/DialupLine.h"

#include "comm/settings/DialupText.h"
#include "comm/settings/DlgDialClose.h"
#include "comm/settings/DlgDialParam.h"
#include "comm/settings/DlgDialStatus.h"
#include "common/settings/DialupApi.h"
#include "common/settings/InternetSettings.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"

#include <atomic>
#include <vector>

namespace {

// One line for the process, as the dial status dialog dials one at a time.
std::atomic<std::uint32_t> g_dialled{0};

bool LineIsUp(std::uint32_t connection)
{
    RasConnStatus status;
    return DialupApi::GetConnectStatus(connection, status) == 0 && status.I32(RasConnStatus::kState) == kRasConnected;
}

// The phone book's spelling of the entry, or empty when it has none of that name.
std::string FindEntry(const std::string& wanted)
{
    std::vector<RasEntryName> entries;
    if (DialupApi::EnumEntries(entries, kDialupListLimit) != 0)
        return {};
    const std::string_view name = plat::trimWhite(wanted);
    for (const RasEntryName& entry : entries) {
        const std::string spelled = DialupField(entry, RasEntryName::kEntryName, RasEntryName::kEntryNameWidth);
        if (plat::equalsNoCase(plat::trimWhite(spelled), name))
            return spelled;
    }
    return {};
}

// True when a connection of the entry is up; one of it in another state is hung up.
bool EntryIsConnected(const std::string& entry)
{
    std::vector<RasConn> connections;
    if (DialupApi::EnumConnections(connections, kDialupListLimit) != 0)
        return false;
    for (const RasConn& c : connections) {
        if (!plat::equalsNoCase(DialupField(c, RasConn::kEntryName, RasConn::kEntryNameWidth), entry))
            continue;
        const std::uint32_t handle = c.U32(RasConn::kHandle);
        if (LineIsUp(handle))
            return true;
        DialupApi::HangUp(handle);
    }
    return false;
}

}  // namespace

std::string DialupEntryForConnect(const CommSiteInfo& site, bool proxyFromSettings, bool hasExtra)
{
    std::string entry;
    int noNet = 0;
    if (hasExtra) {
        if (proxyFromSettings)
            ReadSystemAutodial(&noNet, entry);
        return entry;
    }
    if (site.U8(CommSiteInfo::kUseSystemSettings)) {
        ReadSystemAutodial(&noNet, entry);
        return entry;
    }
    if (site.U8(CommSiteInfo::kUseDialup))
        return DialupField(site, CommSiteInfo::kDialupEntry, CommSiteInfo::kDialupEntryWidth);
    return {};
}

int EnsureDialupLine(const std::string& entryName, plat::WindowId parent)
{
    if (plat::trimWhite(entryName).empty() || !DialupApi::IsBound())
        return 1;
    // The dialogs are windows of the UI thread; elsewhere the connection goes on without them.
    if (!plat::App::isUiThread())
        return 1;
    const std::string entry = FindEntry(entryName);
    if (entry.empty())
        return 1;  // nothing in the phone book to dial: the connection goes on as it is
    if (EntryIsConnected(entry))
        return 1;

    RasDialParams params;
    SetDialupField(params, RasDialParams::kEntryName, RasDialParams::kEntryNameWidth, entry);
    bool hasPassword = false;
    DialupApi::GetEntryDialParams(params, hasPassword);
    plat::Window* owner = plat::Window::fromId(parent);
    CDlgDialParam ask(&params, owner);
    ask.m_bSavePassword = hasPassword ? 1 : 0;
    if (ask.DoModal() != plat::IDOK)
        return 0;
    if (const std::uint32_t earlier = g_dialled.exchange(0); earlier != 0)
        DialupApi::HangUp(earlier);
    DialupApi::SetEntryDialParams(params, ask.m_bSavePassword == 0);

    std::uint32_t connection = 0;
    CDlgDialStatus status(&connection, params, owner);
    status.DoModal();
    g_dialled.store(connection);
    return connection != 0 ? 1 : 0;
}

void OfferDialupHangUp(plat::WindowId parent)
{
    const std::uint32_t line = g_dialled.load();
    if (line == 0 || !DialupApi::IsBound() || !plat::App::isUiThread() || !LineIsUp(line))
        return;
    CDlgDialClose ask(plat::Window::fromId(parent));
    if (ask.DoModal() != plat::IDOK)
        return;
    DialupApi::HangUp(line);
    g_dialled.store(0);
}

std::uint32_t DialledLine() { return g_dialled.load(); }

void ForgetDialledLineForTests() { g_dialled.store(0); }
