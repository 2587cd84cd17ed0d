// The child frame's runner of command strings from the profile: outside programs are started
// from the program folder, page and address kinds recorded.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "common/RunLog.h"
#include "common/bindings/ExternalProgram.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <vector>

namespace {

std::vector<std::string> splitCommandFields(const std::string& command)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = command.find(';', start);
        fields.push_back(command.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

// The program's absolute path when it lies inside the program folder, else empty.
std::string programInsideFolder(const std::string& given)
{
    const std::string root = plat::programDir();
    std::string path = plat::nativePath(given);
    if (!path.empty() && path[0] == '/') {
        if (path.compare(0, root.size(), root) != 0) return {};
        path = path.substr(root.size());
    }
    std::string inside;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!plat::isSafeFileName(part)) return {};
            if (!inside.empty()) inside += '/';
            inside += part;
        }
        start = end + 1;
    }
    return inside.empty() ? std::string() : plat::resolvePath(root + inside);
}

} // namespace

int FrameCommands::RunCommandString(const std::string& command, const std::string& caption, const std::string& extra)
{
    if (!GetCurrentChildFrame()) return 0;
    const std::vector<std::string> fields = splitCommandFields(command);
    const std::string kind = fields.size() > 1 ? fields[1] : std::string();
    if (!plat::equalsNoCase(kind, "EXE") && !plat::equalsNoCase(kind, "Extern")) {
        m_recordedCommands.push_back(command);
        return 1;
    }
    if (plat::equalsNoCase(plat::extensionOf(fields[0]), ".dll")) {
        WriteRunLog(caption + ": 不加载外部库 " + fields[0]);
        return 0;
    }
    const std::string program = programInsideFolder(fields[0]);
    if (program.empty()) {
        WriteRunLog(caption + ": 程序不在程序目录内 " + fields[0]);
        return 0;
    }
    const std::string parameters = fields.size() > 2 ? fields[2] : std::string();
    const int pid = CExternalProgram::Launch(program, parameters, plat::folderOf(program));
    if (pid <= 0) {
        WriteRunLog(caption + ": 无法启动 " + fields[0]);
        return 0;
    }
    m_startedPrograms.push_back({program, pid});
    return 1;
}
