// The simulated-trading client "exchange": its folder is Exchange/ of the program folder. A
// first argument "/<handle>" is the order-entry bar's handle; without a live bar it runs alone.
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/trading/ExchangeDlg.h"

#include <string>

int main(int argc, char** argv)
{
    plat::App app(argc, argv);
    ExchangeData& data = GetExchangeData();
    LoadExchangeData(data, plat::programDir());
    CExchangeDlg dlg(data);
    dlg.onEnd = [&app] { app.quit(0); };
    if (!dlg.Create(argc > 1 ? std::string(argv[1]) : std::string())) return 1;
    dlg.show(plat::SW_SHOW);  // embedded, the bar takes the shown window into its own
    const int code = app.run();
    dlg.destroy();
    return code;
}
