#include "controls/PrintSettings.h"

#include "platform/base/Path.h"

namespace {

constexpr const char* kPrintFolder = "Print/";
constexpr const char* kPrintFallbackName = "打印";

} // namespace

PrintSettings& GetPrintSettings()
{
    static PrintSettings settings;
    return settings;
}

std::string GetPrintOutputFile(const std::string& name)
{
    const std::string folder = plat::programDir() + kPrintFolder;
    plat::makeDirs(folder);
    return folder + (plat::isSafeFileName(name) && !name.empty() ? name : kPrintFallbackName) + ".pdf";
}
