// The new-block dialog: asks for the name of a new user block and refuses names that a user
// block, a market type or a reserved name already has. The caller creates the block.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

class CDlgNewBlock : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 223;
    static constexpr int kNameEditId = 1177;
    static constexpr int kNewFavouriteRadioId = 10213;
    static constexpr int kNewBlockRadioId = 10214;
    static constexpr int kFavouriteNoteId = 10187;
    explicit CDlgNewBlock(plat::Window* parent = nullptr);

    // 1: a user block of the tree quote page.
    int m_nMode = 0;
    // The name, as typed when OK was pressed.
    std::string m_strName;

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void onOK() override;
};
