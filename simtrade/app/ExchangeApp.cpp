#include "simtrade/app/ExchangeApp.h"

#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/App.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"
#include "simtrade/trading/ExchangeDlg.h"

int CExchangeApp::InitInstance(plat::App& app, const std::string& firstArgument)
{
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
    const int code = app.run();
    dlg.destroy();
    return code;
}
