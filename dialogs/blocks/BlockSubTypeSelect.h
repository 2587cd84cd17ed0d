// The block-category choice: "全部板块股" or one of the categories of both block definition
// files.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"

#include <cstdint>
#include <string>

class CBlockSubTypeSelect : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10103;
    static constexpr int kListId = 10158;

    // An empty caption is "板块类型选择".
    explicit CBlockSubTypeSelect(plat::Window* parent = nullptr, const std::string& caption = {});

    std::string m_strChosen;
    std::string m_strCaption;
    COstListCtrlBase m_list;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
};
