// Running a piece of a test where a folder can't be written, also when the tests run as root.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

// Runs body with the folder made read-only: as root in a child that gives up root (root writes
// anywhere), so body's effects in memory stay in the child. The folder is writable again
// afterwards. body's result, -1 when the child did not end normally.
inline int RunWithoutWriteAccess(const std::string& folder, const std::function<int()>& body)
{
    chmod(folder.c_str(), 0555);
    int result = -1;
    if (geteuid() == 0) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (setuid(65534) != 0) _exit(99);
            _exit(body());
        }
        int status = 0;
        waitpid(pid, &status, 0);
        result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        result = body();
    }
    chmod(folder.c_str(), 0755);
    return result;
}

} // namespace testsupport
