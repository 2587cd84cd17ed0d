#include "host/pagefile/PageAttributeFile.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Path.h"

namespace {

constexpr int kPageInfoFolderKind = 5;  // SelfDir/

} // namespace

bool IsValidPageName(const std::string& name)
{
    if (name.find_first_of(kForbiddenPageNameChars) != std::string::npos) return false;
    if (!IsValidIniName(name)) return false;
    return plat::isSafeFileName(name);
}

CPageAttributeFile::CPageAttributeFile(const std::string& path) : m_strPath(path) {}

std::string CPageAttributeFile::GetFileName()
{
    if (!m_strPath.empty()) return m_strPath;
    return GetUserDataPath(kPageInfoFolderKind) + kPageInfoFileName;
}

int CPageAttributeFile::SavePageAttributes(const PageAttributes& page, bool force)
{
    if ((!force && page.noOverwrite) || page.name.empty()) return 0;
    if (!IsValidPageName(page.name)) return 0;
    const std::string& section = page.name;
    bool ok = WriteString(section, kPageKeyHotKey, page.hotKey);
    ok = WriteString(section, kPageKeyDesc, page.desc) && ok;
    ok = WriteInt(section, kPageKeyViewType, page.viewType) && ok;
    ok = WriteInt(section, kPageKeyNoOverwrite, page.noOverwrite) && ok;
    ok = WriteString(section, kPageKeyTabName, page.tabName) && ok;
    ok = WriteInt(section, kPageKeyFixedSplit, page.fixedSplit) && ok;
    return ok ? 1 : 0;
}
