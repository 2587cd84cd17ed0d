#include "dialogs/blocks/NalTabPropertySet.h"

#include "dialogs/blocks/TabMarketTypes.h"
#include "formula/engine/FormulaText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kTabPropertyCaption = "设置Tab属性";
constexpr const char* kTabPropertyTitleSuffix = "属性设置";
constexpr const char* kTabPropertyNoPageFlag = "请选择页面标志!";
constexpr const char* kTabPropertyNoMarket = "请选择市场类别!";
constexpr const char* kTabPropertyBoxCaption = "提示";
constexpr const char* kTabDefinitionHead = "82;";
constexpr int kPageFlagBlock = 200;
constexpr int kPageFlagUser = 300;
constexpr int kPageFlagMarket = 8100;
constexpr int kMenuBlock = 20;
constexpr int kMenuUser = 40;

struct TabNumberName {
    int number;
    const char* name;
};
// The page flags in the order the list shows them.
constexpr TabNumberName kPageFlagRows[] = {{kPageFlagUser, "自选股"}, {kPageFlagMarket, "分类股"}, {kPageFlagBlock, "板块股"}};
// The pop-up menu masks in the order the list shows them.
constexpr TabNumberName kMenuRows[] = {{8, "外盘"},        {2, "港股"},    {200, "市场一级"}, {10, "外汇"},
                                    {4, "期货"},        {1, "沪深股票"}, {100, "自定义菜单"}, {80, "排名"},
                                    {kMenuUser, "自选股"}, {kMenuBlock, "板块"}};

plat::DialogTemplate TabPropertyTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = NalTabPropertySet::kDialogId;
    tpl.caption = kTabPropertyCaption;
    tpl.rect = {0, 0, 186, 96};
    tpl.ltext("页面标志:", plat::IDC_STATIC, {10, 12, 44, 10});
    tpl.comboBox(NalTabPropertySet::kPageFlagId, {58, 10, 118, 80}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    tpl.ltext("市场类别:", plat::IDC_STATIC, {10, 32, 44, 10});
    tpl.comboBox(NalTabPropertySet::kMarketId, {58, 30, 118, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    tpl.ltext("弹出菜单:", plat::IDC_STATIC, {10, 52, 44, 10});
    tpl.comboBox(NalTabPropertySet::kMenuId, {58, 50, 118, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    tpl.defPushButton("确认", plat::IDOK, {40, 74, 50, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {100, 74, 50, 14});
    return tpl;
}

// At most the last four lower-case hexadecimal digits of the word.
} // namespace

NalTabPropertySet::NalTabPropertySet(plat::Window* parent) : COstBaseDialog(TabPropertyTemplate(), parent)
{
    bindControl(kPageFlagId, m_comboPageFlag);
    bindControl(kMarketId, m_comboMarket);
    bindControl(kMenuId, m_comboMenu);
}

void NalTabPropertySet::describeModal(plat::ModalRequest& req) const { req.className = "NalTabPropertySet"; }

bool NalTabPropertySet::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_mapPageFlags.clear();
    m_mapMenus.clear();
    for (const TabNumberName& row : kPageFlagRows) m_mapPageFlags[row.number] = row.name;
    for (const TabNumberName& row : kMenuRows) m_mapMenus[row.number] = row.name;
    ReadDefinition();
    FillMarketList();
    FillPageFlagList();
    FillMenuList(m_nPageFlag);
    setText(m_strCaption + kTabPropertyTitleSuffix);
    return true;
}

void NalTabPropertySet::ReadDefinition()
{
    m_nPageFlag = -1;
    m_strMarketName.clear();
    m_strMenuName.clear();
    std::vector<std::string> fields;
    formula::TokenizeToArray(m_strDefinition, ";", fields);
    if (fields.size() < 3) return;
    m_nPageFlag = std::atoi(fields[1].c_str());
    if (fields[2].find(',') == std::string::npos) {
        const auto market = std::uint16_t(std::strtoul(fields[2].c_str(), nullptr, 16));
        const std::string name = MarketTypeNameOf(market);
        if (!name.empty()) m_strMarketName = name;
    }
    if (fields.size() >= 5) {
        const auto it = m_mapMenus.find(std::atoi(fields[4].c_str()));
        m_strMenuName = it != m_mapMenus.end() ? it->second : std::string();
    }
}

void NalTabPropertySet::FillMarketList()
{
    m_comboMarket.resetContent();
    for (const TabMarketType& type : CollectTabMarketTypes(0)) {
        if (m_comboMarket.findString(-1, type.name) >= 0) continue;
        const int at = m_comboMarket.addString(type.name);
        m_comboMarket.setItemData(at, type.market);
    }
    const int found = m_strMarketName.empty() ? -1 : m_comboMarket.findStringExact(-1, m_strMarketName);
    m_comboMarket.setCurSel(found >= 0 ? found : 0);
}

void NalTabPropertySet::FillPageFlagList()
{
    m_comboPageFlag.resetContent();
    int selected = 0;
    for (const TabNumberName& row : kPageFlagRows) {
        const int at = m_comboPageFlag.addString(m_mapPageFlags[row.number]);
        m_comboPageFlag.setItemData(at, std::uintptr_t(row.number));
        if (row.number == m_nPageFlag) selected = at;
    }
    m_comboPageFlag.setCurSel(selected);
}

void NalTabPropertySet::FillMenuList(int pageFlag)
{
    m_comboMenu.resetContent();
    m_comboMenu.setItemData(m_comboMenu.addString(""), 0);
    for (const TabNumberName& row : kMenuRows) {
        const bool blockOnly = pageFlag == kPageFlagBlock;
        const bool userOnly = pageFlag == kPageFlagUser;
        const bool wanted = blockOnly ? row.number == kMenuBlock
                            : userOnly ? row.number == kMenuUser
                                       : row.number != kMenuBlock && row.number != kMenuUser;
        if (!wanted) continue;
        const int at = m_comboMenu.addString(m_mapMenus[row.number]);
        m_comboMenu.setItemData(at, std::uintptr_t(row.number));
    }
    const int found = m_strMenuName.empty() ? -1 : m_comboMenu.findStringExact(-1, m_strMenuName);
    m_comboMenu.setCurSel(found >= 0 ? found : 0);
}

bool NalTabPropertySet::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kPageFlagId) && code == plat::CBN_SELCHANGE) {
        const int sel = m_comboPageFlag.getCurSel();
        FillMenuList(sel >= 0 ? int(m_comboPageFlag.getItemData(sel)) : -1);
        return true;
    }
    if (id == std::uint32_t(kMenuId) && code == plat::CBN_SELCHANGE) {
        if (m_comboMarket.getCount() > 0 && m_comboMarket.getCurSel() < 0)
            plat::messageBox(this, kTabPropertyNoMarket, kTabPropertyBoxCaption, plat::MB_OK);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void NalTabPropertySet::OnOK()
{
    const int flag = m_comboPageFlag.getCurSel();
    if (flag < 0) {
        plat::messageBox(this, kTabPropertyNoPageFlag, kTabPropertyBoxCaption, plat::MB_OK);
        return;
    }
    std::string result = kTabDefinitionHead + std::to_string(int(m_comboPageFlag.getItemData(flag))) + ";";
    const int market = m_comboMarket.getCurSel();
    if (market < 0) return;
    result += TabMarketHex(unsigned(m_comboMarket.getItemData(market))) + ";" + m_strCaption + ";";
    const int menu = m_comboMenu.getCurSel();
    if (menu > 0) result += std::to_string(int(m_comboMenu.getItemData(menu))) + ";";
    m_strDefinition = result;
    COstBaseDialog::OnOK();
}
