// Starting an outside program once (a running copy is brought forward) and calling the
// information plug-in libraries that program links name.
#pragma once

#include <string>

class WicklowBinding;

// What LaunchExternal answers: a copy runs already, the program was started, or 0 (not started:
// a library without parameters, a document, a missing file).
inline constexpr int kLaunchAlreadyRunning = 33;
inline constexpr int kLaunchStarted = 42;

// A process of this user whose program is that very file; 0 when none.
int FindRunningCopy(const std::string& path);

// A program: a running copy whose window comes to the front answers 33; otherwise the program
// starts with the parameters as its arguments, in the folder when one is given. A library
// (".dll"): only a bare name, bound from the program folder's ".so" of that base name; its
// GetOutData gets the parameters and the decimal number (0 without parameters, number or
// binding).
int LaunchExternal(const std::string& path, const std::string& parameters, const std::string& folder,
                   const std::string& number = {});

// The process LaunchExternal started last (0 before any, or after a launch that started none).
int LastStartedProcess();
// And its program file.
const std::string& LastStartedPath();

// The process-wide binding of a plug-in library by its bare name ("plug.dll": <program
// folder>/plug.so), made on first use and kept, also when loading failed; null for a name with
// a folder.
WicklowBinding* GetDllBinding(const std::string& name);
