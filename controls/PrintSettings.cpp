#include "controls/PrintSettings.h"

#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/FileDialog.h"

namespace {

constexpr const char* kPrintFolder = "Print/";
constexpr const char* kPrintFallbackName = "打印";
constexpr const char* kPrintExtension = "pdf";
constexpr const char* kPrintFilter = "PDF (*.pdf)|*.pdf||";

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
    // The title of a page is padded for its caption (" 股票007-600007 上证报价表 ").
    const std::string trimmed(plat::trimBlanks(name));
    return folder + (plat::isSafeFileName(trimmed) && !trimmed.empty() ? trimmed : kPrintFallbackName) + ".pdf";
}

bool ChoosePrintOutputFile(plat::Window* owner, std::string* file)
{
    if (!file) return false;
    plat::FileDialog dialog(false, kPrintExtension, plat::fileName(*file),
                            plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, kPrintFilter, owner);
    dialog.setInitialDir(plat::folderOf(*file));
    if (dialog.doModal() != plat::IDOK || dialog.getPathName().empty()) return false;
    *file = dialog.getPathName();
    return true;
}
