#include "common/ExternalPrograms.h"

#include "common/ResourceProfile.h"
#include "common/TextUtils.h"
#include "common/resources/CommonResources.h"
#include "platform/controls/Menu.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

bool HasDrivePart(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

}  // namespace

void ExternalProgramItem::Normalise()
{
    if (title.empty()) title = "[无标题]";
    if (programPath.empty()) programPath = kNoValue;
    if (parameters.empty()) parameters = kNoValue;
    if (startFolder.empty()) startFolder = kNoValue;
    if (!workingFolder.empty()) return;
    // An absolute path of this system keeps its separators; its folder is the working folder.
    if (programPath[0] == '/') {
        workingFolder = programPath.substr(0, programPath.rfind('/') + 1);
        return;
    }
    std::replace(programPath.begin(), programPath.end(), '/', '\\');
    const std::size_t last = programPath.rfind('\\');
    if (HasDrivePart(programPath) && last != std::string::npos)
        workingFolder = programPath.substr(0, last + 1);
    else if (programPath.empty() || programPath == kNoValue)
        programPath = kNoValue;
    else
        workingFolder = kNoValue;
}

bool ExternalProgramItem::IsValid() const
{
    return !title.empty() && title != kNoValue && !programPath.empty() && programPath != kNoValue;
}

std::string ReadExternalProgram(std::uint32_t commandId, ExternalProgramItem& item)
{
    if (commandId < kFirstExternalProgramId || commandId > kLastReadableProgramId) return {};
    const std::string value = GetProfileStringRes(kStrProgramTitle, std::to_string(commandId), "");
    if (value.empty()) return {};
    std::vector<std::string> fields;
    if (SplitStringToArray(value, ";", fields) < 2) return {};
    item.title = fields[0];
    item.programPath = fields[1];
    if (fields.size() > 2) item.parameters = fields[2];
    if (fields.size() > 3) item.startFolder = fields[3];
    item.workingFolder = fields.size() > 4 ? fields[4] : std::string();
    if (fields.size() > 5) item.flags = std::int32_t(std::strtol(fields[5].c_str(), nullptr, 10));
    item.Normalise();
    return fields[0];
}

int BuildExternalProgramMenu(plat::Menu* menu)
{
    if (!menu) return 0;
    int added = 0;
    for (std::uint32_t id = kFirstExternalProgramId; id <= kLastExternalProgramId; ++id) {
        ExternalProgramItem item;
        const std::string title = ReadExternalProgram(id, item);
        if ((item.flags & kExternalProgramHidden) || title.empty()) continue;
        if (menu->insertMenu(std::uint32_t(-1), plat::MF_BYPOSITION | plat::MF_STRING, id, title)) ++added;
    }
    return added;
}
