#include "controls/PathDialog.h"

#include "controls/resources/AboutResources.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kFolderIconSize = 16;
constexpr int kImageFolder = 0;
constexpr int kImageOpenFolder = 1;
constexpr plat::Color kIconMask = plat::rgb(255, 0, 255);
constexpr plat::Color kFolderYellow = plat::rgb(240, 200, 80);
constexpr plat::Color kFolderEdge = plat::rgb(150, 110, 20);

plat::DialogTemplate PathTemplate()
{
    RegisterAboutResources();
    return plat::resources::dialog(IDD_PATH_DIALOG).value_or(plat::DialogTemplate{});
}

// A folder, closed or opened, drawn in code.
plat::Image FolderIcon(bool open)
{
    plat::Bitmap b(kFolderIconSize, kFolderIconSize);
    b.fill(kIconMask);
    plat::Dc dc;
    dc.selectBitmap(b);
    dc.selectPen(plat::Pen(plat::PS_SOLID, 1, kFolderEdge));
    dc.selectBrush(plat::Brush(kFolderYellow));
    dc.rectangle(1, 3, 7, 6);
    if (open) {
        const std::vector<plat::Point> front = {{1, 14}, {4, 7}, {15, 7}, {12, 14}};
        dc.rectangle(1, 5, 13, 15);
        dc.polygon(front);
    } else {
        dc.rectangle(1, 5, 15, 14);
    }
    return plat::Image(b);
}

// Sub-folders of a folder, sorted, hidden ones left out (as the desktop's file view does).
std::vector<std::string> SubFolders(const std::string& path)
{
    std::vector<std::string> names;
    for (const plat::DirEntry& e : plat::listDir(path))
        if (e.isDir && !e.name.empty() && e.name[0] != '.')
            names.push_back(e.name);
    return names;
}

} // namespace

CPathDialog::CPathDialog(plat::Window* parent, std::string* result) : plat::Dialog(PathTemplate(), parent), m_pResult(result)
{
}

CPathDialog::~CPathDialog() = default;

bool CPathDialog::onInitDialog()
{
    plat::Dialog::onInitDialog();
    if (plat::Window* hidden = item(IDC_PATH_NEW_FOLDER))
        hidden->show(plat::SW_HIDE);
    m_pTree = itemAs<plat::TreeView>(IDC_PATH_TREE);
    if (!m_pTree)
        return true;
    m_images.create(kFolderIconSize, kFolderIconSize);
    m_images.add(FolderIcon(false), kIconMask);
    m_images.add(FolderIcon(true), kIconMask);
    m_pTree->setImageList(&m_images);

    // The roots: the home folder, then the whole file system.
    std::string home = plat::homeDir();
    if (home.size() > 1 && home.back() == '/')
        home.pop_back();
    plat::TreeItem first = 0;
    if (home != "/")
        first = InsertFolder(plat::TVI_ROOT, plat::folderOf(home), plat::fileName(home), home);
    const plat::TreeItem fileSystem = InsertFolder(plat::TVI_ROOT, "", "/", "/");
    if (!first)
        first = fileSystem;
    // The first root opened and selected.
    m_pTree->selectItem(first);
    m_pTree->expand(first, plat::TVE_EXPAND);
    return true;
}

plat::TreeItem CPathDialog::InsertFolder(plat::TreeItem parent, const std::string& parentPath,
                                         const std::string& name, const std::string& path)
{
    const plat::TreeItem item = m_pTree->insertItem(name, kImageFolder, kImageOpenFolder, parent);
    if (!item)
        return 0;
    auto data = std::make_unique<ItemData>();
    data->parentPath = parentPath;
    data->name = name;
    data->path = path;
    m_items[item] = std::move(data);
    // An unreadable folder lists nothing, so it shows no children.
    m_pTree->setItemHasChildren(item, !SubFolders(path).empty());
    return item;
}

CPathDialog::ItemData* CPathDialog::DataOf(plat::TreeItem item) const
{
    auto it = m_items.find(item);
    return it == m_items.end() ? nullptr : it->second.get();
}

void CPathDialog::FillLevel(plat::TreeItem item)
{
    ItemData* data = DataOf(item);
    if (!data || data->filled)
        return;
    data->filled = true;
    const std::string base = data->path == "/" ? std::string("/") : data->path + "/";
    for (const std::string& name : SubFolders(data->path))
        InsertFolder(item, base, name, base + name);
    m_pTree->sortChildren(item);
}

plat::TreeItem CPathDialog::FindItem(const std::string& path) const
{
    for (const auto& [item, data] : m_items)
        if (data->path == path)
            return item;
    return 0;
}

void CPathDialog::OnSelChanged(plat::TreeItem item)
{
    ItemData* data = DataOf(item);
    if (!data)
        return;
    if (plat::fileInfo(data->path).value_or(plat::FileInfo{}).isDir) {
        m_strPath = data->path;
        setDlgItemText(IDC_PATH_EDIT, m_strPath);
    }
    // Read the level now, so a later expansion does not read it again.
    FillLevel(item);
}

bool CPathDialog::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || header->idFrom != std::uintptr_t(IDC_PATH_TREE) || !m_pTree)
        return plat::Dialog::onNotify(w, header, result);
    const auto* nm = reinterpret_cast<const plat::NmTreeView*>(header);
    switch (header->code) {
    case plat::TVN_ITEMEXPANDING:
        if (nm->action == plat::TVE_EXPAND)
            FillLevel(nm->itemNew.hItem);
        break;
    case plat::TVN_SELCHANGED:
        OnSelChanged(nm->itemNew.hItem);
        break;
    case plat::TVN_DELETEITEM:
        m_items.erase(nm->itemOld.hItem);
        break;
    case plat::NM_RCLICK: {
        const plat::Point p = m_pTree->screenToClient(plat::getCursorPos());
        if (const plat::TreeItem hit = m_pTree->hitTest(p))
            m_pTree->selectItem(hit);
        break;
    }
    default:
        return plat::Dialog::onNotify(w, header, result);
    }
    if (result)
        *result = 0;
    return true;
}

bool CPathDialog::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(IDC_PATH_NEW_FOLDER))
        return true; // the new-folder button has no behaviour
    return plat::Dialog::onCommand(id, code, from);
}

void CPathDialog::onOK()
{
    if (!updateData(true))
        return;
    if (m_pResult)
        *m_pResult = getDlgItemText(IDC_PATH_EDIT);
    plat::Dialog::onOK();
}
