#include "view/KtPageInfoSetting.h"

#include "common/FolderBuilder.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

namespace {

constexpr const char* kPageInfoFile = "页面设置.cfg";

} // namespace

std::string CKtPageInfoSetting::GetFileName() const
{
    return GetUserDataPath(kFolderSetting) + kPageInfoFile;
}

bool CKtPageInfoSetting::ReadPageInfo(const std::string& name, PageRecord& record) const
{
    const std::string file = GetFileName();
    if (name.empty() || !plat::profile::hasSection(name, file)) return false;
    record.strName = name;
    record.attributes = plat::profile::sectionEntries(name, file);
    return true;
}

int CKtPageInfoSetting::SavePageInfo(const PageRecord& record, int /*flag*/)
{
    if (!plat::isSafeFileName(record.strName)) return 0;
    return plat::profile::replaceSection(record.strName, record.attributes, GetFileName()) ? 1 : 0;
}

int CKtPageInfoSetting::RenamePage(const std::string& oldName, const std::string& newName)
{
    const std::string file = GetFileName();
    if (!plat::isSafeFileName(newName)) return 0;
    const bool sameName = plat::equalsNoCase(oldName, newName);
    if (!sameName && plat::profile::hasSection(newName, file)) return 0;
    const auto entries = plat::profile::sectionEntries(oldName, file);
    if (!plat::profile::replaceSection(newName, entries, file)) return 0;
    if (!sameName) plat::profile::deleteSection(oldName, file);
    return 1;
}

CKtPageInfoSetting& GetPageInfoSetting()
{
    static CKtPageInfoSetting setting;
    return setting;
}
