#include "simtrade/app/ExchangeApp.h"

#include "common/ProgramFiles.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/ui/App.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/app/ExchangeState.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"
#include "simtrade/trading/ExchangeDlg.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr const char* kStateFileVariable = "ORVEX_STATE_FILE";
constexpr const char* kStateFileSuffix = ".exchange";

// The client sits in Exchange/ beside the terminal; 交易委托 starts it as the terminal's own
// child, and then it ends with it, even with one killed hard.
bool StartedByItsTerminal(plat::ProcessId parent)
{
    std::string ownFolder = plat::folderOf(plat::currentExecutablePath());
    if (!ownFolder.empty()) ownFolder.pop_back();
    const std::string programFolder = plat::folderOf(ownFolder);
    if (parent <= 1 || programFolder.empty()) return false;
    const std::vector<plat::ProcessId> terminals =
        plat::findProcessesByPath(plat::withSlash(programFolder) + kMainProgramFileName);
    return std::find(terminals.begin(), terminals.end(), parent) != terminals.end();
}

} // namespace

int CExchangeApp::InitInstance(plat::App& app, const std::string& firstArgument)
{
    // Started by the terminal's order-entry bar or its 交易委托, the client ends with the
    // terminal, even one killed hard; started alone, or by another program, it runs on its own.
    const plat::RemoteWindow bar = CExchangeDlg::BarOfArgument(firstArgument);
    if (bar.valid()) {
        plat::endWithParent(plat::ProcessId(bar.pid));
    } else if (const plat::ProcessId parent = plat::parentProcessId(); StartedByItsTerminal(parent)) {
        plat::endWithParent(parent);
    }
    const std::string workDir = CRenderManager::GetInstance()->GetWorkDirectory();
    // The client draws its own skin: the pictures missing on first start are written now, so
    // only a folder that cannot be written lacks the marker.
    EnsureSkinResources(workDir);
    ExchangeData& data = GetExchangeData();
    LoadExchangeData(data, workDir);
    if (!plat::fileExists(data.resourceMarker)) {
        if (showMessage)
            showMessage(kResourceFailedText);
        else
            plat::messageBox(static_cast<plat::Window*>(nullptr), kResourceFailedText);
        return 1;
    }
    CExchangeDlg dlg(data);
    dlg.onEnd = [&app] { app.quit(0); };
    if (!dlg.Create(firstArgument)) return 1;
    dlg.show(plat::SW_SHOW);  // embedded, the bar takes the shown window into its own
    // Checks that drive the terminal read the client's picture beside the terminal's own.
    std::unique_ptr<CExchangeStateWriter> stateWriter;
    if (const char* path = std::getenv(kStateFileVariable); path && *path) {
        stateWriter = std::make_unique<CExchangeStateWriter>(dlg, std::string(path) + kStateFileSuffix);
        if (!stateWriter->Start()) stateWriter.reset();
    }
    const int code = app.run();
    dlg.destroy();
    return code;
}
