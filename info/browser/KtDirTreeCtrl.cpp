#include "info/browser/KtDirTreeCtrl.h"

#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/web/VisitedPages.h"

#include <algorithm>

namespace {

constexpr std::uintptr_t kFolderData = 1;
constexpr std::uintptr_t kFileData = 0;
constexpr const char* kPlaceholder = "";

bool IsHidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

bool IsShortcutName(const std::string& name)
{
    return name.size() > 4 && plat::equalsNoCase(std::string_view(name).substr(name.size() - 4), ".url");
}

} // namespace

void CSortStringArray::Sort()
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 1; i < size(); ++i) {
            if (plat::compareNoCase((*this)[i - 1], (*this)[i]) > 0) {
                std::swap((*this)[i - 1], (*this)[i]);
                swapped = true;
            }
        }
    }
}

CKtDirTreeCtrl::CKtDirTreeCtrl() = default;
CKtDirTreeCtrl::~CKtDirTreeCtrl() = default;

bool CKtDirTreeCtrl::DisplayTree(const std::string& root, bool withFiles)
{
    modifyStyle(plat::TVS_EDITLABELS, 0);
    deleteAllItems();
    m_withFiles = withFiles ? 1 : 0;
    if (root.empty()) {
        // The drive view: this file system has one root.
        m_strRoot.clear();
        plat::TreeItem top = insertItem("/", -1, -1, plat::TVI_ROOT);
        setItemData(top, kFolderData);
        if (HasSubEntries("/")) insertItem(kPlaceholder, top);
        return true;
    }
    m_strRoot = root == "/" ? root : plat::withSlash(root);
    DisplayPath(plat::TVI_ROOT, m_strRoot);
    return true;
}

void CKtDirTreeCtrl::DisplayPath(plat::TreeItem parent, const std::string& folder)
{
    const std::string dir = plat::withSlash(folder);
    CSortStringArray folders;
    CSortStringArray files;
    for (const plat::DirEntry& e : plat::listDir(dir)) {
        if (e.isDir) folders.push_back(dir + e.name + "/");
        else if (m_withFiles && IsShortcutName(e.name)) files.push_back(dir + e.name);
    }
    folders.Sort();
    files.Sort();
    for (const std::string& f : folders) {
        plat::TreeItem item = AddItem(parent, f, true);
        if (item && HasSubEntries(f)) insertItem(kPlaceholder, item);
    }
    for (const std::string& f : files) AddItem(parent, f, false);
}

plat::TreeItem CKtDirTreeCtrl::AddItem(plat::TreeItem parent, const std::string& path, bool isFolder)
{
    if (!plat::pathExists(path)) {
        m_strError = "Error Gettting SystemFileInfo!";
        return 0;
    }
    std::string text = path;
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    text = plat::fileName(text);
    if (!isFolder && text.size() >= 4) text.resize(text.size() - 4);
    plat::TreeItem item = insertItem(text, -1, -1, parent);
    setItemData(item, isFolder ? kFolderData : kFileData);
    return item;
}

bool CKtDirTreeCtrl::HasSubEntries(const std::string& folder) const
{
    for (const plat::DirEntry& e : plat::listDir(plat::withSlash(folder))) {
        if (e.isDir) return true;
        if (m_withFiles && !IsHidden(e.name)) return true;
    }
    return false;
}

std::string CKtDirTreeCtrl::GetFullPath(plat::TreeItem item) const
{
    std::vector<std::string> parts;
    for (plat::TreeItem i = item; i; i = getParentItem(i)) parts.push_back(getItemText(i));
    std::string path = m_strRoot;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        path += *it;
        if (*it != "/") path += "/";
    }
    if (path.size() == 2 && path == "//") path = "/";
    if (item && getItemData(item) == kFileData && !path.empty() && path.back() == '/') {
        path.pop_back();
        path += ".url";
    }
    return path;
}

bool CKtDirTreeCtrl::SetSelPath(const std::string& path)
{
    if (!plat::pathExists(path)) return false;
    const std::string upper = plat::toUpperAscii(path);
    bool under = false;
    for (plat::TreeItem top = getRootItem(); top; top = getNextSiblingItem(top))
        if (upper.rfind(plat::toUpperAscii(m_strRoot + getItemText(top)), 0) == 0 || upper.rfind(plat::toUpperAscii(getItemText(top)), 0) == 0)
            under = true;
    if (!under) return false;
    std::string rest = path.rfind(m_strRoot, 0) == 0 ? path.substr(m_strRoot.size()) : path;
    plat::TreeItem level = plat::TVI_ROOT;
    plat::TreeItem found = 0;
    std::size_t at = 0;
    while (at <= rest.size()) {
        const std::size_t slash = rest.find('/', at);
        std::string part = rest.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (part.empty() && at == 0 && rest[0] == '/') part = "/";
        at = slash == std::string::npos ? rest.size() + 1 : slash + 1;
        if (part.empty()) continue;
        plat::TreeItem match = 0;
        for (plat::TreeItem c = level == plat::TVI_ROOT ? getRootItem() : getChildItem(level); c; c = getNextSiblingItem(c))
            if (plat::equalsNoCase(getItemText(c), part)) match = c;
        if (!match) break;
        expand(match, plat::TVE_EXPAND);
        OnItemExpanded(match);
        found = match;
        level = match;
    }
    if (found) selectItem(found);
    return found != 0;
}

void CKtDirTreeCtrl::OnItemExpanded(plat::TreeItem item)
{
    if (!item || !isExpanded(item) || getItemData(item) != kFolderData || m_mode == kModeHistory) return;
    while (plat::TreeItem child = getChildItem(item)) deleteItem(child);
    DisplayPath(item, GetFullPath(item));
}

bool CKtDirTreeCtrl::LoadHistory()
{
    modifyStyle(plat::TVS_EDITLABELS, 0);
    deleteAllItems();
    m_history.clear();
    for (const plat::VisitedPage& page : plat::VisitedPageStore::list()) {
        auto entry = std::make_unique<OstHistoryUrl>();
        entry->url = page.url;
        entry->title = page.title;
        entry->lastVisited = page.lastVisited;
        entry->lastUpdated = page.lastUpdated;
        entry->expires = page.expires;
        m_history.push_back(std::move(entry));
    }
    std::stable_sort(m_history.begin(), m_history.end(),
                     [](const auto& a, const auto& b) { return a->lastUpdated > b->lastUpdated; });
    for (const auto& entry : m_history) {
        plat::TreeItem item = insertItem(entry->title.empty() ? entry->url : entry->title, -1, -1, plat::TVI_ROOT);
        setItemData(item, reinterpret_cast<std::uintptr_t>(entry.get()));
    }
    return true;
}

const OstHistoryUrl* CKtDirTreeCtrl::HistoryOf(plat::TreeItem item) const
{
    const auto* entry = reinterpret_cast<const OstHistoryUrl*>(getItemData(item));
    for (const auto& e : m_history)
        if (e.get() == entry) return entry;
    return nullptr;
}
