// The information and news tree: folders and leaves with owned item records, and the
// stock-selection answers the left dock bar passes on.
#pragma once

#include "info/InfoTreeItemData.h"
#include "platform/controls/TreeView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

// Tree modes set before creation.
inline constexpr int kNewsTreeModePlain = 1;
inline constexpr int kNewsTreeModeInformation = 3;
inline constexpr int kNewsTreeModeStockSelection = 4;
// The packet type of a stock-selection answer.
inline constexpr std::uint16_t kStockSelectionPacket = 0x0506;

class CNewsTreeCtrl : public plat::TreeView {
public:
    CNewsTreeCtrl() = default;
    ~CNewsTreeCtrl() override;

    int m_nMode = kNewsTreeModePlain;

    // Creates the tree as a child (the class library's tree creation).
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);

    // Deletes the record of the item (0: the first top-level item) and of every following
    // sibling, with their subtrees, and clears their item data; nothing in mode 1.
    void ReleaseItemData(plat::TreeItem item);
    // Deletes the records of the item's own subtree, the item's included.
    void ReleaseSubtreeData(plat::TreeItem item);
    // The child with that text under parent (0: the top level), or 0.
    plat::TreeItem FindChildItem(const std::string& text, plat::TreeItem parent) const;
    // A leaf under the top-level folder (made when missing): caption, value as the record's
    // number, target and extra text; the item or 0.
    plat::TreeItem AddFolderItem(const std::string& folder, const std::string& caption, int value,
                                 const std::string& target, const std::string& extra);
    // Attaches a record to the item, owned by the tree; the record or null without an item.
    InfoTreeItemData* AttachItemData(plat::TreeItem item, std::unique_ptr<InfoTreeItemData> data);
    // The record of the item, or null.
    InfoTreeItemData* GetItemRecord(plat::TreeItem item) const;
    // Forgets the record of the item without deleting it (the item keeps no data).
    void DetachItemData(plat::TreeItem item);

    // "OST Comm Data" passed on by the left dock bar: a stock-selection packet (its bytes are
    // only valid during the call); 0.
    virtual std::intptr_t OnCommData(const std::uint8_t* packet, int length);
    int GetStockSelectionPacketCount() const { return m_nSelectionPackets; }

private:
    void ReleaseOne(plat::TreeItem item);
    std::map<std::uintptr_t, std::unique_ptr<InfoTreeItemData>> m_records;
    int m_nSelectionPackets = 0;

    // Mode 1 (the favourites trees): a double-clicked item goes to the owner's handler.
public:
    std::function<void(plat::TreeItem)> m_onItemActivated;

protected:
    void onItemDoubleClicked(plat::TreeItem item) override;
};
