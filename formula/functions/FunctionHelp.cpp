#include "formula/functions/FunctionHelp.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"

namespace formula {

std::string ReadFunctionHelp(const std::string& section, const std::string& key)
{
    const std::string file =
        plat::resolvePath(plat::withSlash(plat::withSlash(plat::programDir()) + kSettingFolder) + kFunctionHelpFile);
    std::string text = plat::profile::readString(section, key, "", file, kHelpValueBuffer);
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return text;
}

} // namespace formula
