// The running copies of this program file, and ending them (before the updater runs, or when a
// login asks for it).
#pragma once

#include "platform/system/Process.h"

#include <functional>
#include <vector>

// The running copies of this program file (this process among them); tests put their own list.
std::vector<plat::ProcessId> FindProgramCopies();
void SetProgramCopiesFinderForTests(std::function<std::vector<plat::ProcessId>()> finder);
// Ends every other copy, then this process (the last step does not return outside tests).
void EndAllProgramCopies();
