// The client's application: checks the installation's skin resources and runs the trading
// window until it ends.
#pragma once

#include <functional>
#include <string>

namespace plat {
class App;
}

inline constexpr const char* kResourceFailedText = "资源加载失败";

class CExchangeApp {
public:
    // Runs the client with the first command-line argument; the exit code (1 when the resources
    // are missing or the window cannot be made).
    int InitInstance(plat::App& app, const std::string& firstArgument);

    // Where the failure message goes (a message box by default).
    std::function<void(const std::string&)> showMessage;
};
