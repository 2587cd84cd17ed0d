// The new-block dialog: one edit for the name of a block to create.
#pragma once

#include "platform/controls/Dialog.h"

#include <string>

class CDlgNewBlock : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10386;
    static constexpr int kNameEditId = 1001;
    explicit CDlgNewBlock(plat::Window* parent = nullptr);

    // 1: a user block of the tree quote page.
    int m_nMode = 0;
    // The name typed, as it was when OK was pressed.
    std::string m_strName;

protected:
    void onOK() override;
};
