// Starting an outside program once: a running copy is found and left as it is.
#pragma once

#include <string>

// What LaunchExternal answers: a copy runs already, the program was started, or 0 (not started:
// a library without parameters, a document, a missing file).
inline constexpr int kLaunchAlreadyRunning = 33;
inline constexpr int kLaunchStarted = 42;

// A library ("dll") is never run here. A process whose program path contains the path (any
// letter case) counts as a running copy; otherwise the program starts with the parameters as
// its arguments, in the folder when one is given.
int LaunchExternal(const std::string& path, const std::string& parameters,
                   const std::string& folder, int option = 0);
