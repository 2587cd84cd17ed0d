#include "info/NewsTreeCtrl.h"


CNewsTreeCtrl::~CNewsTreeCtrl()
{
    destroy();
    m_records.clear();
}

bool CNewsTreeCtrl::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent,
                           std::uint32_t id)
{
    return create(style, rect, parent, id);
}

InfoTreeItemData* CNewsTreeCtrl::AttachItemData(plat::TreeItem item,
                                                std::unique_ptr<InfoTreeItemData> data)
{
    if (!item || !data) return nullptr;
    ReleaseOne(item);
    InfoTreeItemData* raw = data.get();
    const auto key = reinterpret_cast<std::uintptr_t>(raw);
    m_records[key] = std::move(data);
    setItemData(item, key);
    return raw;
}

InfoTreeItemData* CNewsTreeCtrl::GetItemRecord(plat::TreeItem item) const
{
    if (!item) return nullptr;
    auto it = m_records.find(getItemData(item));
    return it == m_records.end() ? nullptr : it->second.get();
}

void CNewsTreeCtrl::DetachItemData(plat::TreeItem item)
{
    if (item) setItemData(item, 0);
}

void CNewsTreeCtrl::ReleaseOne(plat::TreeItem item)
{
    const std::uintptr_t key = getItemData(item);
    if (!key) return;
    m_records.erase(key);
    setItemData(item, 0);
}

void CNewsTreeCtrl::ReleaseSubtreeData(plat::TreeItem item)
{
    if (!item) return;
    ReleaseOne(item);
    for (plat::TreeItem c = getChildItem(item); c; c = getNextSiblingItem(c)) ReleaseSubtreeData(c);
}

void CNewsTreeCtrl::ReleaseItemData(plat::TreeItem item)
{
    if (m_nMode == kNewsTreeModePlain) return;
    if (!item) item = getRootItem();
    for (; item; item = getNextSiblingItem(item)) ReleaseSubtreeData(item);
}

plat::TreeItem CNewsTreeCtrl::FindChildItem(const std::string& text, plat::TreeItem parent) const
{
    plat::TreeItem c = parent ? getChildItem(parent) : getRootItem();
    for (; c; c = getNextSiblingItem(c))
        if (getItemText(c) == text) return c;
    return 0;
}

plat::TreeItem CNewsTreeCtrl::AddFolderItem(const std::string& folder, const std::string& caption,
                                            int value, const std::string& target,
                                            const std::string& extra)
{
    if (!exists()) return 0;
    plat::TreeItem parent = FindChildItem(folder, 0);
    if (!parent) parent = insertItem(folder, 9, 9);
    if (!parent) return 0;
    const plat::TreeItem item = insertItem(caption, 2, 2, parent);
    if (!item) return 0;
    auto data = std::make_unique<InfoTreeItemData>();
    data->m_cKind = kInfoItemInformation;
    data->m_strTarget = target;
    data->m_strPath = folder;
    data->m_nValue = value;
    data->m_strExtra = extra;
    data->m_strCaption = caption;
    AttachItemData(item, std::move(data));
    return item;
}

std::intptr_t CNewsTreeCtrl::OnCommData(const std::uint8_t* packet, int length)
{
    // The answer's contents are read by the stock-selection pages; the tree only counts them.
    if (packet && length >= 2) ++m_nSelectionPackets;
    return 0;
}

void CNewsTreeCtrl::onItemDoubleClicked(plat::TreeItem item)
{
    if (m_nMode == kNewsTreeModePlain && m_onItemActivated)
        m_onItemActivated(item);
}
