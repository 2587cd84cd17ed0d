#include "app/bars/InfoTreeFile.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "frame/InfoItems.h"
#include "info/NewsTreeCtrl.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <memory>
#include <vector>

namespace {

constexpr int kTreeFolderImage = 9;
constexpr int kTreeLeafImage = 2;
constexpr const char* kSeparatorKeyPrefix = "菜单分割条";
constexpr const char* kUrlKind = "url";

bool InfoTreeStartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Sections that hold menus and system data, not folders.
bool IsSkippedTreeSection(const std::string& name)
{
    return InfoTreeStartsWith(name, "添加主菜单") || InfoTreeStartsWith(name, "添加资料子菜单") ||
           InfoTreeStartsWith(name, "_系统信息_") || InfoTreeStartsWith(name, "$$$$$$");
}

// Follows the folder path from the top, making what is missing; the last folder.
plat::TreeItem FindOrMakeFolder(CNewsTreeCtrl& tree, const std::string& section)
{
    std::vector<std::string> parts;
    SplitStringToArray(section, "-", parts);
    plat::TreeItem item = 0;
    bool making = false;
    for (const std::string& part : parts) {
        plat::TreeItem next = making ? 0 : tree.FindChildItem(part, item);
        if (!next) {
            making = true;
            next = tree.insertItem(part, kTreeFolderImage, kTreeFolderImage,
                                   item ? item : plat::TVI_ROOT);
            if (!next) return 0;
        }
        item = next;
    }
    return item;
}

} // namespace

int LoadInfoTreeFile(CNewsTreeCtrl* tree, const std::string& name, plat::TreeItem* out)
{
    if (!tree || !plat::isSafeFileName(name)) return -1;
    const std::string path = GetUserDataPath(kFolderSetting) + name;
    const bool stockFile = plat::equalsNoCase(name, kSelectStockTreeFile);

    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, path);

    // Everything but the user's own folder goes.
    for (plat::TreeItem item = tree->getRootItem(); item;) {
        const plat::TreeItem next = tree->getNextSiblingItem(item);
        if (!plat::equalsNoCase(tree->getItemText(item), kMyInfoFolder)) {
            tree->ReleaseSubtreeData(item);
            tree->deleteItem(item);
        }
        item = next;
    }

    int added = 0;
    for (const std::string& raw : sections) {
        const std::string section(plat::trimBlanks(raw));
        if (section.empty() || IsSkippedTreeSection(section) || !IsInfoSectionAllowed(section))
            continue;
        const plat::TreeItem folder = FindOrMakeFolder(*tree, section);
        if (!folder) continue;
        std::vector<std::string> keys;
        IniGetKeyNames(raw.c_str(), keys, path);
        for (const std::string& key : keys) {
            if (InfoTreeStartsWith(key, kSeparatorKeyPrefix) || !IsInfoItemAllowed(section, key)) continue;
            const std::string value = IniGetStringDef(raw, key, "", path);
            if (value.empty()) continue;
            std::vector<std::string> fields;
            if (SplitStringToArray(value, ";", fields) < 2) continue;
            const plat::TreeItem leaf = tree->insertItem(key, kTreeLeafImage, kTreeLeafImage, folder);
            if (!leaf) continue;
            if (out) *out = leaf;
            auto data = std::make_unique<InfoTreeItemData>();
            if (fields[1].empty())
                data->m_cKind = kInfoItemNoKind;
            else if (plat::equalsNoCase(fields[1], kUrlKind))
                data->m_cKind = kInfoItemWebAddress;
            else
                data->m_cKind = stockFile ? kInfoItemStockSelection : kInfoItemInformation;
            data->m_strTarget = fields[0];
            data->m_strPath = section;
            data->m_strCaption = key;
            // What the file held, to find a value changed outside the program.
            data->m_strRemembered = value;
            tree->AttachItemData(leaf, std::move(data));
            ++added;
        }
    }

    plat::TreeItem deepest = tree->getRootItem();
    while (deepest && tree->getChildItem(deepest)) deepest = tree->getChildItem(deepest);
    if (deepest) tree->selectItem(deepest);
    return added;
}
