// The skinned tab strip. So far its list mode: an information list shown in place of the
// tabs, filled and emptied through the strip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/InfoIndexFile.h"
#include "platform/ui/Window.h"

class CKtListBoxIndex;

class COstCoolTab : public plat::Window {
public:
    COstCoolTab();
    ~COstCoolTab() override;

    // On: the list is made (once) as a child with an empty rectangle; off: it is hidden.
    bool SetListMode(bool on);
    bool IsListMode() const { return m_bListMode; }
    CKtListBoxIndex* GetListBox() const { return m_pListBox.get(); }
    // List mode: a line for the record; -1 outside list mode.
    int AddListItem(const InfoIndex& record);
    // Removes every tab, or in list mode every list line.
    void DeleteAllItems();

private:
    std::unique_ptr<CKtListBoxIndex> m_pListBox;
    bool m_bListMode = false;
};

// A new strip made as a child of parent with the style flags and caption; null when its window
// can't be made.
std::unique_ptr<COstCoolTab> CreateCoolTab(plat::Window& parent, std::uint32_t flags, const std::string& caption);
