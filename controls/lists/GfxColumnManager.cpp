#include "controls/lists/GfxColumnManager.h"

#include "common/FolderBuilder.h"
#include "controls/lists/GfxListCtrl.h"
#include "platform/base/Profile.h"

#include <algorithm>

namespace {

constexpr const char* kColumnIniName = "Gfx-Column.ini";
constexpr int kSettingFolder = 4;
// Header items the list draws itself (the list-view column format bit).
constexpr int kOwnerDrawFormat = 0x8000;

std::string indexed(const char* key, int n) { return std::string(key) + std::to_string(n); }

} // namespace

CGfxColumnManager::CGfxColumnManager() : iniPath(GetUserDataPath(kSettingFolder) + kColumnIniName) {}

CGfxColumnManager::CGfxColumnManager(const CGfxColumnManager& other) : CGfxColumnManager()
{
    displayedIds = other.displayedIds;
    displayedCount = other.displayedCount;
    for (const CGfxColumn& c : other.columns)
        DefineColumn(c.id, c.text.c_str(), c.textDt.c_str(), c.align, c.width, c.dwData, c.image,
                     c.descr.c_str());
}

CGfxColumnManager::~CGfxColumnManager() = default;

int CGfxColumnManager::DefineColumn(int id, const char* text, const char* textDt, int align, int width,
                                    int dwData, int image, const char* descr)
{
    CGfxColumn c;
    c.id = id;
    c.text = text ? text : "";
    c.textDt = textDt ? textDt : "";
    c.align = align;
    c.width = width;
    c.dwData = dwData;
    c.image = image;
    c.descr = descr ? descr : "";
    columns.push_back(std::move(c));
    columnCount = int(columns.size());
    return columnCount - 1;
}

bool CGfxColumnManager::SetDisplayedColumns(int count, const int* ids)
{
    displayedIds.clear();
    if (count <= 0 || !ids) {
        displayedCount = 0;
        return false;
    }
    displayedIds.assign(ids, ids + count);
    displayedCount = count;
    return true;
}

int CGfxColumnManager::FindColumn(int id) const
{
    for (int i = 0; i < columnCount; ++i)
        if (columns[i].id == id)
            return i;
    return -1;
}

int CGfxColumnManager::FindDisplayedColumn(int id) const
{
    for (int i = 0; i < displayedCount; ++i)
        if (displayedIds[i] == id)
            return i;
    return -1;
}

std::string CGfxColumnManager::SectionOf(const std::string& name) const
{
    // A section name, not a path: the backslash stays.
    return "GfxLists\\" + name;
}

void CGfxColumnManager::SaveLayout(const std::string& name)
{
    if (name.empty())
        return;
    const std::string section = SectionOf(name);
    namespace pf = plat::profile;
    // Writes report nothing, as the profile routines of the original.
    pf::writeInt(section, "NumDef", displayedCount, iniPath);
    for (int i = 0; i < displayedCount; ++i)
        pf::writeInt(section, indexed("DefColId ", i), displayedIds[i], iniPath);
    pf::writeInt(section, "DefNum", displayedCount, iniPath);
    for (int n = 0; n < columnCount; ++n) {
        const CGfxColumn& c = columns[n];
        pf::writeInt(section, indexed("ColDef_id_", n), c.id, iniPath);
        pf::writeInt(section, indexed("ColDef_align_", n), c.align, iniPath);
        pf::writeInt(section, indexed("ColDef_width_", n), c.width, iniPath);
        pf::writeInt(section, indexed("ColDef_image_", n), c.image, iniPath);
        pf::writeInt(section, indexed("ColDef_dwdata_", n), c.dwData, iniPath);
        pf::writeString(section, indexed("ColDef_text_", n), c.text, iniPath);
        pf::writeString(section, indexed("ColDef_textdt_", n), c.textDt, iniPath);
        pf::writeString(section, indexed("ColDef_descr_", n), c.descr, iniPath);
    }
}

void CGfxColumnManager::LoadLayout(const std::string& name)
{
    if (name.empty())
        return;
    const std::string section = SectionOf(name);
    namespace pf = plat::profile;
    // The counts come from a file: no more than there are definitions, so a damaged value
    // can't run a long loop.
    const int numDef = std::min(pf::readInt(section, "NumDef", 0, iniPath), columnCount);
    if (numDef <= 0)
        return;
    std::vector<int> ids;
    for (int i = 0; i < numDef; ++i) {
        const int id = pf::readInt(section, indexed("DefColId ", i), -1, iniPath);
        // An id naming no definition would shift the header's positions against the ids.
        if (id >= 0 && FindColumn(id) >= 0)
            ids.push_back(id);
    }
    // A layout naming none of the columns keeps the program's own order.
    if (ids.empty())
        return;
    displayedIds = ids;
    displayedCount = int(ids.size());
    const int defNum = std::min(pf::readInt(section, "DefNum", -1, iniPath), columnCount);
    for (int j = 0; j < defNum && j < displayedCount; ++j) {
        const int t = displayedIds[j];
        const int id = pf::readInt(section, indexed("ColDef_id_", t), -1, iniPath);
        const int pos = id < 0 ? -1 : FindColumn(id);
        if (pos < 0)
            continue;
        CGfxColumn& c = columns[pos];
        c.align = pf::readInt(section, indexed("ColDef_align_", t), c.align, iniPath);
        c.width = pf::readInt(section, indexed("ColDef_width_", t), c.width, iniPath);
        c.image = pf::readInt(section, indexed("ColDef_image_", t), c.image, iniPath);
        c.dwData = pf::readInt(section, indexed("ColDef_dwdata_", t), c.dwData, iniPath);
        c.text = pf::readString(section, indexed("ColDef_text_", t), "", iniPath);
        c.textDt = pf::readString(section, indexed("ColDef_textdt_", t), "", iniPath);
        c.descr = pf::readString(section, indexed("ColDef_descr_", t), "", iniPath);
    }
}

void CGfxColumnManager::DeleteSavedLayout()
{
    if (listName.empty())
        return;
    plat::profile::deleteSection(SectionOf(listName), iniPath);
}

bool CGfxColumnManager::ApplyToList(CGfxListCtrl& list)
{
    if (!list.HasHeader())
        return false;
    list.m_dwDropListColumns = 0;
    list.m_dwDropDownColumns = 0;
    list.m_dwEditColumns = 0;
    list.m_dwNumericColumns = 0;
    list.m_dwCurrencyColumns = 0;
    list.m_dwImageColumns = 0;
    const int k = list.GetColumnCount();
    int inserted = 0;
    for (int i = 0; i < displayedCount; ++i) {
        const int pos = FindColumn(displayedIds[i]);
        if (pos < 0)
            continue;
        const CGfxColumn& c = columns[pos];
        const int at = list.insertColumn(k + inserted, c.text, c.align | kOwnerDrawFormat, c.width);
        list.setColumnSubItem(at, c.id);
        ++inserted;
        list.AddColumnKinds(c.id, c.dwData);
        if (c.dwData & GFXC_HEADERIMAGE)
            list.SetHeaderImage(at, c.image);
    }
    // The old columns go after the new ones are in.
    for (int i = 0; i < k; ++i)
        list.deleteColumn(0);
    list.invalidate();
    return true;
}

bool CGfxColumnManager::ReadFromHeader(CGfxListCtrl& list)
{
    if (!list.HasHeader())
        return false;
    for (int p = list.GetColumnCount() - 1; p >= 0; --p) {
        const int id = list.GetColumnId(p);
        if (p < displayedCount)
            displayedIds[p] = id;
        const int pos = FindColumn(id);
        if (pos >= 0)
            columns[pos].width = list.getColumnWidth(p);
    }
    return true;
}

void CGfxColumnManager::SaveIfNamed(CGfxListCtrl& list)
{
    if (listName.empty())
        return;
    ReadFromHeader(list);
    SaveLayout(listName);
}
