#include "common/ProgramCopies.h"

#include "platform/system/ExitProcess.h"

#include <utility>

namespace {

// How long another copy may take to end before it is killed.
constexpr int kOtherCopyGraceMs = 1000;

std::function<std::vector<plat::ProcessId>()>& programCopiesFinder()
{
    static std::function<std::vector<plat::ProcessId>()> finder;
    return finder;
}

} // namespace

std::vector<plat::ProcessId> FindProgramCopies()
{
    if (programCopiesFinder()) return programCopiesFinder()();
    return plat::findProcessesByPath(plat::currentExecutablePath());
}

void SetProgramCopiesFinderForTests(std::function<std::vector<plat::ProcessId>()> finder)
{
    programCopiesFinder() = std::move(finder);
}

void EndAllProgramCopies()
{
    const auto own = static_cast<plat::ProcessId>(plat::currentProcessId());
    for (plat::ProcessId pid : FindProgramCopies())
        if (pid != own) plat::endProcess(pid, kOtherCopyGraceMs);
    plat::exitProcess(0);
}
