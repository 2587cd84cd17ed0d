#include "host/PageOpen.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "platform/base/Path.h"

namespace {

constexpr int kFolderUserPages = 5;  // SelfDir/
constexpr const char* kPageExtension = ".qte";

PageFileOpener& pageOpener()
{
    static PageFileOpener opener;
    return opener;
}

} // namespace

void SetPageFileOpener(PageFileOpener opener) { pageOpener() = std::move(opener); }

plat::Window* OpenPageByName(const std::string& pageName)
{
    if (!plat::isSafeFileName(pageName)) {
        WriteRunLog("版面名 \"" + pageName + "\" 不可用");
        return nullptr;
    }
    std::string path = GetUserDataPath(kFolderUserPages) + pageName;
    if (pageName.find('.') == std::string::npos) path += kPageExtension;
    if (!plat::fileExists(path) || !pageOpener()) return nullptr;
    return pageOpener()(path);
}
