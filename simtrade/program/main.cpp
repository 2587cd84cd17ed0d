// The simulated-trading client "exchange": its folder is Exchange/ of the program folder. A
// first argument "/<handle>" is the order-entry bar's handle; without a live bar it runs alone.
#include "platform/ui/App.h"
#include "simtrade/app/ExchangeApp.h"

#include <string>

int main(int argc, char** argv)
{
    plat::App app(argc, argv);
    CExchangeApp client;
    return client.InitInstance(app, argc > 1 ? std::string(argv[1]) : std::string());
}
