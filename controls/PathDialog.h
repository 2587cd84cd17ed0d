// The folder picker: a tree of the file system's folders under the home folder and "/",
// filled level by level; the chosen folder's path goes to the caller on OK.
#pragma once

#include "platform/controls/Dialog.h"
#include "platform/controls/TreeView.h"
#include "platform/paint/ImageList.h"

#include <memory>
#include <string>
#include <unordered_map>

class CPathDialog : public plat::Dialog {
public:
    // result receives the path on OK; it may be null.
    CPathDialog(plat::Window* parent, std::string* result);
    ~CPathDialog() override;

    const std::string& GetPath() const { return m_strPath; }
    plat::TreeView* Tree() const { return m_pTree; }
    // The tree item of a folder already in the tree, 0 when it is not.
    plat::TreeItem FindItem(const std::string& path) const;

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    // What every tree item carries: the folder holding it, its name there and its own path.
    struct ItemData {
        std::string parentPath;
        std::string name;
        std::string path;
        bool filled = false; // its level has been read
    };

    plat::TreeItem InsertFolder(plat::TreeItem parent, const std::string& parentPath, const std::string& name,
                                const std::string& path);
    void FillLevel(plat::TreeItem item);
    ItemData* DataOf(plat::TreeItem item) const;
    void OnSelChanged(plat::TreeItem item);

    std::string m_strPath;
    plat::TreeView* m_pTree = nullptr;
    std::string* m_pResult = nullptr;
    plat::ImageList m_images;
    std::unordered_map<plat::TreeItem, std::unique_ptr<ItemData>> m_items;
};
