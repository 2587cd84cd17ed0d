// "设置Tab属性": rebuilds one tab definition of a tab set from its page flag, market type and
// pop-up menu.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <map>
#include <string>

class NalTabPropertySet : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 30868;
    static constexpr int kPageFlagId = 10008;
    static constexpr int kMarketId = 10407;
    static constexpr int kMenuId = 10010;

    explicit NalTabPropertySet(plat::Window* parent = nullptr);

    // Set by the caller; the definition holds the result after IDOK.
    std::string m_strCaption;
    std::string m_strDefinition;

    // Read from the definition when the dialog opens (-1 / empty: unset).
    int m_nPageFlag = -1;
    std::string m_strMarketName;
    std::string m_strMenuName;
    std::map<int, std::string> m_mapPageFlags;
    std::map<int, std::string> m_mapMenus;

    plat::ComboBox m_comboPageFlag;
    plat::ComboBox m_comboMarket;
    plat::ComboBox m_comboMenu;

    // Fills the pop-up menu list for a page flag and selects the menu name (or the empty entry).
    void FillMenuList(int pageFlag);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void ReadDefinition();
    void FillMarketList();
    void FillPageFlagList();
};
