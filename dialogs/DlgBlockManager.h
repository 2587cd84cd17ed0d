// The block manager dialog: the list of every block; in the pick mode OK keeps the chosen name.
#pragma once

#include "platform/controls/Dialog.h"

#include <string>

class CDlgBlockManager : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 1098;
    static constexpr int kBlockListId = 1001;
    // OK takes the selected block's name.
    static constexpr int kModePick = 0x40;
    CDlgBlockManager(int mode, plat::Window* parent = nullptr);

    int m_nMode = 0;
    // The block selected when OK was pressed in the pick mode; empty otherwise.
    std::string m_strChosen;

protected:
    bool onInitDialog() override;
    void onOK() override;
};

// Registers the dialog's opener, "CDlgBlockManager [mode]" (mode 0 without one); a pick's OK
// hands back the chosen block.
void RegisterBlockManagerOpener();
