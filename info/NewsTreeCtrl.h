// The information and news tree: folders and leaves with owned item records; a click opens an
// item (a web link, an information source, a user list, a server screening condition) and the
// screening answers become block files.
#pragma once

#include "host/CommandIds.h"
#include "info/InfoTreeItemData.h"
#include "platform/controls/TreeView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct CommEventRecord;

// Tree modes set before creation: 1 the item data is someone else's (never freed here), 2 the
// tree takes the focus after opening an item, 3 and 4 double clicks do nothing.
inline constexpr int kNewsTreeModePlain = 1;
inline constexpr int kNewsTreeModeFocus = 2;
inline constexpr int kNewsTreeModeInformation = 3;
inline constexpr int kNewsTreeModeStockSelection = 4;
// The packet type of a stock-selection (screening) request and answer.
inline constexpr std::uint16_t kStockSelectionPacket = 0x0506;
// The tree's commands and its item images.
inline constexpr int kInfoTreeItemImage = 42;
inline constexpr int kInfoTreeItemSelectedImage = 65;
inline constexpr int kInfoTreeItemHeight = 20;
// The warning when a tree file changed outside the program cannot be repaired.
inline constexpr const char* kTreeFileDamagedText = "友情警告：该项数据文件被程序外部修改，遭到破坏，请断开重连！";
inline constexpr const char* kEmptyUserListText = "没有数据,名称将被自动删除!";

class CNewsTreeCtrl : public plat::TreeView {
public:
    CNewsTreeCtrl() = default;
    ~CNewsTreeCtrl() override;
    CNewsTreeCtrl(const CNewsTreeCtrl&) = delete;
    CNewsTreeCtrl& operator=(const CNewsTreeCtrl&) = delete;

    int m_nMode = kNewsTreeModePlain;
    std::int32_t m_nReserved = 0;
    // The tree file, a bare name under Setting/.
    std::string m_strTreeFile = "InfoTree.ini";

    // Creates the tree as a child (the class library's tree creation), items 20 pixels high.
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);

    // Frees the record of the item (0: the first top-level item) and of every following
    // sibling, with their subtrees, and clears their item data; nothing in mode 1 or once the
    // window is gone.
    virtual void FreeTreeItemData(plat::TreeItem item);
    // Deletes the records of the item's own subtree, the item's included.
    void ReleaseSubtreeData(plat::TreeItem item);
    // The child with that text under parent (0: the top level), or 0.
    plat::TreeItem FindChildItem(const std::string& text, plat::TreeItem parent) const;
    // Depth first from start (0: the first top-level item) and its later siblings, into the
    // children; 0 for an empty text or when none has it.
    plat::TreeItem FindTreeItemByText(const std::string& text, plat::TreeItem start) const;
    // Whether an item at or after start (depth first) carries this record.
    bool TreeHasItemData(const InfoTreeItemData* data, plat::TreeItem start) const;
    // A leaf (value = its text, the kind, section = the section or file) as the last child of
    // the item found by its text (a top-level folder made when there is none); 0 when the text
    // already stands at or below the parent or a later sibling of it. select expands and
    // selects the new item.
    plat::TreeItem AddInfoTreeItem(const std::string& parentText, const std::string& text, int kind,
                                   const std::string& sectionOrFile, bool select);
    // A leaf under the top-level folder (made when missing): caption, value as the record's
    // number, target and extra text; the item or 0.
    plat::TreeItem AddFolderItem(const std::string& folder, const std::string& caption, int value,
                                 const std::string& target, const std::string& extra);
    // Expands or collapses the item and everything below it (0: every top-level item).
    void ExpandTreeRecursive(plat::TreeItem item, std::uint32_t action);
    // Attaches a record to the item, owned by the tree; the record or null without an item.
    InfoTreeItemData* AttachItemData(plat::TreeItem item, std::unique_ptr<InfoTreeItemData> data);
    // The record of the item, or null.
    InfoTreeItemData* GetItemRecord(plat::TreeItem item) const;
    // Forgets the record of the item without deleting it (the item keeps no data).
    void DetachItemData(plat::TreeItem item);

    // Opens the item: only while the tree sits in the left information bar and a child frame
    // is current. 0.
    int OpenInfoTreeItem(plat::TreeItem item);
    // "OST Comm Data": wParam the message itself toggles or opens lParam's item (0: the
    // selected one) as Enter does; else lParam is an answer record. 1 when a block was shown.
    plat::LParam OnInfoTreeCommData(plat::WParam w, plat::LParam l);
    // A screening answer passed on by the left dock bar (its bytes are valid during the call);
    // 1 when it gave a block.
    virtual std::intptr_t OnCommData(const std::uint8_t* packet, int length);
    int GetStockSelectionPacketCount() const { return m_nSelectionPackets; }
    // Block/<label>.blk from the answer text's lines; the block name, empty when the label is no
    // single file name, the file could not be written or the text has no line.
    std::string ExportScreeningBlock(const std::string& label, const std::string& answerText);

private:
    void ReleaseOne(plat::TreeItem item);
    bool RepairTreeValue(const InfoTreeItemData& data, const std::string& treeFile);
    void OpenWebLink(const InfoTreeItemData& data);
    void OpenUserList(plat::TreeItem item, const InfoTreeItemData& data);
    void RequestInformation(const InfoTreeItemData& data);
    void RequestScreening(InfoTreeItemData& data);
    void ToggleOrOpen(plat::TreeItem item);
    std::map<std::uintptr_t, std::unique_ptr<InfoTreeItemData>> m_records;
    int m_nSelectionPackets = 0;

    // Mode 1 (the favourites trees): a double-clicked item goes to the owner's handler.
public:
    std::function<void(plat::TreeItem)> m_onItemActivated;

protected:
    void onItemDoubleClicked(plat::TreeItem item) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;
};

// The web-link address of an item for the instrument's code: the first "%s" becomes the code,
// every other "%" stays; without a code the address is unchanged.
std::string FormatInfoTreeUrl(const std::string& url, const std::string& codeText);
