#include "simtrade/app/ExchangeApp.h"

#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/ui/App.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/app/ExchangeState.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"
#include "simtrade/trading/ExchangeDlg.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kStateFileVariable = "ORVEX_STATE_FILE";
constexpr const char* kStateFileSuffix = ".exchange";

} // namespace

int CExchangeApp::InitInstance(plat::App& app, const std::string& firstArgument)
{
    // Started by the terminal's order-entry bar, the client ends with the terminal, even one
    // killed hard; started alone, or by another program, it runs on its own.
    const plat::RemoteWindow bar = CExchangeDlg::BarOfArgument(firstArgument);
    if (bar.valid()) plat::endWithParent(plat::ProcessId(bar.pid));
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
