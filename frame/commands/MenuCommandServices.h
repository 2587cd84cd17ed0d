// What the main menu's commands ask of the rest of the program: the dialogs of later parts (modal
// stand-ins that return until those parts come), the desktop, the session and the app thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/InfoIndexFile.h"

#include "platform/ui/Messages.h"
#include "view/PageFrame.h"

namespace plat {
class Window;
}

// The 192-byte block of the password change, as the server expects it after the request header.
inline constexpr std::size_t kPasswordBlockSize = 192;
using PasswordBlock = std::array<std::uint8_t, kPasswordBlockSize>;

class MenuCommandServices {
public:
    virtual ~MenuCommandServices() = default;

    // A modal dialog of another part, by its class name (and arguments after a space), through the
    // dialog openers' table; its end code (IDOK, IDCANCEL). A dialog without opener answers
    // IDCANCEL, so the command ends as when the user cancels.
    virtual int RunDialog(const std::string& dialogClass, plat::Window* owner);
    // A modeless single window of another part, shown (created on first use), the same way.
    virtual void ShowWindow(const std::string& windowClass, plat::Window* owner);
    // The password dialog fills the block (the user name is in its start); IDOK or IDCANCEL.
    virtual int RunChangePassword(PasswordBlock& block, plat::Window* owner);
    // The data download dialog (mode 1: the download after a reconnect), run modally.
    virtual int RunDataDownload(plat::Window* owner, int mode);
    // A message for the application thread (0xBCA shows the connecting window, 0xBCD closes it).
    virtual void PostAppThreadMessage(plat::MsgId msg);
    // The desktop's opener (http and https only) and a detached program start.
    virtual bool OpenUrl(const std::string& url);
    virtual bool StartProgram(const std::string& program, std::string* error);
    // The first of the programs named that is in the program folder, else on the system's PATH;
    // empty when there is none.
    virtual std::string FindProgram(const std::vector<std::string>& names);
    // The stock connection: -1 none, 0 no live session, 1 live; and its operation 5 (the batched
    // requests handed to its data object).
    virtual int StockSessionState();
    virtual void RunStockBatch();
    // Empties the market tables (before the data is downloaded again).
    virtual void ClearBourseTable();
    // The communication library's settings dialog for the connection of the enabled markets'
    // kind: -1 without that connection, else whether the dialog reported a change. The
    // connection threads' 1-second timers are off while it shows.
    virtual int RunCommSettings();
    // The cost panel's modes: the chart's cost colour layers for the option bits now set, and
    // the technical-analysis pane of the current page painted again.
    virtual void ApplyCostColours() {}
    virtual void RefreshCurrentTechChart();
    // The menu-page action runner (a "kind;parameter" text).
    virtual void RunMenuAction(const std::string& action);
    // The go-to-time dialog (30080): its end code, and on IDOK the date entered (YYYYMMDD or
    // the packed minute form) in *date.
    virtual int RunGoToTimeDialog(plat::Window* owner, int* date);
    // The info browser with records of info index files (kind 45: a favourites list).
    virtual void OpenInfoBrowser(plat::Window* owner, const std::string& title,
                                 const std::vector<InfoIndexRecord>& records, int kind);
};

// The services in use; tests install their own (null goes back to the program's).
MenuCommandServices& GetMenuCommandServices();
void SetMenuCommandServicesForTests(MenuCommandServices* services);

// Thread messages of the connecting window.
inline constexpr plat::MsgId kShowConnectingMessage = 0xBCA;
inline constexpr plat::MsgId kCloseConnectingMessage = 0xBCD;

// How often a frame downloaded the market data again: the downloads alone and the whole
// reinitialisations.
struct MarketDataReloads {
    int downloads = 0;
    int reinitialisations = 0;
};
const MarketDataReloads& GetMarketDataReloads();

class CKtChildFrame;
class CViewCutPage;
// The communication settings command: after a change of the site, the main frame connects
// again, empties the market tables, downloads the data and initialises it again.
void OpenCommSettings(CKtChildFrame& frame);
// Opens the page's current instrument (the frame's active page without one) in a new default
// frame; the new frame's active page, or null.
CViewCutPage* OpenStockInNewFrame(CKtChildFrame& frame, CViewCutPage* page);
