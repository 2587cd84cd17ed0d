// The simulated-trading client as a peer of the store: found among the user's published windows.
#pragma once

#include <string>

// The window class the simulated-trading client publishes its main window under.
inline constexpr const char* kSimTradingWindowClass = "OrvexExchange";
// The copy-data kind that carries the path of the installed code list.
constexpr int kMoniCodeCopyKind = 304;

// Sends the path (without terminator) to the published simulated-trading window; false when
// there is none or it refused.
bool NotifySimTradingPeer(const std::string& path);
